// The main window's two ways into the real pool setup dialog: a new pool's
// first open by the Pool Administrator and the toolbar's Pool Setup, with
// what a save changes in the window behind it.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/Screens.h"
#include "platform/vb/Strings.h"
#include "setup/frmOptions.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

constexpr int kPollMs = 10;

// The pool setup dialog shown now, or nullptr.
frmOptions* ShownOptions() {
    for (forms::Form* f : forms::Forms())
        if (auto* d = dynamic_cast<frmOptions*>(f); d && d->Visible()) return d;
    return nullptr;
}

class PoolSetupCallers : public mwtest::frmMainTest {
protected:
    void SetUp() override {
        mwtest::frmMainTest::SetUp();
        frmMain::SetupPool = [this](frmMain& Main, int32_t WeekID) {
            ++setups;
            return frmOptions::ForMainWindow(Main, WeekID);
        };
    }
    void TearDown() override {
        frmMain::SetupPool = {};
        mwtest::frmMainTest::TearDown();
    }

    // Each time the dialog shows, `act` drives it and Cancel closes it when
    // it is still shown.
    void WhenDialogShown(std::function<void(frmOptions&)> act) {
        act_ = std::move(act);
        if (timer_.isActive()) return;
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
        timer_.start(kPollMs);
    }

    int dialogsShown = 0;

private:
    // Acts on a shown dialog once: Check runs again from the events the
    // dialog processes meanwhile, and the dialog is hidden when act_ is done.
    void Check() {
        frmOptions* d = ShownOptions();
        if (!d || busy_) return;
        busy_ = true;
        ++dialogsShown;
        mwtest::Settle();
        if (act_) act_(*d);
        if (d->Visible()) d->cmdCancel_Click();
        busy_ = false;
    }

    // Stops with the test.
    QTimer timer_;
    std::function<void(frmOptions&)> act_;
    bool busy_ = false;
};

int placeholderLoads(const frmMain& m) {
    const auto* p = dynamic_cast<const scrPlaceholder*>(m.ShownScreen());
    return p ? p->Loads() : -1;
}

TEST_F(PoolSetupCallers, ANewPoolShowsTheDialogOnceToItsAdministrator) {
    frmMain& m = Show();
    const std::string path = NewPool();
    WhenDialogShown({});
    ASSERT_TRUE(m.OpenDB(path));
    mwtest::Settle();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(dialogsShown, 1);

    // The first open gave the pool its ID: opening it again asks nothing.
    ASSERT_TRUE(m.OpenDB(path));
    mwtest::Settle();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(PoolSetupCallers, OnlyTheAdministratorsToolbarPressOpensTheDialog) {
    struct Case {
        const char* member;
        int dialogs;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Pool Administrator", 1, {}},
        {"alice", 0, {"Only pool administrators can change the pool setup."}},
    };
    frmMain& m = Show();
    const std::string path = FixturePool();
    WhenDialogShown({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_TRUE(OpenFixtureAs(c.member, path));
        messages.clear();
        dialogsShown = 0;
        m.usrToolbar_ButtonPressed("keySetup");
        mwtest::Settle();
        EXPECT_EQ(dialogsShown, c.dialogs);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(PoolSetupCallers, ASaveReloadsTheShownScreenAndSetsTheTitle) {
    struct Case {
        bool save;
        const char* title;
        int reloads;
    };
    const Case cases[] = {
        {false, "Never Shown", 0},
        {true, "  Renamed Office Pool ", 1},
    };
    frmMain& m = Show();
    ASSERT_TRUE(OpenFixtureAs("Pool Administrator", FixturePool()));
    m.RefreshScreen("keyStandings");
    const std::string before = m.lblTitle.Caption();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WhenDialogShown([&c](frmOptions& d) {
            d.txtTitle.Text(c.title);
            if (c.save) d.cmdSave_Click();
        });
        const int loads = placeholderLoads(m);
        m.usrToolbar_ButtonPressed("keySetup");
        mwtest::Settle();
        EXPECT_EQ(placeholderLoads(m) - loads, c.reloads);
        EXPECT_EQ(m.lblTitle.Caption(), c.save ? "Renamed Office Pool" : before);
    }
    EXPECT_EQ(vb::Trim(modBase::GetPoolSetting("Title").Text()), "Renamed Office Pool");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A zone change that moves a kickoff across midnight changes its week's date
// range: the week list shows the new ranges as soon as the save is done.
TEST_F(PoolSetupCallers, AZoneChangeShowsTheWeeksNewDateRanges) {
    frmMain& m = Show();
    ASSERT_TRUE(OpenFixtureAs("Pool Administrator", FixturePool()));
    auto descriptions = [&m] {
        std::vector<std::string> texts;
        for (int32_t i = 1; i <= m.weekSelector.WeekCount(); ++i)
            texts.push_back(m.weekList.ItemText("key" + std::to_string(m.weekSelector.WeekIndexID(i))));
        return texts;
    };
    const std::vector<std::string> before = descriptions();
    const int32_t zone = modBase::GetPoolSetting("TimeZone").ToLong();
    WhenDialogShown([zone](frmOptions& d) {
        d.lstZones.ListIndex(zone + 2);  // two hours east: a late kickoff goes on to the next day
        d.cmdSave_Click();
    });
    m.usrToolbar_ButtonPressed("keySetup");
    mwtest::Settle();
    const std::vector<std::string> shown = descriptions();
    EXPECT_NE(shown, before) << "the fixture has a kickoff late enough to cross midnight";
    m.weekSelector.UpdateWeek(m.weekSelector.WeekID());
    EXPECT_EQ(shown, descriptions()) << "what a fresh read of the weeks shows";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
