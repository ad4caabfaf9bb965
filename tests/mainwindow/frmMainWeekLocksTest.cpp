// The toolbar's buttons and the administrator's week locks on real pools:
// the flags each action writes, the refusals, a failed completion that
// leaves the week as it was, the level check inside each action, and the
// push buttons' keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "mainwindow/scrPool.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using namespace mwtest;

constexpr int kClickGapMs = 550;

class frmMainWeekLocks : public frmMainTest {
protected:
    frmMain& OpenSeason() {
        frmMain& m = Show();
        path = SeasonPool();
        EXPECT_TRUE(m.OpenDB(path));
        week = m.weekSelector.WeekID();
        messages.clear();
        setups = 0;  // the first open of the season pool asked for its setup
        return m;
    }
    bool Flag(const char* column) const {
        return Value(path, std::string("SELECT ") + column + " FROM tblSchedule WHERE WeekID=" + std::to_string(week))
            .ToBool();
    }
    // What the user does on a toggle: flips it, and the toolbar raises the
    // press. Clicks are further apart than a double-click.
    static void Click(frmMain& m, const char* key) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kClickGapMs));
        const bool on = !m.usrToolbar.value(key);
        m.usrToolbar.value(key, on);
        if (!on) m.usrToolbar_ButtonPressed(key);
    }

    std::string path;
    int32_t week = 0;
};

// Workspace transactions inside a workspace transaction: the scoring engine
// joins the one its caller opened.
bool nestedTransactionsSupported() {
    auto ws = dao::DBEngine::Workspaces(0);
    ws->BeginTrans();
    bool nested = true;
    try {
        ws->BeginTrans();
        ws->Rollback();
    } catch (const std::exception&) {
        nested = false;
    }
    ws->Rollback();
    return nested;
}

TEST_F(frmMainWeekLocks, LockingAndOpeningThePicksWritesTheFlagOnly) {
    frmMain& m = OpenSeason();
    Click(m, "keyPicks");
    EXPECT_FALSE(Flag("IsNetworkOpen"));
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_EQ(m.usrToolbar.Image("keyPicks"), "sysLock");
    Click(m, "keyPicks");
    EXPECT_TRUE(Flag("IsNetworkOpen"));
    EXPECT_EQ(m.usrToolbar.Image("keyPicks"), "sysQuestion");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainWeekLocks, TheSecondClickOfADoubleClickIsIgnored) {
    frmMain& m = OpenSeason();
    Click(m, "keyPicks");
    // The double-click's second press follows at once.
    m.usrToolbar.value("keyPicks", false);
    m.usrToolbar_ButtonPressed("keyPicks");
    EXPECT_FALSE(Flag("IsNetworkOpen"));
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainWeekLocks, CompletingTheWeekRightAfterLockingThePicksCompletesIt) {
    if (!nestedTransactionsSupported())
        GTEST_SKIP() << "the scoring engine joins its caller's transaction once nested transactions are savepoints";
    frmMain& m = OpenSeason();
    Click(m, "keyPicks");
    // At once, well inside a double-click's time: the toolbar raises the press.
    m.usrToolbar.value("keyLock", true);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(Flag("IsWeekOpen"));
    EXPECT_TRUE(m.usrToolbar.value("keyLock"));
    // The second click of a double-click on "Week Completed" does not reopen it.
    m.usrToolbar.value("keyLock", false);
    m.usrToolbar_ButtonPressed("keyLock");
    EXPECT_FALSE(Flag("IsWeekOpen"));
    EXPECT_TRUE(m.usrToolbar.value("keyLock"));
}

TEST_F(frmMainWeekLocks, ThePicksOfACompletedWeekStayLocked) {
    frmMain& m = OpenSeason();
    Execute(path,
            "UPDATE tblSchedule SET IsWeekOpen=False, IsNetworkOpen=False WHERE WeekID=" + std::to_string(week) + ";");
    m.usrToolbar_ButtonPressed("keyRefresh");
    ASSERT_TRUE(m.usrToolbar.value("keyPicks"));
    Click(m, "keyPicks");
    EXPECT_EQ(messages, std::vector<std::string>{"You can't unlock the picks if the week is already locked."});
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_EQ(m.usrToolbar.Image("keyPicks"), "sysLock");
    EXPECT_FALSE(Flag("IsNetworkOpen"));
}

TEST_F(frmMainWeekLocks, ReopeningAWeekLeavesThePicksLocked) {
    frmMain& m = OpenSeason();
    Execute(path,
            "UPDATE tblSchedule SET IsWeekOpen=False, IsNetworkOpen=False WHERE WeekID=" + std::to_string(week) + ";");
    m.usrToolbar_ButtonPressed("keyRefresh");
    Click(m, "keyLock");
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_FALSE(Flag("IsNetworkOpen"));
    EXPECT_FALSE(m.usrToolbar.value("keyLock"));
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
}

TEST_F(frmMainWeekLocks, AFailedCompletionLeavesTheWeekOpenWithItsOldRows) {
    frmMain& m = OpenSeason();
    const std::string w = std::to_string(week);
    Execute(path, "UPDATE tblWeek SET Rank=7, Trail='kept' WHERE WeekID=" + w + ";");
    // The season rows cannot be changed: the step after the flags and the
    // week rows fails.
    RawSql(path, "CREATE TRIGGER refuse BEFORE UPDATE ON tblSeason BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    Click(m, "keyLock");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 7), "Error #");
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_TRUE(Flag("IsNetworkOpen"));
    EXPECT_EQ(Value(path, "SELECT Rank FROM tblWeek WHERE WeekID=" + w).ToLong(), 7);
    EXPECT_EQ(Value(path, "SELECT Trail FROM tblWeek WHERE WeekID=" + w).Text(), "kept");
    EXPECT_FALSE(m.usrToolbar.value("keyLock"));
    EXPECT_FALSE(m.usrToolbar.value("keyPicks"));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(frmMainWeekLocks, CompletingAWeekStoresItsStandingsAndShowsThem) {
    if (!nestedTransactionsSupported())
        GTEST_SKIP() << "the scoring engine joins its caller's transaction once nested transactions are savepoints";
    frmMain& m = OpenSeason();
    const std::string w = std::to_string(week);
    Execute(path, "UPDATE tblWeek SET Rank=7, Trail='stale' WHERE WeekID=" + w + ";");
    Click(m, "keyLock");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(Flag("IsWeekOpen"));
    EXPECT_FALSE(Flag("IsNetworkOpen"));
    EXPECT_NE(Value(path, "SELECT Trail FROM tblWeek WHERE WeekID=" + w).Text(), "stale");
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_TRUE(m.usrToolbar.value("keyLock"));
    ASSERT_NE(m.ShownScreen(), nullptr);
    EXPECT_EQ(m.ShownScreen()->Name(), "scrStandings");
}

TEST_F(frmMainWeekLocks, EachActionChecksTheLevelItself) {
    frmMain& m = Show();
    path = FixturePool();
    AnswerLogin({"alice", ""});
    ASSERT_TRUE(m.OpenDB(path));
    week = m.weekSelector.WeekID();
    const bool weekOpen = Flag("IsWeekOpen");
    const bool picksOpen = Flag("IsNetworkOpen");
    messages.clear();
    m.SetWeekLocked(!weekOpen);
    m.SetPicksLocked(picksOpen);
    m.usrToolbar_ButtonPressed("keySetup");
    EXPECT_EQ(messages, (std::vector<std::string>{"Only pool administrators can lock a week.",
                                                  "Only pool administrators can lock the picks.",
                                                  "Only pool administrators can change the pool setup."}));
    EXPECT_EQ(Flag("IsWeekOpen"), weekOpen);
    EXPECT_EQ(Flag("IsNetworkOpen"), picksOpen);
    EXPECT_EQ(setups, 0);
}

TEST_F(frmMainWeekLocks, StepsSetupAndAWeekAnotherCopyDeleted) {
    frmMain& m = OpenSeason();
    m.usrToolbar_ButtonPressed("keyPrev");  // the first week: nothing
    EXPECT_EQ(m.weekSelector.WeekID(), week);
    m.usrToolbar_ButtonPressed("keyNext");
    EXPECT_NE(m.weekSelector.WeekID(), week);
    m.usrToolbar_ButtonPressed("keySetup");
    EXPECT_EQ(setups, 1);

    week = m.weekSelector.WeekID();
    Execute(path, "DELETE FROM tblSchedule WHERE WeekID=" + std::to_string(week) + ";");
    m.SetPicksLocked(true);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to locate the week information in the database."});
}

// The toolbar's push buttons by keys: Left and Right on the week selector
// step through the weeks as Previous and Next do; F5 refreshes as the
// Refresh button does and F9 opens the pool setup as Pool Setup does,
// wherever the focus is in the window: after F5 the toggles show what
// another copy wrote meanwhile. F9 does nothing while Pool Setup is
// disabled, and the two buttons' tips name their keys.
TEST_F(frmMainWeekLocks, ThePushButtonsByKeys) {
    frmMain& m = OpenSeason();
    m.weekSelector.SetFocus();
    Settle();
    ASSERT_TRUE(focuskeys::FocusIn(m.weekSelector));
    focuskeys::Press(Qt::Key_Right);
    EXPECT_NE(m.weekSelector.WeekID(), week) << "Right is Next";
    focuskeys::Press(Qt::Key_Left);
    EXPECT_EQ(m.weekSelector.WeekID(), week) << "Left is Previous";
    for (const bool inScreen : {false, true}) {
        SCOPED_TRACE(inScreen ? "the focus in the screen" : "the focus on the week selector");
        const bool lock = !inScreen;
        Execute(path, std::string("UPDATE tblSchedule SET IsWeekOpen=") + (lock ? "False" : "True") +
                          ", IsNetworkOpen=" + (lock ? "False" : "True") + " WHERE WeekID=" + std::to_string(week) +
                          ";");
        ASSERT_NE(m.usrToolbar.value("keyLock"), lock) << "the toggles wait for the refresh";
        if (inScreen) {
            m.RefreshScreen("keyPool");
            auto* center = dynamic_cast<scrPool*>(m.ShownScreen());
            ASSERT_NE(center, nullptr);
            center->lstItems.SetFocus();
            Settle();
            ASSERT_TRUE(focuskeys::FocusIn(center->lstItems));
        }
        focuskeys::Press(Qt::Key_F5);
        EXPECT_EQ(m.usrToolbar.value("keyLock"), lock);
        EXPECT_EQ(m.usrToolbar.value("keyPicks"), lock);
        setups = 0;
        focuskeys::Press(Qt::Key_F9);
        EXPECT_EQ(setups, 1) << "F9 is Pool Setup";
    }
    setups = 0;
    m.usrToolbar.Enabled("keySetup", false);
    focuskeys::Press(Qt::Key_F9);
    EXPECT_EQ(setups, 0) << "a disabled Pool Setup is not pressed by F9";
    std::map<std::string, std::string> tips;
    for (const ToolButton& b : m.usrToolbar.Buttons()) tips[b.Key] = b.ToolTip;
    EXPECT_EQ(tips["keyRefresh"], "Refresh (F5)");
    EXPECT_EQ(tips["keySetup"], "Setup pool rules (F9)");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A member's toolbar has no Pool Setup: F9 opens nothing and says nothing,
// where pressing the button's action would be refused with a message.
TEST_F(frmMainWeekLocks, F9WithoutThePoolSetupButton) {
    frmMain& m = Show();
    path = FixturePool();
    AnswerLogin({"alice", ""});
    ASSERT_TRUE(m.OpenDB(path));
    ASSERT_EQ(m.usrToolbar.KeyIndex("keySetup"), 0);
    messages.clear();
    setups = 0;
    m.weekSelector.SetFocus();
    Settle();
    ASSERT_TRUE(focuskeys::FocusIn(m.weekSelector));
    focuskeys::Press(Qt::Key_F9);
    EXPECT_EQ(setups, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
