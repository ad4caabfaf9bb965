#pragma once
// A full-season pool for the benchmarks: the 2023 schedule with results and
// lines, members with their per-week rows and a pick sheet with confidence
// ranks for every entry game of every week, three payouts, every week locked.
// Built once per process in TK_BENCH_DIR (default: the temporary folder) and
// opened as the program's pool.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "tools/SeasonPack.h"

namespace tkbench {

// What a screen benchmark needs before its first window: the image pack, and
// messages written to the error stream instead of waiting in a box.
inline void PrepareScreens() {
    modBase::ImageLibrary = std::make_shared<clsImages>();
    modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img");
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbOK;
    });
}

// Lets the events a step queued run (paints, the fills they start), as the
// running program's event loop would before the user sees the result.
inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A program settings file of the benchmarks' own, kept between runs.
inline void UseBenchSettings() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    modBase::ProgramIniPath = std::string(xdg && *xdg ? xdg : "/tmp") + "/tk-bench-pkw.ini";
}

constexpr int kCommitSamples = 200;
constexpr int kMaxGuess = 70;
constexpr unsigned kSeed = 2023;
inline const std::vector<double> kPayouts = {50, 30, 20};

using Clock = std::chrono::steady_clock;

inline std::string Id(int64_t v) { return std::to_string(v); }

class BenchPool {
public:
    // The pool of this process; the first call decides the number of members.
    static BenchPool& Get(int members) {
        static BenchPool pool(members);
        return pool;
    }
    int32_t Week(int n) const { return weeks_.at(static_cast<size_t>(n - 1)); }
    int Weeks() const { return static_cast<int>(weeks_.size()); }
    int Members() const { return members_; }

    // The mean cost of committing one single-row UPDATE on this file.
    double CommitSeconds(int samples = kCommitSamples) {
        auto& ws = *modBase::PoolWorkspace;
        const auto start = Clock::now();
        for (int i = 0; i < samples; ++i) {
            ws.BeginTrans();
            Db().Execute("UPDATE tblWeek SET Trail='---' WHERE WeekID=" + Id(Week(1)) + " AND MemID=" + Id(2 + i),
                         dao::dbFailOnError);
            ws.CommitTrans();
        }
        return std::chrono::duration<double>(Clock::now() - start).count() / samples;
    }

    // The commit cost measured just before and just after the work, in the same
    // run: a disk whose speed drifts meets the work's figure on both sides.
    template <class Work>
    double CommitSecondsAround(Work&& work) {
        const double before = CommitSeconds(kCommitSamples / 2);
        work();
        return (before + CommitSeconds(kCommitSamples / 2)) / 2;
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    // The pool file, for a benchmark that opens it itself.
    const std::string& Path() const { return path_; }

private:
    explicit BenchPool(int members) : members_(members) {
        const char* base = std::getenv("TK_BENCH_DIR");
        dir_ = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path()) /
               ("tk-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "bench.fdb").string();
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        SeasonPack::Options options;
        options.withResults = true;
        SeasonPack::BuildPool(path_, options);
        modBase::PoolDatabase =
            modBase::PoolWorkspace->OpenDatabase(path_, false, false, ";pwd=" + modBase::DatabasePassword);
        modBase::PoolOpen = true;
        ReadWeeks();
        Fill();
    }
    ~BenchPool() {
        // A benchmark that opened the file itself may have closed the pool.
        if (modBase::PoolDatabase) modBase::PoolDatabase->Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }

    void ReadWeeks() {
        auto rs = Db().OpenRecordset("tblSchedule", dao::dbOpenTable, dao::dbReadOnly);
        for (; !rs->Eof(); rs->MoveNext()) weeks_.push_back(rs->Fields("WeekID").Value().ToLong());
    }

    // Members, their per-week rows, pick sheets with confidence ranks for
    // every entry game, the pool's rules and payouts; one transaction.
    void Fill() {
        auto& ws = *modBase::PoolWorkspace;
        ws.BeginTrans();
        Run("UPDATE tblVersion SET UseSpread=-1, UseRanking=-1, PushOption=0, TieOption=0");
        for (size_t i = 0; i < kPayouts.size(); ++i)
            Run("INSERT INTO tblPayouts (Rank, Payout) VALUES (" + Id(static_cast<int64_t>(i) + 1) + ", " +
                Id(static_cast<int64_t>(kPayouts[i])) + ")");
        AddMembers();
        std::mt19937 random(kSeed);
        for (int w = 1; w <= Weeks(); ++w) WritePicks(Week(w), random);
        Run("UPDATE tblSchedule SET IsWeekOpen=0, IsNetworkOpen=0");
        ws.CommitTrans();
    }

    void AddMembers() {
        auto members = Db().OpenRecordset("tblMembers", dao::dbOpenTable);
        for (int m = 0; m < members_; ++m) {
            members->AddNew();
            memberIDs_.push_back(members->Fields("MemID").Value().ToLong());
            members->Fields("Member") = vb::Variant("Member " + std::to_string(1000 + m));
            members->Fields("SeasonPlayer") = vb::Variant(true);
            members->Update();
        }
        for (const char* table : modBase::kMemberWeekTables) {
            auto rows = Db().OpenRecordset(table, dao::dbOpenTable);
            for (int32_t week : weeks_) {
                for (int32_t memID : memberIDs_) {
                    rows->AddNew();
                    rows->Fields("WeekID") = vb::Variant(week);
                    rows->Fields("MemID") = vb::Variant(memID);
                    rows->Update();
                }
            }
        }
    }

    std::vector<int32_t> EntryGames(int32_t weekID) {
        std::vector<int32_t> ids;
        auto rs = Db().OpenRecordset(
            "SELECT GameID FROM tblGames WHERE IsEntry<>0 AND WeekID=" + Id(weekID) + " ORDER BY GameID",
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).Value().ToLong());
        return ids;
    }

    void WritePicks(int32_t weekID, std::mt19937& random) {
        const auto games = EntryGames(weekID);
        for (int32_t memID : memberIDs_) {
            std::vector<int> ranks(games.size());
            for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = static_cast<int>(i) + 1;
            std::shuffle(ranks.begin(), ranks.end(), random);
            std::string selections;
            for (size_t i = 0; i < games.size(); ++i)
                selections += "[" + Id(games[i]) + "=" + Id(1 + random() % 2) + "," + Id(ranks[i]) + "]";
            Run("UPDATE tblPicks SET Selections='" + selections +
                "', NumSelections=" + Id(static_cast<int64_t>(games.size())) +
                ", TiePoints=" + Id(random() % kMaxGuess) + " WHERE WeekID=" + Id(weekID) + " AND MemID=" + Id(memID));
        }
    }

    int members_;
    std::filesystem::path dir_;
    std::string path_;
    std::vector<int32_t> weeks_;
    std::vector<int32_t> memberIDs_;
};

}  // namespace tkbench
