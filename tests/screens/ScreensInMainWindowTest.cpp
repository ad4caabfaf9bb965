// The screens in the real main window on the 2023 season pool. Every screen
// that has an administrator comment or a print action: "Add Comment" stores a
// comment that the screen's panel then shows, and the print action opens the
// report dialog on the screen's own report. The member cards: members added
// one by one until the cards wrap onto new rows are all drawn and counted.
#include <gtest/gtest.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/LockWait.h"
#include "mainwindow/Screens.h"
#include "mainwindow/frmComment.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "reports/frmOutput.h"
#include "screens/RegisterScreens.h"
#include "screens/ScreenFrame.h"
#include "screens/frmMember.h"
#include "screens/frmSelect.h"
#include "screens/frmTeam.h"
#include "screens/StandingsTables.h"
#include "screens/scrPicks.h"
#include "screens/scrPredict.h"
#include "screens/scrMembers.h"
#include "screens/scrTeams.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/SeasonInMainWindow.h"
#include "tests/screens/SeasonScreens.h"
#include "tests/support/RawPool.h"
#include "tests/support/Screenshot.h"

namespace {

// Runs `act` on the first shown form of type T within a few seconds, then
// hides that form when `act` left it shown; the flag says whether it was found.
template <class T>
std::shared_ptr<bool> WhenShown(std::function<void(T&)> act) {
    auto found = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, found, until] {
        for (forms::Form* f : forms::Forms()) {
            auto* form = dynamic_cast<T*>(f);
            if (!form || !form->Visible()) continue;
            *found = true;
            act(*form);
            if (form->Visible()) form->Hide();
            break;
        }
        if (*found || std::chrono::steady_clock::now() > until) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return found;
}

class ScreensInMainWindow : public seasonscreens::SeasonInMainWindow {
protected:
    void SetUp() override {
        SeasonInMainWindow::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(modBase::CurrentSecurity, 0);
    }
};

struct Case {
    const char* menuKey;   // the main window's item that shows the screen
    const char* printKey;  // the screen's print item ("" for none)
    const char* report;    // how the report dialog's title starts
    bool comment;          // the screen has a comment panel
};

TEST_F(ScreensInMainWindow, EveryCommentShowsAndEveryPrintNamesTheScreensReport) {
    const Case cases[] = {
        {"keyGames", "keyPrint", "Report: Game Schedule", true},
        {"keyEntry", "keyEntry", "Report: Week #", true},
        {"keyPicks", "keyPrint", "Report: All-Selections", true},
        {"keyForecast", "keyPrint", "Report: Forecast Winners", true},
        {"keyPredict", "", "", true},
        {"keyStandings", "keyPrint", "Report: Standings", true},
        {"keyAccounting", "keyPrint", "Report: Pool Accounting", true},
        {"keyMembers", "keyPrint", "Report: All Members", true},
        {"keyAnalysis", "keyPrint", "Report: Member Analysis - ", false},
        {"keyStatistics", "keyPrint", "Report: Member Statistics - ", false},
        {"keyFinances", "keyPrint", "Report: Member Finances - ", false},
        {"keyTeams", "keyPrint", "Report: All Teams", true},
        {"keyDivisions", "keyPrint", "Report: Divisional Standings", true},
        {"keySchedule", "keyPrint", "Report: Team Schedule - ", false},
    };
    // A week with its picks locked and the week closed, so that every
    // report may be asked for, a member for the member views and a team for
    // the team schedule.
    const int32_t week = modBase::OpenQuery("SELECT Min(WeekID) FROM tblSchedule;")->Fields(0).Value().ToLong();
    modBase::Pool().Execute(
        "UPDATE tblSchedule SET IsWeekOpen=0, IsNetworkOpen=0 WHERE WeekID=" + std::to_string(week) + ";",
        dao::dbFailOnError);
    modBase::WriteIniValue("Settings", "LastMemberSelected", "1", modBase::PoolIniPath);
    const auto team = modBase::OpenQuery("SELECT TeamID FROM tblTeams WHERE Init='KC';")->Fields(0).Value();
    modBase::WriteIniValue("Settings", "LastTeamSelected", team.ToString(), modBase::PoolIniPath);
    main->weekSelector.UpdateWeek(week);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuKey);
        messages.clear();
        main->RefreshScreen(c.menuKey);
        mwtest::Settle();
        auto* screen = dynamic_cast<ScreenFrame*>(main->ShownScreen());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->mnuAction.KeyExists("keyComment"), c.comment);
        if (c.comment) {
            const std::string text = std::string("Note for ") + c.menuKey;
            const auto shown = WhenShown<frmComment>([&](frmComment& d) {
                d.chkSave.Value(forms::vbChecked);  // this week only
                d.txtComment.Text(text);
                d.cmdSave_Click();
            });
            screen->mnuAction.MenuClicked("keyComment");
            mwtest::Settle();
            EXPECT_TRUE(*shown) << "the comment dialog did not open";
            // The panel keeps the text with its line end.
            EXPECT_EQ(screen->Comment.Comment(), text + "\r\n");
            EXPECT_TRUE(screen->Comment.Visible());
            // Loaded again, the screen reads the comment back from the week.
            main->RefreshScreen(c.menuKey);
            EXPECT_EQ(screen->Comment.Comment(), text + "\r\n");
        }
        if (*c.printKey) {
            std::string title;
            const auto shown = WhenShown<frmOutput>([&](frmOutput& d) { title = d.lblTitle.Caption(); });
            screen->mnuAction.MenuClicked(c.printKey);
            mwtest::Settle();
            EXPECT_TRUE(*shown) << "the report dialog did not open";
            EXPECT_EQ(title.rfind(c.report, 0), 0U) << title;
        }
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// Members added through the Members screen until their cards fill new rows:
// each card shows its frame and its name in the picture, wherever sorting
// moved it, and the status bar counts them all.
TEST_F(ScreensInMainWindow, EveryMemberCardIsDrawnAfterAddsWrapTheRows) {
    main->RefreshScreen("keyMembers");
    auto* screen = dynamic_cast<scrMembers*>(main->ShownScreen());
    ASSERT_NE(screen, nullptr);
    wdIcons& cards = screen->lstMembers;
    mwtest::Settle();
    const int32_t before = cards.IconCount();
    const int32_t rowsBefore = cards.GridRows();
    ASSERT_GE(cards.GridColumns(), 2) << "the cards must flow in rows for this test";
    // Names that sort in front of the others, so that every add moves cards on.
    const char* names[] = {"Aaron", "Abby", "Ada", "Adam", "Agnes"};
    for (const char* name : names) {
        const auto shown = WhenShown<frmMember>([name](frmMember& d) {
            d.txtName.Text(name);
            d.cmdSave_Click();
        });
        screen->mnuAction.MenuClicked("keyAdd");
        mwtest::Settle();
        ASSERT_TRUE(*shown);
    }
    mwtest::Settle();
    const int32_t count = before + 5;
    ASSERT_EQ(cards.IconCount(), count);
    EXPECT_GT(cards.GridRows(), rowsBefore + 1) << "the adds wrapped onto new rows";
    EXPECT_EQ(main->statusBar.PanelText("keyInfo"), std::to_string(count) + " members");

    QWidget* widget = forms::WidgetOf(cards);
    const QImage shot = widget->grab().toImage();
    tktest::SaveScreenshot(shot, "scrMembers-added.png");
    const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
    for (int32_t i = 1; i <= count; ++i) {
        SCOPED_TRACE(cards.IconText(vb::Variant(i), "keyUser"));
        const int left = cards.CardLeft(i), top = cards.CardTop(i);
        ASSERT_LT(top + 20, shot.height()) << "the card lies outside the view";
        EXPECT_NE(shot.pixel(left + 100, top), background) << "no card frame at card " << i;
        // Some pixel of the name, against the cell's fill at its right end.
        const QRgb fill = shot.pixel(left + 195, top + 10);
        bool text = false;
        for (int x = left + 20; x < left + 120 && !text; ++x)
            for (int y = top + 4; y < top + 16 && !text; ++y) text = shot.pixel(x, y) != fill;
        EXPECT_TRUE(text) << "no name drawn on card " << i;
    }
}

// A card renamed by its edit dialog stays selected, and the status bar names
// it as the card now reads: selecting the card that was selected raises
// nothing of its own.
TEST_F(ScreensInMainWindow, ARenamedCardIsNamedByTheStatusBar) {
    struct Case {
        const char* menuKey;
        const char* nameCell;
        std::function<wdIcons&(ScreenControl*)> cards;
        std::function<std::shared_ptr<bool>()> rename;  // answers the edit dialog
        const char* shown;                              // what the card reads afterwards
    };
    const Case cases[] = {
        {"keyMembers", "keyUser", [](ScreenControl* s) -> wdIcons& { return dynamic_cast<scrMembers&>(*s).lstMembers; },
         [] {
             return WhenShown<frmMember>([](frmMember& d) {
                 d.txtName.Text(d.txtName.Text() + " Lee");
                 d.cmdSave_Click();
             });
         },
         " Lee"},
        {"keyTeams", "keyTeam", [](ScreenControl* s) -> wdIcons& { return dynamic_cast<scrTeams&>(*s).lstTeams; },
         [] {
             return WhenShown<frmTeam>([](frmTeam& d) {
                 d.txtName.Text(d.txtName.Text() + " Stars");
                 d.cmdSave_Click();
             });
         },
         " Stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuKey);
        main->RefreshScreen(c.menuKey);
        ScreenControl* screen = main->ShownScreen();
        ASSERT_NE(screen, nullptr);
        wdIcons& cards = c.cards(screen);
        mwtest::Settle();
        cards.SelectIcon(vb::Variant(1));
        const std::string key = cards.IconSelected();
        const std::string before = cards.IconText(vb::Variant(key), c.nameCell);
        ASSERT_EQ(main->statusBar.PanelText("keySelect"), before);
        const auto shown = c.rename();
        dynamic_cast<ScreenFrame&>(*screen).mnuAction.MenuClicked("keyEdit");
        mwtest::Settle();
        ASSERT_TRUE(*shown);
        const std::string after = cards.IconText(vb::Variant(key), c.nameCell);
        EXPECT_EQ(after, before + c.shown) << "the card reads the new name";
        EXPECT_EQ(cards.IconSelected(), key);
        EXPECT_EQ(main->statusBar.PanelText("keySelect"), after);
    }
}

// A sheet opened from Enter Picks is owned by the main window, so it stays
// above it; closing the main window meanwhile is refused and leaves the
// sheet shown.
// A menu click paints the screen it shows once, the first time and again:
// the screen it replaces goes before it shows, so the area left is not
// painted again for its going.
TEST_F(ScreensInMainWindow, AMenuClickPaintsTheScreenItShowsOnce) {
    static int paints = 0;
    static win::LONG previous = 0;
    const win::LONG counter = win::RegisterWindowProc([](win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        if (msg == win::WM_PAINT) ++paints;
        return win::CallWindowProcA(previous, h, msg, w, l);
    });
    for (int time = 0; time < 2; ++time) {
        for (const char* key : {"keyStandings", "keyForecast", "keyPredict", "keyMembers", "keyPicks"}) {
            SCOPED_TRACE(std::string(key) + (time == 0 ? " first" : " again"));
            main->RefreshScreen("keyPool");
            mwtest::Settle();
            ScreenControl* shown = main->Screen(FindMenuScreen(key)->ScreenName);
            ASSERT_NE(shown, nullptr);
            paints = 0;
            previous = win::SetWindowLongA(shown->hWnd(), win::GWL_WNDPROC, counter);
            main->RefreshScreen(key);
            mwtest::Settle();
            win::SetWindowLongA(shown->hWnd(), win::GWL_WNDPROC, previous);
            EXPECT_EQ(main->ShownScreen(), shown);
            EXPECT_EQ(paints, 1);
        }
    }
    win::ReleaseWindowProc(counter);
    EXPECT_TRUE(messages.empty());
}

// At the default 800 pixels the Possible Winners page is too narrow for the
// grids and the whole table: a click, the first one too, ranks the members
// once and fills the table once, in the narrow columns the page is shown in.
TEST_F(ScreensInMainWindow, APossibleWinnersClickFillsTheTableOnce) {
    ASSERT_EQ(main->Width(), 800 * forms::kTwipsPerPixel) << "the default width";
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click == 1 ? "first click" : "again");
        main->RefreshScreen("keyPool");
        mwtest::Settle();
        main->RefreshScreen("keyPredict");
        mwtest::Settle();
        auto* screen = dynamic_cast<scrPredict*>(main->ShownScreen());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Narrow());
        EXPECT_EQ(screen->Rankings(), click);
        EXPECT_EQ(screen->Fills(), click);
        const vb::Variant header(standingstables::kHeaderKey);
        EXPECT_EQ(screen->lstStandings.CellText(header, 3), "Games") << "the figures follow the name";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreensInMainWindow, PickSheetsStayAboveTheMainWindow) {
    main->RefreshScreen("keyPicks");
    auto* screen = dynamic_cast<scrPicks*>(main->ShownScreen());
    ASSERT_NE(screen, nullptr);
    mwtest::Settle();
    const std::string key =
        screen->lstOpen.IconCount() > 0 ? screen->lstOpen.IconKey(1) : screen->lstComplete.IconKey(1);
    ASSERT_FALSE(key.empty());
    int16_t enter = 13;
    auto& list = screen->lstOpen.KeyExist(key) ? screen->lstOpen : screen->lstComplete;
    list.SelectIcon(vb::Variant(key));
    list.KeyPress(enter);
    mwtest::Settle();
    frmSelect* sheet = frmSelect::FindSheet(modBase::KeyToID(key), main->weekSelector.WeekID());
    ASSERT_NE(sheet, nullptr);
    QWindow* own = forms::WidgetOf(*sheet)->windowHandle();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->transientParent(), forms::WidgetOf(*main)->windowHandle());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);

    sheet->WindowState(forms::vbMinimized);
    EXPECT_FALSE(main->CloseRequested());
    EXPECT_EQ(messages, std::vector<std::string>{"Some selection forms are still open."});
    EXPECT_TRUE(sheet->Loaded());
    EXPECT_EQ(sheet->WindowState(), forms::vbNormal) << "the sheet the message speaks of is shown";
    frmSelect::ReleaseAll();
}

// Another copy of the program holds the pool's write lock past the busy time
// while a click shows the standings: the click waits the busy time once,
// whatever number of statements it runs, is shown to wait, and ends saying
// that another copy is writing to the pool (it only reads: there was no
// update to fail). Waits are counted, not timed.
class ScreensUnderAnotherCopysLock : public ScreensInMainWindow {
protected:
    static constexpr std::chrono::milliseconds kBusy{300};
    static constexpr std::chrono::milliseconds kProgramsBusy{10000};
    void SetUp() override {
        dao::SetBusyTimeout(kBusy);  // for the pool the main window opens
        ScreensInMainWindow::SetUp();
    }
    void TearDown() override {
        ScreensInMainWindow::TearDown();
        dao::SetBusyTimeout(kProgramsBusy);
    }
};

TEST_F(ScreensUnderAnotherCopysLock, AClickWaitsOnceAndSaysThePoolIsLocked) {
    const std::string path = modBase::PoolDatabase->Name();
    main->RefreshScreen("keyPool");
    mwtest::Settle();
    messages.clear();
    int waits = 0;
    int ends = 0;
    dao::UserActions actions([&](bool waiting) { ++(waiting ? waits : ends); });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(tktest::KeyRawPool(other, modBase::DatabasePassword), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

    main->RefreshScreen("keyStandings");
    actions.ActionEnded();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    mwtest::Settle();

    EXPECT_EQ(waits, 1);
    EXPECT_EQ(ends, 1);
    // Every part of the screen gave up on the lock; the click says so once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find(
                  "Error #3260: Another copy of the program is writing to the pool; try again in a moment."),
              std::string::npos)
        << messages.front();
}

}  // namespace
