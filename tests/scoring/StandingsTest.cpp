// Week, season and forecast standings and the week's payouts on the 2023
// season, against standings worked out by hand from the real scores and lines.
//
// Week 1, straight up, no ranks (tie-breaker BUF@NYJ 16-22, total 38):
//   Alice  DET@KC DET  W  CAR@ATL ATL W  HOU@BAL BAL W  BUF@NYJ NYJ W  guess 38: 4-0, diff 0, winner, under
//   Bob    KC L, ATL W, BAL W, NYJ W, guess 40: 3-1, diff 2, winner picked, over
//   Carol  DET W, CAR L, BAL W, NYJ W, guess 40: 3-1, diff 2 -- level with Bob on everything
//   Dave   DET@KC marked missing L, ATL W, BUF L, guess 30: 1-2, diff 8, under
//   Erin   no picks (and no season player)
// Week 2, against the line with confidence ranks (tie-breaker CLE@PIT 22-26, total 48):
//   MIN@PHI 28-34, PHI by 3 → 6 pts: push, PHI won straight up.  NO@CAR 20-17, NO by 3: push, NO won.
//   SEA@DET 37-31, DET by 4½: SEA covers.  CLE@PIT, CLE by 2½: PIT covers.  LV@BUF and CHI@TB: home covers.
//   Alice  PHI 5, NO 4, SEA 3, PIT 2, guess 48        push 0: 14-0   push 1: 14-0   push 2: 5-9
//   Bob    MIN 5, CAR 4, DET 3, CLE 2, guess 50       push 0: 0-14   push 1: 9-5    push 2: 0-14
//   Carol  BUF 6, TB 5, MIN@PHI missing 1, PIT 2, guess 44: 13-1 under every option
//   Erin   SEA 10, guess 0: 10-0, diff 48 (the tie-breaker counts unpicked), under
#include <gtest/gtest.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include "tests/support/PreparedStatements.h"
#include "tests/support/RawPool.h"
#include "scoring/clsRankings.h"
#include "scoring/StandingsRanking.h"
#include "scoring/clsResults.h"
#include "tests/scoring/SeasonPool.h"
#include "tests/scoring/WeekLock.h"

namespace {

using scoringtest::Pick;
using Lines = std::vector<std::string>;

class Standings : public scoringtest::SeasonPool {
protected:
    void SetUp() override {
        SeasonPool::SetUp();
        AddFiveMembersWithPicks();
        SetPayouts({50, 30, 20});
    }

    void StraightUp() {
        SetOption("UseSpread", "0");
        SetOption("UseRanking", "0");
    }
    void AgainstTheLine(int pushOption) {
        SetOption("UseSpread", "-1");
        SetOption("UseRanking", "-1");
        SetOption("PushOption", std::to_string(pushOption));
    }
    // Completes week n as the week lock does: flags, ranks and standings in one transaction.
    bool Complete(int weekNumber) { return scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(weekNumber)); }
    void CompleteBothWeeks() {
        StraightUp();
        ASSERT_TRUE(Complete(1));
        AgainstTheLine(0);
        ASSERT_TRUE(Complete(2));
    }
    Lines InMemory(int weekNumber, const GameCollection* games = nullptr) {
        Lines out;
        clsRankings rankings;
        for (const auto& p : *rankings.RankMembers(Week(weekNumber), games))
            out.push_back(p->MemberName() + " " + std::to_string(p->Rank()) + " " + p->Trail());
        return out;
    }
    std::string G(const std::string& away, const std::string& home) { return std::to_string(GameID(away, home)); }

    // Runs SQLite statements on the pool file beside the open database (the
    // pool is closed and opened again around them).
    void RawSql(const std::string& sql) {
        modBase::PoolDatabase->Close();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(tktest::KeyRawPool(raw, modBase::DatabasePassword), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        modBase::PoolDatabase =
            modBase::PoolWorkspace->OpenDatabase(path_, false, false, ";pwd=" + modBase::DatabasePassword);
    }
};

TEST_F(Standings, WeekOneStraightUp) {
    StraightUp();
    ASSERT_TRUE(Complete(1));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Ranked("tblWeek", 1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));

    const auto alice = Row("tblWeek", 1, "Alice");
    EXPECT_EQ(alice.pointsWon, 4);
    EXPECT_EQ(alice.gamesLost, 0);
    EXPECT_DOUBLE_EQ(alice.pointsPerc, 1.0);
    EXPECT_EQ(alice.tieDiff, 0);
    EXPECT_EQ(alice.tieWinnerPicked, 1);
    EXPECT_EQ(alice.tieUnderTotal, 1);
    const auto dave = Row("tblWeek", 1, "Dave");
    EXPECT_EQ(dave.gamesWon, 1);
    EXPECT_EQ(dave.gamesLost, 2);
    EXPECT_EQ(dave.tieDiff, 8);
    EXPECT_EQ(dave.tieUnderTotal, 1);
    EXPECT_EQ(dave.tieWinnerPicked, 0);
    EXPECT_NEAR(dave.gamesPerc, 1.0 / 3, 1e-14);
    const auto bob = Row("tblWeek", 1, "Bob");
    EXPECT_EQ(bob.tieDiff, 2);
    EXPECT_EQ(bob.tieUnderTotal, 0);

    EXPECT_EQ(Analysis(1, "Alice"), "[" + G("DET", "KC") + "=Y][" + G("CAR", "ATL") + "=Y][" + G("HOU", "BAL") +
                                        "=Y][" + G("BUF", "NYJ") + "=Y]");
    EXPECT_EQ(Analysis(1, "Dave"), "[" + G("DET", "KC") + "=N][" + G("CAR", "ATL") + "=Y][" + G("BUF", "NYJ") + "=N]");

    // Without a decided pick: zero counters, no analysis, not ranked.
    const auto erin = Row("tblWeek", 1, "Erin");
    EXPECT_EQ(erin.rank, 0);
    EXPECT_EQ(erin.trail, "");
    EXPECT_EQ(erin.gamesWon + erin.gamesLost + erin.tieDiff + erin.tieUnderTotal, 0);
    EXPECT_EQ(Analysis(1, "Erin"), "");

    // Payouts 50, 30, 20: the two members tied at 2 share 30 + 20.
    EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Alice").winnings, 50.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Bob").winnings, 25.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Carol").winnings, 25.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Dave").winnings, 0.0);

    EXPECT_EQ(Ranked("tblSeason", 1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));
    // The in-memory ranking agrees; tied members keep the member table's order.
    EXPECT_EQ(InMemory(1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));
}

TEST_F(Standings, WeekTwoAgainstTheLineUnderEachPushOption) {
    struct Case {
        int push;
        Lines standings;
        int alicePointsLost;
    };
    const Case cases[] = {
        {0, {"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}, 0},
        {1, {"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 5"}, 0},
        {2, {"Carol 1 ---", "Erin 2 3", "Alice 3 8", "Bob 4 13"}, 9},
    };
    for (const auto& c : cases) {
        AgainstTheLine(c.push);
        ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), false)) << c.push;
        EXPECT_EQ(Ranked("tblWeek", 2), c.standings) << "push option " << c.push;
        EXPECT_EQ(Row("tblWeek", 2, "Alice").pointsLost, c.alicePointsLost) << c.push;
        EXPECT_EQ(InMemory(2), c.standings) << "push option " << c.push;
    }
    const auto carol = Row("tblWeek", 2, "Carol");
    EXPECT_EQ(carol.pointsWon, 13);
    EXPECT_EQ(carol.pointsLost, 1);
    EXPECT_NEAR(carol.pointsPerc, 13.0 / 14, 1e-14);
    EXPECT_EQ(carol.tieDiff, 4);
    EXPECT_EQ(carol.tieWinnerPicked, 1);
    const auto erin = Row("tblWeek", 2, "Erin");
    EXPECT_EQ(erin.tieDiff, 48);
    EXPECT_EQ(erin.tieUnderTotal, 1);
    // An open week pays nothing.
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Carol").winnings, 0.0);
}

TEST_F(Standings, TiedGameUnderEachTieOption) {
    // The game editor corrects CHI@TB to a 20-20 tie; Carol picked TB for 5.
    Run("UPDATE tblGames SET AwayScore=20, HomeScore=20 WHERE GameID=" + G("CHI", "TB"));
    SetOption("UseSpread", "0");
    SetOption("UseRanking", "-1");
    struct Case {
        int tie, won, lost;
    };
    for (const auto& c : {Case{0, 8, 1}, Case{1, 13, 1}, Case{2, 8, 6}}) {
        SetOption("TieOption", std::to_string(c.tie));
        ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), false));
        const auto carol = Row("tblWeek", 2, "Carol");
        EXPECT_EQ(carol.pointsWon, c.won) << "tie option " << c.tie;
        EXPECT_EQ(carol.pointsLost, c.lost) << "tie option " << c.tie;
        const bool counted = c.tie != 0;
        EXPECT_EQ(Analysis(2, "Carol").find("[" + G("CHI", "TB") + "=") != std::string::npos, counted) << c.tie;
    }
    // Against the line the level game is covered by CHI, whatever the tie option.
    SetOption("UseSpread", "-1");
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), false));
    EXPECT_EQ(Row("tblWeek", 2, "Carol").pointsLost, 6);
}

TEST_F(Standings, SeasonAndPayoutsAfterTwoWeeks) {
    CompleteBothWeeks();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Ranked("tblWeek", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}));
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Alice").winnings, 50.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Carol").winnings, 30.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Erin").winnings, 20.0);
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Bob").winnings, 0.0);

    // Erin plays no season; Dave's unranked week 2 adds nothing, not even to his average.
    EXPECT_EQ(Ranked("tblSeason", 2), (Lines{"Alice 1 ---", "Carol 2 2", "Bob 3 15", "Dave 4 17"}));
    const auto carol = Row("tblSeason", 2, "Carol");
    EXPECT_EQ(carol.pointsWon, 16);
    EXPECT_EQ(carol.pointsLost, 2);
    EXPECT_EQ(carol.gamesWon, 6);
    EXPECT_EQ(carol.gamesLost, 2);
    EXPECT_NEAR(carol.pointsPerc, 16.0 / 18, 1e-14);
    EXPECT_DOUBLE_EQ(carol.gamesPerc, 0.75);
    EXPECT_DOUBLE_EQ(carol.tieAverage, 3.0);
    EXPECT_DOUBLE_EQ(Row("tblSeason", 2, "Dave").tieAverage, 8.0);
    EXPECT_EQ(Row("tblSeason", 2, "Erin").rank, 0);
    // Week 1's season table stays as it stood after week 1.
    EXPECT_EQ(Ranked("tblSeason", 1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));

    // Season criterion 7 leading: the trail is the distance in average, two decimals.
    SetOption("SeasonStandings", "'7-Y,1-Y,2-Y,3-Y,4-Y,5-Y,6-Y'");
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), true));
    EXPECT_EQ(Ranked("tblSeason", 2), (Lines{"Alice 1 ---", "Bob 2 2.00", "Carol 3 3.00", "Dave 4 8.00"}));
    SetOption("SeasonStandings", "'1-N,2-N,3-N,4-N,5-N,6-N,7-N'");
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), true));
    EXPECT_EQ(Ranked("tblSeason", 2), (Lines{"Alice 1 ---", "Bob 1 ---", "Carol 1 ---", "Dave 1 ---"}));
}

TEST_F(Standings, RecomputingCascadesOnlyToLaterCompletedWeeks) {
    CompleteBothWeeks();
    Run("UPDATE tblSeason SET Rank=9, Trail='x' WHERE WeekID IN (" + std::to_string(Week(1)) + ", " +
        std::to_string(Week(2)) + ")");
    Run("UPDATE tblWeek SET Winnings=99 WHERE WeekID=" + std::to_string(Week(2)));
    // Week 2 again, keeping its winnings: week 1's season rows are earlier and stay.
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), false));
    EXPECT_EQ(Row("tblSeason", 1, "Alice").trail, "x");
    EXPECT_EQ(Row("tblSeason", 2, "Alice").trail, "---");
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Alice").winnings, 99.0);
    // Week 1 again rewrites week 1 and every later completed week.
    Run("UPDATE tblSeason SET Rank=9, Trail='x' WHERE WeekID=" + std::to_string(Week(2)));
    StraightUp();
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(1), true));
    EXPECT_EQ(Ranked("tblSeason", 1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));
    EXPECT_EQ(Ranked("tblSeason", 2), (Lines{"Alice 1 ---", "Carol 2 2", "Bob 3 15", "Dave 4 17"}));
    // A reopened week clears its winnings when computed.
    Run("UPDATE tblSchedule SET IsWeekOpen=-1 WHERE WeekID=" + std::to_string(Week(2)));
    AgainstTheLine(0);
    ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), true));
    EXPECT_DOUBLE_EQ(Row("tblWeek", 2, "Alice").winnings, 0.0);
}

TEST_F(Standings, PayoutsSplitAmongTiedMembers) {
    StraightUp();
    struct Case {
        std::vector<double> payouts;
        double alice, bobAndCarol, dave = 0;
    };
    const Case cases[] = {
        {{50, 30, 20}, 50, 25},         {{50, 30}, 50, 15},  // rank 3 pays nothing: 30 / 2
        {{50, 31, 20}, 50, 25.5},       {{50, 10, 5}, 50, 7.5}, {{}, 0, 0},
        {{40, 30, 20, 10}, 40, 25, 10},  // the rank after the tie is 4, and it pays
    };
    for (const auto& c : cases) {
        SetPayouts(c.payouts);
        ASSERT_TRUE(Complete(1));
        EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Alice").winnings, c.alice) << c.payouts.size();
        EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Bob").winnings, c.bobAndCarol) << c.payouts.size();
        EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Carol").winnings, c.bobAndCarol) << c.payouts.size();
        EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Dave").winnings, c.dave) << c.payouts.size();
    }
    // Three members tied at 1 over a single payout of 100 get 33.33 each.
    SetPicks(1, "Alice", {{"DET", "KC", 2}}, 40);
    SetPicks(1, "Bob", {{"DET", "KC", 2}}, 40);
    SetPicks(1, "Carol", {{"DET", "KC", 2}}, 40);
    SetPicks(1, "Dave", {}, 0);
    SetPayouts({100});
    ASSERT_TRUE(Complete(1));
    EXPECT_EQ(Ranked("tblWeek", 1), (Lines{"Alice 1 ---", "Bob 1 ---", "Carol 1 ---"}));
    for (const char* name : {"Alice", "Bob", "Carol"}) EXPECT_DOUBLE_EQ(Row("tblWeek", 1, name).winnings, 33.33);
}

TEST_F(Standings, CriteriaOrders) {
    AgainstTheLine(0);
    struct Case {
        const char* criteria;
        Lines stored;
        Lines inMemory;  // empty: as stored
    };
    const Case cases[] = {
        {"", {"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}, {}},
        {"1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y", {"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}, {}},
        {"2-Y,1-Y,3-N,4-N,5-N,6-N,7-N,8-N,9-N", {"Alice 1 ---", "Erin 2 ---", "Carol 3 1", "Bob 4 14"}, {}},
        {"3-Y,1-N,2-N,4-N,5-N,6-N,7-N,8-N,9-N", {"Alice 1 ---", "Erin 1 ---", "Carol 3 0.071%", "Bob 4 1.000%"}, {}},
        {"4-Y,7-Y,1-N,2-N,3-N,5-N,6-N,8-N,9-N", {"Alice 1 ---", "Carol 2 1", "Erin 3 3", "Bob 4 4"}, {}},
        {"5-Y,9-Y,1-N,2-N,3-N,4-N,6-N,7-N,8-N", {"Alice 1 ---", "Erin 1 ---", "Carol 3 1", "Bob 4 4"}, {}},
        {"6-Y,1-Y,2-N,3-N,4-N,5-N,7-N,8-N,9-N", {"Alice 1 ---", "Erin 2 ---", "Carol 3 0.250%", "Bob 4 1.000%"}, {}},
        {"7-Y,1-Y,2-N,3-N,4-N,5-N,6-N,8-N,9-N", {"Alice 1 ---", "Bob 2 2", "Carol 3 4", "Erin 4 48"}, {}},
        {"8-Y,7-Y,1-N,2-N,3-N,4-N,5-N,6-N,9-N",
         {"Alice 1 ---", "Carol 2 ---", "Bob 3 1", "Erin 4 1"},
         {"Alice 1 ---", "Carol 2 ---", "Bob 3 001", "Erin 4 001"}},
        {"9-Y,2-Y,1-N,3-N,4-N,5-N,6-N,7-N,8-N", {"Alice 1 ---", "Erin 1 ---", "Carol 3 ---", "Bob 4 1"}, {}},
        {"1-N,2-N,3-N,9-Y,4-N,5-N,6-N,7-N,8-N", {"Alice 1 ---", "Carol 1 ---", "Erin 1 ---", "Bob 4 1"}, {}},
        {"1-N,2-N,3-N,4-N,5-N,6-N,7-N,8-N,9-N", {"Alice 1 ---", "Bob 1 ---", "Carol 1 ---", "Erin 1 ---"}, {}},
    };
    for (const auto& c : cases) {
        SetOption("WeekStandings", std::string("'") + c.criteria + "'");
        ASSERT_TRUE(clsResults().CalculateWeekStandings(Week(2), false)) << c.criteria;
        EXPECT_EQ(Ranked("tblWeek", 2), c.stored) << c.criteria;
        EXPECT_EQ(InMemory(2), c.inMemory.empty() ? c.stored : c.inMemory) << c.criteria;
    }
    EXPECT_TRUE(Messages().empty());
}

// A member with picks but no points decided (every pick at confidence 0 in a
// ranked pool) holds a point percentage of 0 wherever one is ranked by it:
// level with a member who lost every point, below all who won one, and never
// a division by nothing. Frank picks two covering teams at 0 each in week 2.
TEST_F(Standings, PicksWithoutDecidedPointsRankAtAPointPercentageOfZero) {
    AddMember("Frank");
    SetPicks(2, "Frank", {{"SEA", "DET", 1, 0}, {"CLE", "PIT", 2, 0}}, 48);
    StraightUp();
    ASSERT_TRUE(Complete(1));
    AgainstTheLine(0);
    SetOption("WeekStandings", "'3-Y,1-N,2-N,4-N,5-N,6-N,7-N,8-N,9-N'");
    SetOption("SeasonStandings", "'3-Y,1-N,2-N,4-N,5-N,6-N,7-N'");
    ASSERT_TRUE(Complete(2));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    struct Case {
        const char* table;
        Lines ranked;
        int gamesWon;
    };
    const Case cases[] = {
        {"tblWeek", {"Alice 1 ---", "Erin 1 ---", "Carol 3 0.071%", "Bob 4 1.000%", "Frank 4 1.000%"}, 2},
        {"tblSeason", {"Alice 1 ---", "Carol 2 0.111%", "Dave 3 0.667%", "Bob 4 0.833%", "Frank 5 1.000%"}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ranked(c.table, 2), c.ranked) << c.table;
        const auto frank = Row(c.table, 2, "Frank");
        EXPECT_EQ(frank.pointsWon + frank.pointsLost, 0) << c.table;
        EXPECT_EQ(frank.gamesWon, c.gamesWon) << c.table;
        EXPECT_EQ(ValueOf("SELECT PointsPerc FROM " + std::string(c.table) +
                          " WHERE WeekID=" + std::to_string(Week(2)) + " AND MemID=" + std::to_string(Member("Frank")))
                      .Text(),
                  "0")
            << c.table;
    }
    EXPECT_EQ(InMemory(2), cases[0].ranked);
}

// Completing a week writes a row per member into each table through one
// prepared statement per table: the statements the screens run again stay
// prepared however many members the pool has.
TEST_F(Standings, CompletingAWeekKeepsTheScreensStatementsPrepared) {
    modBase::PoolWorkspace->BeginTrans();
    for (int m = 0; m < 80; ++m) AddMember("M" + std::to_string(100 + m));
    modBase::PoolWorkspace->CommitTrans();
    const tktest::ConnectionRecorder connections;
    RawSql("");  // the pool opened again, on a connection recorded
    sqlite3* const connection = connections.Last();
    ASSERT_NE(connection, nullptr);
    Db().ReadRows("SELECT Member FROM tblMembers WHERE MemID > 123456;", [](const dao::QueryRow&) {});
    ASSERT_NE(tktest::PreparedWith(connection, "123456"), nullptr);

    AgainstTheLine(0);
    ASSERT_TRUE(Complete(2));
    ASSERT_TRUE(clsResults().CalculateRunners(Week(2)));
    EXPECT_EQ(Ranked("tblWeek", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}));
    EXPECT_NE(tktest::PreparedWith(connection, "123456"), nullptr) << "the screen's statement was pushed out";
}

// Only the criteria the pool switched on separate members: one switched off
// separates nobody, even where it carries its number.
TEST_F(Standings, ASwitchedOffCriterionSeparatesNobody) {
    StraightUp();
    ASSERT_TRUE(Complete(1));
    const std::vector<std::string> columns{"WeekID", "GamesWon"};  // every row level in the first
    struct Case {
        bool secondActive;
        std::vector<int32_t> ranks;
    };
    for (const auto& c : {Case{false, {1, 1, 1, 1}}, Case{true, {1, 2, 2, 4}}}) {
        auto rows = Db().OpenRecordset("SELECT MemID, WeekID, GamesWon FROM tblWeek WHERE Rank>0 AND WeekID=" +
                                           std::to_string(Week(1)) + " ORDER BY GamesWon DESC",
                                       dao::dbOpenSnapshot);
        std::vector<scoring::Criterion> criteria(2);
        criteria[0] = {"1", 1, true, true};
        criteria[1] = {"2", 2, c.secondActive, true};
        std::vector<int32_t> ranks;
        scoring::RankRows(*rows, columns, criteria, scoring::WeekTrail,
                          [&](const scoring::RankedRow& row) { ranks.push_back(row.Rank); });
        EXPECT_EQ(ranks, c.ranks) << "second criterion active: " << c.secondActive;
    }
}

TEST_F(Standings, ForecastForcesTheTieBreakerBothWays) {
    AgainstTheLine(0);
    ASSERT_TRUE(clsResults().CalculateRunners(Week(2)));
    EXPECT_EQ(Ranked("tblRunAway", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 2", "Bob 4 10"}));
    EXPECT_EQ(Ranked("tblRunHome", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}));
    // The forced game has no score: its total counts as 0.
    const auto erin = Row("tblRunAway", 2, "Erin");
    EXPECT_EQ(erin.tieDiff, 0);
    EXPECT_EQ(erin.tieUnderTotal, 1);
    const auto alice = Row("tblRunHome", 2, "Alice");
    EXPECT_EQ(alice.tieDiff, 48);
    EXPECT_EQ(alice.tieUnderTotal, 0);
    EXPECT_EQ(alice.tieWinnerPicked, 1);
    EXPECT_EQ(Row("tblRunAway", 2, "Bob").tieWinnerPicked, 1);
    // The forecast writes no analysis and leaves the week table alone.
    EXPECT_EQ(Analysis(2, "Alice"), "");
    EXPECT_EQ(Row("tblWeek", 2, "Alice").rank, 0);
}

TEST_F(Standings, InMemoryRankingOfAssumedResults) {
    AgainstTheLine(0);
    auto games = modData::LoadWeekGames(Week(2), modData::kRealResults);
    // SEA@DET not decided yet: Erin has no decided pick and drops out.
    auto& seaAtDet = games.Item("dbG" + G("SEA", "DET"));
    seaAtDet->IsPlayed(false);
    EXPECT_EQ(InMemory(2, &games), (Lines{"Carol 1 ---", "Alice 2 2", "Bob 3 13"}));
    // Ticked straight up only: against the line it still counts for nobody.
    seaAtDet->GameResult(clsGame::kHomeWon);
    EXPECT_EQ(InMemory(2, &games), (Lines{"Carol 1 ---", "Alice 2 2", "Bob 3 13"}));
    seaAtDet->LineResult(clsGame::kHomeCovered);
    EXPECT_EQ(InMemory(2, &games), (Lines{"Carol 1 ---", "Alice 2 2", "Bob 3 10", "Erin 4 13"}));

    clsRankings rankings;
    const auto ranked = rankings.RankMembers(Week(2), &games);
    ASSERT_TRUE(ranked->Exists("dbM" + std::to_string(Member("Erin"))));
    EXPECT_EQ(ranked->Item("dbM" + std::to_string(Member("Erin")))->ImageKey(), "sysNetuser");
    EXPECT_EQ(ranked->Item(1)->ImageKey(), "sysGeneric");
    // Nothing decided: nobody is ranked.
    for (auto& g : games) g->GameResult(clsGame::kNoResult);
    EXPECT_TRUE(InMemory(2, &games).empty());
}

// A full week of sheets (every entry game picked with a confidence rank, a
// tie-breaker guess each, some members without a sheet): the in-memory ranking
// of the Possible Winners screen equals the one the week's completion stored.
TEST_F(Standings, InMemoryRankingOfAFullWeekEqualsTheStoredOne) {
    AgainstTheLine(0);
    std::vector<int32_t> games;
    auto rs = Db().OpenRecordset(
        "SELECT GameID FROM tblGames WHERE IsEntry<>0 AND WeekID=" + std::to_string(Week(2)) + " ORDER BY GameID",
        dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) games.push_back(rs->Fields(0).Value().ToLong());
    ASSERT_GT(games.size(), 10u);
    uint32_t seed = 7;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // One transaction for the whole fill: a commit per row would take minutes.
    modBase::PoolWorkspace->BeginTrans();
    for (int m = 0; m < 60; ++m) {
        const std::string name = "M" + std::to_string(100 + m);
        AddMember(name);
        if (m % 10 == 9) continue;  // no sheet
        std::vector<size_t> ranks(games.size());
        for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = i + 1;
        for (size_t i = ranks.size(); i > 1; --i) std::swap(ranks[i - 1], ranks[next(static_cast<uint32_t>(i))]);
        std::string sheet;
        for (size_t i = 0; i < games.size(); ++i)
            sheet += "[" + std::to_string(games[i]) + "=" + std::to_string(1 + next(2)) + "," +
                     std::to_string(ranks[i]) + "]";
        Run("UPDATE tblPicks SET Selections='" + sheet + "', TiePoints=" + std::to_string(next(70)) +
            " WHERE WeekID=" + std::to_string(Week(2)) + " AND MemID=" + std::to_string(Member(name)));
    }
    modBase::PoolWorkspace->CommitTrans();
    ASSERT_TRUE(Complete(2));
    const Lines stored = Ranked("tblWeek", 2);
    EXPECT_GE(stored.size(), 54u);
    EXPECT_EQ(InMemory(2), stored);
}

// A standings write that the database refuses ends the run and undoes all of
// it: the week lock's flags and cleared ranks, every row written before the
// failure, alone or inside the caller's transaction. The error is shown, the
// run says it failed, and the next run completes.
TEST_F(Standings, AFailedWriteCommitsNothingAndARerunCompletes) {
    StraightUp();
    ASSERT_TRUE(Complete(1));
    const std::string carol = std::to_string(Member("Carol"));
    RawSql("CREATE TRIGGER refuseWeek BEFORE UPDATE OF PointsWon ON tblWeek WHEN NEW.MemID=" + carol +
           " BEGIN SELECT RAISE(ABORT, 'row locked'); END;"
           "CREATE TRIGGER refuseHome BEFORE UPDATE OF PointsWon ON tblRunHome WHEN NEW.MemID=" +
           carol + " BEGIN SELECT RAISE(ABORT, 'row locked'); END;");
    const auto before = scoringtest::StoredStandings(Db());

    AgainstTheLine(0);
    EXPECT_FALSE(Complete(2));  // Bob's row was written before Carol's was refused
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Pickwarden: Error #", 0), 0u) << Messages()[0];
    EXPECT_EQ(scoringtest::StoredStandings(Db()), before);
    EXPECT_TRUE(modBase::IsWeekOpen(Week(2)));

    StraightUp();  // recomputing week 1 alone keeps its old standings
    EXPECT_FALSE(clsResults().CalculateWeekStandings(Week(1), true));
    EXPECT_FALSE(modBase::PoolWorkspace->InTransaction());
    EXPECT_EQ(scoringtest::StoredStandings(Db()), before);

    AgainstTheLine(0);  // the forecast's home pass fails: its away pass goes too
    EXPECT_FALSE(clsResults().CalculateRunners(Week(2)));
    EXPECT_EQ(Messages().size(), 3u);
    EXPECT_EQ(scoringtest::StoredStandings(Db()), before);

    RawSql("DROP TRIGGER refuseWeek; DROP TRIGGER refuseHome;");
    ASSERT_TRUE(Complete(2));
    EXPECT_EQ(Ranked("tblWeek", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}));
    EXPECT_EQ(Ranked("tblSeason", 2), (Lines{"Alice 1 ---", "Carol 2 2", "Bob 3 15", "Dave 4 17"}));
    Run("DELETE FROM tblPayouts WHERE Rank=3");
    StraightUp();
    EXPECT_TRUE(clsResults().CalculateWeekStandings(Week(1), true));
    EXPECT_EQ(Ranked("tblWeek", 1), (Lines{"Alice 1 ---", "Bob 2 1", "Carol 2 1", "Dave 4 3"}));
    EXPECT_DOUBLE_EQ(Row("tblWeek", 1, "Carol").winnings, 15.0);
    AgainstTheLine(0);
    EXPECT_TRUE(clsResults().CalculateRunners(Week(2)));
    EXPECT_EQ(Ranked("tblRunHome", 2), (Lines{"Alice 1 ---", "Carol 2 1", "Erin 3 4", "Bob 4 14"}));
    EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(Standings, ACorruptCriteriaListIsReportedNotGuessed) {
    StraightUp();
    const auto before = scoringtest::StoredStandings(Db());
    SetOption("WeekStandings", "'1-Y,2'");
    EXPECT_FALSE(Complete(1));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Pickwarden: Error #9: Subscript out of range"});
    // Nobody was ranked by a guess, and nothing of the failed run stays: the week is open again.
    EXPECT_EQ(scoringtest::StoredStandings(Db()), before);
}

}  // namespace
