// The list box: keys and look-ups, the pixel scroll range, keyboard and
// mouse navigation with single and multiple selection, check and option
// values, deleting and sorting, what the rows look like, saved settings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "controls/wdList.h"
#include "tests/controls/ListControlsHost.h"

namespace {

using namespace listtest;

QImage GrabList(const wdList& l) {
    return GrabWithInner(l, l.picList, static_cast<int>(l.picList.Left()), static_cast<int>(l.picList.Top()));
}
using Pewterkit::sbVert;

constexpr int32_t kRed = 0x0000FF;

// A list whose picList is 200 × 100 pixels inside the sunken border.
class ListBox : public ::testing::Test {
protected:
    Hosted<wdList> host{204, 104};
    wdList& lst = host.ctl;
    std::vector<std::string> selectedEvents, valueEvents, dblEvents;
    int mouseDowns = 0;

    void SetUp() override {
        lst.ItemSelected.Connect([this](const std::string& k) { selectedEvents.push_back(k); });
        lst.ItemValueChanged.Connect([this](const std::string& k) { valueEvents.push_back(k); });
        lst.ItemDblClicked.Connect([this](const std::string& k) { dblEvents.push_back(k); });
        lst.MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) { ++mouseDowns; });
    }
    void Fill(int n) {
        for (int i = 1; i <= n; ++i) lst.AddItem("k" + std::to_string(i), "Item " + std::to_string(i));
    }
    void ClearEvents() {
        selectedEvents.clear();
        valueEvents.clear();
        dblEvents.clear();
        mouseDowns = 0;
    }
    win::HWND rows() const { return lst.picList.hWnd(); }
    // The middle of row p's text area (no scrolling).
    static int RowY(int p) { return (p - 1) * wdList::kRowHeight + 9; }
    std::vector<int> Selected() {
        std::vector<int> s;
        for (int p = 1; p <= lst.ItemCount(); ++p)
            if (lst.ItemSelected(lst.ItemKey(p))) s.push_back(p);
        return s;
    }
};

TEST_F(ListBox, KeysAreCheckedLooselyButLookedUpExactly) {
    ASSERT_EQ(lst.picList.ClientHeightPixels(), 100);
    EXPECT_TRUE(lst.AddItem("a", "first"));
    EXPECT_FALSE(lst.AddItem("A ", "second"));
    EXPECT_EQ(lst.ItemCount(), 1);

    lst.ErrorChecking(false);
    EXPECT_TRUE(lst.AddItem("A ", "second"));
    EXPECT_EQ(lst.ReturnKeyIndex("A "), 2);
    EXPECT_EQ(lst.ReturnKeyIndex("A"), 0);
    EXPECT_TRUE(lst.KeyExist(" a"));
    lst.SelectItem("a");
    EXPECT_EQ(lst.CurrentItem(), "a");
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(selectedEvents, std::vector<std::string>{"a"});

    // Renaming to a key another item has (loosely) changes nothing.
    lst.ItemKey(2, "A");
    EXPECT_EQ(lst.ItemKey(2), "A ");
    lst.ItemKey(2, "b");
    EXPECT_EQ(lst.ItemKey(2), "b");
    lst.ItemKey(7, "c");  // no such position
    EXPECT_EQ(lst.ItemKey(7), "");
    // Unknown keys read as empty and write nothing.
    EXPECT_EQ(lst.ItemText("zz"), "");
    EXPECT_FALSE(lst.ItemValue("zz"));
    lst.ItemText("zz", "x");
    EXPECT_EQ(lst.ItemCount(), 2);

    // A Null caption leaves the text empty; the item is still added.
    EXPECT_TRUE(lst.AddItem("n", vb::Variant::Null()));
    EXPECT_EQ(lst.ItemText("n"), "");
}

// After every kind of change the look-ups agree with a plain reading of the
// items in order: the first exact key, and any key equal once trimmed and in
// upper case.
TEST_F(ListBox, LookUpsFollowAddsDeletesSortsAndRenames) {
    const std::vector<std::string> probes = {"k1", "K1", " k1 ", "k2", "k3", "x", "X ", "dup", "DUP", "new", ""};
    const auto loose = [](std::string k) {
        k.erase(0, k.find_first_not_of(' '));
        k.erase(k.find_last_not_of(' ') + 1);
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return k;
    };
    const auto agree = [&](const char* step) {
        for (const auto& probe : probes) {
            int32_t first = 0;
            bool any = false;
            for (int32_t p = lst.ItemCount(); p >= 1; --p) {
                if (lst.ItemKey(p) == probe) first = p;
                any = any || loose(lst.ItemKey(p)) == loose(probe);
            }
            EXPECT_EQ(lst.ReturnKeyIndex(probe), first) << step << ", key '" << probe << "'";
            EXPECT_EQ(lst.KeyExist(probe), any) << step << ", key '" << probe << "'";
        }
    };
    lst.AddItem("k1", "c");
    lst.AddItem("k2", "a");
    lst.AddItem("k3", "b");
    EXPECT_FALSE(lst.AddItem(" K2", "refused"));
    agree("added");
    lst.ErrorChecking(false);
    lst.AddItem("dup", "z");
    lst.AddItem("DUP", "y");
    lst.AddItem("dup", "x");
    agree("duplicates");
    lst.SortList(true);
    agree("sorted");
    lst.DeleteItem("dup");  // every item with exactly this key goes
    agree("deleted");
    lst.ItemKey(1, "new");
    agree("renamed");
    lst.ItemKey(2, "NEW");  // refused: another item has it loosely
    agree("rename refused");
    lst.Clear();
    agree("cleared");
    lst.AddItem("x", "1");
    agree("added after clearing");
}

TEST_F(ListBox, ScrollRangeFollowsTheItemCount) {
    struct Case {
        int items;
        bool visible;
        int max;
        int page;
    };
    for (const Case& c : {Case{10, true, 80, 80}, Case{20, true, 260, 86}, Case{5, false, 0, 0}}) {
        lst.Clear();
        Fill(c.items);
        auto& bar = *lst.lstScroll;
        EXPECT_EQ(bar.Visible(sbVert) != 0, c.visible) << c.items;
        EXPECT_EQ(bar.Enabled(sbVert) != 0, c.visible) << c.items;
        if (c.visible) {
            EXPECT_EQ(bar.Max(sbVert), c.max) << c.items;
            EXPECT_EQ(bar.LargeChange(sbVert), c.page) << c.items;
        } else {
            EXPECT_EQ(bar.Value(sbVert), bar.Min(sbVert));
        }
    }
}

TEST_F(ListBox, KeyboardMovesTheCurrentItemAndScrollsIt) {
    Fill(8);
    // Down with no current item: the first visible row becomes current, unselected.
    Key(rows(), forms::vbKeyDown);
    EXPECT_EQ(lst.CurrentItem(), "k1");
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(selectedEvents, std::vector<std::string>{"k1"});

    // Page Down moves by the five whole rows that fit, then stops at the last.
    Key(rows(), forms::vbKeyPageDown);
    EXPECT_EQ(lst.CurrentItem(), "k6");
    EXPECT_EQ(Selected(), std::vector<int>{6});
    // Row 6 ends at 108, past the bottom: it became the bottom row.
    EXPECT_EQ(lst.lstScroll->Value(sbVert), 8);
    Key(rows(), forms::vbKeyPageDown);
    EXPECT_EQ(lst.CurrentItem(), "k8");
    Key(rows(), forms::vbKeyUp);
    EXPECT_EQ(lst.CurrentItem(), "k7");
    Key(rows(), forms::vbKeyPageUp);
    EXPECT_EQ(lst.CurrentItem(), "k2");
    EXPECT_EQ(lst.lstScroll->Value(sbVert), 18);  // row 2 is now the top row
    Key(rows(), forms::vbKeyUp);
    EXPECT_EQ(lst.lstScroll->Value(sbVert), 0);  // row 1 is the top row again

    // The host sees every key after the list acted on it, and may change it.
    int16_t seen = 0;
    lst.KeyDown.Connect([&](int16_t& code, int16_t&) { seen = code; });
    Key(rows(), forms::vbKeyHome);
    EXPECT_EQ(seen, forms::vbKeyHome);
    EXPECT_EQ(lst.CurrentItem(), "k1");
}

TEST_F(ListBox, TypeAheadSearchesFromTheCurrentItemAndWraps) {
    for (const char* t : {"Apple", "Banana", "Berry", "Cherry"}) lst.AddItem(t, t);
    lst.SelectItem("Banana");
    int16_t passed = 0;
    lst.KeyPress.Connect([&](int16_t& a) { passed = a; });
    Char(rows(), 'b');
    EXPECT_EQ(lst.CurrentItem(), "Berry");
    EXPECT_EQ(passed, 'b');
    Char(rows(), 'B');
    EXPECT_EQ(lst.CurrentItem(), "Banana");
    Char(rows(), 'z');  // no item: nothing moves, the key still goes on
    EXPECT_EQ(lst.CurrentItem(), "Banana");
    EXPECT_EQ(passed, 'z');
}

TEST_F(ListBox, CheckAndOptionValuesByKeyAndInTheCheckZone) {
    lst.Style(wdList::StyleOption);
    Fill(4);
    lst.SelectItem("k2");
    lst.ItemValue("k4", true);
    ClearEvents();
    Key(rows(), forms::vbKeySpace);
    EXPECT_TRUE(lst.ItemValue("k2"));
    EXPECT_FALSE(lst.ItemValue("k4"));
    EXPECT_EQ(valueEvents, std::vector<std::string>{"k2"});
    EXPECT_EQ(lst.CurrentItem(), "k2");

    // Style 1: a press in the check zone toggles the row's value only.
    lst.Style(wdList::StyleCheck);
    ClearEvents();
    Click(rows(), 8, RowY(3));
    EXPECT_TRUE(lst.ItemValue("k3"));
    EXPECT_TRUE(lst.ItemValue("k2"));
    EXPECT_EQ(lst.CurrentItem(), "k2");
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(valueEvents, std::vector<std::string>{"k3"});
    EXPECT_EQ(mouseDowns, 1);
    // The double click's first press toggles again; the second raises nothing.
    DoubleClick(rows(), 8, RowY(3));
    EXPECT_TRUE(dblEvents.empty());
    EXPECT_FALSE(lst.ItemValue("k3"));
    // Outside the zone a double click names the row.
    DoubleClick(rows(), 60, RowY(4));
    EXPECT_EQ(dblEvents, std::vector<std::string>{"k4"});

    // Setting a value it already has raises nothing.
    ClearEvents();
    lst.ItemValue("k4", lst.ItemValue("k4"));
    EXPECT_TRUE(valueEvents.empty());
}

TEST_F(ListBox, ClicksSelectOnlyOtherRows) {
    EXPECT_EQ(mouseDowns, 0);
    Click(rows(), 50, 5);  // empty list
    EXPECT_EQ(mouseDowns, 1);
    Fill(3);
    ClearEvents();
    Click(rows(), 50, RowY(2));
    EXPECT_EQ(lst.CurrentItem(), "k2");
    EXPECT_EQ(selectedEvents, std::vector<std::string>{"k2"});
    EXPECT_EQ(mouseDowns, 1);
    EXPECT_TRUE(lst.HasFocus());
    ClearEvents();
    Click(rows(), 50, RowY(2));  // the current row
    Click(rows(), 50, 80);       // below the last row
    EXPECT_TRUE(selectedEvents.empty());
    EXPECT_EQ(mouseDowns, 0);
    // On the line the current row shares with the next one, the next one is hit.
    Click(rows(), 50, 36);
    EXPECT_EQ(lst.CurrentItem(), "k3");
}

TEST_F(ListBox, MultipleSelectionWithShiftAndCtrl) {
    lst.Move(10, 10, 204, 204);  // rows 1 to 11 in view
    lst.MultiSelect(true);
    Fill(12);
    lst.SelectItem("k3");
    // Shift and Ctrl come with the press as the runtime reports them.
    lst.picList.MouseDown(forms::vbLeftButton, forms::vbShiftMask, 50.0f, static_cast<float>(RowY(7)));
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(lst.CurrentItem(), "k7");
    lst.picList.MouseDown(forms::vbLeftButton, forms::vbCtrlMask, 50.0f, static_cast<float>(RowY(9)));
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6, 7, 9}));
    int16_t down = forms::vbKeyDown;
    lst.picList.KeyDown(down, forms::vbShiftMask);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6, 7, 9, 10}));
    // Without a modifier the move selects the new row only.
    Key(rows(), forms::vbKeyDown);
    EXPECT_EQ(Selected(), std::vector<int>{11});
}

TEST_F(ListBox, DeletingMovesTheCurrentItem) {
    Fill(5);
    lst.SelectItem("k3");
    ClearEvents();
    EXPECT_TRUE(lst.DeleteItem("k3"));
    EXPECT_EQ(lst.CurrentItem(), "k4");
    EXPECT_TRUE(lst.ItemSelected("k4"));
    EXPECT_EQ(selectedEvents, std::vector<std::string>{"k4"});

    lst.Clear();
    Fill(3);
    lst.SelectItem("k3");
    EXPECT_TRUE(lst.DeleteItem("k3"));
    EXPECT_EQ(lst.CurrentItem(), "k2");
    EXPECT_FALSE(lst.DeleteItem("nope"));
    // A loosely equal key passes the check but removes nothing.
    EXPECT_TRUE(lst.DeleteItem(" K1"));
    EXPECT_EQ(lst.ItemCount(), 2);

    lst.Clear();
    Fill(1);
    EXPECT_TRUE(lst.DeleteItem("k1"));
    EXPECT_EQ(lst.ItemCount(), 0);
    EXPECT_EQ(lst.CurrentItem(), "");

    // Without error checking, an unknown key never empties a one-item list.
    lst.ErrorChecking(false);
    Fill(1);
    EXPECT_TRUE(lst.DeleteItem("nope"));
    EXPECT_EQ(lst.ItemCount(), 1);
}

TEST_F(ListBox, SortingKeepsTheCurrentItem) {
    lst.AddItem("1", "b");
    lst.AddItem("2", "A");
    lst.AddItem("3", "c");
    lst.SelectItem("1");
    const auto texts = [&] {
        std::string s;
        for (int p = 1; p <= lst.ItemCount(); ++p) s += lst.ItemText(lst.ItemKey(p));
        return s;
    };
    lst.SortList(true);
    EXPECT_EQ(texts(), "Abc");
    EXPECT_EQ(lst.CurrentItem(), "1");
    lst.SortList(false);
    EXPECT_EQ(texts(), "cbA");
    EXPECT_EQ(lst.CurrentItem(), "1");
    // Texts equal but for case keep their order either way.
    lst.AddItem("4", "a");
    lst.SortList(true);
    EXPECT_EQ(texts(), "Aabc");
    lst.SortList(false);
    EXPECT_EQ(texts(), "cbAa");
    lst.SelectItem("1");
    // The current position follows the item: Down goes to the one below it.
    Key(rows(), forms::vbKeyDown);
    EXPECT_EQ(lst.CurrentItem(), "2");
}

// ---- what the rows look like ----------------------------------------------------------------

class ListRows : public ListBox {
protected:
    gdi::HDC dc() { return lst.picList.hDC(); }
    // The row's back colour, read in the empty right part of the row.
    int32_t Back(int p) { return Pixel(dc(), 180, RowY(p)); }
    int TextPixels(int p, int32_t rgb) { return CountNear(dc(), 0, (p - 1) * 18, 170, 18, rgb); }
};

TEST_F(ListRows, SelectionColoursFollowFocusAndHideSelection) {
    DropFocus();
    ASSERT_FALSE(lst.HasFocus());
    Fill(3);
    lst.SelectItem("k2");
    // Without the focus a selected row is button face, or plain with HideSelection.
    EXPECT_EQ(Back(2), Rgb(forms::vbButtonFace));
    EXPECT_EQ(Back(1), Rgb(forms::vbWindowBackground));
    EXPECT_GT(TextPixels(2, Rgb(forms::vbButtonText)), 0);
    lst.HideSelection(true);
    EXPECT_EQ(Back(2), Rgb(forms::vbWindowBackground));
    EXPECT_GT(TextPixels(2, Rgb(forms::vbWindowText)), 0);
    // A press gives the list its focus look: highlight back and text.
    Click(rows(), 50, RowY(3));
    EXPECT_EQ(Back(3), Rgb(forms::vbHighlight));
    EXPECT_GT(TextPixels(3, Rgb(forms::vbHighlightText)), 0);
    // Disabled: grey text, and the glyphs look the same.
    lst.Style(wdList::StyleCheck);
    lst.ItemValue("k1", true);
    const auto glyph = [&] {
        std::vector<int32_t> px;
        for (int y = 3; y < 16; ++y)
            for (int x = 2; x < 15; ++x) px.push_back(Pixel(dc(), x, y));
        return px;
    };
    const auto glyphBefore = glyph();
    lst.Enabled(false);
    lst.Refresh();
    EXPECT_GT(CountNear(dc(), 18, 0, 150, 18, Rgb(forms::vbGrayText)), 0);
    EXPECT_EQ(CountNear(dc(), 18, 0, 150, 18, Rgb(forms::vbWindowText)), 0);
    EXPECT_EQ(glyph(), glyphBefore);
}

TEST_F(ListRows, FormatItemChangesOnlyWhatItIsGiven) {
    lst.AddItem("plain", "Wwwwwwww");
    lst.AddItem("bold", "Wwwwwwww");
    lst.FormatItem("plain", {}, {}, {}, {}, {}, kRed);
    lst.FormatItem("bold", {}, true);
    lst.FormatItem("bold", {}, {}, {}, {}, {}, kRed);
    const int plain = TextPixels(1, kRed);
    const int bold = TextPixels(2, kRed);
    EXPECT_GT(plain, 0);
    EXPECT_GT(bold, plain);  // still bold after the colour was given alone
}

TEST_F(ListRows, ImagesTakeTheirPlacesAndUnknownKeysAreDropped) {
    lst.ImageClass(StockImages());
    lst.AddItem("a", "Admin", "sysAdmin", "sysLock");
    lst.AddItem("b", "Nobody", "noSuchImage", "sysLock");
    EXPECT_EQ(lst.ItemImage("a"), "sysAdmin");
    EXPECT_EQ(lst.ItemImage("b"), "");
    EXPECT_EQ(lst.ItemImage2("b"), "sysLock");
    // Row 2's only image sits at the first place; its text starts at 18.
    const auto inked = [&](int left, int p) {
        return 256 - CountColour(dc(), left, (p - 1) * 18 + 1, 16, 16, Rgb(forms::vbWindowBackground));
    };
    EXPECT_GT(inked(0, 1), 0);
    EXPECT_GT(inked(18, 1), 0);
    EXPECT_GT(inked(0, 2), 0);
    // Keys are resolved when added: a list without a library shows none.
    Hosted<wdList> other(200, 60);
    other.ctl.AddItem("a", "Admin", "sysAdmin");
    EXPECT_EQ(other.ctl.ItemImage("a"), "");
}

TEST_F(ListRows, BorderPlacesTheRowsArea) {
    struct Case {
        int16_t border;
        int left;
        int width;
    };
    for (const Case& c : {Case{wdList::BorderFlat, 1, 202}, Case{wdList::BorderNone, 0, 204},
                          Case{wdList::BorderRaised, 2, 200}, Case{5, 2, 200}}) {
        lst.Border(c.border);
        EXPECT_EQ(lst.picList.Left(), c.left) << c.border;
        EXPECT_EQ(lst.picList.Width(), c.width) << c.border;
    }
}

TEST_F(ListRows, SavedSettingsRoundTripWithDefaultsLeftOut) {
    EXPECT_TRUE(lst.SaveProperties().Names().empty());
    lst.Border(3);
    lst.Style(2);
    lst.MultiSelect(true);
    lst.HideSelection(true);
    lst.ErrorChecking(false);
    lst.AutoRefresh(false);
    EXPECT_TRUE(lst.ChangedProperties().count("Style"));
    const forms::PropertyBag bag = lst.SaveProperties();
    Hosted<wdList> copy(100, 50);
    wdList other(copy.form, "other");
    other.Site(&bag);
    EXPECT_EQ(other.Border(), 3);
    EXPECT_EQ(other.Style(), 2);
    EXPECT_TRUE(other.MultiSelect());
    EXPECT_TRUE(other.HideSelection());
    EXPECT_FALSE(other.ErrorChecking());
    EXPECT_FALSE(other.AutoRefresh());
    EXPECT_TRUE(other.Enabled());
}

// ---- a sheet to look at ------------------------------------------------------------------------

TEST(ListSheet, MembersAndRecipients) {
    auto images = StockImages();
    Hosted<wdList> members(220, 130);
    auto& m = members.ctl;
    m.ImageClass(images);
    m.AutoRefresh(false);
    const char* names[][2] = {{"Pat Keller", "sysAdmin"},     {"Ruth Ambrose", "sysAssist"},
                              {"Dev Okafor", "sysNetuser"},   {"Lena Fisk", "sysGeneric"},
                              {"Marco Duarte", "sysNetuser"}, {"Ivy Chen", "sysGeneric"},
                              {"Sam Whitlow", "sysGeneric"},  {"Tom Brandt", "sysNetuser"}};
    int id = 1;
    for (auto& n : names) m.AddItem("dbM" + std::to_string(id++), n[0], n[1]);
    m.FormatItem("dbM1", {}, true);
    m.FormatItem("dbM4", {}, {}, true, {}, {}, kRed);
    m.AutoRefresh(true);
    m.SelectItem("dbM3");

    Hosted<wdList> picker(220, 130);
    auto& p = picker.ctl;
    p.ImageClass(images);
    p.Style(wdList::StyleCheck);
    p.Border(wdList::BorderFlat);
    id = 1;
    for (auto& n : names) p.AddItem("dbM" + std::to_string(id++), n[0], "sysMail");
    p.ItemValue("dbM2", true);
    p.ItemValue("dbM5", true);
    Click(p.picList.hWnd(), 60, 9);
    SaveSheet("wdList-members", {GrabList(m), GrabList(p)});
}

}  // namespace
