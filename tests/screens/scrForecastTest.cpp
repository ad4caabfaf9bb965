// The Forecast Winners screen on the 2023 pool (tests/screens/StandingsPool.h),
// week 2 open with its picks locked and week 1 completed. Forcing the
// tie-breaker CLE@PIT (its total counts as 0, so every difference is the
// member's guess):
//   CLE wins: Alice 3-1 (48), Bob 2-2 (50), Carol 2-2 (50), Dave 1-3 (40), Erin 1-3 (40)
//   PIT wins: Alice 4-0 (48), Bob 3-1 (50), Carol 3-1 (50), Dave 2-2 (40), Erin 2-2 (40)
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "platform/forms/Host.h"
#include "screens/scrForecast.h"
#include "tests/screens/StandingsPool.h"
#include "tests/screens/StandingsTestSupport.h"
#include "tests/support/Screenshot.h"

namespace {

using standingstest::Rows;
using Lines = std::vector<std::string>;

class scrForecast : public standingstest::StandingsPool {
protected:
    using Screen = ::scrForecast;
    void SetUp() override {
        StandingsPool::SetUp();
        Complete(1);
        SetWeekState(2, true, false);
    }
    std::string K(const char* name) { return "dbM" + std::to_string(Member(name)); }
    Screen& Show(int weekNumber) {
        if (!on_) on_ = std::make_unique<standingstest::ScreenOnForm<Screen>>(760, 480, "scrForecast");
        on_->screen->LoadScreen(Week(weekNumber), "Week #0" + std::to_string(weekNumber));
        dlgtest::Settle();
        return *on_->screen;
    }
    bool RunningOK(int weekNumber) { return modBase::IsRunningOK(Week(weekNumber)); }
    bool TablesShown(Screen& s) { return s.lstAway.Visible() && s.lblHome.Visible() && s.lstHome.Visible(); }
    void SetTieGame(const char* away, const char* home) {
        Run("UPDATE tblGames SET TieGame=0 WHERE WeekID=" + std::to_string(Week(2)));
        if (away) Run("UPDATE tblGames SET TieGame=-1 WHERE GameID=" + std::to_string(GameID(away, home)));
    }

    std::unique_ptr<standingstest::ScreenOnForm<Screen>> on_;
};

TEST_F(scrForecast, TheAdministratorComputesOnceThenReads) {
    ASSERT_FALSE(RunningOK(2));
    Screen& s = Show(2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_TRUE(RunningOK(2));
    EXPECT_EQ(s.WarningText(), "");
    EXPECT_TRUE(TablesShown(s));
    EXPECT_EQ(Rows(s.lstAway), (Lines{
                                   "gap1: Rank | Member | Trail | Games | Tie # |",
                                   K("Alice") + ": 1 | [sysAdmin]Alice | --- | 3-1  0.750% | 48 |",
                                   K("Bob") + ": 2 | [sysGeneric]Bob | 1 | 2-2  0.500% | 50 |",
                                   K("Carol") + ": 2 | [sysAssist]Carol | 1 | 2-2  0.500% | 50 |",
                                   K("Dave") + ": 4 | [sysGeneric]Dave | 2 | 1-3  0.250% | 40 |",
                                   K("Erin") + ": 4 | [sysNetuser]Erin | 2 | 1-3  0.250% | 40 |",
                               }));
    EXPECT_EQ(Rows(s.lstHome), (Lines{
                                   "gap1: Rank | Member | Trail | Games | Tie # |",
                                   K("Alice") + ": 1 | [sysAdmin]Alice | --- | 4-0  1.000% | 48 |",
                                   K("Bob") + ": 2 | [sysGeneric]Bob | 1 | 3-1  0.750% | 50 |",
                                   K("Carol") + ": 2 | [sysAssist]Carol | 1 | 3-1  0.750% | 50 |",
                                   K("Dave") + ": 4 | [sysGeneric]Dave | 2 | 2-2  0.500% | 40 |",
                                   K("Erin") + ": 4 | [sysNetuser]Erin | 2 | 2-2  0.500% | 40 |",
                               }));
    EXPECT_EQ(s.lblAway.Caption(), "If Cleveland Browns Wins...");
    EXPECT_EQ(s.lblHome.Caption(), "If Pittsburgh Steelers Wins...");
    EXPECT_EQ(s.lstAway.TableWidth(), 438);

    // A current forecast is read as stored, not computed again.
    Run("UPDATE tblRunAway SET Trail='stored' WHERE MemID=" + std::to_string(Member("Bob")) +
        " AND WeekID=" + std::to_string(Week(2)));
    Show(2);
    EXPECT_EQ(s.lstAway.CellText(K("Bob"), 3), "stored");

    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    const int top = static_cast<int>(s.picContent.Top() + s.lstAway.Top()) + 3;
    const int left = static_cast<int>(s.picContent.Left() + s.lstAway.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrForecast-tables.png", {{left, top, 0x800000u}});
}

// Below the Pool Administrator the forecast shows only once it is current
// and the picks are locked; a warning stands in the tables' place, also
// after a visit to the Help page.

// Members of one rank are listed by name as the pool's names compare, the
// engine's order of the same rows (see the standings screen's case).
TEST_F(scrForecast, TiedMembersAreListedByNameAsThePoolComparesNames) {
    struct Case {
        std::vector<std::pair<const char*, std::string>> names;
        Lines listed;
    };
    const Case cases[] = {
        {{{"Bob", "BOB"}, {"Carol", "_Carol"}, {"Dave", "\xC3\x89mile"}, {"Erin", "erin"}},
         {"Alice", "_Carol", "BOB", "erin", "\xC3\x89mile"}},
        {{{"Bob", "Alan"}, {"Carol", "Al"}, {"Dave", "Dave"}, {"Erin", "Erin"}},
         {"Alice", "Al", "Alan", "Dave", "Erin"}},
    };
    for (const auto& c : cases) {
        for (const auto& [name, to] : c.names) Rename(name, to);
        Screen& s = Show(2);
        EXPECT_EQ(standingstest::Column(s.lstAway, 2), c.listed);
        EXPECT_EQ(standingstest::Column(s.lstHome, 2), c.listed);
        EXPECT_EQ(standingstest::Keys(s.lstAway), EngineOrder(clsData().qryRunAway(Week(2)), "dbM"));
        EXPECT_EQ(standingstest::Keys(s.lstHome), EngineOrder(clsData().qryRunHome(Week(2)), "dbM"));
    }
}
TEST_F(scrForecast, OtherLevelsSeeOnlyACurrentForecastOfLockedPicks) {
    const std::string warning = "The Pool Administrator has not made the forecast winners information available.";
    for (int16_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        SetLevel(level, Member("Erin"));
        Screen& s = Show(2);
        EXPECT_EQ(s.WarningText(), warning);
        EXPECT_EQ(s.lblAway.Caption(), warning);
        EXPECT_TRUE(s.lblAway.Visible());
        EXPECT_FALSE(TablesShown(s));
        EXPECT_FALSE(RunningOK(2));  // nobody but the administrator computes
    }
    Screen& s = *on_->screen;
    s.tabScreen.SelectTab("keyHelp");
    s.tabScreen.SelectTab("keyForm");
    EXPECT_FALSE(TablesShown(s));
    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    tktest::SaveScreenshot(shot, "scrForecast-warning.png");

    SetLevel(0, Member("Alice"));
    Show(2);
    SetLevel(2, Member("Erin"));
    Show(2);
    EXPECT_EQ(s.WarningText(), "");
    EXPECT_TRUE(TablesShown(s));
    EXPECT_EQ(s.lstHome.RowCount(), 6);
    SetWeekState(2, true, true);  // picks unlocked again
    Show(2);
    EXPECT_EQ(s.WarningText(), warning);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// A computation that fails part-way marks nothing current and stores none
// of its rows: the administrator sees the engine's error, then the warning.
TEST_F(scrForecast, AFailedComputationLeavesTheForecastNotCurrent) {
    RawSql("CREATE TRIGGER refuseHome BEFORE UPDATE OF PointsWon ON tblRunHome WHEN NEW.MemID=" +
           std::to_string(Member("Dave")) + " BEGIN SELECT RAISE(ABORT, 'row locked'); END;");
    Screen& s = Show(2);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Pickwarden: Error #", 0), 0u) << Messages()[0];
    EXPECT_EQ(s.WarningText(), "Unable to calculate forecast...");
    EXPECT_FALSE(TablesShown(s));
    EXPECT_FALSE(RunningOK(2));
    EXPECT_EQ(ValueOf("SELECT Count(*) FROM tblRunAway WHERE Rank>0").ToLong(), 0);

    RawSql("DROP TRIGGER refuseHome;");
    Show(2);
    EXPECT_TRUE(RunningOK(2));
    EXPECT_TRUE(TablesShown(s));
    EXPECT_EQ(s.lstAway.RowCount(), 6);
}

// The captions name the teams of the game whose outcomes the tables hold:
// the tie-breaker game, wherever it lies in the week; without one, the
// week's latest entry game.
TEST_F(scrForecast, CaptionsNameTheTieBreakerGame) {
    SetTieGame("SEA", "DET");
    Screen& s = Show(2);
    EXPECT_EQ(s.lblAway.Caption(), "If Seattle Seahawks Wins...");
    EXPECT_EQ(s.lblHome.Caption(), "If Detroit Lions Wins...");
    // The forced game is SEA@DET: Bob, who picked SEA, wins it in the away table.
    EXPECT_EQ(s.lstAway.CellText(K("Bob"), 4), "3-1  0.750%");

    SetTieGame(nullptr, nullptr);
    Run("UPDATE tblSchedule SET RunningOK=0");
    Show(2);
    EXPECT_EQ(s.lblAway.Caption(), "If Cleveland Browns Wins...");
    EXPECT_EQ(s.lblHome.Caption(), "If Pittsburgh Steelers Wins...");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(scrForecast, MenuHelpAndViewSelections) {
    Screen& s = Show(2);
    EXPECT_EQ(standingstest::MenuKeys(s.mnuAction), (Lines{"-", "keyPicks", "-", "keyComment", "-", "keyPrint", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(s.Help),
              (Lines{"Overview", "View Selections", "Add Comment", "Print Forecast"}));
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(Messages(), (Lines{"Pickwarden: A member needs to be selected from the list."}));
    // A member chosen in either table; the other table's row goes on focus.
    s.lstAway.SelectRow(vb::Variant(K("Bob")));
    s.lstHome.GotFocus();
    EXPECT_EQ(s.lstAway.CurrentKey(), "");
    EXPECT_EQ(s.SelectedKey(), K("Bob"));
    s.lstHome.RowDblClicked(K("Carol"));
    EXPECT_EQ(sheets, (Lines{SheetOf("Carol", 2)}));
    // Picks unlocked: refused for everybody, in this screen's words.
    SetWeekState(2, true, true);
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(Messages().back(),
              "Pickwarden: The pool administrator needs to lock the picks in order to view them from this screen.");
    EXPECT_EQ(sheets.size(), 1u);

    SetLevel(2, Member("Erin"));
    SetWeekState(2, true, false);
    Show(2);
    EXPECT_EQ(standingstest::MenuKeys(s.mnuAction), (Lines{"-", "keyPicks", "-", "keyPrint", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(s.Help), (Lines{"Overview", "View Selections", "Print Forecast"}));
}

}  // namespace
