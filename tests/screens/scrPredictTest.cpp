// The Possible Winners screen on the 2023 pool (tests/screens/StandingsPool.h),
// week 2 with NO@CAR and SEA@DET not played yet: the starting ticks, a tick
// script against the engine's ranking of the same results stored, the line
// grid's tick of the games grid, the warning, and that nothing is written.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/Host.h"
#include "scoring/clsRankings.h"
#include "screens/StandingsTables.h"
#include "screens/scrPredict.h"
#include "tests/screens/StandingsPool.h"
#include "tests/screens/StandingsTestSupport.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

using standingstest::Rows;
using Lines = std::vector<std::string>;

constexpr int kAway = 2, kHome = 3, kTie = 4;
constexpr int kDelete = 46;
// The screen's width on a main window of 1280 pixels, where the grids and
// the whole table stand side by side, and on one of 800, where they cannot.
constexpr int kWideHost = 1000;
constexpr int kNarrowHost = 670;
constexpr int kHostHeight = 420;

class scrPredict : public standingstest::StandingsPool {
protected:
    using Screen = ::scrPredict;
    void SetUp() override {
        StandingsPool::SetUp();
        Complete(1);
        for (const auto& [away, home] : {std::pair{"NO", "CAR"}, std::pair{"SEA", "DET"}})
            Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(GameID(away, home)));
    }
    Screen& Show(int weekNumber, const char* layout = "0", int width = kWideHost) {
        SetLayout(layout);
        if (on_ && onWidth_ != width) on_.reset();
        if (!on_) on_ = std::make_unique<standingstest::ScreenOnForm<Screen>>(width, kHostHeight, "scrPredict");
        onWidth_ = width;
        on_->screen->LoadScreen(Week(weekNumber), "Week #0" + std::to_string(weekNumber));
        dlgtest::Settle();
        return *on_->screen;
    }
    // The row of a game in both grids.
    int Row(const char* away, const char* home) {
        const int32_t id = GameID(away, home);
        const auto& games = on_->screen->WeekGames();
        for (int32_t r = 1; r <= games.Count(); ++r)
            if (games.Item(r)->GameID == id) return r;
        ADD_FAILURE() << away << "@" << home << " is not on the week's form";
        return 0;
    }
    // The ticked column of a row (0 none).
    static int Ticked(const wdSelect& grid, int row) {
        for (int c : {kAway, kHome, kTie})
            if (grid.CellValue(row, c)) return c;
        return 0;
    }
    // Delete pressed on a row: the grid raises its key event after its own handling.
    static void Delete(wdSelect& grid, int row) {
        grid.SelectRow(row);
        int16_t code = kDelete;
        int16_t shift = 0;
        grid.KeyDown(code, shift);
    }
    // The engine's ranking of the week's stored results, as the table shows it.
    Lines EngineRows(bool tieGamePlayed) {
        Lines rows{Rows(on_->screen->lstStandings).front()};
        const auto ranked = clsRankings().RankMembers(Week(2));
        for (const auto& p : *ranked) {
            using namespace standingstables;
            rows.push_back(
                p->Key() + ": " + std::to_string(p->Rank()) + " | [" + p->ImageKey() + "]" + p->MemberName() + " | " +
                p->Trail() + " | " + RecordText(p->GamesWon(), p->GamesLost(), p->GamesPercentage()) + " | " +
                (tieGamePlayed ? TieDiffText(p->TieDifference(), p->TieUnderTotal() == 1) : WholeText(p->TiePoints())) +
                " |");
        }
        return rows;
    }
    void StoreResult(const char* away, const char* home, int awayScore, int homeScore) {
        Run("UPDATE tblGames SET IsPlayed=-1, AwayScore=" + std::to_string(awayScore) +
            ", HomeScore=" + std::to_string(homeScore) + " WHERE GameID=" + std::to_string(GameID(away, home)));
    }
    std::vector<std::string> Games() {
        std::vector<std::string> rows;
        auto rs = Db().OpenRecordset("SELECT * FROM tblGames ORDER BY GameID", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string row;
            for (int32_t i = 0; i < rs->Fields.Count(); ++i) row += rs->Fields(i).Value().Text() + "|";
            rows.push_back(row);
        }
        return rows;
    }

    std::unique_ptr<standingstest::ScreenOnForm<Screen>> on_;
    int onWidth_ = 0;
};

TEST_F(scrPredict, TheGridsStartFromTheStoredResults) {
    Screen& s = Show(2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(s.WeekGames().Count(), s.lstGames.RowCount());
    for (int32_t r = 1; r <= s.lstGames.RowCount(); ++r) {
        const auto& game = *s.WeekGames().Item(r);
        SCOPED_TRACE(game.AwayInitials + "@" + game.HomeInitials);
        const int expected = game.GameResult() == 0 ? 0 : game.GameResult() + 1;
        EXPECT_EQ(Ticked(s.lstGames, r), expected);
        EXPECT_EQ(s.lstGames.RowID(r), game.GameID);
        EXPECT_EQ(s.lstGames.CellText(r, 1), std::to_string(r));
    }
    EXPECT_EQ(Ticked(s.lstGames, Row("MIN", "PHI")), kHome);
    EXPECT_EQ(Ticked(s.lstGames, Row("NO", "CAR")), 0);
    // A pool not scored against the line has only the games grid.
    EXPECT_EQ(s.usrGames.TabCount(), 1);
    EXPECT_EQ(s.usrGames.TabSelected(), "keyGames");
    EXPECT_TRUE(s.lstGames.Visible());
    EXPECT_FALSE(s.lstLines.Visible());
    // The tie-breaker CLE@PIT was played: its column shows the differences.
    EXPECT_TRUE(s.TieGamePlayed());
    EXPECT_EQ(Rows(s.lstStandings), EngineRows(true));
    EXPECT_EQ(Rows(s.lstStandings)[0], "gap1: Rank | Member | Trail | Games | Tie Diff |");
    EXPECT_EQ(s.lstStandings.TableWidth(), 406);
    EXPECT_EQ(s.Rankings(), 1);

    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    const int top = static_cast<int>(s.picContent.Top() + s.lstStandings.Top()) + 3;
    const int left = static_cast<int>(s.picContent.Left() + s.lstStandings.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrPredict-games.png", {{left, top, 0x800000u}});
}

// After a script of ticks the table is the engine's ranking of a pool where
// those results are stored; each change ranks once; the pool is not written.
TEST_F(scrPredict, ATickScriptRanksAsTheStoredResultsWould) {
    Screen& s = Show(2);
    const auto gamesBefore = Games();
    const auto standingsBefore = scoringtest::StoredStandings(Db());
    s.lstGames.CellValue(Row("NO", "CAR"), kHome, true);
    EXPECT_EQ(s.Rankings(), 2);
    s.lstGames.CellValue(Row("SEA", "DET"), kTie, true);
    EXPECT_EQ(s.Rankings(), 3);
    s.lstGames.CellValue(Row("SEA", "DET"), kTie, true);  // already ticked: nothing
    EXPECT_EQ(s.Rankings(), 3);
    Delete(s.lstGames, Row("MIN", "PHI"));
    EXPECT_EQ(s.Rankings(), 4);
    EXPECT_EQ(Ticked(s.lstGames, Row("MIN", "PHI")), 0);
    EXPECT_EQ(s.lstStandings.CurrentKey(), "");
    const Lines shown = Rows(s.lstStandings);
    EXPECT_EQ(Games(), gamesBefore);
    EXPECT_EQ(scoringtest::StoredStandings(Db()), standingsBefore);

    StoreResult("NO", "CAR", 10, 20);
    StoreResult("SEA", "DET", 20, 20);
    Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(GameID("MIN", "PHI")));
    EXPECT_EQ(shown, EngineRows(true));
    ASSERT_GE(shown.size(), 2u);

    // A new load drops every assumed result.
    Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(GameID("NO", "CAR")));
    Show(2);
    EXPECT_EQ(Ticked(s.lstGames, Row("NO", "CAR")), 0);
    EXPECT_EQ(Ticked(s.lstGames, Row("MIN", "PHI")), 0);
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(Messages(), (Lines{"Pickwarden: A member needs to be selected from the list."}));
}

// Against the line: the lines grid in front; a line tick on an undecided game
// ticks the games grid too and ranks once; Delete clears one grid only.
TEST_F(scrPredict, ALineTickDecidesAnUndecidedGame) {
    SetOption("UseSpread", "-1");
    Screen& s = Show(2, "1");
    EXPECT_EQ(s.usrGames.TabCount(), 2);
    EXPECT_EQ(s.usrGames.TabKey(1), "keyLines");
    EXPECT_EQ(s.usrGames.TabSelected(), "keyLines");
    EXPECT_TRUE(s.lstLines.Visible());
    EXPECT_FALSE(s.lstGames.Visible());
    const int seaAtDet = Row("SEA", "DET");
    const int minAtPhi = Row("MIN", "PHI");
    // MIN@PHI was played: PHI won, and with PHI giving 6 points it was a push.
    EXPECT_EQ(Ticked(s.lstLines, minAtPhi), kTie);
    EXPECT_EQ(Ticked(s.lstGames, minAtPhi), kHome);

    const int before = s.Rankings();
    s.lstLines.CellValue(seaAtDet, kAway, true);
    EXPECT_EQ(s.Rankings(), before + 1);
    EXPECT_EQ(Ticked(s.lstGames, seaAtDet), kAway);
    EXPECT_EQ(s.WeekGames().Item(seaAtDet)->GameResult(), clsGame::kAwayWon);
    EXPECT_EQ(s.WeekGames().Item(seaAtDet)->LineResult(), clsGame::kAwayCovered);
    // A decided game keeps its straight-up result.
    s.lstLines.CellValue(minAtPhi, kAway, true);
    EXPECT_EQ(Ticked(s.lstGames, minAtPhi), kHome);
    EXPECT_EQ(s.Rankings(), before + 2);

    Delete(s.lstLines, seaAtDet);
    EXPECT_EQ(Ticked(s.lstLines, seaAtDet), 0);
    EXPECT_EQ(Ticked(s.lstGames, seaAtDet), kAway);
    EXPECT_EQ(s.WeekGames().Item(seaAtDet)->LineResult(), clsGame::kNoResult);
    EXPECT_EQ(s.Rankings(), before + 3);

    s.usrGames.SelectTab("keyGames");
    EXPECT_TRUE(s.lstGames.Visible());
    EXPECT_FALSE(s.lstLines.Visible());
    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    const int top = static_cast<int>(s.picContent.Top() + s.lstStandings.Top()) + 3;
    const int left = static_cast<int>(s.picContent.Left() + s.lstStandings.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrPredict-lines-strip.png", {{left, top, 0x800000u}});
}

// Tab and Shift+Tab round the screen reach the games grid and the
// standings list, each in turn, from wherever they start.
TEST_F(scrPredict, TabAndShiftTabReachTheGridAndTheStandings) {
    Screen& s = Show(2);
    ASSERT_TRUE(s.lstGames.Visible());
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        s.usrGames.SetFocus();
        dlgtest::Settle();
        bool grid = false, standings = false;
        for (int i = 0; i < 20 && !(grid && standings); ++i) {
            focuskeys::Press(key);
            ASSERT_FALSE(HasFatalFailure());
            grid = grid || focuskeys::FocusIn(s.lstGames);
            standings = standings || focuskeys::FocusIn(s.lstStandings);
        }
        EXPECT_TRUE(grid) << "the games grid is never reached";
        EXPECT_TRUE(standings) << "the standings list is never reached";
    }
}

// Each load puts the first grid in front again, whichever tab the user left
// open; a pool that stops scoring against the line loses its lines tab.
TEST_F(scrPredict, EachLoadShowsTheFirstGridAgain) {
    SetOption("UseSpread", "-1");
    Screen& s = Show(2);
    s.usrGames.SelectTab("keyGames");
    ASSERT_TRUE(s.lstGames.Visible());
    Show(2);
    EXPECT_EQ(s.usrGames.TabCount(), 2);
    EXPECT_EQ(s.usrGames.TabSelected(), "keyLines");
    EXPECT_TRUE(s.lstLines.Visible());
    EXPECT_FALSE(s.lstGames.Visible());

    SetOption("UseSpread", "0");
    Show(2);
    EXPECT_EQ(s.usrGames.TabCount(), 1);
    EXPECT_EQ(s.usrGames.TabSelected(), "keyGames");
    EXPECT_TRUE(s.lstGames.Visible());
    EXPECT_FALSE(s.lstLines.Visible());
}

TEST_F(scrPredict, OtherLevelsWaitForLockedPicks) {
    SetLevel(2, Member("Erin"));
    Screen& s = Show(2);
    EXPECT_TRUE(s.lblWarning.Visible());
    EXPECT_EQ(s.lblWarning.Caption(),
              "The Pool Administrator needs to lock the picks in order to make this screen available.");
    EXPECT_FALSE(s.usrGames.Visible());
    EXPECT_FALSE(s.lstStandings.Visible());
    EXPECT_EQ(s.Rankings(), 0);
    EXPECT_EQ(standingstest::MenuKeys(s.mnuAction), (Lines{"-", "keyPicks", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(s.Help), (Lines{"Overview", "View Selections"}));
    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    tktest::SaveScreenshot(shot, "scrPredict-warning.png");

    SetWeekState(2, true, false);
    Show(2);
    EXPECT_FALSE(s.lblWarning.Visible());
    EXPECT_TRUE(s.usrGames.Visible());
    EXPECT_EQ(s.Rankings(), 1);
    s.lstStandings.SelectRow(vb::Variant("dbM" + std::to_string(Member("Bob"))));
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(Messages(), (Lines{"Pickwarden: You can only edit your own selections."}));
    s.lstStandings.SelectRow(vb::Variant("dbM" + std::to_string(Member("Erin"))));
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(sheets, (Lines{SheetOf("Erin", 2)}));
}

// Without a result for the tie-breaker game at load, the last column keeps
// the guesses whatever is ticked later.
TEST_F(scrPredict, AnUnplayedTieBreakerShowsTheGuesses) {
    Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(GameID("CLE", "PIT")));
    Screen& s = Show(2);
    EXPECT_FALSE(s.TieGamePlayed());
    s.lstGames.CellValue(Row("CLE", "PIT"), kHome, true);
    EXPECT_EQ(Rows(s.lstStandings)[0], "gap1: Rank | Member | Trail | Games | Tie # |");
    EXPECT_EQ(s.lstStandings.CellText("dbM" + std::to_string(Member("Bob")), 5), "50");
}

// On a page too narrow for the grids and the whole table beside them (the
// screen in a main window 800 pixels wide) the grids narrow, and each
// member's games follow the name inside the table's room, the trail and the
// tie column after them; a name of four Han letters keeps room of its own.
// Widened again, the table takes back its columns in their order, the
// member chosen still chosen, and nothing is ranked anew.
TEST_F(scrPredict, ANarrowPageShowsTheFiguresBesideTheName) {
    const std::string bob = "dbM" + std::to_string(Member("Bob"));
    Run("UPDATE tblMembers SET Member='\u5C71\u7530\u82B1\u5B50' WHERE MemID=" + std::to_string(Member("Bob")));
    Screen& s = Show(2, "0", kNarrowHost);
    ASSERT_TRUE(s.Narrow());
    EXPECT_LT(s.usrGames.Width(), 312) << "the grids keep their full width";
    EXPECT_EQ(Rows(s.lstStandings)[0], "gap1: Rank | Member | Games | Trail | Tie Diff |");
    int32_t figuresEnd = 0;
    for (int32_t cell = 1; cell <= 3; ++cell) figuresEnd += s.lstStandings.CellWidth(standingstables::kHeaderKey, cell);
    EXPECT_LE(figuresEnd, s.lstStandings.AvailableWidth()) << "the games lie behind the scroll bar";
    EXPECT_GE(s.lstStandings.CellWidth(standingstables::kHeaderKey, 2), standingstables::kNarrowestMember);
    EXPECT_EQ(s.lstStandings.CellText(bob, 2), "\u5C71\u7530\u82B1\u5B50");
    EXPECT_EQ(s.Rankings(), 1);
    const QImage shot = forms::WidgetOf(s)->grab().toImage();
    const int top = static_cast<int>(s.picContent.Top() + s.lstStandings.Top()) + 3;
    const int left = static_cast<int>(s.picContent.Left() + s.lstStandings.Left()) + 3;
    tktest::SaveScreenshot(shot, "scrPredict-narrow.png", {{left, top, 0x800000u}});

    s.lstStandings.SelectRow(bob);
    on_->host.Width(static_cast<float>(kWideHost) * 15.0F);
    s.Move(0, 0, on_->host.ScaleWidth(), on_->host.ScaleHeight());
    dlgtest::Settle();
    EXPECT_FALSE(s.Narrow());
    EXPECT_EQ(s.usrGames.Width(), 312);
    EXPECT_EQ(Rows(s.lstStandings)[0], "gap1: Rank | Member | Trail | Games | Tie Diff |");
    EXPECT_EQ(s.lstStandings.TableWidth(), 406);
    EXPECT_EQ(s.lstStandings.CurrentKey(), bob);
    EXPECT_EQ(s.Rankings(), 1) << "a new width ranked the members anew";
}

// A ranking that fails after a tick leaves the header alone: the standings
// of the results assumed before are not shown as if they were current.
TEST_F(scrPredict, AFailedRankingLeavesNoOldStandingsOnScreen) {
    Screen& s = Show(2);
    const Lines before = Rows(s.lstStandings);
    ASSERT_GT(before.size(), 1u);
    std::vector<std::string> shown;
    modFile::SetMessagePresenter([&](const std::string& text, int32_t, const std::string&, int32_t) {
        shown.push_back(text);
        return modFile::vbOK;
    });
    RawSql("ALTER TABLE tblPicks RENAME TO tblPicksGone;");
    s.lstGames.CellValue(Row("NO", "CAR"), kHome, true);
    modFile::SetMessagePresenter({});
    EXPECT_FALSE(shown.empty());  // the engine's own errors
    EXPECT_EQ(Rows(s.lstStandings), Lines{before.front()});
    EXPECT_TRUE(s.lstStandings.AutoRefresh());
    RawSql("ALTER TABLE tblPicksGone RENAME TO tblPicks;");
}

}  // namespace
