// The Pool Center: which cards each installation, pool and level is offered,
// running a card (menu, double-click, none chosen), the layout and setup
// actions, the open action from the recent list, and the level checks of
// the actions that put another file in the open pool's place.
#include <gtest/gtest.h>

#include "mainwindow/frmAbout.h"
#include "mainwindow/frmLayout.h"
#include "mainwindow/frmNewDialog.h"
#include "mainwindow/frmOpen.h"
#include "mainwindow/scrPool.h"
#include "tests/mainwindow/PoolCenterHost.h"

namespace {

using namespace mwtest;
using Keys = std::vector<std::string>;

// Reported when the action is asked for with no card selected.
constexpr const char* kNoCard = "An action icon needs to be selected from the list.";
// The refusal that New and Restore give to non-administrators while a pool is open.
constexpr const char* kNotAdministrator = "Only the Pool Administrator can replace the open database with another one.";

// Tests replace the static dialog hooks and the setup wizard. SetUp saves them and TearDown puts
// them back, along with the client flag, so no replacement outlives its test.
class scrPoolTest : public frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        // Saved after the base SetUp, before any test body can replace them.
        savedBackup_ = scrPool::BackupDialog;
        savedRestore_ = scrPool::RestoreDialog;
        savedWizard_ = modBase::Startup.ShowProgramSetup;
    }
    void TearDown() override {
        scrPool::BackupDialog = savedBackup_;
        scrPool::RestoreDialog = savedRestore_;
        scrPool::WebsiteDialog = nullptr;
        modBase::Startup.ShowProgramSetup = savedWizard_;
        modBase::NetworkClient = false;
        frmMainTest::TearDown();
    }

    scrPool& Center(frmMain& m) {
        auto* pool = dynamic_cast<scrPool*>(m.Screen("scrPool"));
        EXPECT_NE(pool, nullptr);
        return *pool;
    }
    // Icon positions are 1-based, running from 1 to IconCount in the order shown.
    static Keys Cards(const scrPool& pool) {
        Keys keys;
        for (int32_t i = 1; i <= pool.lstItems.IconCount(); ++i) keys.push_back(pool.lstItems.IconKey(i));
        return keys;
    }
    // Runs a card as the menu does.
    static void Run(scrPool& pool, const std::string& card) {
        // The card is selected first, because the action menu runs whichever card is current.
        pool.lstItems.SelectIcon(vb::Variant(card));
        pool.mnuAction_MenuClicked("keyAction");
    }
    // The Layout setting is kept as text in the program's ini file.
    static void WriteLayout(const std::string& value) {
        modBase::WriteIniValue(modBase::ProgramIni::Settings::Layout, value, modBase::ProgramIniPath);
    }
    static std::string Layout() {
        return modBase::ReadIniValue(modBase::ProgramIni::Settings::Layout, modBase::ProgramIniPath);
    }

private:
    std::function<void(forms::Form*)> savedBackup_;
    std::function<void(forms::Form*)> savedRestore_;
    std::function<bool(bool&, bool&, std::string&)> savedWizard_;
};

TEST_F(scrPoolTest, TheCardsFollowTheInstallationThePoolAndTheLevel) {
    // Each row gives whether this is a network client, whether a pool is open, the login level,
    // and the cards offered in order.
    struct Case {
        bool client;
        bool poolOpen;
        int16_t level;
        Keys cards;
    };
    // Read across the rows: a network client is never offered New, Restore or Backup. Web appears
    // only with an open pool at level 0, and Setup only when no pool is open.
    const Case cases[] = {
        {true, false, 0, {"keyOpen", "keyLayout", "keySetup", "keyAbout"}},
        {false, false, 0, {"keyOpen", "keyNew", "keyRestore", "keyLayout", "keySetup", "keyAbout"}},
        {false, true, 0, {"keyOpen", "keyNew", "keyBackup", "keyRestore", "keyWeb", "keyLayout", "keyAbout"}},
        // Only the administrator may replace the open pool's file.
        {false, true, 1, {"keyOpen", "keyBackup", "keyLayout", "keyAbout"}},
        {false, true, 2, {"keyOpen", "keyBackup", "keyLayout", "keyAbout"}},
        {false, true, 3, {"keyOpen", "keyBackup", "keyLayout", "keyAbout"}},
        {true, true, 0, {"keyOpen", "keyWeb", "keyLayout", "keyAbout"}},
        {true, true, 2, {"keyOpen", "keyLayout", "keyAbout"}},
        // Nobody is logged in without a pool: the level left behind counts for nothing.
        {false, false, 2, {"keyOpen", "keyNew", "keyRestore", "keyLayout", "keySetup", "keyAbout"}},
    };
    scrPool& pool = Center(Show());
    for (const Case& c : cases) {
        modBase::NetworkClient = c.client;
        modBase::PoolOpen = c.poolOpen;
        modBase::CurrentSecurity = c.level;
        // LoadScreen rebuilds the cards from the three globals just set.
        pool.LoadScreen(0, "");
        EXPECT_EQ(Cards(pool), c.cards) << "client " << c.client << ", pool " << c.poolOpen << ", level " << c.level;
        // The static CardKeys must agree with the list that LoadScreen built.
        EXPECT_EQ(scrPool::CardKeys(c.client, c.poolOpen, c.level), c.cards);
        // No card is current after any load.
        EXPECT_EQ(pool.lstItems.IconIndex(), 0);
    }
    modBase::PoolOpen = false;
    // These texts are read after the loop's last load, with no pool open.
    EXPECT_EQ(pool.lstItems.IconText("keyAbout", "keyTitle"), "About...");
    EXPECT_EQ(pool.lstItems.IconImage("keyAbout", "keyTitle"), "sysVantrel");
    EXPECT_EQ(pool.lstItems.IconText("keyAbout", "keyLine2"), "");
    EXPECT_EQ(pool.lstItems.IconText("keyOpen", "keyLine3"), "network.");
}

TEST_F(scrPoolTest, AnActionNeedsACardAndADoubleClickRunsIt) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    ASSERT_EQ(m.ShownScreen(), &pool);
    // Each load leaves no card current.
    pool.lstItems.SelectIcon(vb::Variant("keyAbout"));
    pool.LoadScreen(0, "");
    // With no card current, the action gives kNoCard rather than running the card selected before
    // the load.
    pool.mnuAction_MenuClicked("keyAction");
    EXPECT_EQ(messages, std::vector<std::string>{kNoCard});
    std::vector<std::string> items;
    // Only items are kept, and the menu must hold exactly one.
    for (const MenuEntry& e : pool.mnuAction.Entries())
        if (e.IsItem()) items.push_back(e.Key + " " + e.Text + " " + e.ImageKey);
    EXPECT_EQ(items, std::vector<std::string>{"keyAction Select &Action sysEdit"});

    // The menu's other keys run nothing.
    messages.clear();
    pool.mnuAction_MenuClicked("keyOther");
    EXPECT_TRUE(messages.empty());

    const int32_t about = 6;
    // The ASSERT confirms that position 6 holds keyAbout before its card's area is used.
    ASSERT_EQ(pool.lstItems.IconKey(about), "keyAbout");
    // The offsets place the point inside the card's area.
    const int x = pool.lstItems.CardLeft(about) + 20;
    const int y = pool.lstItems.CardTop(about) + 30;
    int shown = 0;
    auto close = [](frmAbout& d) { d.cmdSave_Click(); };
    pctest::Answer<frmAbout>([](frmAbout&) {}, close, &shown);
    // The true argument makes it a right double-click, and the dialog must not appear.
    pctest::DoubleClick(pool.lstItems.hWnd(), x, y, true);
    Settle();
    EXPECT_EQ(shown, 0) << "a right double-click runs nothing";
    // The same counter again, so the left double-click must raise it from 0 to 1.
    pctest::Answer<frmAbout>([](frmAbout&) {}, close, &shown);
    pctest::DoubleClick(pool.lstItems.hWnd(), x, y);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pctest::Shown<frmAbout>(), nullptr);
}

TEST_F(scrPoolTest, TheLayoutActionWritesTheChoiceAndArrangesTheScreenAgain) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    const float width = pool.ScaleWidth();
    // In the vertical layout the menu sits at left 8 and is 165 wide. The label starts 8 past it
    // (8 + 165 + 8 = 181) and ends 8 short of the right edge, so its width is width − 181 − 8 =
    // width − 189.
    EXPECT_EQ(pool.mnuAction.Left(), 8);
    EXPECT_EQ(pool.mnuAction.Width(), 165);
    EXPECT_EQ(pool.picLabel.Left(), 181);
    EXPECT_EQ(pool.picLabel.Width(), width - 189);
    EXPECT_EQ(pool.tabScreen.Top(), 44);
    Settle();
    tktest::SaveScreenshot(
        Grab(m), "scrPool-vertical.png",
        {pctest::Pixel(m, pool.lstItems, 1, 1, 0xFFFFFF), pctest::Pixel(m, pool.tabScreen, 2, 2, 0x0000FF)});

    auto cancel = [](frmLayout& d) { d.cmdCancel_Click(); };
    pctest::Answer<frmLayout>(
        [](frmLayout& d) {
            d.optHorizontal.Value(true);
            d.cmdSave_Click();
        },
        cancel);
    Run(pool, "keyLayout");
    EXPECT_EQ(Layout(), "1");
    EXPECT_EQ(pool.mnuAction.Layout(), 1);
    // In the horizontal layout the label spans the width with 8 on each side (width − 16). The
    // menu becomes a 28-high strip at top 44, and the tabs start 8 below it: 44 + 28 + 8 = 80.
    EXPECT_EQ(pool.picLabel.Left(), 8);
    EXPECT_EQ(pool.picLabel.Width(), width - 16);
    EXPECT_EQ(pool.mnuAction.Top(), 44);
    EXPECT_EQ(pool.mnuAction.Height(), 28);
    EXPECT_EQ(pool.tabScreen.Top(), 80);
    Settle();
    tktest::SaveScreenshot(Grab(m), "scrPool-horizontal.png", {pctest::Pixel(m, pool.lstItems, 1, 1, 0xFFFFFF)});

    // The same choice again still writes the setting, as plain digits.
    WriteLayout("1.0");
    pctest::Answer<frmLayout>([](frmLayout& d) { d.cmdSave_Click(); }, cancel);
    Run(pool, "keyLayout");
    EXPECT_EQ(Layout(), "1");

    // Cancelled: nothing changes.
    pctest::Answer<frmLayout>(
        [](frmLayout& d) {
            d.optVertical.Value(true);
            d.cmdCancel_Click();
        },
        cancel);
    Run(pool, "keyLayout");
    EXPECT_EQ(Layout(), "1");
}

TEST_F(scrPoolTest, ThePoolCenterOfAnOpenPoolInBothLayouts) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    m.RefreshScreen("keyPool");
    ASSERT_EQ(m.ShownScreen(), &pool);
    // An administrator with an open pool on a non-client install is offered seven cards, as in the
    // card table.
    EXPECT_EQ(Cards(pool).size(), 7u);
    Settle();
    tktest::SaveScreenshot(Grab(m), "scrPool-pool-vertical.png", {pctest::Pixel(m, pool.lstItems, 1, 1, 0xFFFFFF)});
    // The layout is written first, and LoadScreen then lays the screen out from it.
    WriteLayout("1");
    pool.LoadScreen(0, "");
    Settle();
    tktest::SaveScreenshot(Grab(m), "scrPool-pool-horizontal.png", {pctest::Pixel(m, pool.lstItems, 1, 1, 0xFFFFFF)});
}

TEST_F(scrPoolTest, RerunningTheSetupRaisesTheEventOnlyWhenCompleted) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    int changed = 0;
    pool.OnChangedDatabases.Connect([&] { ++changed; });
    // A wizard that returns false counts as not completed, so no event is raised.
    modBase::Startup.ShowProgramSetup = [](bool&, bool&, std::string&) { return false; };
    Run(pool, "keySetup");
    EXPECT_EQ(changed, 0);

    // A network client: the event comes although no pool is named to open.
    modBase::Startup.ShowProgramSetup = [](bool&, bool&, std::string&) { return true; };
    Run(pool, "keySetup");
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(modBase::PoolOpen);
    // Completion with neither out flag set records the client setting as "Yes" and opens nothing.
    EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::Client, modBase::ProgramIniPath), "Yes");
    // The screen now offers what a network client is offered.
    EXPECT_EQ(Cards(pool), (Keys{"keyOpen", "keyLayout", "keySetup", "keyAbout"}));

    // A pool manager unpacking the season: the main window opens the new pool.
    const std::string target = (dir_ / "rerun.fdb").string();
    // Sets both out flags and the file name, then reports completion.
    modBase::Startup.ShowProgramSetup = [target](bool& manager, bool& unpack, std::string& file) {
        manager = unpack = true;
        file = target;
        return true;
    };
    modBase::NetworkClient = false;
    // The screen is reloaded as a non-client one before the card runs again.
    pool.LoadScreen(0, "");
    Run(pool, "keySetup");
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(modBase::PoolOpen);
    // The opened pool is also recorded as the AutoDB setting.
    EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::AutoDB, modBase::ProgramIniPath), target);
}

TEST_F(scrPoolTest, TheOpenCardOpensAFileFromTheRecentList) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    const std::string season = SeasonPool();
    // The season pool becomes the first recent file, listed as File1 in the open dialog.
    modBase::AddRecentFile(season, false);
    pctest::Answer<frmOpen>(
        [&](frmOpen& d) {
            d.lstFiles.SelectItem("File1");
            EXPECT_EQ(d.txtFile.Text(), season);
            d.cmdSave_Click();
        },
        [](frmOpen& d) { d.cmdCancel_Click(); });
    Run(pool, "keyOpen");
    EXPECT_TRUE(modBase::PoolOpen);
    // The season pool's title in the caption shows that it was the file opened.
    EXPECT_EQ(m.lblTitle.Caption(), "2023 Office Pool");
}

TEST_F(scrPoolTest, BackupAndRestoreOpenTheirDialogsOverTheMainWindow) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    m.RefreshScreen("keyPool");
    std::vector<std::string> calls;
    // Each replaced hook records its call and checks its owner; the backup and website hooks also
    // check that the hourglass is up while they run.
    scrPool::BackupDialog = [&](forms::Form* owner) {
        calls.push_back("backup");
        EXPECT_EQ(owner, &m);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbHourglass);
    };
    scrPool::RestoreDialog = [&](forms::Form* owner) {
        calls.push_back("restore");
        EXPECT_EQ(owner, &m);
    };
    Run(pool, "keyBackup");
    Run(pool, "keyRestore");
    EXPECT_EQ(calls, (std::vector<std::string>{"backup", "restore"}));
    // The pointer is back to the default once the actions return.
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);

    scrPool::WebsiteDialog = [&](forms::Form* owner) {
        calls.push_back("website");
        EXPECT_EQ(owner, &m);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbHourglass);
    };
    Run(pool, "keyWeb");
    EXPECT_EQ(calls.back(), "website");
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrPoolTest, NewAndRestoreCheckTheLevelThemselvesWhileAPoolIsOpen) {
    frmMain& m = Show();
    scrPool& pool = Center(m);
    ASSERT_TRUE(OpenFixtureAs("alice", FixturePool()));
    // The fixture pool is open under a non-administrator login, and the level is confirmed
    // non-zero.
    ASSERT_NE(modBase::CurrentSecurity, 0);
    int restores = 0;
    scrPool::RestoreDialog = [&](forms::Form*) { ++restores; };
    int dialogs = 0;
    pctest::Answer<frmNewDialog>([](frmNewDialog&) {}, [](frmNewDialog& d) { d.cmdCancel_Click(); }, &dialogs);
    messages.clear();
    // Called directly rather than through cards this level would not be offered, so each method's
    // own check is what refuses.
    pool.NewDatabase();
    pool.RestoreDatabase();
    Settle();
    // One refusal each, with no dialog shown, no restore hook called, and the pool still open.
    EXPECT_EQ(messages, (std::vector<std::string>{kNotAdministrator, kNotAdministrator}));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(restores, 0);
    EXPECT_TRUE(modBase::PoolOpen);
}

}  // namespace
