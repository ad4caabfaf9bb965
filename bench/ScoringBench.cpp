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
#include "bench/BenchPool.h"

namespace {

constexpr int kMembers = 1000;
using tkbench::BenchPool;
using Clock = std::chrono::steady_clock;

// Times one engine call and reports it against the commit floor.
template <class Call>
void Measure(benchmark::State& state, const char* what, Call&& call) {
    auto& pool = BenchPool::Get(kMembers);
    for (auto _ : state) {
        const int64_t commitsBefore = scoring::StatementCount();
        const auto start = Clock::now();
        const bool ok = call(pool);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int64_t commits = scoring::StatementCount() - commitsBefore;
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
    Measure(state, "complete week 18",
            [](BenchPool& pool) { return clsResults().CalculateWeekStandings(pool.Week(pool.Weeks()), true); });
}

void RecomputeSeason(benchmark::State& state) {
    Measure(state, "recompute from week 1 (18 season tables)",
            [](BenchPool& pool) { return clsResults().CalculateWeekStandings(pool.Week(1), true); });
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
