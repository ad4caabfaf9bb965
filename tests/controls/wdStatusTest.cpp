// The status bar: keyed panels, its fixed height, what it draws where, and
// its saved properties.
#include "controls/wdStatus.h"

#include "tests/controls/InputControlsHost.h"
#include "platform/gdi/Gdi.h"
#include "winsupport/Pewterkit.h"

namespace {

using c2test::Grab;
using c2test::Hosted;
using c2test::SysPixel;
using ctltest::Settle;

constexpr int kWidth = 480;

// The height of "X" in the default font plus the bar's padding.
int ExpectedBarHeight(gdi::HDC like) {
    auto dc = Pewterkit::New<Pewterkit::_clsDC>();
    const forms::Font f;
    EXPECT_TRUE(dc->SetupDC(like, 1, 1));
    dc->ChangeFont(f.Name(), f.Size());
    return dc->TextHeight("X") + 7;
}

TEST(wdStatus, KeepsItsHeightWhateverTheOwnerOrTheFontAsks) {
    Hosted<wdStatus> bar(kWidth, 50);
    const int32_t height = bar.ctl.BarHeight();
    EXPECT_EQ(height, ExpectedBarHeight(bar.ctl.hDC()));
    EXPECT_EQ(bar.ctl.Height(), height);
    bar.ctl.Height(80);
    EXPECT_EQ(bar.ctl.Height(), height);
    bar.ctl.Font(forms::Font("Arial", 20, true));
    bar.ctl.Height(5);
    EXPECT_EQ(bar.ctl.Height(), height);
    EXPECT_EQ(bar.ctl.BarHeight(), height);
}

TEST(wdStatus, PanelsAreFoundByTrimmedKeyInAnyCase) {
    Hosted<wdStatus> bar(kWidth, 20);
    bar.ctl.AddPanel("keyInfo", 120, "3 members", 2);
    bar.ctl.AddPanel("keyHelp", 180);
    EXPECT_TRUE(bar.ctl.KeyExist("  KEYINFO "));
    EXPECT_EQ(bar.ctl.PanelText(" keyinfo"), "3 members");
    bar.ctl.PanelText("KeyInfo  ", "1 team");
    EXPECT_EQ(bar.ctl.PanelText("keyInfo"), "1 team");
    EXPECT_EQ(bar.ctl.PanelText("keyHelp"), "");
    EXPECT_TRUE(bar.ctl.PanelEnabled("keyHelp"));
}

TEST(wdStatus, UnknownKeysAndRepeatedKeysChangeNothing) {
    Hosted<wdStatus> bar(kWidth, 20);
    bar.ctl.AddPanel("keyInfo", 120, "kept", 2);
    bar.ctl.AddPanel(" KEYINFO", 300, "other", 0);
    EXPECT_EQ(bar.ctl.PanelCount(), 1);
    EXPECT_EQ(bar.ctl.PanelText("keyInfo"), "kept");

    bar.ctl.PanelText("keyNone", "lost");
    bar.ctl.PanelEnabled("keyNone", true);
    EXPECT_EQ(bar.ctl.PanelText("keyNone"), "");
    EXPECT_FALSE(bar.ctl.PanelEnabled("keyNone"));
    EXPECT_FALSE(bar.ctl.KeyExist("keyNone"));

    bar.ctl.PanelEnabled("keyInfo", false);
    EXPECT_FALSE(bar.ctl.PanelEnabled("keyInfo"));
    bar.ctl.Clear();
    EXPECT_EQ(bar.ctl.PanelCount(), 0);
    EXPECT_FALSE(bar.ctl.KeyExist("keyInfo"));
}

TEST(wdStatus, FramesRunLeftToRightAndTheLastStretchesToTheEdge) {
    Hosted<wdStatus> bar(kWidth, 20);
    const int mid = bar.ctl.BarHeight() / 2;
    const QRgb face = SysPixel(win::COLOR_BTNFACE);
    const QRgb shadow = SysPixel(win::COLOR_BTNSHADOW);

    bar.ctl.AddPanel("keyOnly", 50, "alone");
    QImage one = Grab(bar.ctl);
    // A single panel is the last one: its frame spans 1 .. SW - 2 whatever its width.
    EXPECT_EQ(one.pixel(1, mid), shadow);
    EXPECT_NE(one.pixel(kWidth - 2, mid), face);
    EXPECT_EQ(one.pixel(0, mid), face);
    EXPECT_EQ(one.pixel(51, 2), shadow);  // the top edge runs on past the panel's own width

    bar.ctl.Clear();
    bar.ctl.AddPanel("keyVersion", 84, "v01.02.34", 2);
    bar.ctl.AddPanel("keyHelp", 180);
    QImage two = Grab(bar.ctl);
    EXPECT_EQ(two.pixel(1, mid), shadow);           // first frame at x = 1
    EXPECT_EQ(two.pixel(1 + 84 + 1, mid), face);    // the gap between the frames
    EXPECT_EQ(two.pixel(1 + 84 + 3, mid), shadow);  // second frame at x = 1 + 84 + 3
}

// A panel's text is kept to its box, x + 4 .. x + Width + 1: a long team name
// neither covers the next panel nor the gap, whatever its alignment; the
// rest of the bar is as it is with no text at all.
TEST(wdStatus, ALongPanelTextLeavesEveryPixelOutsideItsBoxUntouched) {
    constexpr int kPanel = 90;
    constexpr int kBoxLeft = 1 + 4;
    constexpr int kBoxRight = 1 + 4 + kPanel - 3;
    const std::string team(64, 'W');
    for (int16_t alignment : {0, 1, 2}) {
        Hosted<wdStatus> bar(kWidth, 20);
        bar.ctl.AddPanel("keyTeam", kPanel, "", alignment);
        bar.ctl.AddPanel("keyHelp", 180, "Ready");
        const QImage plain = Grab(bar.ctl);
        bar.ctl.PanelText("keyTeam", team);
        const QImage drawn = Grab(bar.ctl);
        ASSERT_EQ(plain.size(), drawn.size());
        int inside = 0, outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const bool changed = plain.pixel(x, y) != drawn.pixel(x, y);
                (x >= kBoxLeft && x < kBoxRight ? inside : outside) += changed;
            }
        EXPECT_GT(inside, 0) << "alignment " << alignment << ": the name shows in its panel";
        EXPECT_EQ(outside, 0) << "alignment " << alignment << ": pixels changed outside the panel's text box";
    }
}

// A window setting up its bar while hidden draws it once, when shown: what
// it shows then is what a bar set up in view shows.
TEST(wdStatus, PanelsSetWhileHiddenShowWhenTheBarIsShown) {
    auto setUp = [](wdStatus& bar) {
        bar.AddPanel("keyLogin", 120);
        bar.AddPanel("keyHelp", 180, "Ready");
        bar.PanelText("keyLogin", "Login: Pool Administrator");
    };
    Hosted<wdStatus> inView(kWidth, 20);
    setUp(inView.ctl);
    const QImage expected = Grab(inView.ctl);

    Hosted<wdStatus> hidden(kWidth, 20);
    hidden.ctl.Visible(false);
    Settle();
    setUp(hidden.ctl);
    hidden.ctl.Visible(true);
    const QImage shown = Grab(hidden.ctl);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown, expected);
    const QImage blank = [] {
        Hosted<wdStatus> empty(kWidth, 20);
        return Grab(empty.ctl);
    }();
    EXPECT_NE(shown, blank) << "the panels' texts are drawn";
}

TEST(wdStatus, GripIsDrawnOnlyWhenShown) {
    Hosted<wdStatus> bar(kWidth, 20);
    const QRgb face = SysPixel(win::COLOR_BTNFACE);
    auto gripPixels = [&](const QImage& img) {
        int n = 0;
        for (int x = kWidth - 20; x < kWidth - 4; ++x)
            for (int y = 2; y < bar.ctl.BarHeight(); ++y) n += img.pixel(x, y) != face;
        return n;
    };
    const QImage with = Grab(bar.ctl);
    EXPECT_GT(gripPixels(with), 0);
    bar.ctl.ShowGrip(false);
    const QImage without = Grab(bar.ctl);
    EXPECT_EQ(gripPixels(without), 0);
    EXPECT_TRUE(bar.ctl.ChangedProperties().count("ShowGrip"));
}

TEST(wdStatus, SavedPropertiesComeBack) {
    forms::PropertyBag bag;
    {
        Hosted<wdStatus> bar(kWidth, 20);
        bar.ctl.ShowGrip(false);
        bar.ctl.Font(forms::Font("Tahoma", 8));
        bag = bar.ctl.SaveProperties();
    }
    c2test::HostForm form;
    wdStatus loaded(form, "loaded");
    loaded.Site(&bag);
    EXPECT_FALSE(loaded.ShowGrip());
    EXPECT_EQ(loaded.Font().Name(), "Tahoma");

    wdStatus fresh(form, "fresh");
    fresh.Site();
    EXPECT_TRUE(fresh.ShowGrip());
    EXPECT_EQ(fresh.Font().Name(), form.Font().Name());
}

TEST(wdStatus, SheetOfLooks) {
    Hosted<wdStatus> bar(kWidth, 20);
    const QImage empty = Grab(bar.ctl);
    bar.ctl.AddPanel("keyVersion", 84, "v01.02.34", 2);
    bar.ctl.AddPanel("keyLogin", 180, "Login: Pool Administrator", 2);
    bar.ctl.AddPanel("keyInfo", 120, "12 members", 2);
    bar.ctl.AddPanel("keyHelp", 180, "Select a member to edit.");
    const QImage full = Grab(bar.ctl);
    bar.ctl.PanelText("keyInfo", "A text far wider than its little panel runs on");
    bar.ctl.ShowGrip(false);
    const QImage overflow = Grab(bar.ctl);
    // The grip's ridge; the first panel sunk (shadow above, light at its right
    // end); the long text kept inside its panel, the gap after it bare.
    c2test::SaveSheet("wdStatus", {empty, full, overflow},
                      {{475, 5, 0xFFFFFF},
                       {476, 5, 0xA0A0A0},
                       {489, 2, 0xA0A0A0},
                       {572, 2, 0xFFFFFF},
                       {1366, 8, 0xFFFFFF},
                       {1369, 8, 0xF0F0F0}});
}

}  // namespace
