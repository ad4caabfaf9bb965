// Two copies of the program on one pool file: waiting for each other's
// transactions, the presence lock, and compaction.
#include <chrono>
#include <filesystem>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using DaoSharing = PoolFixture;

constexpr int kHoldMs = 800;

TEST_F(DaoSharing, SecondCopyWaitsForTheFirstCopysTransaction) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    // Opened first: deriving the key can take longer than the other copy holds
    // its lock (under the sanitizers it does).
    auto db = Open();
    ChildProcess other({DAO_HELPER, "txn", path_, kPassword, std::to_string(kHoldMs)});
    ASSERT_EQ(other.ReadLine(), "ready");

    auto start = Clock::now();
    db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(other.Finish(), 0);

    EXPECT_GE(waited, kHoldMs / 4) << "the write had to wait for the other copy's commit";
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    EXPECT_EQ(rs->Fields("Winnings").Value().ToDouble(), 7.0) << "our write came after theirs";
}

TEST_F(DaoSharing, LockHeldPastTheTimeOutRaises3260) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    dao::SetBusyTimeout(std::chrono::milliseconds(100));
    auto db = Open();
    ChildProcess other({DAO_HELPER, "txn", path_, kPassword, "2000"});
    ASSERT_EQ(other.ReadLine(), "ready");
    EXPECT_EQ(ErrorOf([&] { db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError); }),
              dao::err::CurrentlyLocked);
    EXPECT_EQ(other.Finish(), 0);
}

TEST_F(DaoSharing, PresenceLockIsSeenFromAnotherProcessAndBlocksCompaction) {
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));
    {
        ChildProcess other({DAO_HELPER, "hold", path_, kPassword});
        ASSERT_EQ(other.ReadLine(), "ready");
        EXPECT_TRUE(dao::IsOpenedByAnotherProcess(path_));
        EXPECT_FALSE(dao::IsOpenedByThisProcess(path_));
        EXPECT_EQ(
            ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }),
            dao::err::AlreadyOpened);
        EXPECT_FALSE(fs::exists(dir_ / "copy.tkp"));
        EXPECT_EQ(other.Finish(), 0);
    }
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));

    auto db = Open();
    EXPECT_TRUE(dao::IsOpenedByThisProcess(path_));
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));
    EXPECT_EQ(
        ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }),
        dao::err::AlreadyOpened)
        << "our own open counts as well";
}

TEST_F(DaoSharing, CompactionKeepsTheKeyTheDataAndTheIdentityCounter) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
        AddMember(*db, "Bob");
        db->Execute("DELETE FROM tblMembers WHERE MemID = 2", dao::dbFailOnError);
    }
    std::string copy = (dir_ / "copy.tkp").string();
    dao::DBEngine::CompactDatabase(path_, copy, {}, 0, kConnect);  // no destination locale: key follows

    EXPECT_EQ(ErrorOf([&] { ws().OpenDatabase(copy, false, false, ";pwd=Wrong"); }), dao::err::UnrecognizedFormat);
    auto db = ws().OpenDatabase(copy, false, false, kConnect);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1);
    EXPECT_EQ(AddMember(*db, "Cy"), 3);
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->Index("NameKey");
    rs->Seek("=", "ANN");
    EXPECT_FALSE(rs->NoMatch()) << "index names survive";

    EXPECT_EQ(ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, copy, kLocale, 0, kLocale); }),
              dao::err::DatabaseExists);
}

}  // namespace
}  // namespace daotest
