// The week's game reports on the 2023 season: the entry form in both team
// orders, the all picks matrix, one member's analysis and the game schedule,
// each read back from its text file; a member's pick sheet from the window's
// texts; and the standings report in the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/clsImages.h"

#include "reports/RegisterReports.h"
#include "reports/ReportBuilders.h"
#include "reports/rptBuilders.h"
#include "reports/rptPickSheet.h"
#include "tests/mail/MailWindows.h"
#include "tests/reports/SeasonReports.h"
#include "tests/support/Screenshot.h"

namespace {

using reporttest::Lines;

// Fixture for the week's game reports, built on the season database; its helpers narrow week 2 to
// a short entry form and switch the team order kept in the program's ini file.
class WeekReports : public reporttest::SeasonReports {
protected:
    // Week 2 with two games on the form: MIN@PHI (PHI by 6) and the
    // tie-breaker CLE@PIT (CLE by 2 1/2), lines shown.
    void TwoGameWeek() {
        // Only these two week 2 games are entry games, and the last one listed, CLE@PIT, is
        // starred on the form as the tie-breaker.
        EntryGamesOnly(2, {{"MIN", "PHI"}, {"CLE", "PIT"}});
        // ShowSpread -1 turns the Line column on, so the form and the schedule print "PHI -6" and
        // "CLE -2½".
        SetOption("ShowSpread", "-1");
    }
    // The favourites setting lives in the Settings section of the program ini, not among the pool
    // options that SetOption writes, and is stored as the text passed in, so an empty string and a
    // stray word can be tested as well.
    void FavoritesFirst(const char* value) {
        modBase::WriteIniValue(modBase::ProgramIni::Settings::FavoritesFirst, value, modBase::ProgramIniPath);
    }
};

// One form built four ways: the default order, favourite first, an emptied setting and a word that
// is not a setting value.
TEST_F(WeekReports, TheEntryFormInAwayHomeAndInFavouriteOrder) {
    TwoGameWeek();
    SetOption("UseRanking", "-1");
    // The lambda builds a new entry form each time TextOf calls it, so every expectation below
    // reads the ini setting afresh.
    auto entry = [&](clsReports& r) { return reports::CreatePickSheet(r, Week(2), "Week #02", ""); };
    // Away and home: each game with the teams' records so far under it; the
    // tie-breaker starred and the closing blank for its total.
    const Lines awayHome{
        "Office Pool Entry Form - Week #02",
        "",
        "",
        "                      Name:  _______________________________                                                  "
        "    ",
        "                                                                                                              "
        "    ",
        "   #         Schedule                     Away Team                       Home Team             Line       "
        "Rank   ",
        "                                                                                                              "
        "    ",
        "   1    Thu 09/14  08:15 pm  Minnesota Vikings (MIN)            Philadelphia Eagles (PHI)      PHI -6     "
        "______  ",
        "                             0-2  0.000%  45-54                 2-0  1.000%  59-48                            "
        "    ",
        "                                                                                                              "
        "    ",
        "  *2    Mon 09/18  08:15 pm  Cleveland Browns (CLE)             Pittsburgh Steelers (PIT)      CLE -2\xC2\xBD"
        "    ______  ",
        "                             1-1  0.500%  46-29                 1-1  0.500%  33-52                            "
        "    ",
        "                                * Total Tie Breaker Points:     ______                                        "
        "    ",
        "                                                                                                              "
        "    ",
        "",
        "Pickwarden",
        "By Vantrel",
    };
    // With the setting not yet written, the form is in away-home order with a records row under
    // each game.
    EXPECT_EQ(TextOf(entry), awayHome);
    // Favourite first: the home team in capitals, no records rows; the rows
    // the records would take stay empty in the file.
    FavoritesFirst("1");
    // Favourite first: the favourite takes the left team column in capitals (PHI, then PIT
    // although CLE is favoured by the line), and the records rows stay as blank lines, so the file
    // keeps the same line count as the away-home form.
    EXPECT_EQ(
        TextOf(entry),
        (Lines{
            "Office Pool Entry Form - Week #02",
            "",
            "",
            "                      Name:  _______________________________                                              "
            "        ",
            "                                                                                                          "
            "        ",
            "   #         Schedule                     Favorite                        Underdog              Line      "
            " Rank   ",
            "                                                                                                          "
            "        ",
            "   1    Thu 09/14  08:15 pm  PHILADELPHIA EAGLES (PHI)          Minnesota Vikings (MIN)        PHI -6     "
            "______  ",
            "                                                                                                          "
            "        ",
            "  *2    Mon 09/18  08:15 pm  Cleveland Browns (CLE)             PITTSBURGH STEELERS (PIT)      CLE "
            "-2\xC2\xBD"
            "    ______  ",
            "                                                                                                          "
            "        ",
            "                                                                                                          "
            "        ",
            "                                * Total Tie Breaker Points:     ______                                    "
            "        ",
            "                                                                                                          "
            "        ",
            "",
            "Pickwarden",
            "By Vantrel",
        }));
    // An emptied setting is the default order, not an error.
    FavoritesFirst("");
    // An empty value falls back to away-home order.
    EXPECT_EQ(TextOf(entry), awayHome);
    // An empty value raises no message at all.
    EXPECT_TRUE(Messages().empty());
    // A word typed in by hand is the default order too: the sheet is built
    // every time, and one message names the key however often it is built.
    FavoritesFirst("often");
    // Three builds with an unknown word all give the away-home form.
    for (int build = 0; build < 3; ++build) EXPECT_EQ(TextOf(entry), awayHome) << build;
    // The three builds give one message in all, not one per build.
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_NE(Messages()[0].find("FavoritesFirst"), std::string::npos) << Messages()[0];
    // The message names the key but is not shown as a numbered error.
    EXPECT_EQ(Messages()[0].find("Error #"), std::string::npos) << Messages()[0];
}

// The picks matrix is ordered by last week's season rank, then its page layout is checked at 16
// and 17 entry games.
TEST_F(WeekReports, AllPicksByLastWeeksSeasonRank) {
    // Both weeks completed give ranks from week 1 and the stored picks of week 2.
    CompleteBothWeeks();
    TwoGameWeek();
    // Carol's missing pick on MIN@PHI shows as no pick; Erin, without a season
    // rank, comes last; Dave handed in no sheet.
    EXPECT_EQ(TextOf([&](clsReports& r) { return reports::CreateAllSelections(r, Week(2), "Week #02", ""); }),
              (Lines{
                  "Office Pool Selections - Week #02",
                  "",
                  "",
                  "                    M     P     C     P                    ",
                  "                    I     H     L     I      Tie           ",
                  "  Rank    Member    N     I     E     T    Points          ",
                  "                          -6 -2\xC2\xBD"
                  "                           ",
                  "    1   Alice              5           2     48            ",
                  "    2   Bob       5          2               50            ",
                  "    2   Carol                          2     44            ",
                  "   ---  Erin                                  0            ",
                  "",
                  "Pickwarden",
                  "By Vantrel",
              }));
    // The matrix breaks to landscape past 16 games.
    struct Case {
        int entryGames;
        int16_t orientation;
    } cases[] = {{16, 1}, {17, 2}};
    // Every week 2 game becomes an entry game, so the first case runs with all 16 of the week's
    // games.
    Run("UPDATE tblGames SET IsEntry=-1 WHERE WeekID=" + std::to_string(Week(2)));
    for (const Case& c : cases) {
        // The 17th game is Detroit at Kansas City moved in from week 1; the 16-game case runs
        // first, before this move.
        if (c.entryGames == 17)
            Run("UPDATE tblGames SET WeekID=" + std::to_string(Week(2)) +
                " WHERE GameID=" + std::to_string(GameID("DET", "KC")));
        clsReports report;
        ASSERT_TRUE(reports::CreateAllSelections(report, Week(2), "Week #02", ""));
        EXPECT_EQ(report.Page().Orientation(), c.orientation) << c.entryGames;
        // Two columns per game plus five others: 2 × 16 + 5 = 37 and 2 × 17 + 5 = 39.
        EXPECT_EQ(report.Page().Body().Columns(), 2 * c.entryGames + 5);
        report.Page().SetupInformation(1);
        // After SetupInformation(1) the matrix fits one page across in both cases, in portrait at
        // 16 games and in landscape at 17.
        EXPECT_EQ(report.Page().PageColumns(), 1) << c.entryGames;
    }
}

// One member's analysis of the scored week 2, checked for a member with a missing pick and for one
// with no sheet.
TEST_F(WeekReports, TheAnalysisTakesWonAndLostFromTheScoredWeek) {
    CompleteBothWeeks();
    TwoGameWeek();
    // The member's name gives both the id looked up through Member and the name in the title.
    auto analysis = [&](const char* member) {
        return TextOf(
            [&](clsReports& r) { return reports::CreateAnalysis(r, Week(2), "Week #02", Member(member), member, ""); });
    };
    // Carol's missing pick is lost with its stored rank; PIT covered.
    EXPECT_EQ(analysis("Carol"),
              (Lines{
                  "Office Pool Member Analysis - Carol - Week #02",
                  "",
                  "",
                  "  #           Away Team                   Home Team            Score         Selection         Won  "
                  "  Loss  ",
                  "  1  Minnesota Vikings          Philadelphia Eagles  (-6)      28-34  Missing Pick                  "
                  "    1   ",
                  "  2  Cleveland Browns  (-2\xC2\xBD"
                  ")    Pittsburgh Steelers            22-26  Pittsburgh Steelers       2           ",
                  "                                                                                                    "
                  "        ",
                  "                                                                               Total Points:    2   "
                  "    1   ",
                  "                                                                                Total Games:    1   "
                  "    1   ",
                  "",
                  "Pickwarden",
                  "By Vantrel",
              }));
    // No sheet: the games without picks, totals 0.
    EXPECT_EQ(
        analysis("Dave"),
        (Lines{
            "Office Pool Member Analysis - Dave - Week #02",
            "",
            "",
            "  #           Away Team                   Home Team            Score      Selection      Won    Loss  ",
            "  1  Minnesota Vikings          Philadelphia Eagles  (-6)      28-34                                  ",
            "  2  Cleveland Browns  (-2\xC2\xBD"
            ")    Pittsburgh Steelers            22-26                                  ",
            "                                                                                                      ",
            "                                                                         Total Points:    0       0   ",
            "                                                                          Total Games:    0       0   ",
            "",
            "Pickwarden",
            "By Vantrel",
        }));
}

// The schedule is read back once with the week played and lines shown, then with the tie-breaker
// unplayed and lines hidden.
TEST_F(WeekReports, TheGameScheduleListsEveryGameAndTheTieBreakerTotal) {
    SetOption("ShowSpread", "-1");
    auto games = [&](clsReports& r) { return reports::CreateGames(r, Week(2), "Week #02", ""); };
    const Lines played = TextOf(games);
    // 24 lines: title block, caption row, the 16 games, the tie-breaker footnote and the footer.
    ASSERT_EQ(played.size(), 24U);
    EXPECT_EQ(played[3],
              "   #          Schedule                Away Team          Score              Home Team              "
              "Score     Line    ");
    EXPECT_EQ(played[4],
              "   1     Thu 09/14  08:15 pm  Minnesota Vikings           28    Philadelphia Eagles                 34  "
              "    PHI -6   ");
    // Game 16, CLE@PIT, is starred as the week's tie-breaker.
    EXPECT_EQ(played[19],
              "  *16    Mon 09/18  08:15 pm  Cleveland Browns            22    Pittsburgh Steelers                 26  "
              "    CLE -2\xC2\xBD"
              "  ");
    // The footnote's total is the tie-breaker's combined score, 22 + 26 = 48.
    EXPECT_EQ(played[20],
              "                                                                   *Tie Breaker Total Points: 48        "
              "             ");
    // Not played yet: no scores, and the footnote without a total.
    Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(GameID("CLE", "PIT")));
    SetOption("ShowSpread", "0");
    const Lines open = TextOf(games);
    // Hiding the scores, the line and the total keeps the same 24 lines.
    ASSERT_EQ(open.size(), 24U);
    EXPECT_EQ(
        open[19],
        "  *16    Mon 09/18  08:15 pm  Cleveland Browns                  Pittsburgh Steelers                    ");
    EXPECT_EQ(
        open[20],
        "                                                                  *Tie Breaker Total Points:           ");
}

// The sheet is filled by hand as the pick window would hold it, and no database rows are read, so
// the report shows just these texts and flags.
TEST_F(WeekReports, AMembersPickSheetIsPrintedAsTheWindowShowsIt) {
    reports::PickSheet sheet;
    // Four game rows: an away pick with rank 5, a home pick with rank 2, a game shown as "Missing
    // Pick" and a game with no pick text at all.
    sheet.rows = {{true, false, "Minnesota Vikings", "Philadelphia Eagles", "Minnesota Vikings", "5"},
                  {false, true, "Cleveland Browns", "Pittsburgh Steelers", "Pittsburgh Steelers", "2"},
                  {false, false, "Green Bay Packers", "Atlanta Falcons", "Missing Pick", ""},
                  {false, false, "Las Vegas Raiders", "Buffalo Bills", "", ""}};
    sheet.tieVisible = true;
    sheet.tieCaption = "Tie Breaker (CLE vs PIT):";
    sheet.tiePoints = "45";
    struct Case {
        bool useRanking;
        const char* rankCaption;
        const char* firstRank;
    } cases[] = {{true, "Rank", "5"}, {false, "", ""}};
    for (const Case& c : cases) {
        clsReports report;
        ASSERT_TRUE(reports::CreateSelections(report, sheet, "Week #02", "Carol", c.useRanking));
        const auto& body = report.Page().Body();
        EXPECT_EQ(report.ReportTitle(), "Office Pool Selections - Carol - Week #02");
        EXPECT_EQ(report.Page().HeadTitle(), "Carol Selections");
        // Six body rows: the caption row, the four games and the tie-breaker row.
        ASSERT_EQ(body.Rows(), 6);
        EXPECT_EQ(body.At(5, 1).Text, c.rankCaption);
        EXPECT_EQ(body.At(5, 2).Text, c.firstRank);
        // The picked team bold, the other struck through; no pick leaves both plain.
        struct Style {
            int16_t column, row;
            int16_t bold, strike;
        } styles[] = {{2, 2, -1, 0}, {3, 2, 0, -1}, {2, 3, 0, -1}, {3, 3, -1, 0},
                      {2, 4, 0, 0},  {3, 4, 0, 0},  {4, 4, -1, 0}, {2, 5, 0, 0}};
        for (const Style& st : styles) {
            EXPECT_EQ(body.At(st.column, st.row).Bold, st.bold) << st.column << "," << st.row;
            EXPECT_EQ(body.At(st.column, st.row).Strike, st.strike) << st.column << "," << st.row;
        }
        EXPECT_EQ(body.At(4, 4).Text, "Missing Pick");
        // The guess stands in the last row, with ranks or without.
        EXPECT_EQ(body.At(4, 6).Text, "Tie Breaker (CLE vs PIT):");
        EXPECT_EQ(body.At(5, 6).Text, "45");
    }
    // With the tie-breaker hidden, its caption cell is left empty.
    sheet.tieVisible = false;
    clsReports report;
    ASSERT_TRUE(reports::CreateSelections(report, sheet, "Week #02", "Carol", true));
    EXPECT_EQ(report.Page().Body().At(4, 6).Text, "");
}

// The standings shown in the preview window are checked by a screenshot: grey around the page,
// white paper, and ink where the title's rule is drawn.
TEST_F(WeekReports, TheStandingsInThePreview) {
    CompleteBothWeeks();
    // The image library is swapped for one read from pkwTools.img and put back after the preview
    // returns.
    const auto saved = modBase::ImageLibrary;
    auto images = std::make_shared<clsImages>();
    images->OpenFile((tktest::binDir() / "pkwTools.img").string());
    modBase::ImageLibrary = images;
    clsReports report;
    ASSERT_TRUE(reports::CreateStandings(report, Week(2), "Week #02", "Paid by Friday"));
    // WhenReady waits until the page is visible and then runs the checks from inside the preview;
    // PreviewReport below does not return before the close button is pressed at the end of them.
    mailtest::WhenReady([&] { return report.Page().Visible(); },
                        [&] {
                            frmPage& p = report.Page();
                            p.Move(0, 0, 12000, 9000);
                            // Three rounds of event processing let the window take its new size
                            // and repaint before the shot is taken.
                            for (int i = 0; i < 3; ++i) QApplication::processEvents();
                            const QImage shot = mailtest::Shot(p);
                            const QRect frame = mailtest::Area(p.Frame, p);
                            const QRect page = mailtest::Area(p.Page, p);
                            // Grey around the landscape page, its paper, and the ink of the title's rule.
                            tktest::SaveScreenshot(shot, "frmPage-standings.png",
                                                   {{frame.left() + 2, frame.top() + 2, 0x808080},
                                                    {page.left() + 3, page.top() + 3, 0xFFFFFF}});
                            EXPECT_GT(page.width(), page.height()) << "landscape";
                            // The rule sits half an inch below the page top at 96 pixels an inch,
                            // scaled by the zoom: at zoom 1 that is 48 pixels down.
                            const int ruleTop = page.top() + static_cast<int>(0.5 * 96 * p.Zoom());
                            // A 4 by 6 pixel box around the rule's height, a quarter of the way
                            // across the page.
                            const QRect rule(page.left() + page.width() / 4, ruleTop - 2, 4, 6);
                            EXPECT_GT(mailtest::Inked(shot, rule, 0xFFFFFF), 0) << "the rule above the title";
                            // Pressing the close key ends the preview, so PreviewReport below
                            // returns.
                            p.wdToolBar_ButtonPressed("keyClose");
                        });
    report.PreviewReport(1);
    // The saved library is restored only after the preview has closed.
    modBase::ImageLibrary = saved;
}

// The week builders are found by name, and two of them are run from one request as the output
// dialog does.
TEST_F(WeekReports, TheOutputDialogFindsEveryBuilderByItsName) {
    const char* names[] = {"CreateStandings",     "CreateRunning",  "CreatePickSheet",
                           "CreateAllSelections", "CreateAnalysis", "CreateGames"};
    reports::RegisterReports();
    for (const char* name : names) EXPECT_NE(reports::FindBuilder(name), nullptr) << name;
    // Team 0 is passed since none of the builders run here takes a team.
    const reports::BuildRequest request{Week(2), "Week #02", Member("Dave"), 0, "Dave", "Bring snacks"};
    struct Case {
        const char* name;
        const char* title;
    } cases[] = {{"CreateGames", "Office Pool Game Results - Week #02"},
                 {"CreateAnalysis", "Office Pool Member Analysis - Dave - Week #02"}};
    for (const Case& c : cases) {
        clsReports report;
        EXPECT_TRUE((*reports::FindBuilder(c.name))(report, request)) << c.name;
        EXPECT_EQ(report.ReportTitle(), c.title);
        // The request's note lands in header cell (2, 2) for each builder run.
        EXPECT_EQ(report.Page().Header().At(2, 2).Text, "Bring snacks");
    }
    // Each name is registered again with an empty builder, replacing the ones RegisterReports put
    // there, so this test's registrations do not carry into other tests.
    for (const char* name : names) reports::RegisterBuilder(name, {});
}

}  // namespace
