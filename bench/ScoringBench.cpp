// The scoring engine on a full pool: 1,000 members with pick sheets for every
// week of the 2023 season, results and lines as played.
//
//   CompleteWeek     completes the last week (16 entry games): every member
//                    scored and written, the week ranked and paid, its season
//                    table compiled.
//   RecomputeSeason  recomputes from week 1 with every week completed: week 1
//                    again and the season tables of all 18 weeks.
//
// Each computation runs as one transaction. An engine that committed every
// statement on its own would pay at least one commit per statement: each run
// prints its time beside that old cost (its statement count x the cost of one
// commit measured on the same file in the same run) and their ratio, which
// for completing a week must stay at a fifth or below.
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
#include "bench/Verdict.h"

namespace {

constexpr int kMembers = 1000;
using tkbench::BenchPool;
using Clock = std::chrono::steady_clock;
constexpr double kCompletionLimit = 0.2;  // at most a fifth of the old cost
constexpr double kNoLimit = 1e9;

// Times one engine call and reports it against the cost of committing each
// of its statements on its own; `limit` is the largest ratio accepted.
template <class Call>
void Measure(benchmark::State& state, const char* what, double limit, Call&& call) {
    auto& pool = BenchPool::Get(kMembers);
    for (auto _ : state) {
        const int64_t statementsBefore = scoring::StatementCount();
        bool ok = false;
        double seconds = 0;
        const double commit = pool.CommitSecondsAround([&] {
            const auto start = Clock::now();
            ok = call(pool);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        const int64_t statements = scoring::StatementCount() - statementsBefore;
        const double oldCost = static_cast<double>(statements) * commit;
        const double ratio = seconds / oldCost;
        state.SetIterationTime(seconds);
        state.counters["statements"] = static_cast<double>(statements);
        state.counters["commit_ms"] = commit * 1000.0;
        state.counters["old_cost_s"] = oldCost;
        state.counters["ratio"] = ratio;
        std::cout << what << ": " << seconds << " s in one transaction; old cost " << oldCost << " s (" << statements
                  << " statements x one commit " << commit * 1000.0 << " ms); ratio " << ratio << std::endl;
        tkbench::Require(std::string(what) + " without an error", ok);
        if (limit < kNoLimit) tkbench::Check(std::string(what) + " against its commits", ratio, limit, "x");
        if (!ok)
            state.SkipWithError("the engine reported an error");
        else if (ratio > limit)
            state.SkipWithError("slower than the limit against the old cost");
    }
}

void CompleteWeek(benchmark::State& state) {
    Measure(state, "complete week 18", kCompletionLimit,
            [](BenchPool& pool) { return clsResults().CalculateWeekStandings(pool.Week(pool.Weeks()), true); });
}

void RecomputeSeason(benchmark::State& state) {
    Measure(state, "recompute from week 1 (18 season tables)", kNoLimit,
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
    return tkbench::Finish();
}
