// The Pool Standings screen on the 2023 pool (tests/screens/StandingsPool.h):
// both tables against rows worked out by hand, an open week, the menu and
// help by level, the selection shared by the two tables, the checks before a
// member's pick sheet opens, the page shared by the tables, and pictures.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "platform/forms/Host.h"
#include "platform/vb/Format.h"
#include "screens/StandingsTables.h"
#include "screens/TablePair.h"
#include "screens/scrStandings.h"
#include "tests/screens/StandingsPool.h"
#include "tests/screens/StandingsTestSupport.h"
#include "tests/support/Screenshot.h"

namespace {

using standingstest::Rows;
using Lines = std::vector<std::string>;

TEST(scrStandingsTexts, CellTextsOfEveryStandingsTable) {
    using namespace standingstables;
    struct Record {
        int won, lost;
        double fraction;
        const char* text;
    };
    for (const auto& r :
         {Record{12, 4, 0.75, "12-4  0.750%"}, Record{0, 0, 0.0, "0-0  0.000%"}, Record{16, 0, 1.0, "16-0  1.000%"},
          Record{1234, 12, 0.7894, "1,234-12  0.789%"}, Record{1, 2, 1.0 / 3, "1-2  0.333%"}})
        EXPECT_EQ(RecordText(r.won, r.lost, r.fraction), r.text);
    EXPECT_EQ(TieDiffText(0, true), "--");
    EXPECT_EQ(TieDiffText(0, false), "--");
    EXPECT_EQ(TieDiffText(5, true), "-5");
    EXPECT_EQ(TieDiffText(5, false), "+5");
    EXPECT_EQ(TieDiffText(1500, false), "+1,500");
    EXPECT_EQ(TwoDecimalText(2.0), "2.00");
    EXPECT_EQ(TwoDecimalText(1234.5), "1,234.50");
    // Each value's text is made once; a value met again, and -0 after 0, read as their patterns write them.
    for (double v : {0.0, -0.0, 0.0, 1234.5, -0.0}) EXPECT_EQ(TwoDecimalText(v), vb::Format(v, "#,##0.00")) << v;
    for (double f : {0.5, -0.0, 0.0, 0.5}) EXPECT_EQ(RecordText(1, 1, f), "1-1  " + vb::Format(f, "0.000") + "%") << f;
    EXPECT_EQ(WholeText(-1500), vb::Format(-1500.0, "#,##0"));
    // The leader's flag wins over the last rank: a table of one rank shows no toilet.
    EXPECT_EQ(RankImage(1, 4, 2), "sysFlag");
    EXPECT_EQ(RankImage(1, 1, 2), "sysFlag");
    EXPECT_EQ(RankImage(4, 4, 0), "sysToilet");
    EXPECT_EQ(RankImage(2, 4, 1), "sysAssist");
    EXPECT_EQ(RankImage(2, 4, 3), "sysGeneric");
}

TEST(scrStandingsTexts, TwoTablesShareThePageHalvesToEven) {
    // Captions of 17 pixels and the 8-pixel gap leave the rest to two tables.
    EXPECT_EQ(TablePair::TableHeight(142, 34), 50);
    EXPECT_EQ(TablePair::TableHeight(143, 34), 50);  // 50.5
    EXPECT_EQ(TablePair::TableHeight(145, 34), 52);  // 51.5
    EXPECT_EQ(TablePair::TableHeight(300, 34), 129);
}

class scrStandings : public standingstest::StandingsPool {
protected:
    using Screen = ::scrStandings;
    std::string K(const char* name) { return "key" + std::to_string(Member(name)); }
    standingstest::ScreenOnForm<Screen>& Show(int weekNumber, int width = 760, int height = 480) {
        if (!on_) on_ = std::make_unique<standingstest::ScreenOnForm<Screen>>(width, height, "scrStandings");
        on_->screen->LoadScreen(Week(weekNumber), "Week #0" + std::to_string(weekNumber));
        dlgtest::Settle();
        return *on_;
    }
    Screen& S() { return *on_->screen; }
    void Pick(wdTable& table, const std::string& key) { table.SelectRow(vb::Variant(key)); }
    void ViewSelections() { S().mnuAction.MenuClicked("keyPicks"); }

    std::unique_ptr<standingstest::ScreenOnForm<Screen>> on_;
};

TEST_F(scrStandings, ACompletedWeekShowsBothTablesAsCompiled) {
    CompleteWeeksOneAndTwo();
    Show(2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(S().lblWeek.Caption(), "Week Standings:");
    EXPECT_EQ(S().lblSeason.Caption(), "Season Standings:");
    EXPECT_EQ(Rows(S().lstWeek), (Lines{
                                     "gap1: Rank | Member | Trail | Games | Tie Diff |",
                                     K("Alice") + ": 1 | [sysFlag]Alice | --- | 4-0  1.000% | -- |",
                                     K("Bob") + ": 2 | [sysGeneric]Bob | 1 | 3-1  0.750% | +2 |",
                                     K("Carol") + ": 2 | [sysAssist]Carol | 1 | 3-1  0.750% | +2 |",
                                     K("Dave") + ": 4 | [sysToilet]Dave | 2 | 2-2  0.500% | -8 |",
                                     K("Erin") + ": 4 | [sysToilet]Erin | 2 | 2-2  0.500% | -8 |",
                                 }));
    EXPECT_EQ(Rows(S().lstSeason), (Lines{
                                       "gap1: Rank | LW | Member | Trail | Games | Tie Avg |",
                                       K("Alice") + ": 1 | 1 | [sysFlag]Alice | --- | 8-0  1.000% | 0.00 |",
                                       K("Bob") + ": 2 | 2 | [sysGeneric]Bob | 2 | 6-2  0.750% | 2.00 |",
                                       K("Carol") + ": 2 | 2 | [sysAssist]Carol | 2 | 6-2  0.750% | 2.00 |",
                                       K("Dave") + ": 4 | 4 | [sysGeneric]Dave | 5 | 3-4  0.429% | 8.00 |",
                                       K("Erin") + ": 5 |  | [sysToilet]Erin | 6 | 2-2  0.500% | 8.00 |",
                                   }));
    // Without confidence ranks the rows are 110 pixels narrower than with them.
    EXPECT_EQ(S().lstWeek.TableWidth(), 438);
    EXPECT_EQ(S().lstSeason.TableWidth(), 486);
    EXPECT_EQ(S().lstWeek.CellAlignment("gap1", 2), wdTable::AlignCenter);
    EXPECT_EQ(S().lstWeek.CellAlignment(K("Bob"), 2), wdTable::AlignLeft);
    EXPECT_EQ(S().lstWeek.CellAlignment(K("Bob"), 4), wdTable::AlignRight);
    EXPECT_EQ(S().lstSeason.CellAlignment(K("Bob"), 6), wdTable::AlignCenter);

    // Week header dark red, season header purple; the first row's flag.
    const QImage shot = forms::WidgetOf(S())->grab().toImage();
    const auto weekTable = S().lstWeek.hWnd();
    (void)weekTable;
    const int weekTop = static_cast<int>(S().picContent.Top() + S().lstWeek.Top()) + 3;
    const int seasonTop = static_cast<int>(S().picContent.Top() + S().lstSeason.Top()) + 3;
    const int left = static_cast<int>(S().picContent.Left() + S().lstWeek.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrStandings-completed.png",
                           {{left, weekTop, 0x800000u}, {left, seasonTop, 0x800080u}});
}

// Members of one rank are listed by name as the pool's names compare, the
// engine's order of the same rows: A-Z as a-z ("_" before "b"), every other
// byte by its value ("e" before "\u00C9"), a name before a longer one it
// begins ("Al" before "Alan"), never by when they joined.
TEST_F(scrStandings, TiedMembersAreListedByNameAsThePoolComparesNames) {
    struct Case {
        std::vector<std::pair<const char*, std::string>> names;
        Lines week, season;
    };
    const Case cases[] = {
        {{{"Bob", "BOB"}, {"Carol", "_Carol"}, {"Dave", "\xC3\x89mile"}, {"Erin", "erin"}},
         {"Alice", "_Carol", "BOB", "erin", "\xC3\x89mile"},
         {"Alice", "_Carol", "BOB", "\xC3\x89mile", "erin"}},
        {{{"Bob", "Alan"}, {"Carol", "Al"}, {"Dave", "Dave"}, {"Erin", "Erin"}},
         {"Alice", "Al", "Alan", "Dave", "Erin"},
         {"Alice", "Al", "Alan", "Dave", "Erin"}},
    };
    CompleteWeeksOneAndTwo();
    for (const auto& c : cases) {
        for (const auto& [name, to] : c.names) Rename(name, to);
        Show(2);
        EXPECT_EQ(standingstest::Column(S().lstWeek, 2), c.week);
        EXPECT_EQ(standingstest::Column(S().lstSeason, 3), c.season);
        EXPECT_EQ(standingstest::Keys(S().lstWeek), EngineOrder(clsData().qryWeekStandings(Week(2)), "key"));
        EXPECT_EQ(standingstest::Keys(S().lstSeason), EngineOrder(clsData().qrySeasonStandings(Week(2)), "key"));
        // The last place's image goes to every member of the last rank.
        EXPECT_EQ(S().lstWeek.CellImage(K("Dave"), 2), "sysToilet");
        EXPECT_EQ(S().lstWeek.CellImage(K("Erin"), 2), "sysToilet");
    }
}

TEST_F(scrStandings, AnOpenWeekShowsTheSeasonOfTheLastCompletedWeek) {
    Complete(1);
    SetLayout("1");
    Show(2);
    EXPECT_EQ(S().lblWeek.Caption(), "Week Standings (not viewable while week is open):");
    EXPECT_EQ(S().lblSeason.Caption(), "Season Standings (not including the current open week):");
    EXPECT_EQ(Rows(S().lstWeek), (Lines{"gap1: Rank | Member | Trail | Games | Tie Diff |"}));
    EXPECT_EQ(Rows(S().lstSeason), (Lines{
                                       "gap1: Rank | LW | Member | Trail | Games | Tie Avg |",
                                       K("Alice") + ": 1 |  | [sysFlag]Alice | --- | 4-0  1.000% | 0.00 |",
                                       K("Bob") + ": 2 |  | [sysGeneric]Bob | 1 | 3-1  0.750% | 2.00 |",
                                       K("Carol") + ": 2 |  | [sysAssist]Carol | 1 | 3-1  0.750% | 2.00 |",
                                       K("Dave") + ": 4 |  | [sysToilet]Dave | 3 | 1-2  0.333% | 8.00 |",
                                   }));
    const QImage shot = forms::WidgetOf(S())->grab().toImage();
    const int top = static_cast<int>(S().picContent.Top() + S().lstSeason.Top()) + 3;
    const int left = static_cast<int>(S().picContent.Left() + S().lstSeason.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrStandings-open-strip.png", {{left, top, 0x800080u}});

    // The first week while it is open: no completed week, no season rows.
    Run("UPDATE tblSchedule SET IsWeekOpen=-1");
    Show(1);
    EXPECT_EQ(Rows(S().lstSeason), (Lines{"gap1: Rank | LW | Member | Trail | Games | Tie Avg |"}));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(scrStandings, ConfidenceRanksAddThePointsColumn) {
    SetOption("UseRanking", "-1");
    // Week 2 with confidence ranks for Alice (all right) and Bob (NO@CAR wrong).
    SetPicks(2, "Alice", {{"MIN", "PHI", 2, 4}, {"NO", "CAR", 1, 3}, {"SEA", "DET", 1, 2}, {"CLE", "PIT", 2, 1}}, 48);
    SetPicks(2, "Bob", {{"MIN", "PHI", 2, 4}, {"NO", "CAR", 2, 3}, {"SEA", "DET", 1, 2}, {"CLE", "PIT", 2, 1}}, 50);
    CompleteWeeksOneAndTwo();
    Show(2);
    EXPECT_EQ(S().lstWeek.TableWidth(), 548);
    EXPECT_EQ(S().lstSeason.TableWidth(), 596);
    // Ranked and trailed by points; the Points column holds the points record, the Games column the games.
    EXPECT_EQ(Rows(S().lstWeek), (Lines{
                                     "gap1: Rank | Member | Trail | Points | Games | Tie Diff |",
                                     K("Alice") + ": 1 | [sysFlag]Alice | --- | 10-0  1.000% | 4-0  1.000% | -- |",
                                     K("Bob") + ": 2 | [sysGeneric]Bob | 3 | 7-3  0.700% | 3-1  0.750% | +2 |",
                                     K("Carol") + ": 3 | [sysAssist]Carol | 10 | 0-0  0.000% | 3-1  0.750% | +2 |",
                                     K("Dave") + ": 4 | [sysToilet]Dave | 10 | 0-0  0.000% | 2-2  0.500% | -8 |",
                                     K("Erin") + ": 4 | [sysToilet]Erin | 10 | 0-0  0.000% | 2-2  0.500% | -8 |",
                                 }));
    EXPECT_EQ(Rows(S().lstSeason),
              (Lines{
                  "gap1: Rank | LW | Member | Trail | Points | Games | Tie Avg |",
                  K("Alice") + ": 1 | 1 | [sysFlag]Alice | --- | 10-0  1.000% | 8-0  1.000% | 0.00 |",
                  K("Bob") + ": 2 | 2 | [sysGeneric]Bob | 3 | 7-3  0.700% | 6-2  0.750% | 2.00 |",
                  K("Carol") + ": 3 | 2 | [sysAssist]Carol | 10 | 0-0  0.000% | 6-2  0.750% | 2.00 |",
                  K("Dave") + ": 4 | 4 | [sysGeneric]Dave | 10 | 0-0  0.000% | 3-4  0.429% | 8.00 |",
                  K("Erin") + ": 5 |  | [sysToilet]Erin | 10 | 0-0  0.000% | 2-2  0.500% | 8.00 |",
              }));
}

TEST_F(scrStandings, MenuAndHelpByLevel) {
    Show(2);
    EXPECT_EQ(standingstest::MenuKeys(S().mnuAction),
              (Lines{"-", "keyPicks", "-", "keyComment", "-", "keyPrint", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(S().Help),
              (Lines{"Overview", "View Selections", "Add Comment", "Print Standings"}));
    SetLevel(1, Member("Carol"));
    Show(2);
    EXPECT_EQ(standingstest::MenuKeys(S().mnuAction), (Lines{"-", "keyPicks", "-", "keyPrint", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(S().Help), (Lines{"Overview", "View Selections", "Print Standings"}));
}

// One row chosen across both tables: a table that gets the focus takes the
// other's highlight away and gets its own row back.
TEST_F(scrStandings, OneHighlightedRowAcrossBothTables) {
    CompleteWeeksOneAndTwo();
    Show(2);
    Pick(S().lstSeason, K("Dave"));
    EXPECT_EQ(S().SelectedKey(), K("Dave"));
    S().lstWeek.GotFocus();  // no week row remembered: Dave stays chosen
    EXPECT_EQ(S().lstSeason.CurrentKey(), "");
    EXPECT_EQ(S().SelectedKey(), K("Dave"));
    Pick(S().lstWeek, K("Bob"));
    S().lstSeason.GotFocus();
    EXPECT_EQ(S().lstWeek.CurrentKey(), "");
    EXPECT_EQ(S().lstSeason.CurrentKey(), K("Dave"));
    EXPECT_EQ(S().SelectedKey(), K("Dave"));
    S().lstWeek.GotFocus();
    EXPECT_EQ(S().lstWeek.CurrentKey(), K("Bob"));
    EXPECT_EQ(S().SelectedKey(), K("Bob"));
    // The header row never becomes a chosen member; a reload forgets every row.
    S().lstWeek.RowDblClicked("gap1");
    Show(2);
    EXPECT_EQ(S().SelectedKey(), "");
    EXPECT_EQ(S().WeekRowKey(), "");
    EXPECT_EQ(S().SeasonRowKey(), "");
}

// The checks before a member's sheet opens, in order, for each state of the
// shown week; out: the message shown or the sheet asked for.
TEST_F(scrStandings, ViewSelectionsChecksInOrder) {
    Complete(1);
    const std::string notLocked = "Pickwarden: The pool administrator needs to lock the picks in order to view them.";
    const std::string noMember = "Pickwarden: A member needs to be selected from the list.";
    const std::string onlyOwn = "Pickwarden: You can only edit your own selections.";
    struct Case {
        const char* state;
        bool weekOpen, picksOpen;
        int16_t level;
        const char* user;
        const char* chosen;  // nullptr: nobody chosen
        std::string out;
    };
    const std::vector<Case> cases = {
        {"open, unlocked", true, true, 0, "Alice", "Alice", notLocked},
        {"open, unlocked", true, true, 3, "Dave", "Dave", notLocked},
        {"open, unlocked", true, true, 0, "Alice", nullptr, noMember},
        {"open, locked", true, false, 0, "Alice", "Bob", "sheet Bob"},
        {"open, locked", true, false, 1, "Carol", "Bob", "sheet Bob"},
        {"open, locked", true, false, 2, "Erin", "Bob", onlyOwn},
        {"open, locked", true, false, 3, "Dave", "Dave", "sheet Dave"},
        {"completed", false, false, 2, "Erin", "Bob", "sheet Bob"},
        {"completed", false, false, 3, "Dave", "Alice", "sheet Alice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + ", level " + std::to_string(c.level) + ", " +
                     (c.chosen ? c.chosen : "nobody"));
        SetWeekState(2, c.weekOpen, c.picksOpen);
        if (!c.weekOpen) Complete(2);
        SetLevel(c.level, Member(c.user));
        log_.messages.clear();
        log_.titles.clear();
        sheets.clear();
        Show(2);
        if (c.chosen) Pick(S().lstSeason, K(c.chosen));
        ViewSelections();
        const std::string out = !sheets.empty()      ? "sheet " + std::string(c.chosen)
                                : Messages().empty() ? std::string("nothing")
                                                     : Messages().back();
        EXPECT_EQ(out, c.out);
        if (!sheets.empty()) {
            EXPECT_EQ(sheets.back(), SheetOf(c.chosen, 2));
        }
    }
    // The only-own refusal carries the information icon, the others the warning icon.
    SetWeekState(2, true, false);
    SetLevel(2, Member("Erin"));
    log_.styles.clear();
    Show(2);
    Pick(S().lstSeason, K("Bob"));
    ViewSelections();
    ASSERT_FALSE(log_.styles.empty());
    EXPECT_EQ(log_.styles.back(), modFile::vbInformation);
}

// A row of the season table, whose standings are an earlier week's, opens
// the member's sheet of the shown week; so does a double click.
TEST_F(scrStandings, TheSheetIsAlwaysTheShownWeeks) {
    Complete(1);
    SetWeekState(2, true, false);
    Show(2);
    S().lstSeason.SelectRow(vb::Variant(K("Carol")));
    S().lstSeason.RowDblClicked(K("Carol"));
    EXPECT_EQ(sheets, (Lines{SheetOf("Carol", 2)}));
}

TEST_F(scrStandings, TheTablesShareThePage) {
    CompleteWeeksOneAndTwo();
    Show(2);
    const float H = S().picContent.ScaleHeight();
    const float h = static_cast<float>(TablePair::TableHeight(static_cast<int32_t>(H), 34));
    EXPECT_EQ(S().lblWeek.Top(), 0);
    EXPECT_EQ(S().lstWeek.Top(), 17);
    EXPECT_EQ(S().lstWeek.Height(), h);
    EXPECT_EQ(S().lblSeason.Top(), 17 + h + 8);
    EXPECT_EQ(S().lstSeason.Top(), 17 + h + 8 + 17);
    EXPECT_EQ(S().lstSeason.Height(), h);
    EXPECT_EQ(S().lstSeason.Width(), S().picContent.ScaleWidth());
}

}  // namespace
