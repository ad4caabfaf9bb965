#pragma once
// The query catalogue: the SQL texts over the pool database that several parts
// of the program share, built from their arguments on request, and seven small
// look-ups over the open pool (modBase::PoolDatabase).
//
// A text member only builds text: it reads nothing, keeps nothing and cannot
// fail. The caller opens a select as a read-only dynaset or executes an action
// with dbFailOnError, and handles any error itself. Arguments are written as
// plain decimal digits, never through the process locale.
#include <cstdint>
#include <string>

class clsData {
public:
    // The standings and forecast texts list members by rank, then name; a
    // reader that sorts the rows itself asks for them unsorted (the engine's
    // sort of a few thousand wide rows costs more than the rest of the read).
    enum class Rows { Ranked, Unsorted };

    // Texts, in interface order.
    std::string qryAwayResults(int32_t GameID) const;
    std::string qryHomeResults(int32_t GameID) const;
    std::string qryDivisions(int32_t WeekID) const;
    std::string qryMemberPayments(int32_t MemID) const;
    std::string qryMemberSeasonFinances() const;
    std::string qryGamesByWeek(int32_t WeekID, bool EntryOnly) const;
    std::string qryGameByID(int32_t GameID) const;
    std::string qryMiscFees() const;
    std::string qryRunAway(int32_t WeekID, Rows Order = Rows::Ranked) const;
    std::string qryRunHome(int32_t WeekID, Rows Order = Rows::Ranked) const;
    std::string qrySchedule() const;
    std::string qrySelections(int32_t WeekID) const;
    std::string qrySelectionStatus(int32_t WeekID) const;
    std::string qryStatistics(int32_t MemID) const;
    std::string qryTeamSchedule(int32_t TeamID) const;
    // Shifts every game's kick-off by Hours (-24..24); a kick-off pushed past
    // midnight moves to the next or previous day, so the game keeps its moment.
    std::string qryUpdateTimeZone(int32_t Hours) const;
    std::string qryPreviousLockedWeek(int32_t WeekID) const;
    std::string qrySeasonStandings(int32_t WeekID, Rows Order = Rows::Ranked) const;
    std::string qrySeasonFees() const;
    std::string qrySeasonWinnings(int32_t WeekID) const;
    std::string qrySeasonFinances(int32_t WeekID) const;
    std::string qryWeekStandings(int32_t WeekID, Rows Order = Rows::Ranked) const;
    std::string qryWeekPayments(int32_t WeekID) const;
    std::string qryWeekFinances(int32_t WeekID) const;
    std::string qryAccounting() const;

    // Look-ups over the open pool. A missing current record (3021) leaves the
    // default result; other errors are shown ("Error #n: ...") and give the
    // default, except the two payout look-ups, which pass over every error.
    bool IsThisTheLastWeek(int32_t WeekID);
    // "Week #02: Thu 09/21 - Mon 09/25"; "" for a week without games.
    std::string GetWeekDescription(int32_t WeekID);
    int32_t CountRankingsInWeek(int32_t WeekID, int32_t Rank);
    int32_t GetNumRankingsPayingOut();
    double GetRankingPayoutRange(int32_t StartRank, int32_t EndRank);
    // False, with both outputs left as they were, when the game does not exist.
    bool GetTeamsPlaying(int32_t GameID, std::string& AwayInit, std::string& HomeInit);
    int32_t CountGamesNotPlayed(int32_t WeekID);
};
