// The icon-card view: the grid layout and its scroll bar, keyed look-ups,
// selection by keys, mouse and code, deleting, sorting, and what a card
// shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/wdIcons.h"
#include "core/clsImages.h"
#include "platform/forms/TextBox.h"
#include "tests/controls/CardGridTreeHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using namespace Pewterkit;
using l2test::Hosted;

constexpr uint32_t kTitleBack = 0xE0E0E0;  // as 0x00BBGGRR

class Cards : public ::testing::Test {
protected:
    Cards() : host(500, 300) {
        cards().BorderStyle(0);
        cards().Move(10, 10, 500, 300);
        l2test::Settle();
        cards().IconSelected.Connect([this](const std::string& k) { log.push_back("sel " + k); });
        cards().IconDblClicked.Connect([this](const std::string& k) { log.push_back("dbl " + k); });
        cards().IconMouseDown.Connect([this](const std::string& k, int16_t& b, int32_t, int32_t) {
            log.push_back("down " + k + " " + std::to_string(b));
        });
        cards().KeyDown.Connect([this](int16_t& c, int16_t&) { log.push_back("key " + std::to_string(c)); });
    }
    wdIcons& cards() { return host.ctl; }
    win::HWND h() { return cards().hWnd(); }

    // Cards 186 x 60 with a 16-pixel gap, a title cell and a text cell.
    void Fill(int count, int32_t direction = 0, int32_t width = 186, int32_t gap = 16) {
        cards().AutoRefresh(false);
        cards().SetIconFrame(width, 60, gap, direction);
        cards().AddCell("Title", 0, 0, width, 20, static_cast<int32_t>(kTitleBack), {}, 0, true);
        cards().AddCell("Text", 0, 20, width, 60);
        cards().AddCellLine("title", 0x808080, 0);
        for (int i = 1; i <= count; ++i) {
            const std::string key = "key" + std::to_string(i);
            cards().AddIcon(key);
            cards().FormatCell(key, " title ", " Card " + std::to_string(i) + " ");
            cards().FormatCell(key, "Text", "Line " + std::to_string(i));
        }
        cards().AutoRefresh(true);
        log.clear();
    }

    Hosted<wdIcons> host;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Cards, RowsWrapAtTheWidthAndTheBarStaysShown) {
    Fill(5);
    // (500 - 16) / 202 = 2 columns; 5 cards make 3 rows.
    EXPECT_EQ(cards().GridColumns(), 2);
    EXPECT_EQ(cards().GridRows(), 3);
    EXPECT_EQ(cards().CardLeft(5), 16);
    EXPECT_EQ(cards().CardTop(5), 16 + 2 * 76);
    // 3 rows: 3 * 76 + 16 = 244 fits in 300: the bar shows, disabled.
    EXPECT_EQ(cards().IconScroll->Visible(sbVert), kTrue);
    EXPECT_EQ(cards().IconScroll->Enabled(sbVert), kFalse);
    // Right of the last card is background (drawn when the window next paints).
    l2test::Settle();
    const uint32_t back = l2test::Sys(forms::vbWindowBackground);
    EXPECT_EQ(l2test::PixelOf(cards().hDC(), 16 + 202 + 50, cards().CardTop(5) + 30), back);
    EXPECT_EQ(l2test::PixelOf(cards().hDC(), 16 + 50, cards().CardTop(5) + 10), kTitleBack);

    // A control narrower than a card still lays out one column.
    cards().Move(10, 10, 100, 300);
    cards().Refresh();
    EXPECT_EQ(cards().GridColumns(), 1);
    EXPECT_EQ(cards().GridRows(), 5);
    EXPECT_EQ(cards().IconScroll->Enabled(sbVert), kTrue);
}

TEST_F(Cards, ColumnsFlowDownAndScrollAcross) {
    Fill(7, 1);
    // (300 - 16) / 76 = 3 rows; 7 cards make 3 columns, filled column by column.
    EXPECT_EQ(cards().GridRows(), 3);
    EXPECT_EQ(cards().GridColumns(), 3);
    EXPECT_EQ(cards().CardTop(4), 16);
    EXPECT_EQ(cards().CardLeft(4), 16 + 202);
    EXPECT_EQ(cards().IconScroll->Visible(sbHorz), kTrue);
    EXPECT_EQ(cards().IconScroll->Visible(sbVert), kFalse);
    // 3 * 202 + 16 = 622 in 500: the horizontal bar scrolls 122 pixels.
    EXPECT_EQ(cards().IconScroll->Max(sbHorz), 122);
    cards().SelectIcon("key7");
    EXPECT_EQ(cards().IconScroll->Value(sbHorz), 122);
    cards().SelectIcon(1);
    EXPECT_EQ(cards().IconScroll->Value(sbHorz), 0);
    // Right goes one column on; from the last column it does nothing.
    log.clear();
    l2test::KeyDown(h(), win::VK_RIGHT);
    EXPECT_EQ(cards().IconIndex(), 4);
    l2test::KeyDown(h(), win::VK_DOWN);
    EXPECT_EQ(cards().IconIndex(), 5);
    EXPECT_EQ(log, (Log{"sel key4", "key 39", "sel key5", "key 40"}));
}

TEST_F(Cards, ArrowKeysMoveByTheTable) {
    Fill(7);
    // Three columns beside the vertical bar.
    cards().Move(10, 10, static_cast<float>(16 + 3 * 202 + win::GetSystemMetrics(win::SM_CXVSCROLL)), 300);
    cards().Refresh();
    ASSERT_EQ(cards().GridColumns(), 3);
    // No current card: any arrow makes the first current.
    l2test::KeyDown(h(), win::VK_UP);
    EXPECT_EQ(log, (Log{"sel key1", "key 38"}));
    struct Case {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {5, win::VK_DOWN, 7},  // 5 + 3 is past the end, row 2 is before the last
        {7, win::VK_DOWN, 7},  // the last row: nothing
        {4, win::VK_DOWN, 7},  {1, win::VK_LEFT, 1}, {1, win::VK_RIGHT, 2},
        {7, win::VK_RIGHT, 7}, {5, win::VK_UP, 2},   {2, win::VK_UP, 2},
    };
    for (const auto& c : cases) {
        cards().SelectIcon(c.from);
        l2test::KeyDown(h(), c.key);
        EXPECT_EQ(cards().IconIndex(), c.to) << c.from << " key " << c.key;
    }
    // Home and End do nothing of their own.
    log.clear();
    l2test::KeyDown(h(), win::VK_HOME);
    EXPECT_EQ(log, (Log{"key 36"}));
}

TEST_F(Cards, NoCardsShowBackgroundAndOnlyPassKeysOn) {
    Fill(0);
    l2test::KeyDown(h(), win::VK_DOWN);
    EXPECT_EQ(log, (Log{"key 40"}));
    EXPECT_EQ(l2test::PixelOf(cards().hDC(), 100, 100), l2test::Sys(forms::vbWindowBackground));
}

TEST_F(Cards, KeysAndIndexesFindCards) {
    Fill(3);
    cards().AddIcon(" KEY1 ");  // differs only in case and blanks: refused
    EXPECT_EQ(cards().IconCount(), 3);
    EXPECT_TRUE(cards().KeyExist(" Key2"));
    EXPECT_EQ(cards().IconText("3", "TEXT"), "Line 3");       // "3" is the third card
    EXPECT_EQ(cards().IconText("key1", " title"), "Card 1");  // trimmed when stored
    EXPECT_EQ(cards().IconText("KEY1", "title"), "");         // card keys are exact
    EXPECT_EQ(cards().IconText(4, "title"), "");
    cards().IconTag("key2", "dbM7");
    EXPECT_EQ(cards().IconTag(2), "dbM7");
    EXPECT_EQ(cards().IconKey(0), "");
    cards().SelectIcon("KEY2");
    EXPECT_EQ(cards().IconIndex(), 0);
    cards().SelectIcon("key2");
    cards().SelectIcon("key2");  // already current: no event
    EXPECT_EQ(log, (Log{"sel key2"}));
    cards().SelectIcon("");
    EXPECT_EQ(cards().IconSelected(), "");
    EXPECT_EQ(log, (Log{"sel key2"}));
    // Without a frame nothing can be added.
    cards().ClearSet();
    cards().AddCell("x", 0, 0, 10, 10);
    cards().AddIcon("late");
    EXPECT_EQ(cards().IconCount(), 0);
    EXPECT_FALSE(cards().HasFrame());
}

TEST_F(Cards, DeletingKeepsACurrentCard) {
    Fill(4);
    cards().SelectIcon("key4");
    log.clear();
    cards().DeleteIcon("key4");
    EXPECT_EQ(log, (Log{"sel key3"}));
    cards().SelectIcon(2);
    log.clear();
    cards().DeleteIcon(1);  // another card: the current one stays current, silently
    EXPECT_EQ(cards().IconSelected(), "key2");
    cards().DeleteIcon("key2");
    EXPECT_EQ(log, (Log{"sel key3"}));
    log.clear();
    cards().DeleteIcon("key3");  // the only card
    EXPECT_EQ(cards().IconCount(), 0);
    EXPECT_EQ(cards().IconIndex(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(Cards, SortingKeepsTheCurrentCard) {
    Fill(3);
    cards().FormatCell("key1", "Text", "charlie");
    cards().FormatCell("key2", "Text", "Alpha");
    cards().FormatCell("key3", "Text", "bravo");
    cards().SelectIcon("key1");
    cards().SortIcons("text");
    EXPECT_EQ(cards().IconKey(1), "key2");
    EXPECT_EQ(cards().IconKey(3), "key1");
    EXPECT_EQ(cards().IconIndex(), 3);
    cards().SortIcons("text", false);
    EXPECT_EQ(cards().IconKey(1), "key1");
    EXPECT_EQ(cards().IconSelected(), "key1");
}

// The cards are found by key without walking them all; after a delete, a
// sort or a clear the keys still find the cards where they now stand.
TEST_F(Cards, KeysFindCardsWhereTheyStandAfterDeletesSortsAndClears) {
    Fill(4);
    cards().DeleteIcon("key2");
    EXPECT_FALSE(cards().KeyExist("key2"));
    EXPECT_EQ(cards().IconText("key3", "title"), "Card 3");
    EXPECT_EQ(cards().IconText("key4", "title"), "Card 4");
    cards().AddIcon("KEY2");  // a deleted key can come back
    EXPECT_EQ(cards().IconCount(), 4);
    EXPECT_EQ(cards().IconKey(4), "KEY2");
    cards().FormatCell("key1", "Text", "delta");
    cards().FormatCell("key3", "Text", "alpha");
    cards().FormatCell("key4", "Text", "charlie");
    cards().FormatCell("KEY2", "Text", "bravo");
    cards().SortIcons("text");
    for (const auto& [key, index] : {std::pair{"key3", 1}, {"KEY2", 2}, {"key4", 3}, {"key1", 4}}) {
        cards().IconTag(key, std::string("tag ") + key);
        EXPECT_EQ(cards().IconTag(index), std::string("tag ") + key) << key;
    }
    cards().Clear();
    EXPECT_FALSE(cards().KeyExist("key1"));
    cards().AddIcon("key1");
    EXPECT_EQ(cards().IconCount(), 1);
    EXPECT_TRUE(cards().KeyExist("Key1"));
}

// A card's cells (text, image, font) go wherever the card goes: through a
// delete before it, a sort and a cell added to the template after the cards,
// each card still reads back its own, and images several cards share are
// read back by each of them.
TEST_F(Cards, EachCardKeepsItsOwnCellsThroughDeletesSortsAndANewCell) {
    auto lib = std::make_shared<clsImages>();
    l2test::AddSolidImage(*lib, "dbT1", 0x0000FF);
    l2test::AddSolidImage(*lib, "dbT2", 0x00FF00);
    cards().ImageClass(lib);
    Fill(5);
    struct Want {
        const char* key;
        const char* text;
        const char* image;
        bool bold;
    };
    const Want wants[] = {
        {"key1", "echo", "dbT1", false},
        {"key3", "alpha", "dbT2", true},
        {"key4", "delta", "", false},
        {"key5", "bravo", "dbT1", true},
    };
    cards().AutoRefresh(false);
    for (const Want& w : wants) {
        cards().FormatCell(w.key, "Text", w.text,
                           std::string(w.image).empty() ? std::nullopt : std::optional<std::string>(w.image), {},
                           w.bold);
    }
    cards().AutoRefresh(true);
    const auto check = [&](const char* when) {
        for (const Want& w : wants) {
            EXPECT_EQ(cards().IconText(w.key, "text"), w.text) << when << " " << w.key;
            EXPECT_EQ(cards().IconImage(w.key, "text"), w.image) << when << " " << w.key;
            EXPECT_EQ(cards().IconBold(w.key, "text"), w.bold) << when << " " << w.key;
            EXPECT_EQ(cards().IconText(w.key, "title"), std::string("Card ") + (w.key + 3)) << when << " " << w.key;
        }
    };
    cards().DeleteIcon("key2");
    check("after the delete");
    cards().SortIcons("text");
    EXPECT_EQ(cards().IconKey(1), "key3");
    EXPECT_EQ(cards().IconKey(4), "key1");
    check("after the sort");
    cards().AddCell("Note", 0, 40, 186, 60);
    cards().FormatCell("key4", "note", "late");
    check("after a new cell");
    EXPECT_EQ(cards().IconText("key4", "note"), "late");
    EXPECT_EQ(cards().IconText("key5", "note"), "");
    cards().AddIcon("key6");
    EXPECT_EQ(cards().IconText("key6", "text"), "");
    EXPECT_EQ(cards().IconText("key6", "note"), "");
    check("after a new card");
}

TEST_F(Cards, MousePressesHitCardsInFillOrder) {
    Fill(3, 0, 186, 0);  // no gap: cards touch
    // x 186 is the first pixel column of card 2, and the last (edge) of card 1.
    l2test::Click(h(), 186, 10);
    EXPECT_EQ(cards().IconIndex(), 1);
    log.clear();
    l2test::DoubleClick(h(), 200, 10);
    EXPECT_EQ(log, (Log{"sel key2", "down key2 1", "down key2 1", "dbl key2"}));
    log.clear();
    l2test::DoubleClick(h(), 20, 10, 2);
    EXPECT_EQ(log, (Log{"sel key1", "down key1 2", "down key1 2"}));
}

TEST_F(Cards, ScrollingBringsCardsIntoView) {
    Fill(12);
    // 6 rows of 76 + 16 = 472 in 300: overflow 172.
    EXPECT_EQ(cards().IconScroll->Enabled(sbVert), kTrue);
    EXPECT_EQ(cards().IconScroll->Max(sbVert), 172);
    cards().SelectIcon(12);
    EXPECT_EQ(cards().IconScroll->Value(sbVert), 16 + 5 * 76 + 60 + 16 - 300);
    cards().SelectIcon(1);
    EXPECT_EQ(cards().IconScroll->Value(sbVert), 0);
    EXPECT_EQ(cards().CardTop(1), 16);
}

TEST_F(Cards, CurrentCardColoursFollowFocusAndHideSelection) {
    auto lib = std::make_shared<clsImages>();
    l2test::AddSolidImage(*lib, "sysKey", 0x00FF00);
    cards().ImageClass(lib);
    Fill(2);
    cards().FormatCell("key2", "Title", {}, "sysKey");
    cards().FormatCell("key2", "Title", {}, "unknown");  // stays as it was
    EXPECT_EQ(cards().IconImage(2, "title"), "sysKey");
    forms::TextBox other(host.form, "txtOther");
    other.Move(10, 400, 100, 20);
    other.SetFocus();
    l2test::Settle();
    cards().SelectIcon(2);
    l2test::Settle();
    const int x = cards().CardLeft(2), y = cards().CardTop(2);
    const gdi::HDC dc = cards().hDC();
    EXPECT_EQ(l2test::PixelOf(dc, x + 100, y + 5), l2test::Sys(forms::vbButtonFace));
    EXPECT_EQ(l2test::PixelOf(dc, x + 8, y + 8), 0x00FF00u);
    cards().HideSelection(true);
    l2test::Settle();
    EXPECT_EQ(l2test::PixelOf(dc, x + 100, y + 5), kTitleBack);
    l2test::Click(h(), x + 100, y + 30);  // a press counts as the focus
    cards().Refresh();
    EXPECT_EQ(l2test::PixelOf(dc, x + 100, y + 5), l2test::Sys(forms::vbHighlight));
}

// A view that takes the focus shows it at once, also before any card is
// current, and the card its dotted focus rectangle marks becomes current
// with it, as an arrow key would make it: the selection, the rectangle and
// the card that keys act on are one card.
TEST_F(Cards, TakingTheFocusMakesTheMarkedCardCurrent) {
    Fill(3);
    ASSERT_EQ(cards().IconIndex(), 0);
    forms::TextBox other(host.form, "txtOther");
    other.Move(10, 400, 100, 20);
    const gdi::HDC dc = cards().hDC();
    const int x = cards().CardLeft(1), y = cards().CardTop(1);
    // The card's top and left edges, where the rectangle runs.
    const auto edges = [&] {
        std::vector<uint32_t> pixels;
        for (int i = 0; i < 40; ++i) {
            pixels.push_back(l2test::PixelOf(dc, x + i, y));
            pixels.push_back(l2test::PixelOf(dc, x, y + i));
        }
        return pixels;
    };
    other.SetFocus();
    l2test::Settle();
    // How the first card looks current in a view without the focus.
    cards().SelectIcon(1);
    l2test::Settle();
    const std::vector<uint32_t> currentUnfocused = edges();
    cards().SelectIcon("");
    l2test::Settle();
    const std::vector<uint32_t> unfocused = edges();
    log.clear();
    cards().SetFocus();
    l2test::Settle();
    EXPECT_EQ(cards().IconIndex(), 1) << "the marked card is not current";
    EXPECT_EQ(log, (Log{"sel key1"}));
    EXPECT_NE(edges(), unfocused) << "the focused view shows no focus";
    EXPECT_NE(edges(), currentUnfocused) << "the focused view shows no focus";
    other.SetFocus();
    l2test::Settle();
    EXPECT_EQ(edges(), currentUnfocused) << "the rectangle goes with the focus";
}

// Enter and Space open the card the focus marks, without an arrow first, as
// a double-click opens it; an owner that swallows the key keeps it, and a
// card the owner makes current as the focus arrives is the one taken.
TEST_F(Cards, EnterAndSpaceOpenTheCardTheFocusMarks) {
    struct Case {
        const char* name;
        int key;
        const char* text;
        std::function<void()> before;   // with the focus elsewhere
        std::function<void()> focused;  // once the view has the focus
        Log want;
        int scrolled;  // the bar's position afterwards
    };
    bool swallow = false;
    bool ownerPicks = false;
    cards().KeyPress.Connect([&](int16_t& c) {
        log.push_back("press " + std::to_string(c));
        if (swallow) c = 0;
    });
    cards().GotFocus.Connect([&] {
        if (ownerPicks) cards().SelectIcon("key3");
    });
    const auto none = [] {};
    const Case cases[] = {
        {"Enter", Qt::Key_Return, "\r", none, none, {"sel key1", "key 13", "press 13", "dbl key1"}, 0},
        {"Space", Qt::Key_Space, " ", none, none, {"sel key1", "key 32", "press 32", "dbl key1"}, 0},
        {"a letter", Qt::Key_A, "a", none, none, {"sel key1", "key 65", "press 97"}, 0},
        {"Enter swallowed by the owner",
         Qt::Key_Return,
         "\r",
         [&] { swallow = true; },
         none,
         {"sel key1", "key 13", "press 13"},
         0},
        {"the owner's own card",
         Qt::Key_Return,
         "\r",
         [&] { ownerPicks = true; },
         none,
         {"sel key3", "key 13", "press 13", "dbl key3"},
         0},
        // Rows of 76 pixels scrolled by 100: row 3 is the first whose top is
        // in view, and taking its first card scrolls nothing.
        {"a scrolled view",
         Qt::Key_Space,
         " ",
         [&] { cards().IconScroll->Value(sbVert, 100); },
         none,
         {"sel key5", "key 32", "press 32", "dbl key5"},
         100},
        // Filled again while it has the focus: no card is current until a key.
        {"a view filled again",
         Qt::Key_Return,
         "\r",
         none,
         [&] { Fill(12); },
         {"key 13", "sel key1", "press 13", "dbl key1"},
         0},
    };
    forms::TextBox other(host.form, "txtOther");
    other.Move(10, 400, 100, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swallow = ownerPicks = false;
        Fill(12);
        cards().IconScroll->Value(sbVert, 0);
        other.SetFocus();
        l2test::Settle();
        c.before();
        log.clear();
        cards().SetFocus();
        l2test::Settle();
        ASSERT_TRUE(focuskeys::FocusIn(cards()));
        c.focused();
        focuskeys::Press(c.key, c.text);
        EXPECT_EQ(log, c.want);
        EXPECT_EQ(cards().IconScroll->Value(sbVert), c.scrolled);
    }
}

}  // namespace

namespace {

// The first week's games as cards with both helmets, for a person to look
// at: test-output/wdIcons-games.png.
TEST(CardsSheet, FirstWeekGames) {
    tktest::ScratchDir scratch("l2-icons");
    auto lib = std::make_shared<clsImages>();
    const auto season = l2test::LoadSeason(*lib, scratch);
    l2test::Hosted<wdIcons> host(470, 330);
    auto& c = host.ctl;
    c.ImageClass(lib);
    c.AutoRefresh(false);
    c.SetIconFrame(196, 64, 12, 0);
    c.AddCell("Title", 0, 0, 196, 20, 0x804000, 0xFFFFFF, 0, true);
    c.AddCell("Away", 0, 22, 196, 40);
    c.AddCell("Home", 0, 42, 196, 60);
    c.AddCellLine("Title", forms::vbButtonShadow, 0);
    c.AddCellLine("Home", forms::vbButtonShadow, 4);
    int n = 0;
    for (const auto& g : season.firstWeek) {
        const std::string key = "dbG" + std::to_string(g.id);
        const auto& away = season.TeamOf(g.away);
        const auto& home = season.TeamOf(g.home);
        c.AddIcon(key);
        c.FormatCell(key, "Title", "Game " + std::to_string(++n), "sysGame", {}, true);
        c.FormatCell(key, "Away", away.city + " " + away.name, "dbT" + std::to_string(away.id));
        c.FormatCell(key, "Home", "at " + home.city + " " + home.name, "dbT" + std::to_string(home.id));
    }
    c.AutoRefresh(true);
    c.SetFocus();
    l2test::Settle();
    c.SelectIcon(3);
    EXPECT_EQ(c.IconImage(1, "Away"), "dbT" + std::to_string(season.firstWeek[0].away));
    l2test::SaveGrab(c, "wdIcons-games");
}

}  // namespace
