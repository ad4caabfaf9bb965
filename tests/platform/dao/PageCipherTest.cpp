// The page cipher the pool files are written with: the same bytes as
// SQLCipher's own routines, so files move freely between the program and the
// `sqlcipher` tool, through transactions whose statement journals it writes
// and reads back.
#include "platform/dao/detail/PageCipher.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

using PageCipher = PoolFixture;

TEST_F(PageCipher, ComputesTheLibrarysBytesForManyPagesAndKeys) {
    auto db = Open();
    EXPECT_TRUE(dao::detail::PageCipherInUse());
    EXPECT_TRUE(dao::detail::PageCipherMatchesLibrary(400));
}

TEST_F(PageCipher, FilesPassBetweenTheProgramAndTheToolThroughRolledBackLevelsAndReopens) {
    {
        auto db = Open();
        ws().BeginTrans();
        for (int m = 0; m < 300; ++m) AddMember(*db, "Member " + std::to_string(m));
        // A nested level rolled back: its pages come back from the statement journal.
        ws().BeginTrans();
        db->Execute("DELETE FROM tblMembers WHERE MemID <= 100", dao::dbFailOnError);
        ws().Rollback();
        db->Execute("UPDATE tblMembers SET Member = Member & ' x' WHERE MemID > 200", dao::dbFailOnError);
        ws().CommitTrans();
    }
    // Every keyed connection closed, SQLCipher drops its routines; the next
    // open puts the cipher back.
    EXPECT_FALSE(dao::detail::PageCipherInUse());
    EXPECT_EQ(RunTool(dir_.path(), path_,
                      "PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;\n"
                      "PRAGMA integrity_check;\n"
                      "SELECT count(*), sum(Member LIKE '% x') FROM tblMembers;\n"
                      "INSERT INTO tblMembers (Member) SELECT Member || ' from the tool' FROM tblMembers;\n"),
              "ok\n300|100\n");

    auto db = Open();
    EXPECT_TRUE(dao::detail::PageCipherInUse());
    EXPECT_EQ(db->OpenRecordset("SELECT Count(*) FROM tblMembers WHERE MemID > 300", dao::dbOpenSnapshot)
                  ->Fields(0)
                  .Value()
                  .ToLong(),
              300);
}

}  // namespace
}  // namespace daotest
