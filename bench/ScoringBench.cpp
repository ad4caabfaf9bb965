// The scoring engine on a full pool: 1,000 members with pick sheets for every
// week of the 2023 season, results and lines as played.
//
//   CompleteWeek     completes the last week (16 entry games): every member
//                    scored and written, the week ranked and paid, its season
//                    table compiled.
//   RecomputeSeason  recomputes from week 1 with every week completed: week 1
//                    again and the season tables of all 18 weeks.
//
// Each statement the engine writes commits on its own, so the floor is the
// number of commits times the cost of one commit on the same file; each run
// prints its time, its commits, one commit's cost measured alongside, and the
// ratio of the two (engine time / (commits x one commit)).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "scoring/ScoringSupport.h"
#include "scoring/clsResults.h"
#include "tools/SeasonPack.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kCommitSamples = 200;
constexpr int kMaxGuess = 70;
constexpr unsigned kSeed = 2023;
const std::vector<double> kPayouts = {50, 30, 20};

using Clock = std::chrono::steady_clock;

std::string Id(int64_t v) { return std::to_string(v); }

class BenchPool {
public:
    static BenchPool& Get() {
        static BenchPool pool;
        return pool;
    }
    int32_t Week(int n) const { return weeks_.at(static_cast<size_t>(n - 1)); }
    int Weeks() const { return static_cast<int>(weeks_.size()); }

    // The mean cost of committing one single-row UPDATE on this file.
    double CommitSeconds() {
        auto& ws = *modBase::PoolWorkspace;
        const auto start = Clock::now();
        for (int i = 0; i < kCommitSamples; ++i) {
            ws.BeginTrans();
            Db().Execute("UPDATE tblWeek SET Trail='---' WHERE WeekID=" + Id(Week(1)) + " AND MemID=" + Id(2 + i),
                         dao::dbFailOnError);
            ws.CommitTrans();
        }
        return std::chrono::duration<double>(Clock::now() - start).count() / kCommitSamples;
    }

private:
    BenchPool() {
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
        modBase::PoolDatabase->Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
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
        for (int m = 0; m < kMembers; ++m) {
            members->AddNew();
            memberIDs_.push_back(members->Fields("MemID").Value().ToLong());
            members->Fields("Member") = vb::Variant("Member " + std::to_string(1000 + m));
            members->Fields("SeasonPlayer") = vb::Variant(true);
            members->Update();
        }
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"}) {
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
        auto rs = Db().OpenRecordset("SELECT GameID FROM tblGames WHERE IsEntry<>0 AND WeekID=" + Id(weekID) +
                                         " ORDER BY GameID",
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
            Run("UPDATE tblPicks SET Selections='" + selections + "', NumSelections=" + Id(static_cast<int64_t>(games.size())) +
                ", TiePoints=" + Id(random() % kMaxGuess) + " WHERE WeekID=" + Id(weekID) + " AND MemID=" + Id(memID));
        }
    }

    std::filesystem::path dir_;
    std::string path_;
    std::vector<int32_t> weeks_;
    std::vector<int32_t> memberIDs_;
};

// Times one engine call and reports it against the commit floor.
template <class Call>
void Measure(benchmark::State& state, const char* what, Call&& call) {
    auto& pool = BenchPool::Get();
    for (auto _ : state) {
        const int64_t commitsBefore = scoring::CommitCount();
        const auto start = Clock::now();
        const bool ok = call(pool);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int64_t commits = scoring::CommitCount() - commitsBefore;
        const double commit = pool.CommitSeconds();
        state.SetIterationTime(seconds);
        state.counters["commits"] = static_cast<double>(commits);
        state.counters["commit_ms"] = commit * 1000.0;
        state.counters["ratio"] = seconds / (static_cast<double>(commits) * commit);
        if (!ok) state.SkipWithError("the engine reported an error");
        std::cout << what << ": " << seconds << " s, " << commits << " commits, one commit " << commit * 1000.0
                  << " ms, ratio " << seconds / (static_cast<double>(commits) * commit) << std::endl;
    }
}

void CompleteWeek(benchmark::State& state) {
    Measure(state, "complete week 18", [](BenchPool& pool) {
        return clsResults().CalculateWeekStandings(pool.Week(pool.Weeks()), true);
    });
}

void RecomputeSeason(benchmark::State& state) {
    Measure(state, "recompute from week 1 (18 season tables)", [](BenchPool& pool) {
        return clsResults().CalculateWeekStandings(pool.Week(1), true);
    });
}

BENCHMARK(CompleteWeek)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(RecomputeSeason)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string& title, int32_t) {
        std::cerr << title << ": " << text << std::endl;
        return modFile::vbOK;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
