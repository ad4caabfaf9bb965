// The week status dialog on the season pool: what it shows for each state
// of the week's flags, how the status drives the network choice, what OK
// writes (closing compiles the standings with the flags, reopening clears
// the week's ranks, a failure leaves the week as it was), and the main
// window's right click on the week selector that offers it, and its menu keys
// (Shift+F10 and the Menu key) that offer it without the mouse: each toolbar
// toggle's setting is reached by keys through it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "mainwindow/frmWeek.h"
#include "tests/mainwindow/PoolCenterHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using namespace mwtest;

// Reported when the week's row is gone from tblSchedule at save time.
constexpr const char* kWeekNotFound = "Unable to locate the week information in the database.";
// The refusal given to logins below administrator before any dialog is shown.
constexpr const char* kOnlyAdministrators = "Only Pool Administrators can change the status of the week.";

// Each test opens a pool and remembers the current week's ID. It then reads and writes the file at
// path directly, either to set the flags or to check what a save wrote.
class frmWeekTest : public frmMainTest {
protected:
    frmMain& OpenSeason() {
        frmMain& m = Show();
        path = SeasonPool();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a reference.
        EXPECT_TRUE(m.OpenDB(path));
        week = m.weekSelector.WeekID();
        // The next week's ID as text, naming rows that a save must leave alone; for week 3 it is
        // "4".
        other = std::to_string(week + 1);
        // Messages from opening the pool are dropped, so each test sees only its own.
        messages.clear();
        return m;
    }
    void SetFlags(bool weekOpen, bool networkOpen) {
        // Both flags are written for the current week only, as True/False literals.
        Execute(path, std::string("UPDATE tblSchedule SET IsWeekOpen=") + (weekOpen ? "True" : "False") +
                          ", IsNetworkOpen=" + (networkOpen ? "True" : "False") + " WHERE WeekID=" + W() + ";");
    }
    bool Flag(const char* column) const {
        return Value(path, std::string("SELECT ") + column + " FROM tblSchedule WHERE WeekID=" + W()).ToBool();
    }
    std::string W() const { return std::to_string(week); }
    // Evaluates one aggregate such as Count, Max or Min over the table's rows for one week and
    // returns its single value.
    vb::Variant Rows(const std::string& table, const std::string& weekID, const char* what) const {
        return Value(path, "SELECT " + std::string(what) + " FROM " + table + " WHERE WeekID=" + weekID);
    }

    // What ChangeWeekStatus returned, and what it put in its by-reference winnings argument.
    struct Outcome {
        bool result = false;
        bool winnings = false;
    };
    Outcome Run(frmMain& m, const std::function<void(frmWeek&)>& act) {
        // act is handed the dialog that ChangeWeekStatus shows, and the other handler cancels it.
        pctest::Answer<frmWeek>(act, [](frmWeek& d) { d.cmdCancel_Click(); });
        auto dlg = std::make_unique<frmWeek>(m);
        Outcome o;
        // In the tests below this is true only after a save that closes the week. Cancel, a failed
        // save and a save that leaves the week open all give false.
        o.result = dlg->ChangeWeekStatus(week, o.winnings);
        // Released once the call has returned, whatever act did to the dialog.
        forms::Release(dlg);
        return o;
    }

    std::string path;
    int32_t week = 0;
    std::string other;
};

TEST_F(frmWeekTest, ShowsTheWeeksFlags) {
    frmMain& m = OpenSeason();
    // One row per pair of flags: the expected radio choices, whether the open network choice can
    // be picked, the winnings box's state and the two status images.
    struct Case {
        bool weekOpen, networkOpen;
        int16_t status, network;
        bool networkOpenEnabled;
        int16_t winnings;
        bool winningsEnabled;
        const char *statusImage, *networkImage;
    };
    // The winnings box is ticked and enabled only while the week is closed. The open network
    // choice is enabled only while the week is open.
    const Case cases[] = {
        {true, true, frmWeek::kOpen, frmWeek::kOpen, true, forms::vbUnchecked, false, "sysKey", "sysNetwork"},
        {true, false, frmWeek::kOpen, frmWeek::kClosed, true, forms::vbUnchecked, false, "sysKey", "sysDisabled"},
        {false, false, frmWeek::kClosed, frmWeek::kClosed, false, forms::vbChecked, true, "sysLock", "sysDisabled"},
        // Left by another copy: the open network stays selected though it cannot be chosen.
        {false, true, frmWeek::kClosed, frmWeek::kOpen, false, forms::vbChecked, true, "sysLock", "sysNetwork"},
    };
    for (const Case& c : cases) {
        SetFlags(c.weekOpen, c.networkOpen);
        const Outcome o = Run(m, [&](frmWeek& d) {
            EXPECT_TRUE(d.OptStatus(c.status).Value());
            EXPECT_TRUE(d.optNetwork(c.network).Value());
            EXPECT_EQ(d.optNetwork(frmWeek::kOpen).Enabled(), c.networkOpenEnabled);
            EXPECT_EQ(d.chkWinnings.Value(), c.winnings);
            EXPECT_EQ(d.chkWinnings.Enabled(), c.winningsEnabled);
            EXPECT_EQ(d.StatusImage(), c.statusImage);
            EXPECT_EQ(d.NetworkImage(), c.networkImage);
            // The dialog names the week as the main window's selector describes it.
            EXPECT_EQ(d.lblWeek.Caption(), m.weekSelector.WeekDescription().Text());
            // Only the fully open case is grabbed, and the pixels listed with the screenshot are
            // checked in it.
            if (c.weekOpen && c.networkOpen) {
                Settle();
                tktest::SaveScreenshot(Grab(d), "frmWeek.png",
                                       {{200, 236, 0xFFFFE0}, pctest::Pixel(d, d.lblWeek, 3, 3, 0xFFFFFF)});
            }
            d.cmdCancel_Click();
        });
        EXPECT_FALSE(o.result);
    }
}

TEST_F(frmWeekTest, TheStatusDrivesTheNetworkChoiceAndCancelWritesNothing) {
    frmMain& m = OpenSeason();
    const Outcome o = Run(m, [](frmWeek& d) {
        // Closing the week forces the network closed, disables its open choice and ticks the
        // winnings box.
        d.OptStatus(frmWeek::kClosed).Value(true);
        EXPECT_TRUE(d.optNetwork(frmWeek::kClosed).Value());
        EXPECT_FALSE(d.optNetwork(frmWeek::kOpen).Enabled());
        EXPECT_EQ(d.chkWinnings.Value(), forms::vbChecked);
        // Reopening enables the open network choice again but leaves the closed choice selected,
        // and it clears and disables the winnings box.
        d.OptStatus(frmWeek::kOpen).Value(true);
        EXPECT_TRUE(d.optNetwork(frmWeek::kOpen).Enabled());
        EXPECT_TRUE(d.optNetwork(frmWeek::kClosed).Value());
        EXPECT_EQ(d.chkWinnings.Value(), forms::vbUnchecked);
        EXPECT_FALSE(d.chkWinnings.Enabled());
        d.cmdCancel_Click();
    });
    EXPECT_FALSE(o.result);
    // The season pool's current week starts with both flags set, so these checks show that Cancel
    // wrote nothing.
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_TRUE(Flag("IsNetworkOpen"));
}

TEST_F(frmWeekTest, SavingOpenWritesTheFlagsAndClearsOnlyThisWeeksRanks) {
    frmMain& m = OpenSeason();
    // Every row of both tables gets rank 7 and a trail, so any clearing shows, and the next week's
    // rows show what must stay.
    for (const char* table : {"tblWeek", "tblSeason"})
        Execute(path, std::string("UPDATE ") + table + " SET Rank=7, Trail='kept';");
    // Without rows for this week, the Max checks below would pass on an empty set.
    ASSERT_GT(Rows("tblWeek", W(), "Count(*)").ToLong(), 0);
    SetFlags(false, false);
    const Outcome o = Run(m, [](frmWeek& d) {
        d.OptStatus(frmWeek::kOpen).Value(true);
        d.optNetwork(frmWeek::kOpen).Value(true);
        d.cmdSave_Click();
    });
    // Saving the week as open returns false, since no standings are compiled.
    EXPECT_FALSE(o.result);
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_TRUE(Flag("IsNetworkOpen"));
    for (const char* table : {"tblWeek", "tblSeason"}) {
        // A Max of 0 and an empty Max(Trail) mean that every row of this week was cleared; a Min
        // of 7 for the next week means that none of its rows was.
        EXPECT_EQ(Rows(table, W(), "Max(Rank)").ToLong(), 0) << table;
        EXPECT_EQ(Rows(table, W(), "Max(Trail)").Text(), "") << table;
        EXPECT_EQ(Rows(table, other, "Min(Rank)").ToLong(), 7) << table;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmWeekTest, SavingClosedCompilesTheStandingsWithTheFlags) {
    frmMain& m = OpenSeason();
    // A stale trail that compiling must overwrite.
    Execute(path, "UPDATE tblWeek SET Rank=7, Trail='stale' WHERE WeekID=" + W() + ";");
    const Outcome o = Run(m, [](frmWeek& d) {
        d.OptStatus(frmWeek::kClosed).Value(true);
        d.cmdSave_Click();
    });
    EXPECT_TRUE(o.result);
    // The winnings box starts ticked for a closed week, so the payouts are asked for.
    EXPECT_TRUE(o.winnings);
    EXPECT_FALSE(Flag("IsWeekOpen"));
    EXPECT_FALSE(Flag("IsNetworkOpen"));
    EXPECT_NE(Rows("tblWeek", W(), "Max(Trail)").Text(), "stale");
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Closed again: compiled again, and without the payouts when unticked.
    const Outcome again = Run(m, [](frmWeek& d) {
        // The status needs no change, because the dialog opens with Closed chosen for a week that
        // is already closed.
        d.chkWinnings.Value(forms::vbUnchecked);
        d.cmdSave_Click();
    });
    EXPECT_TRUE(again.result);
    EXPECT_FALSE(again.winnings);
}

TEST_F(frmWeekTest, AFailedCompilationLeavesTheWeekOpenAndTheDialogUp) {
    frmMain& m = OpenSeason();
    Execute(path, "UPDATE tblWeek SET Rank=7, Trail='kept' WHERE WeekID=" + W() + ";");
    // Three SQLite triggers make every insert, update and delete on tblSeason abort, so compiling
    // the standings fails.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        RawSql(path, std::string("CREATE TRIGGER refuse") + event + " BEFORE " + event +
                         " ON tblSeason BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    bool stayed = false;
    const Outcome o = Run(m, [&](frmWeek& d) {
        d.OptStatus(frmWeek::kClosed).Value(true);
        d.cmdSave_Click();
        // Read inside act, before the dialog is cancelled.
        stayed = d.Visible();
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(o.result);
    ASSERT_FALSE(messages.empty());
    // Only the start is checked: the message must begin with the error-number prefix.
    EXPECT_EQ(messages.front().substr(0, 7), "Error #");
    // Both flags are still set and the trail is kept, so nothing of the closing survives the
    // failed compile.
    EXPECT_TRUE(Flag("IsWeekOpen"));
    EXPECT_TRUE(Flag("IsNetworkOpen"));
    EXPECT_EQ(Rows("tblWeek", W(), "Max(Trail)").Text(), "kept");
    // The mouse pointer is back to the default after the failure.
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(frmWeekTest, AWeekDeletedMeanwhileIsReportedAndTheDialogStays) {
    frmMain& m = OpenSeason();
    bool stayed = false;
    Run(m, [&](frmWeek& d) {
        // The row is deleted while the dialog is already up, so the missing row is met only by the
        // save.
        Execute(path, "DELETE FROM tblSchedule WHERE WeekID=" + W() + ";");
        d.cmdSave_Click();
        stayed = d.Visible();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, std::vector<std::string>{kWeekNotFound});
}

TEST_F(frmWeekTest, ARightClickOnTheWeekSelectorOffersTheDialogToTheAdministrator) {
    frmMain& m = OpenSeason();
    int shown = 0;
    pctest::Answer<frmWeek>(
        [](frmWeek& d) {
            d.OptStatus(frmWeek::kClosed).Value(true);
            d.cmdSave_Click();
        },
        [](frmWeek& d) { d.cmdCancel_Click(); }, &shown);
    // The last argument makes it a right click, at a point inside the selector.
    pctest::Click(m.weekSelector.hWnd(), 40, 8, true);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Flag("IsWeekOpen"));
    // Closing the week brings up the standings screen and switches on both toolbar toggles.
    ASSERT_NE(m.ShownScreen(), nullptr);
    EXPECT_EQ(m.ShownScreen()->Name(), "scrStandings");
    EXPECT_TRUE(m.usrToolbar.value("keyLock"));
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(messages.empty()) << messages.front();

    // A left click opens nothing of the kind.
    pctest::Answer<frmWeek>([](frmWeek&) {}, [](frmWeek& d) { d.cmdCancel_Click(); }, &shown);
    // The same counter is passed again, so any dialog opened by the left click would raise it to
    // 2.
    pctest::Click(m.weekSelector.hWnd(), 40, 8);
    Settle();
    EXPECT_EQ(shown, 1);
}

// One key with its modifiers, down and up, to the control with the focus.
void KeyToFocus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Settle lets the key's effects run before the caller checks anything.
    focuskeys::SendToFocus(key, {}, mods);
    Settle();
}

// Shift+F10 and the Menu key on the week selector open what its right click
// opens; F10 alone and Shift with another key open nothing.
TEST_F(frmWeekTest, TheWeekSelectorsMenuKeysOfferTheDialog) {
    frmMain& m = OpenSeason();
    struct Case {
        const char* keys;
        int key;
        Qt::KeyboardModifiers mods;
        int opens;
    };
    // Shift+F10 and the Menu key each open the dialog once; F10 alone and Shift+F9 open none.
    const Case cases[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, 1},
        {"Menu", Qt::Key_Menu, Qt::NoModifier, 1},
        {"F10", Qt::Key_F10, Qt::NoModifier, 0},
        {"Shift+F9", Qt::Key_F9, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        m.weekSelector.SetFocus();
        Settle();
        // The key must reach the week selector, not whatever had the focus before.
        ASSERT_TRUE(focuskeys::FocusIn(m.weekSelector));
        int shown = 0;
        // Both handlers cancel, so only the count matters.
        pctest::Answer<frmWeek>([](frmWeek& d) { d.cmdCancel_Click(); }, [](frmWeek& d) { d.cmdCancel_Click(); },
                                &shown);
        KeyToFocus(c.key, c.mods);
        Settle();
        EXPECT_EQ(shown, c.opens);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// What each toolbar toggle sets, set by keys alone: the week selector's menu
// key opens the dialog, Tab goes to a group (entering it at its choice), an
// arrow moves the choice and Enter saves. Closing the week switches on "Week
// Completed" and "Picks Locked"; reopening it with the network open switches
// both off; closing the network of the open week locks its picks alone.
TEST_F(frmWeekTest, EachToolbarToggleIsReachedByKeys) {
    frmMain& m = OpenSeason();
    // Both flags are set open, and UpdateWeek refreshes the toolbar so both toggles start off.
    SetFlags(true, true);
    m.weekSelector.UpdateWeek(week);
    Settle();
    ASSERT_FALSE(m.usrToolbar.value("keyLock"));
    ASSERT_FALSE(m.usrToolbar.value("keyPicks"));
    enum Group { kStatus, kNetwork };
    struct Choice {
        Group group;
        int arrow;
    };
    struct Step {
        const char* what;
        std::vector<Choice> choices;
        bool weekOpen, networkOpen;
    };
    // The steps run in order on the same week, each starting where the last one left it:
    // closed/closed, then open/open, then open with the network closed. In the second step,
    // reopening leaves the network on Closed, so Up moves it to Open.
    const Step steps[] = {
        {"complete the week", {{kStatus, Qt::Key_Down}}, false, false},
        {"reopen the week and its picks", {{kStatus, Qt::Key_Up}, {kNetwork, Qt::Key_Up}}, true, true},
        {"lock the picks of the open week", {{kNetwork, Qt::Key_Down}}, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        m.weekSelector.SetFocus();
        Settle();
        ASSERT_TRUE(focuskeys::FocusIn(m.weekSelector));
        int shown = 0;
        const std::vector<Choice> choices = step.choices;
        pctest::Answer<frmWeek>(
            [choices](frmWeek& d) {
                for (const Choice& c : choices) {
                    // group is the dialog's status or network option array, indexed by kOpen or
                    // kClosed.
                    auto& group = c.group == kStatus ? d.OptStatus : d.optNetwork;
                    const auto inGroup = [&group] {
                        return focuskeys::FocusIn(group(frmWeek::kOpen)) || focuskeys::FocusIn(group(frmWeek::kClosed));
                    };
                    // At most 20 Tabs, so a group that Tab cannot reach fails here instead of
                    // looping.
                    for (int i = 0; i < 20 && !inGroup(); ++i) KeyToFocus(Qt::Key_Tab);
                    ASSERT_TRUE(inGroup()) << "Tab never reached the group";
                    // The current choice: entering the group must land on it, and the arrow must
                    // move off it.
                    const bool wasOpen = group(frmWeek::kOpen).Value();
                    EXPECT_TRUE(focuskeys::FocusIn(group(wasOpen ? frmWeek::kOpen : frmWeek::kClosed)))
                        << "Tab entered the group away from its choice";
                    KeyToFocus(c.arrow);
                    EXPECT_NE(group(frmWeek::kOpen).Value(), wasOpen) << "the arrow did not move the choice";
                }
                // Return ends the dialog. The flag checks after it show whether the moved choices
                // were saved.
                KeyToFocus(Qt::Key_Return);
            },
            [](frmWeek& d) { d.cmdCancel_Click(); }, &shown);
        KeyToFocus(Qt::Key_F10, Qt::ShiftModifier);
        Settle();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Flag("IsWeekOpen"), step.weekOpen);
        EXPECT_EQ(Flag("IsNetworkOpen"), step.networkOpen);
        // keyLock is on exactly when the week is closed, and keyPicks exactly when the network is
        // closed.
        EXPECT_EQ(m.usrToolbar.value("keyLock"), !step.weekOpen) << "Week Completed";
        EXPECT_EQ(m.usrToolbar.value("keyPicks"), !step.networkOpen) << "Picks Locked";
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmWeekTest, OtherLevelsAreTurnedAway) {
    frmMain& m = Show();
    path = FixturePool();
    // The fixture pool is opened under a login that is not the administrator.
    ASSERT_TRUE(OpenFixtureAs("alice", path));
    week = m.weekSelector.WeekID();
    // The flag before the press, to show that the refused button changed nothing.
    const bool weekOpen = Flag("IsWeekOpen");
    messages.clear();
    int shown = 0;
    pctest::Answer<frmWeek>([](frmWeek&) {}, [](frmWeek& d) { d.cmdCancel_Click(); }, &shown);
    // The toolbar's status button is refused at the level check, and the dialog is never shown.
    m.usrToolbar_ButtonPressed("keyStatus");
    Settle();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(messages, std::vector<std::string>{kOnlyAdministrators});
    EXPECT_EQ(Flag("IsWeekOpen"), weekOpen);
}

}  // namespace
