// A copy of the program killed (SIGKILL) while it imports 300 members: after
// the first member, half-way, and after the last one just before the commit.
// Afterwards the pool holds either none of the import or all of it, each new
// member with all its per-week rows, and a rerun completes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

constexpr int kNewMembers = 300;

class ImportCrash : public ::testing::Test {
protected:
    void SetUp() override {
        modBase::DatabasePassword = std::string(modBase::DefaultDatabasePassword());
        prepared_ = (dir_ / "prepared.fdb").string();
        pool_ = (dir_ / "pool.fdb").string();
        source_ = (dir_ / "source.fdb").string();
        poolfixture::BuildPool(prepared_);
        poolfixture::BuildPool(source_);
        auto ws = dao::DBEngine::Workspaces(0);
        auto db = ws->OpenDatabase(source_, false, false, poolfixture::Connect());
        dao::TransactionGuard transaction(*ws);
        for (int m = 0; m < kNewMembers; ++m)
            db->Execute(
                "INSERT INTO tblMembers (Member, Security) VALUES ('Member " + std::to_string(1000 + m) + "', 2);",
                dao::dbFailOnError);
        transaction.Commit();
        db->Close();
    }

    void FreshPool() {
        fs::copy_file(prepared_, pool_, fs::copy_options::overwrite_existing);
        fs::remove(pool_ + "-journal");
    }
    daotest::ChildProcess StartImport(const std::string& stop = {}) {
        std::vector<std::string> args = {IMPORT_HELPER, pool_, source_};
        if (!stop.empty()) args.push_back(stop);
        return daotest::ChildProcess(args);
    }
    // The members and every per-week row, as text; opening the file rolls
    // back a journal the killed copy left.
    Rows Stored() {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(pool_, false, false, poolfixture::Connect());
        Rows rows;
        const char* const queries[] = {
            "SELECT MemID, Member, Security FROM tblMembers ORDER BY MemID",
            "SELECT MemID, WeekID FROM tblPicks ORDER BY MemID, WeekID",
            "SELECT MemID, WeekID FROM tblSeason ORDER BY MemID, WeekID",
            "SELECT MemID, WeekID FROM tblWeek ORDER BY MemID, WeekID",
            "SELECT MemID, WeekID FROM tblRunAway ORDER BY MemID, WeekID",
            "SELECT MemID, WeekID FROM tblRunHome ORDER BY MemID, WeekID",
        };
        for (const char* sql : queries) {
            auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string row = sql;
                for (int32_t i = 0; i < rs->Fields.Count(); ++i) row += "|" + rs->Fields(i).Value().Text();
                rows.push_back(std::move(row));
            }
        }
        db->Close();
        return rows;
    }

    tktest::ScratchDir dir_{"tk-import-crash"};
    std::string prepared_, pool_, source_;
};

TEST_F(ImportCrash, AKilledImportLeavesThePoolAsBeforeOrAfterAndARerunCompletesIt) {
    FreshPool();
    const Rows before = Stored();
    {
        auto child = StartImport();
        EXPECT_EQ(child.ReadLine(120000), "done");
        EXPECT_EQ(child.Finish(), 0);
    }
    const Rows after = Stored();
    ASSERT_GT(after.size(), before.size() + kNewMembers);

    // The members gone through when the copy is killed; the source's own
    // members come first, so the last count is just before the commit.
    const int total = kNewMembers + 4;
    for (const int stop : {1, total / 2, total}) {
        SCOPED_TRACE("killed after member " + std::to_string(stop));
        FreshPool();
        {
            auto child = StartImport(std::to_string(stop));
            ASSERT_EQ(child.ReadLine(120000), "at " + std::to_string(stop));
            child.Kill();
        }
        EXPECT_EQ(Stored(), before);
        // A new run imports everything, as an uninterrupted one does.
        auto child = StartImport();
        EXPECT_EQ(child.ReadLine(120000), "done");
        EXPECT_EQ(child.Finish(), 0);
        EXPECT_EQ(Stored(), after);
    }
}

}  // namespace
