// The Enter Picks screen in the main window on the season pool: which list
// each member's card lands in (complete, partial, empty, missing row,
// inactive), the captions and the status panels; a saved sheet moving the
// card across and back; the focus hand-over between the lists; who may open
// whose sheet; the link the sheets call; and a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/frmMain.h"
#include "platform/forms/Host.h"
#include "screens/PickScreenLink.h"
#include "screens/RegisterScreens.h"
#include "screens/scrPicks.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

using mwtest::Settle;

// A colour as the picture has it (0xRRGGBB), system colours resolved.
uint32_t Rgb(int32_t ole) {
    const auto c = static_cast<uint32_t>(modBase::TranslateColor(ole));
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The members added to the season pool, by how far their sheet for the week is.
enum class Sheet { Complete, Partial, Empty, NoRow };
struct Member {
    const char* name;
    int16_t security;
    bool active;
    Sheet sheet;
};
const std::vector<Member> kMembers = {{"Anna", 2, true, Sheet::Complete}, {"Ben", 1, true, Sheet::Partial},
                                      {"Cleo", 3, true, Sheet::Empty},    {"Dan", 2, true, Sheet::NoRow},
                                      {"Eve", 2, false, Sheet::Complete}, {"Zed*", 2, true, Sheet::Partial}};

// The suite carries the screen's name; the screen is PicksScreen here.
using PicksScreen = ::scrPicks;

class scrPicks : public mwtest::frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        opened.clear();
        PicksScreen::OpenSheet = [this](int32_t MemID, int32_t WeekID) { opened.emplace_back(MemID, WeekID); };
        frmMain& m = Show();
        m.Move(0, 0, 1000 * 15.0F, 640 * 15.0F);
        ASSERT_TRUE(m.OpenDB(SeasonPool()));
        week = m.weekSelector.WeekID();
        games = modBase::OpenQuery("SELECT NumGamesInList FROM tblSchedule WHERE WeekID=" + std::to_string(week))
                    ->Fields(0)
                    .Value()
                    .ToLong();
        ASSERT_GT(games, 1);
        AddMembers();
    }
    void TearDown() override {
        PicksScreen::OpenSheet = nullptr;
        frmMainTest::TearDown();
    }

    void Run(const std::string& sql) { modBase::Pool().Execute(sql, dao::dbFailOnError); }

    void AddMembers() {
        Run("UPDATE tblPicks SET NumSelections=0 WHERE WeekID=" + std::to_string(week));
        for (const Member& m : kMembers) {
            Run(std::string("INSERT INTO tblMembers (Member, Security, Active) VALUES ('") + m.name + "', " +
                std::to_string(m.security) + ", " + (m.active ? "True" : "False") + ")");
            const int32_t id = IdOf(m.name);
            if (m.sheet == Sheet::NoRow) continue;
            const int picks = m.sheet == Sheet::Complete ? games : m.sheet == Sheet::Partial ? 3 : 0;
            Run("INSERT INTO tblPicks (WeekID, MemID, NumSelections) VALUES (" + std::to_string(week) + ", " +
                std::to_string(id) + ", " + std::to_string(picks) + ")");
        }
    }
    static int32_t IdOf(const std::string& name) {
        return modBase::OpenQuery("SELECT MemID FROM tblMembers WHERE Member='" + name + "'")
            ->Fields(0)
            .Value()
            .ToLong();
    }
    static std::string Key(const std::string& name) { return "key" + std::to_string(IdOf(name)); }

    PicksScreen& Screen() {
        // Choosing the shown screen's key again loads nothing: reload it then.
        main->RefreshScreen(main->actionMenu.MenuSelected() == "keyPicks" ? "" : "keyPicks");
        Settle();
        auto* s = dynamic_cast<PicksScreen*>(main->Screen("scrPicks"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    std::string Info() const { return main->statusBar.PanelText("keyInfo"); }
    std::string Select() const { return main->statusBar.PanelText("keySelect"); }

    // The card keys of a list, in order.
    static std::vector<std::string> Keys(const wdIcons& list) {
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= list.IconCount(); ++i) keys.push_back(list.IconKey(i));
        return keys;
    }

    int32_t week = 0;
    int32_t games = 0;
    std::vector<std::pair<int32_t, int32_t>> opened;
};

// ---- the lists ---------------------------------------------------------------------------------------

TEST_F(scrPicks, EachMemberLandsInTheListOfHisSheetInNameOrder) {
    PicksScreen& s = Screen();
    struct Expected {
        const char* name;
        bool complete;
        const char* text;
        const char* image;
    };
    const Expected cases[] = {{"Anna", true, "Anna", "sysNetuser"},
                              {"Ben", false, "Ben *", "sysAssist"},
                              {"Cleo", false, "Cleo", "sysGeneric"},
                              {"Dan", false, "Dan", "sysNetuser"},
                              {"Zed*", false, "Zed* *", "sysNetuser"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = Key(c.name);
        wdIcons& list = c.complete ? s.lstComplete : s.lstOpen;
        wdIcons& other = c.complete ? s.lstOpen : s.lstComplete;
        ASSERT_TRUE(list.KeyExist(key));
        EXPECT_FALSE(other.KeyExist(key));
        EXPECT_EQ(list.IconText(key, PicksScreen::kMemberCell), c.text);
        EXPECT_EQ(list.IconImage(key, PicksScreen::kMemberCell), c.image);
        EXPECT_EQ(list.IconImage(key, PicksScreen::kStatusCell), c.complete ? "sysCheck" : "sysQuestion");
        EXPECT_EQ(list.IconTag(key), c.name);
    }
    EXPECT_FALSE(s.lstOpen.KeyExist(Key("Eve")) || s.lstComplete.KeyExist(Key("Eve"))) << "inactive";
    // The administrator's sheet of the pack has no picks: open, first by name.
    EXPECT_EQ(Keys(s.lstOpen), (std::vector<std::string>{Key("Ben"), Key("Cleo"), Key("Dan"), "key1", Key("Zed*")}));
    EXPECT_EQ(s.lblOpen.Caption(), "Open Selections (5)");
    EXPECT_EQ(s.lblComplete.Caption(), "Completed Selections (1)");
    EXPECT_EQ(Info(), "5 remaining");
    EXPECT_EQ(Select(), "");
    EXPECT_EQ(s.lstOpen.IconIndex(), 0) << "no card is selected after a load";
    EXPECT_TRUE(s.picFrame.Visible());
    EXPECT_FALSE(s.lstPicks.Visible());
}

// ---- MoveMember -----------------------------------------------------------------------------------------

TEST_F(scrPicks, ACompletingSaveMovesTheCardSelectedAndTheCountsFollow) {
    PicksScreen& s = Screen();
    ASSERT_TRUE(picklink::MoveMember) << "the screen links itself for the sheets";
    const std::string ben = Key("Ben");
    picklink::MoveMember(IdOf("Ben"), static_cast<int16_t>(games), static_cast<int16_t>(games));
    Settle();
    EXPECT_FALSE(s.lstOpen.KeyExist(ben));
    ASSERT_TRUE(s.lstComplete.KeyExist(ben));
    EXPECT_EQ(Keys(s.lstComplete), (std::vector<std::string>{Key("Anna"), ben})) << "placed by name";
    EXPECT_EQ(s.lstComplete.IconKey(s.lstComplete.IconIndex()), ben) << "selected";
    EXPECT_EQ(s.lstComplete.IconText(ben, PicksScreen::kMemberCell), "Ben") << "the mark goes";
    EXPECT_EQ(s.lstComplete.IconImage(ben, PicksScreen::kStatusCell), "sysCheck");
    EXPECT_EQ(s.lstComplete.IconImage(ben, PicksScreen::kMemberCell), "sysAssist");
    EXPECT_EQ(s.lstComplete.IconTag(ben), "Ben");
    EXPECT_EQ(s.SelectedMemberKey(), ben);
    EXPECT_EQ(s.CompleteListKey(), ben);
    EXPECT_EQ(s.lblOpen.Caption(), "Open Selections (4)");
    EXPECT_EQ(s.lblComplete.Caption(), "Completed Selections (2)");
    EXPECT_EQ(Info(), "4 remaining");
    EXPECT_EQ(Select(), "Ben");

    // Two picks taken off again: back to the open list, marked, in its place.
    picklink::MoveMember(IdOf("Ben"), static_cast<int16_t>(games - 2), static_cast<int16_t>(games));
    Settle();
    EXPECT_FALSE(s.lstComplete.KeyExist(ben));
    EXPECT_EQ(Keys(s.lstOpen), (std::vector<std::string>{ben, Key("Cleo"), Key("Dan"), "key1", Key("Zed*")}));
    EXPECT_EQ(s.lstOpen.IconText(ben, PicksScreen::kMemberCell), "Ben *");
    EXPECT_EQ(s.lstOpen.IconImage(ben, PicksScreen::kStatusCell), "sysQuestion");
    EXPECT_EQ(s.OpenListKey(), ben);
    EXPECT_EQ(Info(), "5 remaining");
}

// Members entered one after another: the card opened from the open list
// completes, and Enter Selection then opens its neighbour, marked and
// focused in the open list, never the sheet just saved again, also once
// the main window has the focus back from the sheet.
TEST_F(scrPicks, AfterASaveEnterSelectionOpensTheNextOpenMember) {
    PicksScreen& s = Screen();
    QWidget* window = forms::WidgetOf(*main);
    const std::vector<std::string> order = Keys(s.lstOpen);  // Ben, Cleo, Dan, the administrator, Zed*
    s.lstOpen.SetFocus();
    Settle();
    ASSERT_EQ(s.SelectedMemberKey(), order[0]);
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        opened.clear();
        s.mnuAction.MenuClicked("keyPicks");
        ASSERT_EQ(opened.size(), 1u);
        const int32_t id = opened[0].first;
        EXPECT_EQ(id, modBase::KeyToID(order[i]));
        // The sheet has the focus while it saves; then the main window again.
        QWidget other;
        other.show();
        other.activateWindow();
        Settle();
        s.MoveMember(id, static_cast<int16_t>(games), static_cast<int16_t>(games));
        other.hide();
        window->activateWindow();
        Settle();
        EXPECT_TRUE(s.lstComplete.KeyExist(order[i]));
        EXPECT_EQ(s.SelectedMemberKey(), order[i + 1]);
        EXPECT_EQ(s.lstOpen.IconKey(s.lstOpen.IconIndex()), order[i + 1]) << "the neighbour is marked";
        EXPECT_EQ(s.lstComplete.IconIndex(), 0) << "one list shows a selection";
        EXPECT_EQ(s.CompleteListKey(), order[i]);
        EXPECT_TRUE(s.lstOpen.HasFocus());
        EXPECT_EQ(Select(), s.lstOpen.IconText(order[i + 1], PicksScreen::kMemberCell));
    }
}

TEST_F(scrPicks, ASaveOnTheSameSideChangesOnlyTheTextInPlace) {
    PicksScreen& s = Screen();
    const std::vector<std::string> before = Keys(s.lstOpen);
    struct Case {
        const char* name;
        int picks;
        const char* text;
    };
    const Case cases[] = {
        {"Cleo", 2, "Cleo *"},  // an empty sheet gets picks: marked, not moved
        {"Ben", 0, "Ben"},      // all picks cleared: the mark goes
        {"Zed*", 0, "Zed*"},    // the mark goes, the name's own asterisk stays
        {"Zed*", 0, "Zed"},     // until the next save, which takes it too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.MoveMember(IdOf(c.name), static_cast<int16_t>(c.picks), static_cast<int16_t>(games));
        EXPECT_EQ(s.lstOpen.IconText(Key(c.name), PicksScreen::kMemberCell), c.text);
    }
    EXPECT_EQ(Keys(s.lstOpen), before);
    // An inactive member is in neither list: only the counts are written again.
    main->statusBar.PanelText("keyInfo", "");
    s.MoveMember(IdOf("Eve"), static_cast<int16_t>(games), static_cast<int16_t>(games));
    EXPECT_EQ(Keys(s.lstOpen), before);
    EXPECT_EQ(s.lstComplete.IconCount(), 1);
    EXPECT_EQ(Info(), "5 remaining");
}

TEST_F(scrPicks, TheLinkIsClearedWithTheScreen) {
    Screen();
    EXPECT_TRUE(picklink::MoveMember);
    main->Unload();
    forms::Release(main);
    EXPECT_FALSE(picklink::MoveMember);
}

// ---- selection, focus and opening a sheet -----------------------------------------------------------------

// Tab round the main window, on the Pool Center it starts with and on Enter
// Picks: every stop shows where the focus is (the control looks different
// with the focus than after it left), the focus starts on one, and no
// stop that shows nothing keeps the action menu far away.
TEST_F(scrPicks, EveryTabStopOfTheMainWindowShowsTheFocus) {
    for (const bool picks : {false, true}) {
        SCOPED_TRACE(picks ? "Enter Picks" : "Pool Center");
        if (picks) Screen();
        forms::WidgetOf(*main)->activateWindow();
        Settle();
        std::vector<std::string> stops;
        std::set<const forms::Control*> seen;
        for (int i = 0; i < 16; ++i) {
            const forms::Control* c = main->ActiveControl();
            ASSERT_NE(c, nullptr) << "the focus is nowhere after " << i << " Tabs";
            if (!seen.insert(c).second) break;
            stops.push_back(c->Name());
            QWidget* w = forms::WidgetOf(*c);
            const QImage focused = w->grab().toImage();
            focuskeys::Press(Qt::Key_Tab);
            Settle();
            EXPECT_NE(focused, w->grab().toImage()) << c->Name() << " shows nothing of the focus";
        }
        const auto menu = std::find(stops.begin(), stops.end(), "wdMenu");
        ASSERT_NE(menu, stops.end());
        std::string order;
        for (const auto& s : stops) order += s + " ";
        EXPECT_LE(menu - stops.begin(), 5) << "the action menu comes late: " << order;
        if (picks) {
            EXPECT_NE(std::find(stops.begin(), stops.end(), "lstOpen"), stops.end());
        }
    }
}

TEST_F(scrPicks, TheListThatGetsTheFocusTakesBackItsCard) {
    PicksScreen& s = Screen();
    s.lstOpen.SelectIcon(Key("Cleo"));
    s.lstComplete.SelectIcon(Key("Anna"));
    EXPECT_EQ(s.SelectedMemberKey(), Key("Anna"));
    EXPECT_EQ(Select(), "Anna");

    s.lstOpen.GotFocus();
    EXPECT_EQ(s.lstOpen.IconKey(s.lstOpen.IconIndex()), Key("Cleo"));
    EXPECT_EQ(s.lstComplete.IconIndex(), 0) << "the other list's selection is cleared";
    EXPECT_EQ(s.CompleteListKey(), Key("Anna"));
    EXPECT_EQ(s.SelectedMemberKey(), Key("Cleo"));

    s.lstComplete.GotFocus();
    EXPECT_EQ(s.lstComplete.IconKey(s.lstComplete.IconIndex()), Key("Anna"));
    EXPECT_EQ(s.lstOpen.IconIndex(), 0);
    EXPECT_EQ(s.SelectedMemberKey(), Key("Anna"));
    EXPECT_EQ(Select(), "Anna");
}

// Tab onto a list that never had a card selected: its first card, the one
// the focus marks, is selected, and Enter opens that member's sheet.
TEST_F(scrPicks, AListFocusedWithNoCardTakesItsFirstOne) {
    PicksScreen& s = Screen();
    ASSERT_EQ(s.lstOpen.IconIndex(), 0);
    ASSERT_TRUE(s.OpenListKey().empty());
    const std::string first = s.lstOpen.IconKey(1);
    ASSERT_FALSE(first.empty());
    s.lstOpen.GotFocus();
    EXPECT_EQ(s.lstOpen.IconIndex(), 1);
    EXPECT_EQ(s.SelectedMemberKey(), first);
    int16_t enter = 13;
    s.lstOpen.KeyPress(enter);
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{modBase::KeyToID(first), week}}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrPicks, LevelsTwoAndThreeOpenOnlyTheirOwnSheet) {
    struct Case {
        int16_t level;
        const char* user;
        const char* card;
        bool opens;
    };
    const Case cases[] = {{0, "Anna", "Ben", true},  {1, "Ben", "Anna", true},  {2, "Anna", "Anna", true},
                          {2, "Anna", "Ben", false}, {3, "Cleo", "Dan", false}, {3, "Cleo", "Cleo", true}};
    PicksScreen& s = Screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " opens " + c.card);
        modBase::CurrentSecurity = c.level;
        modBase::CurrentMemID = IdOf(c.user);
        opened.clear();
        messages.clear();
        wdIcons& list = s.lstOpen.KeyExist(Key(c.card)) ? s.lstOpen : s.lstComplete;
        list.SelectIcon(std::string());
        list.SelectIcon(Key(c.card));
        int16_t enter = 13;
        list.KeyPress(enter);
        EXPECT_EQ(enter, 0) << "Enter is swallowed";
        if (c.opens) {
            EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{IdOf(c.card), week}}));
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(messages, std::vector<std::string>{"You can only edit your own selections."});
        }
    }
}

TEST_F(scrPicks, EnterWithoutASelectedMemberAsksForOneAndADoubleClickOpens) {
    PicksScreen& s = Screen();
    s.mnuAction.MenuClicked("keyPicks");
    EXPECT_EQ(messages, std::vector<std::string>{"A member needs to be selected from the list."});
    EXPECT_TRUE(opened.empty());
    // Enter in a list with no selected card opens the member chosen last elsewhere.
    s.lstComplete.SelectIcon(Key("Anna"));
    s.lstComplete.SelectIcon(std::string());
    int16_t enter = 13;
    s.lstOpen.KeyPress(enter);
    s.lstOpen.IconDblClicked(Key("Dan"));
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{IdOf("Anna"), week}, {IdOf("Dan"), week}}));
    EXPECT_EQ(s.OpenListKey(), Key("Dan"));
}

TEST_F(scrPicks, TheMenuAndHelpFollowTheLevel) {
    const auto keys = [](const PicksScreen& s) {
        std::vector<std::string> k;
        for (const char* key : {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport", "keyMail"})
            if (s.mnuAction.KeyExists(key)) k.push_back(key);
        return k;
    };
    EXPECT_EQ(keys(Screen()), (std::vector<std::string>{"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}));
    modBase::CurrentSecurity = 2;
    PicksScreen& s = Screen();
    EXPECT_EQ(keys(s), (std::vector<std::string>{"keyPicks", "keyPrint", "keyView"}));
    // Even reached another way, the comment is the administrator's alone.
    s.mnuAction.MenuClicked("keyComment");
    Settle();
    EXPECT_EQ(s.Comment.Comment(), "");
}

TEST_F(scrPicks, Picture) {
    PicksScreen& s = Screen();
    s.lstComplete.SelectIcon(Key("Anna"));
    Settle();
    const QImage image = forms::WidgetOf(s)->grab().toImage();
    const int left = static_cast<int>(s.picFrame.Left());
    const int top = static_cast<int>(s.picFrame.Top());
    tktest::SaveScreenshot(image, "scrPicks-lists.png",
                           {{left + 4, top + 4, Rgb(forms::vbApplicationWorkspace)},    // the open list's caption
                            {left + 100, top + 200, Rgb(forms::vbWindowBackground)}});  // inside the open list
}

}  // namespace
