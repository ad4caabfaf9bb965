#pragma once
// The stored standings: a week's standings (tblWeek, tblPicks.Analysis), the
// season standings as of every completed week (tblSeason), the week's payouts
// (tblWeek.Winnings) and the forecast for both outcomes of the week's
// tie-breaker game (tblRunAway, tblRunHome).
//
// Every write is one action statement committed in a workspace transaction of
// its own, so other copies sharing the pool see the rows fill in, and a failure
// stops part-way keeping what was committed; running again rewrites every row.
// Each public computation reports its own errors ("Error #n: ...") and says
// whether it completed without one, so a caller can undo what depends on it.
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
    enum class RunOutcome { Completed, CompletedWithErrors, Stopped };
    RunOutcome ScoreWeek(int32_t WeekID, int32_t TieResult, const std::string& Table, bool WithAnalysis);
    bool RankStandingsTable(int32_t WeekID, const std::string& Table);
    bool CalculateSeasonStandings(int32_t WeekID);
    bool CalculateWeekWinnings(int32_t WeekID);
    bool SeasonCascade(int32_t WeekID);
};
