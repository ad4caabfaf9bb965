// A pool build killed (SIGKILL) at many moments: the final path holds either
// what it held before (nothing, or the old file byte for byte) or a whole
// pool, never a half-built one; and the next build cleans up what the killed
// ones left in the folder.
#define SQLITE_HAS_CODEC 1
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "tests/support/RawPool.h"
#include "core/modBase.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kOldBytes = "an older pool file, to be kept byte for byte";
// Moments of the kill, as fractions of an uninterrupted build's time.
constexpr double kKillMoments[] = {0.02, 0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.97, 1.2, 2.0};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a query on the pool through SQLite itself, so that nothing of the
// program's own layers can paper over a broken file. "" when it cannot.
std::string firstValue(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        tktest::KeyRawPool(db, modBase::DatabasePassword);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// What a finished build holds, in one line.
std::string poolSummary(const std::string& path) {
    return firstValue(path, "PRAGMA integrity_check") + "|" +
           firstValue(path, "SELECT Program || ' ' || Version FROM tblVersion") + "|" +
           firstValue(path, "SELECT Member || ' ' || Security FROM tblMembers WHERE MemID = 1") + "|" +
           firstValue(path, "SELECT count(*) FROM tblGames");
}

struct BuildKind {
    const char* name;
    friend void PrintTo(const BuildKind& kind, std::ostream* os) { *os << kind.name; }
    std::vector<std::string> Args(const std::string& target) const {
        if (std::string(name) == "season") return {BUILD_HELPER, "season", target};
        return {BUILD_HELPER, "new", target, (tktest::sourceDir() / "resources" / "pkwData.tkb").string()};
    }
};

class PoolBuildKilled : public ::testing::TestWithParam<BuildKind> {
protected:
    // Builds once without a kill; returns how long it took.
    Clock::duration BuildWhole(const std::string& target) {
        const auto start = Clock::now();
        daotest::ChildProcess child(GetParam().Args(target));
        EXPECT_EQ(child.ReadLine(60000), "done");
        EXPECT_EQ(child.Finish(), 0);
        return Clock::now() - start;
    }

    tktest::ScratchDir dir_{"tk-buildkill"};
};

TEST_P(PoolBuildKilled, TheFinalPathIsNeverHalfBuilt) {
    const std::string reference = (dir_ / "reference.fdb").string();
    const auto wholeTime = BuildWhole(reference);
    const std::string wholeSummary = poolSummary(reference);
    ASSERT_TRUE(wholeSummary.starts_with("ok|Tallykeep 2023|Pool Administrator 0|")) << wholeSummary;

    const std::string target = (dir_ / "pool.fdb").string();
    int asBefore = 0;
    int whole = 0;
    for (const bool withOldFile : {false, true}) {
        for (const double moment : kKillMoments) {
            SCOPED_TRACE(std::string(withOldFile ? "over an old file" : "no file yet") + ", killed at " +
                         std::to_string(moment));
            fs::remove(target);
            if (withOldFile) std::ofstream(target, std::ios::binary) << kOldBytes;

            daotest::ChildProcess child(GetParam().Args(target));
            std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(wholeTime * moment));
            child.Kill();

            if (!fs::exists(target)) {
                EXPECT_FALSE(withOldFile) << "the old file is gone";
                ++asBefore;
            } else if (withOldFile && readFile(target) == kOldBytes) {
                ++asBefore;
            } else {
                EXPECT_EQ(poolSummary(target), wholeSummary) << "a file at the final path must be a whole pool";
                ++whole;
            }
        }
    }

    std::printf("%d kills left the path as it was, %d a whole pool\n", asBefore, whole);

    // The next build of the same pool finishes and leaves nothing of the
    // killed ones behind.
    BuildWhole(target);
    EXPECT_EQ(poolSummary(target), wholeSummary);
    const std::set<std::string> expected = {"pool.fdb", "pool.fdb.lck", "reference.fdb", "reference.fdb.lck"};
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_TRUE(expected.contains(entry.path().filename().string())) << entry.path() << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(Builds, PoolBuildKilled, ::testing::Values(BuildKind{"season"}, BuildKind{"new"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
