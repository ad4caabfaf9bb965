// The pool's own reports on the 2023 season: the team and member lists, the
// division standings, a team's schedule, a member's statistics and finances
// and the pool accounting, each read back from its text file, and each found
// by the output dialog through its name.
#include <gtest/gtest.h>

#include "reports/RegisterReports.h"
#include "reports/ReportBuilders.h"
#include "reports/rptBuilders.h"
#include "tests/reports/SeasonReports.h"

namespace {

using reporttest::Lines;

// Fixture for the pool's own reports, built on the season database that SeasonReports prepares;
// its helpers change that database through Run and find rows by week number, member name or team
// initials, so each test starts from the season as loaded and edits only what it checks.
class PoolReports : public reporttest::SeasonReports {
protected:
    // Only weeks 1 and 2 stay in the schedule, which keeps the week-by-week reports short.
    void TwoWeekSchedule() {
        // The kept ids come from Week(1) and Week(2) and are not assumed to be 1 and 2, so the
        // statement reads "... WHERE WeekID NOT IN (a, b)" with whatever ids the season holds;
        // every later week's schedule row is removed.
        Run("DELETE FROM tblSchedule WHERE WeekID NOT IN (" + std::to_string(Week(1)) + ", " + std::to_string(Week(2)) +
            ")");
    }
    // Returns the TeamID of the team with these initials; the initials are pasted between single
    // quotes, so they must not contain a quote themselves.
    int32_t Team(const std::string& init) {
        auto rs = Db().OpenRecordset("SELECT TeamID FROM tblTeams WHERE Init='" + init + "'");
        // Only the first row of the recordset is read, and its TeamID is converted through ToLong
        // into the 32-bit id the report builders take.
        return rs->Fields("TeamID").Value().ToLong();
    }
    // The caller names the table (the tests pass "tblWeek"), and one member's row for one week
    // gets the amount; std::to_string gives six decimals, so 12.5 is written as 12.500000 and -5
    // as -5.000000.
    void Winnings(const char* table, int weekNumber, const std::string& member, double amount) {
        Run(std::string("UPDATE ") + table + " SET Winnings=" + std::to_string(amount) +
            " WHERE WeekID=" + std::to_string(Week(weekNumber)) + " AND MemID=" + std::to_string(Member(member)));
    }
    // Paid is set to -1, the value these tests also use for a set flag elsewhere (tblMembers.Paid,
    // PlaysFree), so the finance and accounting reports read the week as paid.
    void WeekPaid(int weekNumber, const std::string& member) {
        Run("UPDATE tblPicks SET Paid=-1 WHERE WeekID=" + std::to_string(Week(weekNumber)) +
            " AND MemID=" + std::to_string(Member(member)));
    }
};

// Returns the first count lines, or all of them when there are fewer; std::min keeps the end
// iterator inside the vector, so Head(lines, 10) on five lines returns those five.
Lines Head(const Lines& lines, size_t count) {
    return Lines(lines.begin(), lines.begin() + std::min(count, lines.size()));
}

// The team list is checked only at its two ends: the first ten lines, then the last four.
TEST_F(PoolReports, TheTeamList) {
    // A team without initials or division sorts first and prints them empty.
    Run("INSERT INTO tblTeams (City, Name) VALUES ('Albany', 'Aces')");
    // TextOf runs the builder on a fresh report and reads back its text file; the third argument
    // is the caption and the fourth is the note, which prints as the second line.
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateTeams(r, Week(1), "Week #01", "Note"); });
    // Numbered by city under the gap row; the last team closes the list.
    EXPECT_EQ(Head(lines, 10), (Lines{
                                   "Office Pool - All Teams",
                                   "Note",
                                   "",
                                   "",
                                   "",
                                   "   #            Team             Initials    Division   ",
                                   "                                                        ",
                                   "   1  Albany Aces                                       ",
                                   "   2  Arizona Cardinals             ARI      NFC West   ",
                                   "   3  Atlanta Falcons               ATL      NFC South  ",
                               }));
    // The last four lines are the final team, a blank line and the two footer lines shared by
    // every report here.
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{
                                                       "  33  Washington Commanders         WAS      NFC East   ",
                                                       "",
                                                       "Pickwarden",
                                                       "By Vantrel",
                                                   }));
}

// An inactive administrator shows "Inactive" and no season mark; an unknown
// level and a missing address leave their cells empty.
TEST_F(PoolReports, TheMemberList) {
    // Security 0 together with Active=0 prints "Inactive" in the Security cell, and no "Yes"
    // appears in the Season column.
    Run("UPDATE tblMembers SET Security=0, Active=0 WHERE Member='Bob'");
    // Level 1 prints "Pool Assistant"; SeasonPlayer=0 leaves Carol's Season cell empty even though
    // her level is shown.
    Run("UPDATE tblMembers SET Security=1, SeasonPlayer=0, Mail='carol@example.org' WHERE Member='Carol'");
    // Level 7 has no name, so its cell stays empty; a NULL Mail also prints as empty.
    Run("UPDATE tblMembers SET Mail=NULL, Security=7 WHERE Member='Alice'");
    // An empty note leaves the second line blank; the week arguments do not appear anywhere in
    // this list.
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateMembers(r, Week(1), "Week #01", ""); });
    EXPECT_EQ(lines, (Lines{
                         "Office Pool - All Members",
                         "",
                         "",
                         "  #          Member                eMail               Security         Season  ",
                         "                                                                                ",
                         "  1  Alice                                                                Yes   ",
                         "  2  Bob                                               Inactive                 ",
                         "  3  Carol                 carol@example.org        Pool Assistant              ",
                         "  4  Dave                                           Generic Member        Yes   ",
                         "  5  Erin                                            Network User               ",
                         "  6  Pool Administrator                           Pool Administrator            ",
                         "",
                         "Pickwarden",
                         "By Vantrel",
                     }));
}

// A team without a division stands under the captions without a heading;
// divisions that differ only in case and outer blanks share the first one's.
TEST_F(PoolReports, TheDivisionStandings) {
    // A NULL division makes Arizona sort ahead of every division heading, printed straight under
    // the caption row.
    Run("UPDATE tblTeams SET Division=NULL WHERE Init='ARI'");
    // Buffalo's division is stored lower-case with blanks at both ends; it is grouped with the AFC
    // East teams, and because Buffalo comes first in that group its text ' afc east ' becomes the
    // heading.
    Run("UPDATE tblTeams SET Division=' afc east ' WHERE Init='BUF'");
    // The standings for Week(2) count the first two weeks only, so every record totals two games.
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateDivisions(r, Week(2), "Week #02", ""); });
    EXPECT_EQ(Head(lines, 17), (Lines{
                                   "Office Pool Team Standings - Week #02",
                                   "",
                                   "",
                                   "          Team               Record       PS-PA    Home    Away    Division  ",
                                   "Arizona Cardinals           0-2  0.000%   44-51     0-1     0-1       0-0    ",
                                   "                                                                             ",
                                   " afc east                                                                    ",
                                   "Buffalo Bills               1-1  0.500%   54-32     1-0     0-1       0-1    ",
                                   "Miami Dolphins              2-0  1.000%   60-51     0-0     2-0       1-0    ",
                                   "New York Jets               1-1  0.500%   32-46     1-0     0-1       1-0    ",
                                   "New England Patriots        0-2  0.000%   37-49     0-2     0-0       0-1    ",
                                   "                                                                             ",
                                   "AFC North                                                                    ",
                                   "Baltimore Ravens            2-0  1.000%   52-33     1-0     1-0       1-0    ",
                                   "Pittsburgh Steelers         1-1  0.500%   33-52     1-1     0-0       1-0    ",
                                   "Cleveland Browns            1-1  0.500%   46-29     1-0     0-1       1-1    ",
                                   "Cincinnati Bengals          0-2  0.000%   27-51     0-1     0-1       0-2    ",
                               }));
    // The whole report is 55 lines; only its first 17 are compared line by line.
    EXPECT_EQ(lines.size(), 55u);
}

// Away games marked, the bye week, scores from the team's side and the
// season record with its unscaled fraction.
TEST_F(PoolReports, TheTeamSchedule) {
    // The week argument does not limit the rows: all 18 weeks are listed, with week 9 as Detroit's
    // bye.
    const Lines lines = TextOf(
        [&](clsReports& r) { return reports::CreateTeamSchedule(r, Week(1), Team("DET"), "Detroit Lions", ""); });
    // The season record is 12-5, and 12/17 = 0.7059 prints as "0.706%", the fraction itself with a
    // percent sign and not multiplied by 100; 461-395 are the points for and against over the
    // season.
    EXPECT_EQ(lines,
              (Lines{
                  "Office Pool Team Schedule: Detroit Lions",
                  "",
                  "",
                  "  Week #        Schedule                    Opponent          Result             Score          ",
                  "     1       09/07 08:20 pm      @  Kansas City Chiefs           W              21 - 20         ",
                  "     2       09/17 01:00 pm         Seattle Seahawks             L              31 - 37         ",
                  "     3       09/24 01:00 pm         Atlanta Falcons              W              20 - 6          ",
                  "     4       09/28 08:15 pm      @  Green Bay Packers            W              34 - 20         ",
                  "     5       10/08 01:00 pm         Carolina Panthers            W              42 - 24         ",
                  "     6       10/15 04:25 pm      @  Tampa Bay Buccaneers         W              20 - 6          ",
                  "     7       10/22 01:00 pm      @  Baltimore Ravens             L              6 - 38          ",
                  "     8       10/30 08:15 pm         Las Vegas Raiders            W              26 - 14         ",
                  "     9      No Game Scheduled                                                                   ",
                  "    10       11/12 04:05 pm      @  Los Angeles Chargers         W              41 - 38         ",
                  "    11       11/19 01:00 pm         Chicago Bears                W              31 - 26         ",
                  "    12       11/23 12:30 pm         Green Bay Packers            L              22 - 29         ",
                  "    13       12/03 01:00 pm      @  New Orleans Saints           W              33 - 28         ",
                  "    14       12/10 01:00 pm      @  Chicago Bears                L              13 - 28         ",
                  "    15       12/16 08:15 pm         Denver Broncos               W              42 - 17         ",
                  "    16       12/24 01:00 pm      @  Minnesota Vikings            W              30 - 24         ",
                  "    17       12/30 08:15 pm      @  Dallas Cowboys               L              19 - 20         ",
                  "    18       01/07 01:00 pm         Minnesota Vikings            W              30 - 20         ",
                  "                                            Season Record:              12-5  0.706%   461-395  ",
                  "",
                  "Pickwarden",
                  "By Vantrel",
              }));
}

// Two completed weeks side by side with the season; an open week shows its label only.
TEST_F(PoolReports, TheMemberStatistics) {
    // Both completed weeks give every member week and season results for weeks 1 and 2.
    CompleteBothWeeks();
    // Only weeks 1 to 3 remain, so the report has exactly three rows, and week 3, with nothing
    // scored yet, prints its label only.
    Run("DELETE FROM tblSchedule WHERE WeekID > " + std::to_string(Week(3)));
    const Lines lines =
        TextOf([&](clsReports& r) { return reports::CreateStatistics(r, Member("Alice"), "Alice", ""); });
    // The season side adds up the weeks: points 4 then 4 + 14 = 18, games 4 then 4 + 4 = 8, each
    // at 1.000%.
    EXPECT_EQ(lines, (Lines{
                         "Office Pool Member Statistics - Alice",
                         "",
                         "",
                         "                                          Week                                               "
                         "       Season                  ",
                         "  Schedule    Rank    Trail        Points            Games                Rank    Trail      "
                         "  Points            Games      ",
                         "Week #01        1      ---       4 - 0  1.000%    4 - 0  1.000%             1      ---       "
                         "4 - 0  1.000%    4 - 0  1.000% ",
                         "Week #02        1      ---      14 - 0  1.000%    4 - 0  1.000%             1      ---      "
                         "18 - 0  1.000%    8 - 0  1.000% ",
                         "Week #03                                                                                     "
                         "                               ",
                         "",
                         "Pickwarden",
                         "By Vantrel",
                     }));
}

// A paid week, an unpaid week with winnings, the unpaid season fee and the total.
TEST_F(PoolReports, TheMemberFinances) {
    // Two schedule weeks give the report exactly two week rows.
    TwoWeekSchedule();
    SetOption("WeekMoney", "5");
    SetOption("SeasonMoney", "20");
    // Week 1 is marked paid, so its fee cell reads "Paid"; week 2 stays unpaid.
    WeekPaid(1, "Alice");
    // Week 2's winnings of 12.5 print as "$12.50" beside its "Unpaid" fee.
    Winnings("tblWeek", 2, "Alice", 12.5);
    // The season row's winnings come from tblMembers, not from the week rows; with a SeasonMoney
    // of 20 set and no season payment, its fee cell reads "Unpaid".
    Run("UPDATE tblMembers SET Winnings=100 WHERE Member='Alice'");
    // The total adds the week winnings and the season winnings: 12.50 + 100.00 = $112.50.
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateFinances(r, Member("Alice"), "Alice", ""); });
    EXPECT_EQ(lines, (Lines{
                         "Office Pool Member Finances - Alice",
                         "",
                         "",
                         "         Schedule            Entry Fees    Winnings  ",
                         "Week #01: 09/07 - 09/11         Paid                 ",
                         "Week #02: 09/14 - 09/18        Unpaid         $12.50 ",
                         "                                                     ",
                         "Season:                        Unpaid        $100.00 ",
                         "                                                     ",
                         "                    Total:                   $112.50 ",
                         "",
                         "Pickwarden",
                         "By Vantrel",
                     }));
}

// Two cases: a member who plays free and weekly only, and a member id that is not in the database.
TEST_F(PoolReports, FinancesOfAFreeWeeklyPlayerAndOfAnUnknownMember) {
    TwoWeekSchedule();
    SetOption("WeekMoney", "5");
    // PlaysFree clears both week fee cells; the 50 stored as season winnings is not printed and
    // not counted in the total, because Erin plays no season.
    Run("UPDATE tblMembers SET PlaysFree=-1, Winnings=50 WHERE Member='Erin'");
    // A negative amount prints in parentheses, as "($5.00)", in the week 2 row and again in the
    // total.
    Winnings("tblWeek", 2, "Erin", -5);
    // No fee column for a free player, no season row for a weekly one (its
    // stored season winnings left out), and a loss in parentheses.
    EXPECT_EQ(TextOf([&](clsReports& r) { return reports::CreateFinances(r, Member("Erin"), "Erin", ""); }),
              (Lines{
                  "Office Pool Member Finances - Erin",
                  "",
                  "",
                  "         Schedule            Entry Fees    Winnings  ",
                  "Week #01: 09/07 - 09/11                              ",
                  "Week #02: 09/14 - 09/18                      ($5.00) ",
                  "                                                     ",
                  "                    Total:                   ($5.00) ",
                  "",
                  "Pickwarden",
                  "By Vantrel",
              }));
    // A member that is not there has no weeks and a total of nothing.
    EXPECT_EQ(TextOf([&](clsReports& r) { return reports::CreateFinances(r, 9999, "Nobody", ""); }),
              (Lines{
                  "Office Pool Member Finances - Nobody",
                  "",
                  "",
                  "  Schedule    Entry Fees    Winnings  ",
                  "                                      ",
                  "     Total:                     $0.00 ",
                  "",
                  "Pickwarden",
                  "By Vantrel",
              }));
}

// Fees in, payouts out and the balance carried through the weeks, the season
// and the miscellaneous fees; a balance of 0 leaves its cell empty.
TEST_F(PoolReports, ThePoolAccounting) {
    // Two schedule weeks keep the accounting to two week rows ahead of the season row.
    TwoWeekSchedule();
    SetOption("WeekMoney", "5");
    SetOption("SeasonMoney", "20");
    // Alice and Bob pay for week 1, so week 1 collects 2 × $5 = $10.00.
    WeekPaid(1, "Alice");
    WeekPaid(1, "Bob");
    // Bob's week 1 winnings of 10 are its payout, "($10.00)", and the week's balance of 10 - 10 =
    // 0 leaves its Balance cell empty.
    Winnings("tblWeek", 1, "Bob", 10);
    // Paid=-1 in tblMembers is the season fee: 2 × $20 = $40.00 collected.
    Run("UPDATE tblMembers SET Paid=-1 WHERE Member IN ('Alice', 'Bob')");
    // Carol's season winnings of 30 are the season payout, so the season's balance is 40 - 30 =
    // $10.00.
    Run("UPDATE tblMembers SET Winnings=30 WHERE Member='Carol'");
    // The single fee of 25 is paid out under the misc fees row, taking the balance from $10.00 to
    // 10 - 25 = -15, printed "($15.00)" there and as the final balance.
    Run("INSERT INTO tblFees (Amount, Description) VALUES (25, 'Trophy')");
    // The accounting takes no week or member, only the note.
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateAccounting(r, ""); });
    EXPECT_EQ(lines, (Lines{
                         "Office Pool Pool Accounting",
                         "",
                         "",
                         "        Description          Entry Fees    Collected     Payouts     Balance  ",
                         "Week #01: 09/07 - 09/11       2 Unpaid         $10.00    ($10.00)             ",
                         "Week #02: 09/14 - 09/18       4 Unpaid                                        ",
                         "                                                                              ",
                         "Season:                       2 Unpaid         $40.00    ($30.00)      $10.00 ",
                         "                                                                              ",
                         "Miscellanoues Fees:                                      ($25.00)    ($15.00) ",
                         "                                                                              ",
                         "            Final Balance:                                           ($15.00) ",
                         "                                                                              ",
                         "                                                                              ",
                         "",
                         "Pickwarden",
                         "By Vantrel",
                     }));
}

// Every pool builder is looked up by name in the registry and run with one shared request, as the
// output dialog does.
TEST_F(PoolReports, TheOutputDialogFindsEveryBuilderByItsName) {
    // RegisterReports fills the registry that FindBuilder searches.
    reports::RegisterReports();
    // The same request serves every builder; its name field, "Dave", heads the team schedule as
    // well, in place of a team name, as the expected titles show.
    const reports::BuildRequest request{Week(2), "Week #02", Member("Dave"), Team("DET"), "Dave", "Bring snacks"};
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {{"CreateTeams", "Office Pool - All Teams"},
                 {"CreateMembers", "Office Pool - All Members"},
                 {"CreateDivisions", "Office Pool Team Standings - Week #02"},
                 {"CreateTeamSchedule", "Office Pool Team Schedule: Dave"},
                 {"CreateStatistics", "Office Pool Member Statistics - Dave"},
                 {"CreateFinances", "Office Pool Member Finances - Dave"},
                 {"CreateAccounting", "Office Pool Pool Accounting"}};
    for (const Case& c : cases) {
        // FindBuilder gives a null pointer for a name that is not registered; the ASSERT stops
        // this test before that pointer would be dereferenced.
        const reports::Builder* builder = reports::FindBuilder(c.name);
        ASSERT_NE(builder, nullptr) << c.name;
        clsReports report;
        EXPECT_TRUE((*builder)(report, request)) << c.name;
        EXPECT_EQ(report.ReportTitle(), c.title);
        // The request's note lands in header cell (2, 2) whichever builder made the report.
        EXPECT_EQ(report.Page().Header().At(2, 2).Text, "Bring snacks");
    }
    // Each name is registered again with an empty builder, replacing the ones RegisterReports put
    // there, so this test's registrations do not carry into other tests.
    for (const Case& c : cases) reports::RegisterBuilder(c.name, {});
}

}  // namespace
