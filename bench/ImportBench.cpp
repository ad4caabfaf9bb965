// The member import: 1,000 members taken from another pool file into an
// 18-week pool, each member with its 90 per-week rows: 6,000 statements. The
// import is one transaction, so it should cost far less than committing each
// statement on its own: the program prints the time, the statements and one
// commit measured on the same file in the same run, and exits 1 when the
// import takes a fifth of the per-statement commits' cost or more.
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
constexpr double kLimitRatio = 0.2;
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
    const int32_t before = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblMembers");

    // The commit cost just before and just after the import, on the same file.
    const double commitBefore = CommitSeconds();
    const auto start = Clock::now();
    const bool imported = modBase::ImportMembersFromDB(source);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double commit = (commitBefore + CommitSeconds()) / 2;

    const int32_t members = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblMembers") - before;
    const int32_t statements = members * kStatementsPerMember;
    const int32_t rows = Count(*modBase::PoolDatabase, "SELECT Count(*) FROM tblPicks");
    const double ratio = seconds / (statements * commit);
    std::cout << "import " << members << " members into a " << weeks << "-week pool: " << seconds * 1000.0 << " ms ("
              << rows << " pick rows)" << std::endl;
    std::cout << "statements written: " << statements << "; one commit on the same file: " << commit * 1000.0
              << " ms; a commit per statement: " << statements * commit * 1000.0 << " ms" << std::endl;
    std::cout << "ratio to a commit per statement: " << ratio << " (limit " << kLimitRatio << ")" << std::endl;

    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    tkbench::Require("every member imported", imported && members == kMembers);
    tkbench::Check("import against its commits", ratio, kLimitRatio, "x");
    return tkbench::ExitCode();
}
