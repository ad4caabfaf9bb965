// The action menu driven as a user drives it (mouse moves, clicks, keys,
// access letters) and as its owners drive it (filling, MenuSelected,
// per-key members), with what it paints.
#include <gtest/gtest.h>

#include "controls/wdMenu.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "tests/controls/ChromeTestHost.h"

namespace {

using chrometest::RGB;
using chrometest::Rgb;
using Log = std::vector<std::string>;

// The access-key press arrives through the platform's shortcut; tests hand
// the character straight to the control.
class TestMenu : public wdMenu {
public:
    using wdMenu::wdMenu;
    void AccessKey(char c) { UserControl_AccessKeyPress(static_cast<int16_t>(c)); }
};

struct MenuHost : chrometest::Hosted<TestMenu> {
    MenuHost(int w = 160, int h = 200) : Hosted(w, h) {
        ctl.MenuClicked.Connect([this](const std::string& k) { events.push_back(k); });
    }
    Log Take() { return std::exchange(events, {}); }
    // The middle of the vertical row that starts at y.
    void ClickRow(int y) { Click(10, y + 10); }
};

constexpr int kRow = 21;
constexpr int kTop = 2;  // rows start here without a header

TEST(wdMenu, DefaultsPersistedPropertiesAndRowHeight) {
    MenuHost m;
    EXPECT_EQ(m.ctl.RowHeight(), 21);
    EXPECT_EQ(m.ctl.ForeColor(), RGB(255, 255, 255));
    EXPECT_EQ(m.ctl.SelectBackColor(), RGB(224, 196, 128));
    EXPECT_EQ(m.ctl.WindowColor(), forms::vbWindowBackground);
    EXPECT_TRUE(m.ctl.TopBorder());
    EXPECT_TRUE(m.ctl.AutoRefresh());
    EXPECT_EQ(m.ctl.Layout(), 0);

    m.ctl.AddMenu("keyA", "Alpha");
    m.ctl.RowHeight(7);  // ignored, not marked
    EXPECT_EQ(m.ctl.RowHeight(), 21);
    EXPECT_EQ(m.ctl.ChangedProperties().count("RowHeight"), 0u);
    m.ctl.RowHeight(30);
    m.ctl.AddMenu("keyB", "Beta");
    EXPECT_EQ(m.ctl.MenuHeight("keyA"), 21);  // existing items keep their height
    EXPECT_EQ(m.ctl.MenuHeight("keyB"), 30);

    m.ctl.HeaderText("Action Items");
    m.ctl.ShowHighlight(true);
    m.ctl.SelectBackColor(RGB(1, 2, 3));
    const forms::PropertyBag saved = m.ctl.SaveProperties();
    TestMenu copy(m.form, "copy");
    copy.Site(&saved);
    EXPECT_EQ(copy.HeaderText(), "Action Items");
    EXPECT_TRUE(copy.ShowHighlight());
    EXPECT_EQ(copy.SelectBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(copy.RowHeight(), 30);
    EXPECT_EQ(copy.GapBottomColor(), RGB(255, 255, 255));  // missing names take their defaults
}

TEST(wdMenu, VerticalRowsStartBelowTheHeaderAndAutoHeightCountsRows) {
    for (const bool header : {false, true}) {
        MenuHost m;
        if (header) m.ctl.HeaderText("Pool");
        m.ctl.AddMenu("keyA", "Alpha");
        const int top = header ? 20 : kTop;
        int32_t l = -1, t = -1, w = -1, h = -1;
        m.ctl.GetMenuRect(" keya ", l, t, w, h);
        EXPECT_EQ(l, 4);
        EXPECT_EQ(t, top);
        EXPECT_EQ(w, 160 - 8);
        EXPECT_EQ(h, kRow);
        // The hover box starts at the same top.
        m.MoveTo(6, top - 1);
        EXPECT_EQ(m.ctl.MousePointer(), forms::vbDefault);
        m.MoveTo(6, top);
        EXPECT_EQ(m.ctl.MousePointer(), forms::vbCustom) << header;
    }

    MenuHost m;
    m.ctl.AutoRefresh(false);
    m.ctl.HeaderText("Pool");
    m.ctl.AddMenu("a", "A");
    m.ctl.AddGap(8);
    m.ctl.AddMenu("b", "B");
    m.ctl.AddMenu("c", "C");
    m.ctl.AutoHeight(true);
    m.ctl.AutoRefresh(true);
    EXPECT_EQ(m.ctl.Height(), 20 + 3 * 21 + 8 + 4);

    int32_t l = -1, t = -1, w = -1, h = -1;
    m.ctl.GetMenuRect("nothing", l, t, w, h);
    EXPECT_EQ(l + t + w + h, -4);  // untouched
}

TEST(wdMenu, ClicksSelectRaiseAndRepeatOnlyWhenAllowed) {
    MenuHost m;
    m.ctl.AddMenu("keyA", "Alpha");
    m.ctl.AddMenu("keyB", "Beta", false, "", true);
    m.ctl.AddMenu("keyC", "Gamma");
    m.ctl.MenuEnabled("keyC", false);

    m.ClickRow(kTop);
    EXPECT_EQ(m.Take(), (Log{"keyA"}));
    m.ClickRow(kTop);  // the selected item again
    EXPECT_TRUE(m.Take().empty());
    m.ctl.AllowRepeat(true);
    m.ClickRow(kTop);
    EXPECT_EQ(m.Take(), (Log{"keyA"}));
    m.ctl.AllowRepeat(false);

    m.ClickRow(kTop + kRow);  // a check item flips and raises every time
    m.ClickRow(kTop + kRow);
    EXPECT_EQ(m.Take(), (Log{"keyB", "keyB"}));
    EXPECT_FALSE(m.ctl.MenuValue("keyB"));
    m.ClickRow(kTop + kRow);
    EXPECT_TRUE(m.ctl.MenuValue("keyB"));
    m.Take();

    m.ClickRow(kTop + 2 * kRow);  // disabled: selected, no event
    EXPECT_TRUE(m.Take().empty());
    EXPECT_EQ(m.ctl.MenuSelected(), "keyC");

    m.Click(150, 150);  // no item there
    EXPECT_TRUE(m.Take().empty());
    m.Down(30, kTop + 10, win::WM_RBUTTONDOWN);  // any button
    EXPECT_EQ(m.Take(), (Log{"keyA"}));
}

TEST(wdMenu, LeavingTheControlEndsTheHover) {
    MenuHost m;
    m.ctl.AddMenu("keyA", "Alpha");
    m.MoveTo(10, kTop + 5);
    EXPECT_EQ(m.ctl.MousePointer(), forms::vbCustom);
    m.Leave();
    EXPECT_EQ(m.ctl.MousePointer(), forms::vbDefault);
}

// A dialog opened from an entry takes the mouse away; closed over the
// unmoved pointer, the next press on an entry still counts, with no move
// before it.
TEST(wdMenu, APressAfterTheMouseLeftCountsWithoutAMove) {
    MenuHost m;
    m.ctl.AllowRepeat(true);
    m.ctl.AddMenu("keyA", "Alpha");
    m.ctl.AddMenu("keyB", "Beta");
    m.ClickRow(kTop);
    m.Leave();
    m.Down(10, kTop + 5);
    m.Up(10, kTop + 5);
    m.Leave();
    m.Down(10, kTop + kRow + 5);
    EXPECT_EQ(m.Take(), (Log{"keyA", "keyA", "keyB"}));
    EXPECT_EQ(m.ctl.MousePointer(), forms::vbCustom) << "the entry under the press is hovered";
    m.Leave();
    m.Down(150, 150);  // no entry there
    EXPECT_TRUE(m.Take().empty());
}

TEST(wdMenu, MenuSelectedTrimsAndUpperCasesAndRaisesOnlyOnChange) {
    MenuHost m;
    m.ctl.AddMenu("keyGames", "Games");
    m.ctl.AddMenu("keyPool", "Pool");
    m.ctl.MenuSelected("KEYPOOL ");
    EXPECT_EQ(m.Take(), (Log{"keyPool"}));
    EXPECT_EQ(m.ctl.MenuSelected(), "keyPool");
    m.ctl.MenuSelected("keyPool");
    EXPECT_TRUE(m.Take().empty());
    m.ctl.MenuSelected("missing");
    EXPECT_EQ(m.ctl.MenuSelected(), "keyPool");

    // A handler may rebuild the menu while the write is scanning.
    m.ctl.MenuClicked.Connect([&](const std::string&) { m.ctl.Clear(); });
    m.ctl.MenuSelected("keyGames");
    EXPECT_EQ(m.Take(), (Log{"keyGames"}));
    EXPECT_TRUE(m.ctl.Entries().empty());
    EXPECT_EQ(m.ctl.MenuSelected(), "");
}

TEST(wdMenu, ExactAndLooseKeyLookups) {
    MenuHost m;
    m.ctl.AddMenu("keyA", "Alpha", false, "", true);
    EXPECT_FALSE(m.ctl.MenuValue("KEYA"));
    m.ctl.MenuValue("KEYA", true);  // differs in case: writes nothing
    EXPECT_FALSE(m.ctl.MenuValue("keyA"));
    m.ctl.MenuValue("keyA", true);
    EXPECT_TRUE(m.ctl.MenuValue("keyA"));
    EXPECT_EQ(m.ctl.MenuText("keyA"), "Alpha");
    EXPECT_EQ(m.ctl.MenuText("nope"), "");
    EXPECT_EQ(m.ctl.MenuHeight("nope"), 0);
    EXPECT_FALSE(m.ctl.MenuEnabled("nope"));
    EXPECT_TRUE(m.ctl.KeyExists("  KEYa "));
    EXPECT_FALSE(m.ctl.KeyExists(""));
    m.ctl.AddGap(8);
    EXPECT_TRUE(m.ctl.KeyExists("   "));  // the gap's empty key
}

TEST(wdMenu, KeyboardFocusArrowsAndEnter) {
    MenuHost m;
    m.ctl.AddGap(8);
    m.ctl.AddMenu("keyA", "Alpha");
    m.ctl.AddGap(8);
    m.ctl.AddMenu("keyB", "Beta", false, "", true);
    m.ctl.AddMenu("keyC", "Gamma");
    m.ctl.MenuEnabled("keyC", false);

    m.Focus();  // the focus mark lands on the first item, past the gap
    m.Char(forms::vbKeyReturn);
    EXPECT_EQ(m.Take(), (Log{"keyA"}));
    m.Char(forms::vbKeyReturn);  // selected already, no repeat
    EXPECT_TRUE(m.Take().empty());
    m.KeyDown(forms::vbKeyUp);    // nothing before keyA but a gap: stays
    m.KeyDown(forms::vbKeyDown);  // skips the gap to keyB
    m.Char(forms::vbKeyReturn);
    m.Char(forms::vbKeyReturn);  // a selected check item flips again
    EXPECT_EQ(m.Take(), (Log{"keyB", "keyB"}));
    EXPECT_FALSE(m.ctl.MenuValue("keyB"));
    m.KeyDown(forms::vbKeyDown);
    m.KeyDown(forms::vbKeyDown);  // at the end: stays on keyC
    m.Char(forms::vbKeyReturn);   // disabled: selected without an event
    EXPECT_TRUE(m.Take().empty());
    EXPECT_EQ(m.ctl.MenuSelected(), "keyC");
}

TEST(wdMenu, AccessLettersSkipDisabledAndSelectedItems) {
    MenuHost m;
    m.ctl.AddMenu("keyPrint", "&Print Schedule");
    m.ctl.AddMenu("keyPool", "&Pool");
    m.ctl.AddMenu("keySave", "Save&");  // "&" last: no letter
    m.ctl.AddMenu("keyCheck", "&Check", false, "", true);
    m.ctl.MenuEnabled("keyPrint", false);
    EXPECT_EQ(m.ctl.AccessKeys(), "PPC");

    m.ctl.AccessKey('p');  // the disabled match is passed over
    EXPECT_EQ(m.Take(), (Log{"keyPool"}));
    m.ctl.AccessKey('P');  // the selected match without repeat: nothing
    EXPECT_TRUE(m.Take().empty());
    m.ctl.AccessKey('c');
    m.ctl.AccessKey('c');  // a check item flips every time
    EXPECT_EQ(m.Take(), (Log{"keyCheck", "keyCheck"}));

    m.ctl.MenuText("keyPool", "&Go Pool");
    EXPECT_EQ(m.ctl.AccessKeys(), "PCG");
    m.ctl.AccessKey('g');
    EXPECT_EQ(m.Take(), (Log{"keyPool"}));
    m.ctl.Clear();
    EXPECT_EQ(m.ctl.AccessKeys(), "");
}

// ---- painting --------------------------------------------------------------------------------------

TEST(wdMenu, BackgroundIsFlatOrAGradient) {
    MenuHost m(100, 100);
    m.ctl.TopBorder(false);
    m.ctl.BackStartColor(RGB(0, 0, 200));
    m.ctl.BackEndColor(RGB(0, 0, 200));
    EXPECT_EQ(m.Pixel(50, 3), RGB(0, 0, 200));
    EXPECT_EQ(m.Pixel(50, 96), RGB(0, 0, 200));
    m.ctl.BackEndColor(RGB(200, 0, 0));
    const int32_t top = m.Pixel(50, 0), bottom = m.Pixel(50, 99);
    EXPECT_NEAR(top >> 16 & 0xFF, 200, 8);
    EXPECT_NEAR(bottom & 0xFF, 200, 8);
    EXPECT_NE(m.Pixel(50, 30), m.Pixel(50, 70));
}

TEST(wdMenu, TopBorderOverTheHeaderGapLinesHighlightAndCorners) {
    MenuHost m(120, 140);
    m.ctl.AutoRefresh(false);
    m.ctl.HeaderText("Menu");
    m.ctl.HeaderBackColor(RGB(0, 100, 0));
    m.ctl.ShowGapLines(true);
    m.ctl.GapTopColor(RGB(255, 0, 0));
    m.ctl.GapBottomColor(RGB(0, 0, 255));
    m.ctl.SelectBackColor(RGB(250, 250, 0));
    m.ctl.RoundCorners(true);
    m.ctl.WindowColor(RGB(0, 255, 255));
    m.ctl.AddMenu("keyA", "Alpha");  // row 20..40
    m.ctl.AddGap(8);                 // 41..48: lines at 43 and 44
    m.ctl.AddMenu("keyB", "Beta");   // row 49..69
    m.ctl.AutoRefresh(true);

    EXPECT_EQ(m.Pixel(60, 0), RGB(128, 128, 128));
    EXPECT_EQ(m.Pixel(60, 1), RGB(164, 128, 64));
    EXPECT_EQ(m.Pixel(110, 10), RGB(0, 100, 0));
    // The gap of 8 at y = 41 draws at 41 + 4 - 1 and 41 + 4, from x = 4 to W - 4.
    EXPECT_EQ(m.Pixel(4, 44), RGB(255, 0, 0));
    EXPECT_EQ(m.Pixel(115, 44), RGB(255, 0, 0));
    EXPECT_EQ(m.Pixel(60, 45), RGB(0, 0, 255));
    EXPECT_NE(m.Pixel(3, 44), RGB(255, 0, 0));
    EXPECT_NE(m.Pixel(116, 44), RGB(255, 0, 0));

    // With ShowHighlight off the selected item looks like the others.
    m.ctl.MenuSelected("keyB");
    EXPECT_NE(m.Pixel(115, 50), RGB(250, 250, 0));
    m.ctl.ShowHighlight(true);
    EXPECT_EQ(m.Pixel(115, 50), RGB(250, 250, 0));
    EXPECT_EQ(m.Pixel(0, 69), RGB(250, 250, 0));

    for (auto [x, y] : {std::pair{0, 0},
                        {1, 0},
                        {0, 1},
                        {119, 0},
                        {118, 0},
                        {119, 1},
                        {0, 139},
                        {0, 138},
                        {1, 139},
                        {119, 139},
                        {119, 138},
                        {118, 139}})
        EXPECT_EQ(m.Pixel(x, y), RGB(0, 255, 255)) << x << "," << y;
    EXPECT_NE(m.Pixel(2, 0), RGB(0, 255, 255));
    m.Save("wdMenu-vertical-selected.png");
}

TEST(wdMenu, HoverUnderlinesAndCheckGlyphShowsDisabledState) {
    MenuHost m(140, 90);
    m.ctl.AddMenu("keyA", "Alpha");
    m.ctl.AddMenu("keyB", "&Checked", true, "", true);
    m.ctl.MenuValue("keyB", true);
    const QImage plain = m.Grab();
    m.MoveTo(10, kTop + 5);
    const QImage hovered = m.Grab();
    EXPECT_NE(plain, hovered);
    m.Save("wdMenu-vertical-hover.png");
    m.MoveTo(139, 89);  // off the item: the underline goes at once
    EXPECT_EQ(plain, m.Grab());

    // Disabled: only the glyph changes, the text keeps its colour.
    const QImage enabledRow = m.Grab().copy(0, kTop + kRow, 140, kRow);
    m.ctl.MenuEnabled("keyB", false);
    const QImage disabledRow = m.Grab().copy(0, kTop + kRow, 140, kRow);
    EXPECT_NE(enabledRow.copy(18, 0, 20, kRow), disabledRow.copy(18, 0, 20, kRow));
    EXPECT_EQ(enabledRow.copy(40, 0, 100, kRow), disabledRow.copy(40, 0, 100, kRow));
    m.Save("wdMenu-vertical-disabled-check.png");
}

TEST(wdMenu, ImagesComeFromTheImageLibraryOrAreLeftOut) {
    auto saved = modBase::ImageLibrary;
    modBase::ImageLibrary = chrometest::SolidImages({{"imgGreen", RGB(0, 200, 0)}});
    {
        MenuHost m(140, 60);
        m.ctl.AddMenu("keyA", "Alpha", false, "imgGreen");
        EXPECT_EQ(m.Pixel(4 + 8, kTop + 2 + 8), RGB(0, 200, 0));
        modBase::ImageLibrary.reset();
        m.ctl.Refresh();
        EXPECT_NE(m.Pixel(4 + 8, kTop + 2 + 8), RGB(0, 200, 0));
    }
    modBase::ImageLibrary = saved;
}

TEST(wdMenu, HorizontalStripPlacesHeaderItemsAndSlots) {
    MenuHost m(500, 30);
    m.ctl.AutoRefresh(false);
    m.ctl.Layout(1);
    m.ctl.HeaderText("Action Items");
    m.ctl.HeaderBackColor(RGB(0, 0, 128));
    m.ctl.ShowHighlight(true);
    m.ctl.AddGap(8);
    m.ctl.AddMenu("keyPrint", "&Print");
    m.ctl.AddControl("keyList", 182);
    m.ctl.AddMenu("keyMore", "More", false, "", true);
    m.ctl.AutoRefresh(true);

    // The header's width is where the entries start.
    int hw = 0;
    while (hw < 500 && m.Pixel(hw, 2) == RGB(0, 0, 128)) ++hw;
    ASSERT_GT(hw, 20);
    const int32_t printWidth = m.ctl.Entries()[1].Width;
    int32_t l = 0, t = 0, w = 0, h = 0;
    m.ctl.GetMenuRect("KEYLIST", l, t, w, h);
    EXPECT_EQ(l, hw + 8 + printWidth);
    EXPECT_EQ(t, 5);  // 30 / 2 - 10
    EXPECT_EQ(w, 182);
    EXPECT_EQ(h, 20);
    l = -1;
    m.ctl.GetMenuRect("keyPrint", l, t, w, h);  // only slots match in this layout
    EXPECT_EQ(l, -1);

    m.Click(hw + 8 + 2, 15);
    m.Click(hw + 8 + printWidth + 182 + 5, 15);
    EXPECT_EQ(m.Take(), (Log{"keyPrint", "keyMore"}));
    EXPECT_TRUE(m.ctl.MenuValue("keyMore"));
    m.Focus();
    m.Save("wdMenu-horizontal.png");
}

}  // namespace
