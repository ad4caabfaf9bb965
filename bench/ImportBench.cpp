// The member import: 1,000 members taken from another pool file into an
// 18-week pool, each member with its 90 per-week rows: 6,000 statements. The
// import is one transaction, so it should cost far less than committing each
// statement on its own. The program measures, on the same file in the same
// run, just before and just after the import, what the import's statements
// cost when each is committed alone (members of its own added the way the
// import adds them: the member row, then the five per-week statements), and
// exits 1 when the import takes more than 0.35 of that cost. One small
// commit is printed beside it: each per-week statement touches a page of
// every week in three of its table's indexes, so it costs more to commit
// than a one-row change.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "bench/Verdict.h"
#include "tools/SeasonPack.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kCommitSamples = 200;
// Members added with a commit per statement, before and after the import.
constexpr int kBaselineMembers = 50;
constexpr double kLimitRatio = 0.35;
// The member row, then one statement for each of the five per-week tables.
constexpr int kStatementsPerMember = 6;

using Clock = std::chrono::steady_clock;

std::string Connect() { return ";pwd=" + modBase::DatabasePassword; }

int32_t Count(dao::Database& db, const std::string& sql) {
    return db.OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).Value().ToLong();
}

// A pool with the season's weeks and kMembers members besides its administrator.
void BuildSource(const std::string& path) {
    SeasonPack::BuildPool(path);
    auto& ws = *modBase::PoolWorkspace;
    auto db = ws.OpenDatabase(path, false, false, Connect());
    ws.BeginTrans();
    auto members = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    for (int m = 0; m < kMembers; ++m) {
        members->AddNew();
        members->Fields("Member") = vb::Variant("Member " + std::to_string(1000 + m));
        members->Fields("Security") = vb::Variant(int16_t{2});
        members->Fields("Mail") = vb::Variant("m" + std::to_string(m) + "@example.org");
        members->Update();
    }
    members->Close();
    ws.CommitTrans();
    db->Close();
}

// The mean cost of committing one small write on the open pool's file.
double CommitSeconds() {
    auto& ws = *modBase::PoolWorkspace;
    const auto start = Clock::now();
    for (int i = 0; i < kCommitSamples; ++i) {
        ws.BeginTrans();
        modBase::PoolDatabase->Execute("UPDATE tblVersion SET Title='Bench " + std::to_string(i) + "'",
                                       dao::dbFailOnError);
        ws.CommitTrans();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kCommitSamples;
}

// The mean cost of one of the import's statements committed on its own:
// members added as the import adds them, outside any transaction.
double StatementCommitSeconds(const std::string& tag) {
    auto& db = *modBase::PoolDatabase;
    const auto start = Clock::now();
    for (int m = 0; m < kBaselineMembers; ++m) {
        auto members = db.OpenRecordset("tblMembers", dao::dbOpenTable);
        members->AddNew();
        members->Fields("Member") = vb::Variant("Baseline " + tag + " " + std::to_string(m));
        members->Fields("Security") = vb::Variant(int16_t{2});
        const int32_t memID = members->Fields("MemID").Value().ToLong();
        members->Update();
        members->Close();
        for (const char* table : modBase::kMemberWeekTables)
            db.Execute(modBase::RowsForEveryWeek(table, memID), dao::dbFailOnError);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / (kBaselineMembers * kStatementsPerMember);
}

}  // namespace

int main() {
    const char* base = std::getenv("TK_BENCH_DIR");
    const auto dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path()) /
                     ("tk-bench-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::cerr << "message: " << text << std::endl;
        return modFile::vbOK;
    });
    modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
    const std::string source = (dir / "source.fdb").string();
    const std::string pool = (dir / "pool.fdb").string();
    BuildSource(source);
    SeasonPack::BuildPool(pool);
    modBase::PoolDatabase = modBase::PoolWorkspace->OpenDatabase(pool, false, false, Connect());
    modBase::PoolOpen = true;
    const int32_t weeks = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblSchedule");

    // The commit costs just before and just after the import, on the same file.
    const double commitBefore = CommitSeconds();
    const double statementBefore = StatementCommitSeconds("before");
    const int32_t before = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblMembers");
    const auto start = Clock::now();
    const bool imported = modBase::ImportMembersFromDB(source);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int32_t members = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblMembers") - before;
    const double commit = (commitBefore + CommitSeconds()) / 2;
    const double statementCommit = (statementBefore + StatementCommitSeconds("after")) / 2;

    const int32_t statements = members * kStatementsPerMember;
    const int32_t rows = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblPicks");
    const double ratio = seconds / (statements * statementCommit);
    std::cout << "import " << members << " members into a " << weeks << "-week pool: " << seconds * 1000.0 << " ms ("
              << rows << " pick rows)" << std::endl;
    std::cout << "statements written: " << statements << "; one small commit on the same file: " << commit * 1000.0
              << " ms; one of the import's statements committed alone: " << statementCommit * 1000.0 << " ms (before "
              << statementBefore * 1000.0 << ", after " << (2 * statementCommit - statementBefore) * 1000.0
              << "); a commit per statement: " << statements * statementCommit * 1000.0 << " ms" << std::endl;
    std::cout << "ratio to a commit per statement: " << ratio << " (limit " << kLimitRatio
              << "); to as many small commits: " << seconds / (statements * commit) << std::endl;

    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    tkbench::Require("every member imported", imported && members == kMembers);
    tkbench::Check("import against its commits", ratio, kLimitRatio, "x");
    return tkbench::Finish();
}
