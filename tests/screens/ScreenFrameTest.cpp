// The screen frame with screens of the tests' own: both layouts' geometry,
// the comment panel pushing the content down, the page switch surviving a
// reload, the card keys by level, the member view's chooser slot, the
// comment editor's refusal for non-administrators, and a picture.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/wdIcons.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "screens/ScreenFrame.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

using dlgtest::Settle;

// A card screen: counts the actions the frame runs.
class CardScreen : public ScreenFrame {
public:
    // Hands the card list to the frame, whose key and double-click handling then reaches
    // AddAction, DeleteAction and EditAction, as the card-key test shows.
    CardScreen(forms::ControlContainer& c, Kind kind = Kind::Cards, const std::string& viewKey = "vwGames")
        : ScreenFrame(c, "scrTest", kind, "Test Screen", viewKey), lstCards(*this, "lstCards") {
        HandleCardKeys(lstCards);
    }
    // Each load records the week for WeekID() and WeekDescription(), rebuilds the help and the
    // menu, and counts itself in loads.
    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override {
        KeepWeek(WeekID, WeekDescription);
        SetHelp({{"Overview", "A screen of the tests."}});
        BuildMenu({Gap(), {"keyAdd", "&Add", "sysAdd"}, {"keyPrint", "&Print", "sysPrint"}, Gap()});
        ++loads;
    }
    // A default-constructed MenuItem, given to BuildMenu at both ends of the menu.
    static MenuItem Gap() { return {}; }

    wdIcons lstCards;
    // The last rectangle the frame handed to PlaceContent; the geometry tests compare it with
    // Page() and the comment panel.
    Rect placed;
    int loads = 0, adds = 0, edits = 0, deletes = 0;
    std::vector<std::string> menuKeys;
    // Mirrors the last ShowContent call; it is false while the help page is chosen.
    bool contentShown = true;

protected:
    // The frame calls this with the area left over for the content, already below the comment
    // panel.
    void PlaceContent(const Rect& Area) override {
        placed = Area;
        lstCards.Move(Area.Left, Area.Top, Area.Width, Area.Height);
    }
    void ShowContent(bool Visible) override {
        contentShown = Visible;
        lstCards.Visible(Visible);
    }
    // Records the menu keys the frame passes on, in order of clicks.
    void OnMenuClicked(const std::string& Key) override { menuKeys.push_back(Key); }
    void AddAction() override { ++adds; }
    void EditAction() override { ++edits; }
    void DeleteAction() override { ++deletes; }
};

class ScreenFrameTest : public ::testing::Test {
protected:
    // The program settings file lives in the scratch directory, so the layout each test writes
    // does not leak into others. Security 0 is the administrator level that the card-key test
    // gives the actions to. The host is sized in twips, 15 to a pixel, to 640 by 420 pixels.
    void SetUp() override {
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        modBase::ProgramIniPath = (dir / "pkw.ini").string();
        modBase::CurrentSecurity = 0;
        host.ScaleMode(forms::vbPixels);
        host.Move(0, 0, kWidth * 15.0F, kHeight * 15.0F);
    }
    void TearDown() override {
        // Resets security so a test that changed the level leaves the next one starting at 0.
        host.Unload();
        modBase::ImageLibrary.reset();
        modBase::CurrentSecurity = 0;
    }
    // Per the layout test, "1" and "1.4" give the strip layout, and "0", "", "2", "-1" and "x"
    // give the side panel layout.
    void SetLayout(const char* value) { modBase::WriteIniValue("Settings", "Layout", value, modBase::ProgramIniPath); }
    // The screen on the whole host, loaded for week 1.
    std::unique_ptr<CardScreen> Make(ScreenFrame::Kind kind = ScreenFrame::Kind::Cards,
                                     const std::string& viewKey = "vwGames") {
        // The screen covers the host's whole scale area before the host is shown and the screen
        // sited; it is then loaded for week 1 and settled so its layout has run.
        auto screen = std::make_unique<CardScreen>(host, kind, viewKey);
        screen->Move(0, 0, host.ScaleWidth(), host.ScaleHeight());
        host.Show();
        screen->Site();
        screen->LoadScreen(1, "Week 1");
        Settle();
        return screen;
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 420;
    tktest::ScratchDir dir{"tk-frame"};
    poolfixture::OpenPool pool;
    poolfixture::MessageLog log;
    forms::Form host{"frmHost"};
};

struct LayoutCase {
    // The value written to the Layout setting, and whether the strip layout is expected from it.
    const char* setting;
    bool strip;
};

TEST_F(ScreenFrameTest, TheLayoutSettingPlacesBannerMenuAndTabs) {
    const LayoutCase cases[] = {{"1", true},   {"0", false}, {"", false},  {"2", false},
                                {"-1", false}, {"x", false}, {"1.4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Layout=") + c.setting);
        SetLayout(c.setting);
        auto s = Make();
        const float W = s->ScaleWidth(), H = s->ScaleHeight();
        // Strip: the banner is 8 pixels in and 32 high, the menu starts at 44 = 8 + 32 + 4 and is
        // 28 high, and the tabs start at 80 = 44 + 28 + 8 and stop 8 pixels above the bottom, so
        // they are H - 88 high.
        if (c.strip) {
            EXPECT_EQ(s->picLabel.Left(), 8);
            EXPECT_EQ(s->picLabel.Top(), 8);
            EXPECT_EQ(s->picLabel.Width(), W - 16);
            EXPECT_EQ(s->picLabel.Height(), 32);
            EXPECT_EQ(s->mnuAction.Top(), 44);
            EXPECT_EQ(s->mnuAction.Height(), 28);
            EXPECT_EQ(s->mnuAction.Width(), W - 16);
            EXPECT_EQ(s->tabScreen.Top(), 80);
            EXPECT_EQ(s->tabScreen.Height(), H - 88);
        } else {
            EXPECT_EQ(s->mnuAction.Left(), 8);
            EXPECT_EQ(s->mnuAction.Width(), 165);
            EXPECT_EQ(s->mnuAction.Height(), H - 16);
            EXPECT_EQ(s->picLabel.Left(), 181);
            EXPECT_EQ(s->picLabel.Width(), W - 189);
            EXPECT_EQ(s->tabScreen.Left(), 181);
            EXPECT_EQ(s->tabScreen.Top(), 44);
            EXPECT_EQ(s->tabScreen.Height(), H - 52);
        }
        // The page's controls on the tab strip's client area; the list ends
        // where the page ends, 8 pixels under the comment panel.
        const auto page = s->Page();
        EXPECT_EQ(s->Comment.Left(), page.Left);
        EXPECT_EQ(s->Comment.Top(), page.Top);
        EXPECT_EQ(s->placed.Top, page.Top + s->Comment.Height() + 8);
        EXPECT_EQ(s->placed.Top + s->placed.Height, page.Top + page.Height);
        EXPECT_EQ(s->Help.Height(), page.Height);
    }
}

TEST_F(ScreenFrameTest, AnOpenedCommentPushesTheListDownAndClosingItMovesItBack) {
    // Pads 400 characters with spaces on both sides, so the stored comment must be trimmed and
    // must wrap, making the panel taller than its 16-pixel closed strip.
    pool.db().Execute("UPDATE tblSchedule SET vwGames='  " + std::string(400, 'w') + " end  ' WHERE WeekID=1",
                      dao::dbFailOnError);
    auto s = Make();
    const auto page = s->Page();
    EXPECT_EQ(s->Comment.Comment().substr(0, 3), "www");  // trimmed
    EXPECT_GT(s->Comment.Height(), 16);
    EXPECT_EQ(s->placed.Top, page.Top + s->Comment.Height() + 8);

    // The user closes the panel by its box.
    for (win::UINT msg : {win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP})
        win::SendMessageA(s->Comment.hWnd(), msg, msg == win::WM_MOUSEMOVE ? 0 : win::MK_LBUTTON, win::MAKELONG(7, 8));
    EXPECT_TRUE(s->Comment.Closed());
    EXPECT_EQ(s->Comment.Height(), 16);
    // A closed panel is 16 pixels high, so the list now starts 16 + 8 = 24 below the page top and
    // grows to keep its bottom on the page's bottom.
    EXPECT_EQ(s->placed.Top, page.Top + 24);
    EXPECT_EQ(s->placed.Top + s->placed.Height, page.Top + page.Height);
}

TEST_F(ScreenFrameTest, TheHelpPageStaysChosenAcrossLoads) {
    auto s = Make();
    // Choosing the help page hides both the comment and the content through ShowContent. The
    // reload for week 9 must keep the help page chosen and still record the new week.
    s->tabScreen.SelectTab("keyHelp");
    EXPECT_TRUE(s->Help.Visible());
    EXPECT_FALSE(s->Comment.Visible());
    EXPECT_FALSE(s->contentShown);
    s->LoadScreen(9, "Week 2");
    EXPECT_TRUE(s->Help.Visible());
    EXPECT_FALSE(s->contentShown);
    s->tabScreen.SelectTab("keyForm");
    EXPECT_FALSE(s->Help.Visible());
    EXPECT_TRUE(s->Comment.Visible());
    EXPECT_TRUE(s->contentShown);
    EXPECT_EQ(s->WeekID(), 9);
    EXPECT_EQ(s->WeekDescription(), "Week 2");
}

TEST_F(ScreenFrameTest, CardKeysRunTheActionsOnlyForTheAdministrator) {
    for (int16_t level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        modBase::CurrentSecurity = level;
        auto s = Make();
        // At level 0 these three key codes give one add and one delete, and at levels 1 to 3 they
        // give neither.
        for (int16_t key : {45, 46, 65}) {
            int16_t code = key, shift = 0;
            s->lstCards.KeyDown(code, shift);
        }
        EXPECT_EQ(s->adds, level == 0 ? 1 : 0);
        EXPECT_EQ(s->deletes, level == 0 ? 1 : 0);
        // Enter is swallowed; with no card selected it edits nothing.
        int16_t enter = 13;
        s->lstCards.KeyPress(enter);
        // KeyPress clears the key code it was given to mark the key as handled.
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(s->edits, 0);
        // A double click edits at every level, unlike the key actions.
        s->lstCards.IconDblClicked("k1");
        EXPECT_EQ(s->edits, 1);
        // The comment editor is the administrator's alone.
        if (level != 0) {
            EXPECT_FALSE(s->EditComment());
        }
    }
}

TEST_F(ScreenFrameTest, TheMenuDispatchesItsKeysToTheScreen) {
    auto s = Make();
    s->mnuAction.MenuClicked("keyPrint");
    EXPECT_EQ(s->menuKeys, (std::vector<std::string>{"keyPrint"}));
}

// With Kind::Table and no view key, no comment panel is shown, so the content takes the page from
// its top to its bottom.
TEST_F(ScreenFrameTest, ATableWithoutViewKeyGetsTheWholePageAndNoComment) {
    auto s = Make(ScreenFrame::Kind::Table, "");
    const auto page = s->Page();
    EXPECT_FALSE(s->Comment.Visible());
    EXPECT_EQ(s->placed.Top, page.Top);
    EXPECT_EQ(s->placed.Height, page.Height);
}

TEST_F(ScreenFrameTest, ACommentScreenPlacesItsContentBoxUnderTheComment) {
    auto s = Make(ScreenFrame::Kind::Comment, "vwStandings");
    const auto page = s->Page();
    EXPECT_TRUE(s->picContent.Visible());
    // The content box is placed 8 pixels below the comment panel, which is 16 pixels high when
    // empty, so it starts at 24.
    EXPECT_EQ(s->picContent.Top(), page.Top + 24);  // an empty comment is a 16-pixel strip
    EXPECT_EQ(s->picContent.Top() + s->picContent.Height(), page.Top + page.Height);
    // The content gets the box's inside.
    EXPECT_EQ(s->placed.Left, 0);
    EXPECT_EQ(s->placed.Width, s->picContent.ScaleWidth());
    s->tabScreen.SelectTab("keyHelp");
    EXPECT_FALSE(s->picContent.Visible());
}

TEST_F(ScreenFrameTest, AMemberViewPutsItsChooserInTheMenuSlot) {
    for (const char* setting : {"1", "0"}) {
        SCOPED_TRACE(setting);
        SetLayout(setting);
        auto s = std::make_unique<CardScreen>(host, ScreenFrame::Kind::MemberView, "");
        s->Move(0, 0, host.ScaleWidth(), host.ScaleHeight());
        host.Show();
        s->Site();
        // Before the first load the menu has no slot: the chooser gets an empty rectangle.
        s->Layout();
        // Refresh is held off while the menu is cleared and refilled by hand in the layout the
        // setting chose, with an 8-pixel gap above a chooser slot of size 20. It is turned back on
        // before the second Layout places the chooser in that slot.
        s->mnuAction.AutoRefresh(false);
        s->mnuAction.Clear();
        s->mnuAction.Layout(setting[0] == '1' ? 1 : 0);
        s->mnuAction.AddGap(8);
        s->mnuAction.AddControl(ScreenFrame::kChooserSlot, 20);
        s->mnuAction.AutoRefresh(true);
        s->Layout();
        int32_t l = 0, t = 0, w = 0, h = 0;
        s->mnuAction.GetMenuRect(ScreenFrame::kChooserSlot, l, t, w, h);
        // The strip layout shows selMembers and the panel layout shows lstMembers. Both are placed
        // at the slot's rectangle offset by the menu's own position.
        const auto& chooser = setting[0] == '1' ? static_cast<forms::Control&>(s->selMembers)
                                                : static_cast<forms::Control&>(s->lstMembers);
        EXPECT_EQ(chooser.Left(), s->mnuAction.Left() + l);
        EXPECT_EQ(chooser.Top(), s->mnuAction.Top() + t);
        if (setting[0] == '0') {
            EXPECT_EQ(t + h, s->mnuAction.Height() - 4);
        }
        // The member banner keeps its 21 pixels; the table starts just under it.
        EXPECT_EQ(s->picMember.Height(), 21);
        EXPECT_NEAR(s->placed.Top, s->picMember.Top() + 21, 1);
        // The screen goes before the next pass builds another on the same host.
        s.reset();
    }
}

// Layout leaves the sizes it cannot fill as they were, so the banner keeps its earlier width and
// the menu its 165 pixels.
TEST_F(ScreenFrameTest, ATooSmallScreenKeepsThePlacesItCannotFill) {
    auto s = Make();
    const float bannerWidth = s->picLabel.Width();
    s->Move(0, 0, 100, 40);  // below the panel's 189 pixels across and 52 down
    s->Layout();
    EXPECT_EQ(s->picLabel.Width(), bannerWidth);
    EXPECT_EQ(s->mnuAction.Width(), 165);
}

TEST_F(ScreenFrameTest, PicturesOfBothLayouts) {
    // A short comment gives the pictures a panel with text in both layouts.
    pool.db().Execute("UPDATE tblSchedule SET vwGames='A word from the administrator.' WHERE WeekID=1",
                      dao::dbFailOnError);
    for (const char* setting : {"0", "1"}) {
        SetLayout(setting);
        auto s = Make();
        Settle();
        QWidget* w = forms::WidgetOf(host);
        ASSERT_NE(w, nullptr);
        const QImage shot = w->grab().toImage();
        const std::string name = std::string("ScreenFrame-") + (setting[0] == '1' ? "strip" : "panel") + ".png";
        // The active tab's blue rule across the strip, under the tabs.
        const int ruleY = static_cast<int>(s->tabScreen.Top()) + 26;
        tktest::SaveScreenshot(shot, name, {{400, ruleY, 0x0000FF}});
    }
}

}  // namespace
