// Every catalogue query on a full-season pool with 500 members and complete
// pick sheets, opened the way the screens open them (read-only dynasets).
//
// For each text it prints the time to translate it (cache cleared first), the
// time to run it with the translation cached, and the share of the first run
// that goes to translating. Each figure is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/Verdict.h"
#include "core/clsData.h"
#include "platform/dao/jet/JetSql.h"

namespace {

constexpr int kMembers = 500;
constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

struct Query {
    std::string name;
    std::string sql;
};

std::vector<Query> Catalogue(const tkbench::BenchPool& pool) {
    clsData q;
    const int32_t week = pool.Week(9);
    const int32_t member = 2;
    return {
        {"qryAwayResults", q.qryAwayResults(1)},
        {"qryHomeResults", q.qryHomeResults(1)},
        {"qryDivisions", q.qryDivisions(week)},
        {"qryMemberPayments", q.qryMemberPayments(member)},
        {"qryMemberSeasonFinances", q.qryMemberSeasonFinances()},
        {"qryGamesByWeek", q.qryGamesByWeek(week, false)},
        {"qryGamesByWeek (entry)", q.qryGamesByWeek(week, true)},
        {"qryGameByID", q.qryGameByID(1)},
        {"qryMiscFees", q.qryMiscFees()},
        {"qryRunAway", q.qryRunAway(week)},
        {"qryRunHome", q.qryRunHome(week)},
        {"qrySchedule", q.qrySchedule()},
        {"qrySelections", q.qrySelections(week)},
        {"qrySelectionStatus", q.qrySelectionStatus(week)},
        {"qryStatistics", q.qryStatistics(member)},
        {"qryTeamSchedule", q.qryTeamSchedule(1)},
        {"qryUpdateTimeZone", q.qryUpdateTimeZone(-3)},
        {"qryPreviousLockedWeek", q.qryPreviousLockedWeek(week)},
        {"qrySeasonStandings", q.qrySeasonStandings(week)},
        {"qrySeasonFees", q.qrySeasonFees()},
        {"qrySeasonWinnings", q.qrySeasonWinnings(week)},
        {"qrySeasonFinances", q.qrySeasonFinances(week)},
        {"qryWeekStandings", q.qryWeekStandings(week)},
        {"qryWeekPayments", q.qryWeekPayments(week)},
        {"qryWeekFinances", q.qryWeekFinances(week)},
        {"qryAccounting", q.qryAccounting()},
    };
}

bool IsAction(const std::string& sql) {
    for (const char* verb : {"UPDATE", "INSERT", "DELETE"})
        if (sql.rfind(verb, 0) == 0) return true;
    return false;
}

// Runs a text as its users do: a list opens a read-only dynaset, an action
// statement executes. An action is rolled back so that every run sees the same
// pool; the rollback (a journal truncate and its syncs) is the disk's time,
// not the statement's, and stays outside the figure.
double OpenAndRead(const std::string& sql) {
    if (IsAction(sql)) {
        modBase::PoolWorkspace->BeginTrans();
        const auto start = Clock::now();
        modBase::PoolDatabase->Execute(sql, dao::dbFailOnError);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        modBase::PoolWorkspace->Rollback();
        return seconds;
    }
    const auto start = Clock::now();
    auto rs = modBase::PoolDatabase->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
    rs->Close();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Translate(const std::string& sql) {
    const auto& schema = modBase::PoolDatabase->TranslatorSchema();
    dao::jet::ClearTranslationCache();
    const auto start = Clock::now();
    dao::jet::Translate(sql, schema);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(const std::function<double()>& run) {
    double best = run();
    for (int i = 1; i < kRuns; ++i) best = std::min(best, run());
    return best;
}

}  // namespace

int main() {
    auto& pool = tkbench::BenchPool::Get(kMembers);
    std::printf("%-26s %12s %12s %10s\n", "query", "translate ms", "run ms", "translate");
    double translateTotal = 0, runTotal = 0;
    bool allRan = true;
    for (const auto& query : Catalogue(pool)) {
        double translate = 0, run = 0;
        try {
            translate = Best([&] { return Translate(query.sql); });
            run = Best([&] { return OpenAndRead(query.sql); });
        } catch (const std::exception& e) {
            std::printf("%-26s failed: %s\n", query.name.c_str(), e.what());
            allRan = false;
            continue;
        }
        translateTotal += translate;
        runTotal += run;
        std::printf("%-26s %12.3f %12.3f %9.1f%%\n", query.name.c_str(), translate * 1000, run * 1000,
                    100.0 * translate / (translate + run));
    }
    std::printf("%-26s %12.3f %12.3f %9.1f%%\n", "all", translateTotal * 1000, runTotal * 1000,
                100.0 * translateTotal / (translateTotal + runTotal));
    tkbench::Require("every catalogue query ran", allRan);
    return tkbench::Finish();
}
