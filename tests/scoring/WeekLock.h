#pragma once
// Completing a week as the main window's week lock does, and the stored state
// a completion changes, for comparing a pool before and after a run. Used by
// the season tests and by the child program the crash test kills.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "scoring/clsResults.h"

namespace scoringtest {

// The week's flags cleared, its week and season ranks reset and its standings
// computed, all in one transaction: committed when the standings completed,
// rolled back (the week open again) when they failed. `beforeCommit` runs
// just before the commit.
inline bool LockWeek(dao::Workspace& ws, dao::Database& db, int32_t weekID,
                     const std::function<void()>& beforeCommit = {}) {
    const std::string week = " WHERE WeekID=" + std::to_string(weekID);
    dao::TransactionGuard transaction(ws);
    db.Execute("UPDATE tblSchedule SET IsWeekOpen=0, IsNetworkOpen=0" + week, dao::dbFailOnError);
    db.Execute("UPDATE tblWeek SET Rank=0" + week, dao::dbFailOnError);
    db.Execute("UPDATE tblSeason SET Rank=0" + week, dao::dbFailOnError);
    if (!clsResults().CalculateWeekStandings(weekID, true)) return false;
    if (beforeCommit) beforeCommit();
    transaction.Commit();
    return true;
}

// Every row a completion, a recomputation or a forecast writes, in key
// order: the week flags, the week, season and forecast tables, the analysis
// texts, the members' winnings.
inline const std::vector<std::string>& StandingsQueries() {
    static const std::vector<std::string> queries = {
        "SELECT WeekID, IsWeekOpen, IsNetworkOpen FROM tblSchedule ORDER BY WeekID",
        "SELECT * FROM tblWeek ORDER BY WeekID, MemID",
        "SELECT * FROM tblSeason ORDER BY WeekID, MemID",
        "SELECT * FROM tblRunAway ORDER BY WeekID, MemID",
        "SELECT * FROM tblRunHome ORDER BY WeekID, MemID",
        "SELECT WeekID, MemID, Analysis FROM tblPicks ORDER BY WeekID, MemID",
        "SELECT MemID, Winnings FROM tblMembers ORDER BY MemID",
    };
    return queries;
}

// Those rows as text.
inline std::vector<std::string> StoredStandings(dao::Database& db) {
    std::vector<std::string> rows;
    for (const auto& sql : StandingsQueries()) {
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string row = sql;
            for (int32_t i = 0; i < rs->Fields.Count(); ++i) {
                const vb::Variant value = rs->Fields(i).Value();
                row += "|" + (value.IsNull() ? std::string("Null") : value.ToString());
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace scoringtest
