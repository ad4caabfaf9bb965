#pragma once
// The stored standings: a week's standings (tblWeek, tblPicks.Analysis), the
// season standings as of every completed week (tblSeason), the week's payouts
// (tblWeek.Winnings) and the forecast for both outcomes of the week's
// tie-breaker game (tblRunAway, tblRunHome).
//
// Each public computation runs as one workspace transaction, every statement a
// level nested in it: it is written whole or not at all, so neither a failure
// nor a crash part-way leaves half-written standings, and running again
// rewrites every row. Called inside a transaction of the caller's (the week
// lock changes the week's flags and clears its ranks in the same transaction),
// it becomes part of that transaction and reaches the file with the caller's
// commit. Each reports its own errors ("Error #n: ...") and says whether it
// completed without one; after false nothing it wrote stays, and a caller
// that joined rolls its own changes back too.
#include <cstdint>
#include <string>

#include "scoring/modData.h"

class clsResults {
public:
    // Scores every member's picks of the week, stores the week's counters and
    // Analysis texts, ranks the week, stores the payouts (the week open: all 0;
    // completed: recomputed only with RecomputeWinnings) and compiles the
    // season standings of this and every later completed week.
    bool CalculateWeekStandings(int32_t WeekID, bool RecomputeWinnings);

    // Stores and ranks the week's forecast as if the away team (tblRunAway) and
    // the home team (tblRunHome) won the tie-breaker game. UserGames is not read.
    bool CalculateRunners(int32_t WeekID, const GameCollection* UserGames = nullptr);

private:
    bool WeekStandings(int32_t WeekID, bool RecomputeWinnings);
    bool Runners(int32_t WeekID, const GameCollection* UserGames);
    bool ScoreWeek(int32_t WeekID, int32_t TieResult, const std::string& Table, bool WithAnalysis);
    bool RankStandingsTable(int32_t WeekID, const std::string& Table);
    bool CalculateSeasonStandings(int32_t WeekID);
    bool CalculateWeekWinnings(int32_t WeekID);
    bool SeasonCascade(int32_t WeekID);
};
