#pragma once
// A bench pool's season compiled as the program compiles it: every week
// completed in order, each once (the week open until its turn, so the season
// cascade of each completion stops at that week), then the last week's
// forecast run and marked as run.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/BenchPool.h"
#include "scoring/clsResults.h"

namespace tkbench {

inline void CompileSeason(BenchPool& pool) {
    const auto start = Clock::now();
    pool.Db().Execute("UPDATE tblSchedule SET IsWeekOpen=-1, IsNetworkOpen=0", dao::dbFailOnError);
    for (int w = 1; w <= pool.Weeks(); ++w) {
        pool.Db().Execute("UPDATE tblSchedule SET IsWeekOpen=0 WHERE WeekID=" + Id(pool.Week(w)), dao::dbFailOnError);
        if (!clsResults().CalculateWeekStandings(pool.Week(w), true)) std::fprintf(stderr, "week %d failed\n", w);
    }
    const int32_t last = pool.Week(pool.Weeks());
    if (!clsResults().CalculateRunners(last)) std::fprintf(stderr, "the forecast failed\n");
    pool.Db().Execute("UPDATE tblSchedule SET RunningOK=-1 WHERE WeekID=" + Id(last), dao::dbFailOnError);
    std::fprintf(stderr, "season compiled in %.1f s\n", std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace tkbench
