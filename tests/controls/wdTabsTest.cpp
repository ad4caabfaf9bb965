// The tab strip driven with the mouse, the arrow keys and access keys, as
// its owners fill it, with its client rectangle and its three looks.
#include <gtest/gtest.h>

#include "controls/wdTabs.h"
#include "platform/forms/Constants.h"
#include "tests/controls/ChromeTestHost.h"

namespace {

using chrometest::RGB;
using chrometest::Rgb;
using Log = std::vector<std::string>;

class TestTabs : public wdTabs {
public:
    using wdTabs::wdTabs;
    void AccessKey(char c) { UserControl_AccessKeyPress(static_cast<int16_t>(c)); }
};

struct TabsHost : chrometest::Hosted<TestTabs> {
    TabsHost(int w = 300, int h = 120) : Hosted(w, h) {
        ctl.TabClicked.Connect([this](const std::string& k) { events.push_back(k); });
    }
    Log Take() { return std::exchange(events, {}); }
    int LeftOf(int index) {
        int left = 0;
        for (int i = 0; i < index - 1; ++i) left += ctl.Tabs()[static_cast<size_t>(i)].Width;
        return left;
    }
    void ClickTab(int index) { Click(LeftOf(index) + 5, 10); }
};

// A screen's strip: Form and Help, the first selected.
void FillLikeAScreen(wdTabs& tabs) {
    tabs.AddTab("keyForm", "&Form");
    tabs.AddTab("keyHelp", "&Help");
    tabs.SelectTab("keyForm");
}

TEST(wdTabs, AScreenSelectsItsFirstPageAndKeysAreLoose) {
    TabsHost t;
    FillLikeAScreen(t.ctl);
    EXPECT_EQ(t.Take(), (Log{"keyForm"}));
    EXPECT_EQ(t.ctl.TabSelected(), "keyForm");
    t.ctl.SelectTab("  keyform ");  // the selected tab again: nothing
    EXPECT_TRUE(t.Take().empty());
    t.ctl.SelectTab(" KEYHELP");
    EXPECT_EQ(t.Take(), (Log{"keyHelp"}));
    EXPECT_EQ(t.ctl.TabCount(), 2);
    EXPECT_EQ(t.ctl.TabKey(2), "keyHelp");
    EXPECT_EQ(t.ctl.TabKey(3), "");
    EXPECT_EQ(t.ctl.TabText("KEYHELP"), "&Help");
    EXPECT_EQ(t.ctl.TabText("none"), "");
    EXPECT_FALSE(t.ctl.TabEnabled("none"));
}

TEST(wdTabs, AddingNeverSelectsAndTheWidthIsTheBoldCaptionPlusSixteen) {
    TabsHost t;
    t.ctl.AddTab("keyHelp", "&Help");
    EXPECT_EQ(t.ctl.TabSelected(), "");
    EXPECT_TRUE(t.Take().empty());
    const TabRecord& tab = t.ctl.Tabs()[0];
    EXPECT_EQ(tab.AccessChar, "H");
    auto bold = modChrome::SpecOf(t.ctl.Font());
    bold.Bold = true;
    EXPECT_EQ(tab.Width, modChrome::MeasureText(t.ctl.hDC(), bold, "&Help") + 16);
    EXPECT_EQ(t.ctl.AccessKeys(), "H");
}

TEST(wdTabs, MouseSelectsOnlyEnabledUnselectedTabsInsideTheTabRow) {
    TabsHost t;
    t.ctl.AddTab("a", "&One");
    t.ctl.AddTab("b", "&Two", false);
    t.ctl.AddTab("c", "T&hree");
    t.ctl.SelectTab("a");
    t.Take();
    t.ClickTab(1);                                         // selected already
    t.ClickTab(2);                                         // disabled
    t.Click(t.LeftOf(3) + t.ctl.Tabs()[2].Width + 5, 10);  // right of the last tab
    t.Click(t.LeftOf(3) + 5, 0);                           // Y = 0 and Y = TabHeight are outside
    t.Click(t.LeftOf(3) + 5, 21);
    EXPECT_TRUE(t.Take().empty());
    t.Click(t.LeftOf(3) + 5, 20);
    EXPECT_EQ(t.Take(), (Log{"c"}));

    // At a shared edge the left tab wins unless it is selected or disabled.
    const int edge = t.LeftOf(2);
    t.Click(edge, 10);
    EXPECT_EQ(t.Take(), (Log{"a"}));
    t.ctl.TabEnabled("b", true);
    t.Click(edge, 10);  // a is selected now: b takes the edge
    EXPECT_EQ(t.Take(), (Log{"b"}));
}

TEST(wdTabs, ArrowKeysMoveToTheNearestEnabledTabWithoutWrapping) {
    TabsHost t;
    t.ctl.AddTab("a", "A");
    t.ctl.AddTab("b", "B", false);
    t.ctl.AddTab("c", "C");
    t.KeyDown(forms::vbKeyLeft);  // nothing selected: Left does nothing
    EXPECT_TRUE(t.Take().empty());
    t.KeyDown(forms::vbKeyRight);  // nothing selected: the first enabled tab
    t.KeyDown(forms::vbKeyRight);  // skips the disabled one
    t.KeyDown(forms::vbKeyRight);  // at the end: no wrap
    EXPECT_EQ(t.Take(), (Log{"a", "c"}));
    t.KeyDown(forms::vbKeyLeft);
    t.KeyDown(forms::vbKeyLeft);
    EXPECT_EQ(t.Take(), (Log{"a"}));
}

TEST(wdTabs, AccessKeysAndCaptionChanges) {
    TabsHost t;
    t.ctl.AddTab("keyStand", "S&tandings");
    t.ctl.AddTab("keyAcc", "&Accounting", false);
    t.ctl.AddTab("keyTies", "&Ties");
    EXPECT_EQ(t.ctl.AccessKeys(), "TAT");
    t.ctl.AccessKey('t');  // every enabled, unselected match in order
    EXPECT_EQ(t.Take(), (Log{"keyStand", "keyTies"}));
    EXPECT_EQ(t.ctl.TabSelected(), "keyTies");
    t.ctl.AccessKey('a');  // disabled
    EXPECT_TRUE(t.Take().empty());

    // A longer caption: clicks follow the new widths, the hover boxes keep
    // the old extents.
    int oldTotal = 0;
    for (const auto& tab : t.ctl.Tabs()) oldTotal += tab.Width;
    const int oldWidth = t.ctl.Tabs()[0].Width;
    t.ctl.TabText("KEYSTAND", "&Standings and more");
    EXPECT_EQ(t.ctl.AccessKeys(), "SAT");
    EXPECT_GT(t.ctl.Tabs()[0].Width, oldWidth + 20);
    t.MoveTo(oldWidth - 5, 10);
    EXPECT_EQ(t.ctl.MousePointer(), forms::vbCustom);
    t.MoveTo(oldTotal + 5, 10);  // on the third tab now, but past every box
    EXPECT_EQ(t.ctl.MousePointer(), forms::vbDefault);
    t.Click(oldWidth + 10, 10);  // the first tab reaches here now
    EXPECT_EQ(t.Take(), (Log{"keyStand"}));
    t.Leave();
    EXPECT_EQ(t.ctl.MousePointer(), forms::vbDefault);
}

TEST(wdTabs, EnablingOrDisablingTheSelectedTabClearsTheSelectionSilently) {
    TabsHost t;
    FillLikeAScreen(t.ctl);
    t.Take();
    t.ctl.TabEnabled("keyForm", true);
    EXPECT_EQ(t.ctl.TabSelected(), "");
    EXPECT_TRUE(t.Take().empty());
    t.ctl.TabEnabled("keyhelp", false);
    EXPECT_FALSE(t.ctl.TabEnabled("keyHelp"));
    t.ctl.SelectTab("keyHelp");
    EXPECT_TRUE(t.Take().empty());

    t.ctl.Clear();
    EXPECT_EQ(t.ctl.TabCount(), 0);
    EXPECT_EQ(t.ctl.AccessKeys(), "");
    t.ClickTab(1);
    t.KeyDown(forms::vbKeyRight);
    EXPECT_TRUE(t.Take().empty());
}

TEST(wdTabs, TabHeightMinimumPersistenceAndClientRectangle) {
    TabsHost t(300, 120);
    t.ctl.TabHeight(5);
    EXPECT_EQ(t.ctl.TabHeight(), 12);
    t.ctl.TabHeight(21);
    struct Case {
        int32_t style, left, top, width, height;  // pixels
    };
    const Case cases[] = {{0, 5, 25, 291, 90}, {1, 2, 23, 296, 95}, {2, 0, 23, 300, 97}, {7, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        t.ctl.Style(c.style);
        EXPECT_EQ(t.ctl.ClientLeft(), c.left * 15) << c.style;
        EXPECT_EQ(t.ctl.ClientTop(), c.top * 15) << c.style;
        EXPECT_EQ(t.ctl.ClientWidth(), c.width * 15) << c.style;
        EXPECT_EQ(t.ctl.ClientHeight(), c.height * 15) << c.style;
    }

    t.ctl.Style(2);
    t.ctl.TabHeight(32);
    t.ctl.BackColor(RGB(255, 128, 0));
    t.ctl.ActiveTabColor(RGB(0, 0, 255));
    const forms::PropertyBag saved = t.ctl.SaveProperties();
    TestTabs copy(t.form, "copy");
    copy.Site(&saved);
    EXPECT_EQ(copy.Style(), 2);
    EXPECT_EQ(copy.TabHeight(), 32);
    EXPECT_EQ(copy.BackColor(), RGB(255, 128, 0));
    EXPECT_EQ(copy.ActiveTabColor(), RGB(0, 0, 255));
    EXPECT_EQ(copy.InactiveTextColor(), forms::vbButtonText);
    // A strip made without saved settings has the stock colours, not black.
    EXPECT_EQ(t.ctl.InactiveTabColor(), forms::vbButtonFace);
}

TEST(wdTabs, StylesPaint) {
    const int32_t hi = Rgb(forms::vb3DHighlight);
    {
        // Raised: a frame, the tab row band, the base line under the other tabs.
        TabsHost t(300, 120);
        t.ctl.AppColor(RGB(200, 200, 255));
        t.ctl.BackColor(RGB(240, 240, 240));
        t.ctl.ActiveTabColor(RGB(255, 255, 200));
        FillLikeAScreen(t.ctl);
        EXPECT_EQ(t.Pixel(0, 60), Rgb(static_cast<int32_t>(0x80000016u)));  // raised edge, outer light
        EXPECT_EQ(t.Pixel(150, 60), RGB(240, 240, 240));
        EXPECT_EQ(t.Pixel(290, 10), RGB(200, 200, 255));
        EXPECT_EQ(t.Pixel(290, 20), hi);  // base line at TabHeight - 1
        EXPECT_EQ(t.Pixel(3, 10), RGB(255, 255, 200));
        t.Focus();
        t.Save("wdTabs-raised-focus.png");
    }
    {
        TabsHost t(300, 120);
        t.ctl.Style(1);
        t.ctl.AddTab("a", "&Standings");
        t.ctl.AddTab("b", "&Accounting", false);
        t.ctl.SelectTab("a");
        t.Save("wdTabs-sunken-disabled.png");
        EXPECT_EQ(t.Pixel(1, 60), Rgb(forms::vb3DDKShadow));  // sunken page edge, inner dark
    }
    {
        // Flat with TabHeight 32: a band of the active colour from 22 to 31.
        TabsHost t(300, 120);
        t.ctl.Style(2);
        t.ctl.TabHeight(32);
        t.ctl.AppColor(forms::vbWindowBackground);
        t.ctl.ActiveTabColor(RGB(0, 0, 255));
        t.ctl.ActiveTextColor(RGB(255, 255, 255));
        t.ctl.BackColor(RGB(255, 128, 0));
        FillLikeAScreen(t.ctl);
        EXPECT_EQ(t.Pixel(290, 22), RGB(0, 0, 255));
        EXPECT_EQ(t.Pixel(290, 31), RGB(0, 0, 255));
        EXPECT_EQ(t.Pixel(290, 21), Rgb(forms::vbWindowBackground));
        EXPECT_EQ(t.Pixel(290, 32), Rgb(forms::vbWindowBackground));
        EXPECT_EQ(t.Pixel(1, 1), Rgb(forms::vbWindowBackground));  // clipped corner
        EXPECT_EQ(t.Pixel(3, 25), RGB(0, 0, 255));
        t.MoveTo(t.LeftOf(2) + 5, 10);
        t.Save("wdTabs-flat-hover.png");
    }
    {
        TabsHost t(300, 60);
        t.ctl.Style(5);  // no painter: the control's back colour only
        t.ctl.BackColor(RGB(10, 20, 30));
        FillLikeAScreen(t.ctl);
        EXPECT_EQ(t.Pixel(5, 5), RGB(10, 20, 30));
    }
}

}  // namespace
