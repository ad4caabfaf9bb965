// The Entry Form screen in the main window on the season pool: loading fills
// one row per game and writes nothing; a click or the space key writes the
// game's flag, the week's recounted number of form games and its cleared
// forecast flag in one change; who gets a disabled grid; and a picture.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "mainwindow/frmMain.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "screens/RegisterScreens.h"
#include "screens/scrEntry.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/Screenshot.h"

namespace {

using mwtest::Settle;

// The suite carries the screen's name; the screen is EntryScreen here.
using EntryScreen = ::scrEntry;

class scrEntry : public mwtest::frmMainTest {
protected:
    // The window is 1000 by 640, with each size scaled by 15; at least four games are required so
    // rows 2 and 3 exist in every test.
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        frmMain& m = Show();
        m.Move(0, 0, 1000 * 15.0F, 640 * 15.0F);
        ASSERT_TRUE(m.OpenDB(SeasonPool()));
        week = m.weekSelector.WeekID();
        games = Number("SELECT Count(*) FROM tblGames WHERE WeekID=" + Week());
        ASSERT_GT(games, 3);
        // A count that drifted from the games and a current forecast, so
        // that a write shows both mended.
        Run("UPDATE tblSchedule SET NumGamesInList=99, RunningOK=True WHERE WeekID=" + Week());
    }

    std::string Week() const { return std::to_string(week); }
    static void Run(const std::string& sql) { modBase::Pool().Execute(sql, dao::dbFailOnError); }
    // Reads the first field of the first row as a long.
    static int32_t Number(const std::string& sql) { return modBase::OpenQuery(sql)->Fields(0).Value().ToLong(); }
    int32_t StoredCount() const { return Number("SELECT NumGamesInList FROM tblSchedule WHERE WeekID=" + Week()); }
    bool RunningOK() const {
        return modBase::OpenQuery("SELECT RunningOK FROM tblSchedule WHERE WeekID=" + Week())
            ->Fields(0)
            .Value()
            .ToBool();
    }
    static bool IsEntry(int32_t GameID) {
        return modBase::OpenQuery("SELECT IsEntry FROM tblGames WHERE GameID=" + std::to_string(GameID))
            ->Fields(0)
            .Value()
            .ToBool();
    }
    // A true flag is stored as -1, so this counts only the games on the form.
    int32_t FormGames() const { return Number("SELECT Count(*) FROM tblGames WHERE IsEntry=-1 AND WeekID=" + Week()); }

    EntryScreen& Screen() {
        // Choosing the shown screen's key again loads nothing: reload it then.
        main->RefreshScreen(main->actionMenu.MenuSelected() == "keyEntry" ? "" : "keyEntry");
        Settle();
        auto* s = dynamic_cast<EntryScreen*>(main->Screen("scrEntry"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Presses and releases 5 pixels inside column 1 at the middle of the row, sent straight to the
    // grid's window.
    static void ClickCheck(EntryScreen& s, int32_t row) {
        const win::LPARAM at = win::MAKELONG(s.Grid.ColumnLeft(1) + 5, s.Grid.RowTop(row) + wdSelect::kRowHeight / 2);
        win::SendMessageA(s.Grid.picGrid.hWnd(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, at);
        win::SendMessageA(s.Grid.picGrid.hWnd(), win::WM_LBUTTONUP, 0, at);
    }
    // Sends a character as if typed into the grid, which acts on its current row.
    static void Type(EntryScreen& s, int ascii) {
        win::SendMessageA(s.Grid.picGrid.hWnd(), win::WM_CHAR, static_cast<win::WPARAM>(ascii), 0);
    }
    std::string Info() const { return main->statusBar.PanelText("keyInfo"); }
    std::string Select() const { return main->statusBar.PanelText("keySelect"); }

    int32_t week = 0;
    int32_t games = 0;
};

TEST_F(scrEntry, LoadingFillsOneRowPerGameAndWritesNothing) {
    // The lowest GameID of the week is taken off the form, so its row must load unticked while
    // every other row is ticked.
    const int32_t offForm = Number("SELECT Min(GameID) FROM tblGames WHERE WeekID=" + Week());
    Run("UPDATE tblGames SET IsEntry=False WHERE GameID=" + std::to_string(offForm));
    EntryScreen& s = Screen();
    ASSERT_EQ(s.Grid.RowCount(), games);
    ASSERT_EQ(s.Grid.ColumnCount(), 4);
    EXPECT_EQ(s.Grid.CellText(1, 1), "1");
    EXPECT_EQ(s.Grid.CellText(games, 1), std::to_string(games));
    EXPECT_EQ(s.Grid.CellText(1, 3), "@");
    EXPECT_EQ(s.Grid.ColumnWidth(1), 48);
    EXPECT_EQ(s.Grid.ColumnWidth(3), 32);
    EXPECT_EQ(s.Grid.CellImage(1, 2).substr(0, 3), "dbT");
    EXPECT_FALSE(s.Grid.CellText(1, 2).empty());
    int32_t ticked = 0;
    for (int32_t r = 1; r <= s.Grid.RowCount(); ++r) {
        EXPECT_EQ(s.Grid.CellValue(r, 1), s.Grid.RowID(r) != offForm) << "row " << r;
        ticked += s.Grid.CellValue(r, 1) ? 1 : 0;
    }
    EXPECT_EQ(ticked, games - 1);
    // The count is still 99 and the forecast flag still set, which shows that loading wrote
    // nothing.
    EXPECT_EQ(StoredCount(), 99) << "the load wrote the count";
    EXPECT_TRUE(RunningOK()) << "the load cleared the forecast";
    EXPECT_FALSE(IsEntry(offForm));
    EXPECT_EQ(Info(), std::to_string(games) + " games");
    EXPECT_EQ(Select(), "");
    EXPECT_TRUE(s.Grid.Enabled());
}

TEST_F(scrEntry, AClickAndTheSpaceKeyWriteTheFlagTheRecountAndTheForecast) {
    // Locking picks does not lock the form: the click below still writes.
    Run("UPDATE tblSchedule SET IsNetworkOpen=False WHERE WeekID=" + Week());  // picks locked: still editable
    EntryScreen& s = Screen();
    const int32_t game = s.Grid.RowID(3);
    ClickCheck(s, 3);
    EXPECT_FALSE(IsEntry(game));
    // The count is recounted from the flags, giving games - 1, and not reduced from the stale 99.
    EXPECT_EQ(StoredCount(), games - 1) << "counted from the games, not moved from 99";
    EXPECT_FALSE(RunningOK());
    EXPECT_EQ(Select(), "Game #3");

    // The flag is set again so the next write shows that it clears the flag once more.
    Run("UPDATE tblSchedule SET RunningOK=True WHERE WeekID=" + Week());
    // The click made row 3 current, so the space key toggles that game back onto the form.
    Type(s, ' ');
    EXPECT_TRUE(IsEntry(game));
    EXPECT_TRUE(s.Grid.CellValue(3, 1));
    EXPECT_EQ(StoredCount(), games);
    EXPECT_FALSE(RunningOK());

    Type(s, 'x');
    EXPECT_TRUE(IsEntry(game)) << "only the space key toggles";
    EXPECT_EQ(StoredCount(), FormGames());
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrEntry, OnlyTheAdministratorOnAnOpenWeekGetsAnEnabledGrid) {
    struct Case {
        int16_t level;
        bool weekOpen;
        bool enabled;
    };
    // Only level 0 on an open week is enabled; level 0 on a completed week is not.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, true, false}, {3, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.weekOpen ? ", open week" : ", completed week"));
        Run(std::string("UPDATE tblSchedule SET IsWeekOpen=") + (c.weekOpen ? "True" : "False") +
            " WHERE WeekID=" + Week());
        modBase::CurrentSecurity = c.level;
        // The screen is reloaded on every pass, so each case sees its own level and week state.
        EntryScreen& s = Screen();
        EXPECT_EQ(s.Grid.Enabled(), c.enabled);
        EXPECT_EQ(s.mnuAction.KeyExists("keyComment"), c.level == 0) << "the comment follows the level only";
        EXPECT_TRUE(s.mnuAction.KeyExists("keyEntry"));
        const int32_t game = s.Grid.RowID(2);
        ClickCheck(s, 2);
        // Enabled, the click takes game 2 off the form; disabled, it stays on. Either way the
        // space key leaves it on the form for the next case.
        EXPECT_EQ(IsEntry(game), !c.enabled) << "a disabled grid writes nothing";
        Type(s, ' ');
        EXPECT_TRUE(IsEntry(game)) << "the space key puts it back, or changes nothing";
        if (!c.enabled) {
            EXPECT_EQ(Select(), "") << "no row becomes current";
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrEntry, AWeekWithoutGamesShowsTheColumnsAndNoRows) {
    Run("DELETE FROM tblGames WHERE WeekID=" + Week());
    EntryScreen& s = Screen();
    EXPECT_EQ(s.Grid.ColumnCount(), 4);
    EXPECT_EQ(s.Grid.RowCount(), 0);
    EXPECT_EQ(Info(), "0 games");
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrEntry, Picture) {
    EntryScreen& s = Screen();
    s.Grid.SelectRow(2);
    Settle();
    // The sample point is 20 pixels in from picEntry's right edge at its middle height, past the
    // columns, where the form is expected to be white.
    const QImage image = forms::WidgetOf(s)->grab().toImage();
    const int left = static_cast<int>(s.picEntry.Left());
    const int top = static_cast<int>(s.picEntry.Top());
    const int right = left + static_cast<int>(s.picEntry.Width());
    const int middle = top + static_cast<int>(s.picEntry.Height()) / 2;
    tktest::SaveScreenshot(image, "scrEntry-form.png", {{right - 20, middle, 0xFFFFFF}});  // right of the columns
}

}  // namespace
