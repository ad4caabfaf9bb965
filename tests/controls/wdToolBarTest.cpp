// The toolbar driven with the mouse: push buttons, toggles and option
// groups, hover with hand pointer and tooltip text, double-clicks; its
// forced heights, button widths, hosted controls and what it paints.
#include <gtest/gtest.h>

#include "controls/wdToolBar.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"
#include "tests/controls/ChromeTestHost.h"

namespace {

using chrometest::RGB;
using chrometest::Rgb;
using Log = std::vector<std::string>;
using Face = wdToolBar::ButtonFace;

// Hosts the toolbar at the given width and 28 pixels high, and records the key of every
// ButtonPressed in events; Take hands back that log and empties it, so each check sees only the
// presses since the last Take.
struct BarHost : chrometest::Hosted<wdToolBar> {
    explicit BarHost(int width = 300) : Hosted(width, 28) {
        ctl.ButtonPressed.Connect([this](const std::string& k) { events.push_back(k); });
    }
    Log Take() { return std::exchange(events, {}); }
    // KeyIndex counts from 1 (Key(1) is the first button), so one is taken off to index Buttons();
    // with duplicate keys this finds the last such button.
    const ToolButton& B(const std::string& key) { return ctl.Buttons()[static_cast<size_t>(ctl.KeyIndex(key) - 1)]; }
    // The middle of a button.
    int X(const std::string& key) { return B(key).Left + B(key).Width / 2; }
    // Eight pixels below the top margin lands inside a button's face; with the default margin of 4
    // that is y 12.
    int Y() { return ctl.TopMargin() + 8; }
    void ClickOn(const std::string& key) { Click(X(key), Y()); }
};

// The main window's bar: previous, week placeholder, next, separator, two
// toggles, refresh.
void FillLikeTheMainWindow(wdToolBar& bar, std::shared_ptr<clsImages> images) {
    // The library goes in before the buttons because AddButton resolves each image key as the
    // button is added; a key the library lacks leaves ImageIndex 0.
    bar.ImageClass(std::move(images));
    bar.Clear();
    bar.AddButton("keyPrev", Face::kPush, "imgPrev", "Prev", "Previous week");
    // The last two arguments give the placeholder a width of 60 and a place height of 21, room for
    // a hosted control.
    bar.AddButton("keyWeek", Face::kPlaceholder, "", "", "", "", 60, 21);
    bar.AddButton("keyNext", Face::kPush, "imgNext", "Next", "Next week");
    bar.AddButton("gap01", Face::kSeparator);
    bar.AddButton("keyPicks", Face::kToggle, "imgLock", "Picks Locked", "Lock the picks");
    bar.AddButton("keyLock", Face::kToggle, "", "Week Completed", "Complete the week");
    bar.AddButton("keyRefresh", Face::kPush, "imgRefresh", "", "Refresh");
}

std::shared_ptr<clsImages> Images() {
    return chrometest::SolidImages({{"imgPrev", RGB(0, 128, 0)},
                                    {"imgNext", RGB(0, 0, 192)},
                                    {"imgLock", RGB(192, 0, 0)},
                                    {"imgRefresh", RGB(128, 0, 128)}});
}

// The bar forces its own height: 28 with the border gives a top margin of 4, rounded without the
// border 26 and 3, and neither 25 and 1; a written height is ignored each time.
TEST(wdToolBar, HeightAndTopMarginFollowBorderAndRounded) {
    BarHost bar;
    EXPECT_EQ(bar.ctl.Height(), 28);
    EXPECT_EQ(bar.ctl.TopMargin(), 4);
    bar.ctl.Height(60);  // the bar keeps its own height
    EXPECT_EQ(bar.ctl.Height(), 28);
    bar.ctl.Rounded(true);
    bar.ctl.Border(false);
    EXPECT_EQ(bar.ctl.Height(), 26);
    EXPECT_EQ(bar.ctl.TopMargin(), 3);
    bar.ctl.Rounded(false);
    bar.ctl.Height(40);
    EXPECT_EQ(bar.ctl.Height(), 25);
    EXPECT_EQ(bar.ctl.TopMargin(), 1);
}

TEST(wdToolBar, ButtonWidthsLeftsAndAutoSize) {
    BarHost bar;
    auto images = Images();
    bar.ctl.ImageClass(images);
    bar.ctl.AddButton("keyWeek", Face::kPlaceholder, "", "", "", "", 60, 21);
    bar.ctl.AddButton("", Face::kSeparator);
    bar.ctl.AddButton("keyRefresh", Face::kPush, "imgRefresh");
    EXPECT_EQ(bar.B("keyWeek").Width, 60);
    EXPECT_EQ(bar.B("keyWeek").PlaceHeight, 21);
    EXPECT_EQ(bar.B("").Width, 6);
    // An image-only button is 23 wide, a separator 6; Lefts start at 2 and add up, so keyRefresh
    // sits at 2 + 60 + 6 = 68 and ends at 91, and AutoSize makes the bar 92.
    EXPECT_EQ(bar.B("keyRefresh").Width, 23);  // image only
    EXPECT_EQ(bar.B("keyRefresh").PlaceHeight, 22);
    EXPECT_EQ(bar.B("keyWeek").Left, 2);
    EXPECT_EQ(bar.B("keyRefresh").Left, 2 + 60 + 6);
    bar.ctl.AutoSize();
    EXPECT_EQ(bar.ctl.Width(), 92);

    bar.ctl.AddButton("keyPrev", Face::kPush, "imgPrev", "Prev");
    bar.ctl.AddButton("keyText", Face::kPush, "", "Prev");
    bar.ctl.AddButton("keyBare", Face::kToggle);
    bar.ctl.AddButton("keyLost", Face::kPush, "noSuchImage");
    // A text-only button is its caption plus 4; adding an image adds 23 more, so keyPrev is
    // caption + 27, and a button with neither falls back to 23.
    const int32_t caption = bar.B("keyText").Width - 4;
    EXPECT_GT(caption, 0);
    EXPECT_EQ(bar.B("keyPrev").Width, caption + 27);
    EXPECT_EQ(bar.B("keyBare").Width, 23);
    EXPECT_EQ(bar.B("keyLost").ImageIndex, 0);
    EXPECT_EQ(bar.B("keyPrev").ImageIndex, images->ReturnIndex("imgPrev"));

    // Changing a caption lays every button out again, so keyBare moves to start exactly where the
    // wider keyText now ends.
    bar.ctl.Text("keyText", "A much longer caption");  // re-lays out
    EXPECT_GT(bar.B("keyText").Width, caption + 4);
    EXPECT_EQ(bar.B("keyBare").Left, bar.B("keyText").Left + bar.B("keyText").Width);
    // Key counts from 1 like KeyIndex; 0 and an index past the last button give an empty key.
    EXPECT_EQ(bar.ctl.Key(1), "keyWeek");
    EXPECT_EQ(bar.ctl.Key(0), "");
    EXPECT_EQ(bar.ctl.Key(99), "");
}

// A push button reports only on a left release that is still over it; moving off before the
// release cancels, and a right press and release report nothing.
TEST(wdToolBar, PushButtonRaisesOnReleaseOverItself) {
    BarHost bar;
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.MoveTo(bar.X("keyPrev"), bar.Y());
    bar.Down(bar.X("keyPrev"), bar.Y());
    EXPECT_TRUE(bar.Take().empty());
    bar.MoveTo(290, bar.Y());  // off the button before the release
    bar.Up(290, bar.Y());
    EXPECT_TRUE(bar.Take().empty());

    bar.ClickOn("keyPrev");
    EXPECT_EQ(bar.Take(), (Log{"keyPrev"}));
    bar.MoveTo(bar.X("keyNext"), bar.Y());  // a right press does nothing
    bar.Down(bar.X("keyNext"), bar.Y(), win::WM_RBUTTONDOWN);
    bar.Up(bar.X("keyNext"), bar.Y(), win::WM_RBUTTONUP);
    EXPECT_TRUE(bar.Take().empty());
}

// At 600 wide every button fits. A toggle reports on the press that turns it on and on the release
// that turns it off, so each switch gives one event.
TEST(wdToolBar, ToggleRaisesOnThePressThatSwitchesItOnAndTheReleaseThatSwitchesItOff) {
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.MoveTo(bar.X("keyLock"), bar.Y());
    bar.Down(bar.X("keyLock"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyLock"}));
    EXPECT_TRUE(bar.ctl.value("keyLock"));
    bar.Up(bar.X("keyLock"), bar.Y());
    EXPECT_TRUE(bar.Take().empty());
    EXPECT_TRUE(bar.ctl.value("keyLock"));

    bar.Down(bar.X("keyLock"), bar.Y());
    EXPECT_TRUE(bar.Take().empty());
    bar.Up(bar.X("keyLock"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyLock"}));
    EXPECT_FALSE(bar.ctl.value("keyLock"));
}

TEST(wdToolBar, WritingValue) {
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    // Writing true to a toggle reports it as if pressed; writing false is silent, a push button
    // keeps no value, and an unknown key is ignored.
    bar.ctl.value("keyLock", true);
    EXPECT_EQ(bar.Take(), (Log{"keyLock"}));
    bar.ctl.value("keyLock", false);
    EXPECT_TRUE(bar.Take().empty());
    EXPECT_FALSE(bar.ctl.value("keyLock"));
    bar.ctl.value("keyPrev", true);  // a push button takes no value
    EXPECT_FALSE(bar.ctl.value("keyPrev"));
    bar.ctl.value("unknown", true);
    EXPECT_TRUE(bar.Take().empty());
}

TEST(wdToolBar, OptionGroupSwitchesEveryButtonOfTheGroup) {
    BarHost bar(400);
    bar.ctl.AddButton("keyFit", Face::kOption, "", "Fit", "", "zoom");
    bar.ctl.AddButton("keyFull", Face::kOption, "", "Full", "", "zoom");
    bar.ctl.AddButton("keyWide", Face::kToggle, "", "Wide", "", "zoom");
    // Group names compare exactly, so "ZOOM" is a group of its own and keyOther is untouched by
    // the zoom buttons.
    bar.ctl.AddButton("keyOther", Face::kOption, "", "Other", "", "ZOOM");  // group keys compare exactly
    bar.ctl.value("keyWide", true);
    bar.ctl.value("keyOther", true);
    // Writes do not enforce the group, so keyWide, keyOther and keyFull are all on before the
    // click.
    bar.ctl.value("keyFull", true);  // a write changes only its own button
    bar.Take();

    // Clicking an option turns off every other button of its group, the toggle keyWide included,
    // and reports only the clicked key.
    bar.ClickOn("keyFit");
    EXPECT_EQ(bar.Take(), (Log{"keyFit"}));
    EXPECT_TRUE(bar.ctl.value("keyFit"));
    EXPECT_FALSE(bar.ctl.value("keyFull"));
    EXPECT_FALSE(bar.ctl.value("keyWide"));  // even a toggle of the group
    EXPECT_TRUE(bar.ctl.value("keyOther"));
    // An option that is already on stays on and reports nothing.
    bar.ClickOn("keyFit");  // already on: nothing
    EXPECT_TRUE(bar.Take().empty());
    EXPECT_TRUE(bar.ctl.value("keyFit"));
}

TEST(wdToolBar, KeyIndexFindsTheLastButtonOfAKey) {
    BarHost bar;
    bar.ctl.AddButton("keyA", Face::kPush, "", "A");
    bar.ctl.AddButton("", Face::kSeparator);
    bar.ctl.AddButton("keyB", Face::kPush, "", "B");
    bar.ctl.AddButton("", Face::kSeparator);
    // Two separators share the empty key and KeyIndex gives the later one, 4; "KEYA" finds nothing
    // since keys are case-sensitive.
    EXPECT_EQ(bar.ctl.KeyIndex(""), 4);
    EXPECT_EQ(bar.ctl.KeyIndex("KEYA"), 0);
    EXPECT_EQ(bar.ctl.ButtonCount(), 4);
    bar.ctl.Clear();
    EXPECT_EQ(bar.ctl.ButtonCount(), 0);
    EXPECT_EQ(bar.ctl.KeyIndex("keyA"), 0);
}

// Hovering an enabled push button gives the custom hand pointer and its tooltip; a placeholder
// gives neither, and a disabled button only its tooltip and no press.
TEST(wdToolBar, HoverGivesHandAndTooltipDisabledButtonsOnlyTheTooltip) {
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.ctl.Enabled("keyNext", false);
    EXPECT_FALSE(bar.ctl.Enabled("keyNext"));

    bar.MoveTo(bar.X("keyPrev"), bar.Y());
    EXPECT_EQ(bar.ctl.MousePointer(), forms::vbCustom);
    EXPECT_EQ(bar.ctl.CurrentToolTip(), "Previous week");
    bar.MoveTo(bar.X("keyWeek"), bar.Y());  // a placeholder
    EXPECT_EQ(bar.ctl.MousePointer(), forms::vbDefault);
    EXPECT_EQ(bar.ctl.CurrentToolTip(), "");
    bar.MoveTo(bar.X("keyNext"), bar.Y());  // disabled: tooltip, no hand, no press
    EXPECT_EQ(bar.ctl.MousePointer(), forms::vbDefault);
    EXPECT_EQ(bar.ctl.CurrentToolTip(), "Next week");
    bar.Down(bar.X("keyNext"), bar.Y());
    bar.Up(bar.X("keyNext"), bar.Y());
    EXPECT_TRUE(bar.Take().empty());
    // Leaving the bar clears the tooltip and puts the pointer back to default.
    bar.Leave();
    EXPECT_EQ(bar.ctl.CurrentToolTip(), "");
    EXPECT_EQ(bar.ctl.MousePointer(), forms::vbDefault);
}

// A dialog opened from a button takes the mouse away; closed over the
// unmoved pointer, the next click on the button still counts.
TEST(wdToolBar, AClickAfterTheMouseLeftCountsWithoutAMove) {
    // The press after Leave comes with no move, yet it still counts and restores the hover
    // tooltip.
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.ClickOn("keyPrev");
    bar.Leave();
    bar.Down(bar.X("keyPrev"), bar.Y());
    bar.Up(bar.X("keyPrev"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyPrev", "keyPrev"}));
    EXPECT_EQ(bar.ctl.CurrentToolTip(), "Previous week");
}

// Each half of a double-click is a full press, so a push button reports twice.
TEST(wdToolBar, DoubleClickIsTwoPresses) {
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.DoubleClick(bar.X("keyNext"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyNext", "keyNext"}));

    // A toggle switches on with the first click and off again with the second.
    bar.DoubleClick(bar.X("keyLock"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyLock", "keyLock"}));
    EXPECT_FALSE(bar.ctl.value("keyLock"));
    // One that was on switches off and on again.
    bar.ctl.value("keyLock", true);
    bar.Take();
    bar.DoubleClick(bar.X("keyLock"), bar.Y());
    EXPECT_EQ(bar.Take(), (Log{"keyLock", "keyLock"}));
    EXPECT_TRUE(bar.ctl.value("keyLock"));
}

TEST(wdToolBar, MoveControlPlacesAHostedControlOnItsButton) {
    BarHost bar;
    forms::PictureBox week(bar.ctl, "picWeek");
    bar.ctl.AddButton("keyPrev", Face::kPush, "", "Prev");
    // The hosted control takes the button's Left, the top margin (4), the button's width and its
    // place height; an unknown key leaves the control where it is.
    bar.ctl.AddButton("keyWeek", Face::kPlaceholder, "", "", "", "", 152, 21);
    bar.ctl.MoveControl("keyWeek", week);
    EXPECT_EQ(week.Left(), static_cast<float>(bar.B("keyWeek").Left));
    EXPECT_EQ(week.Top(), 4.0f);
    EXPECT_EQ(week.Width(), 152.0f);
    EXPECT_EQ(week.Height(), 21.0f);
    bar.ctl.MoveControl("missing", week);
    EXPECT_EQ(week.Width(), 152.0f);
}

TEST(wdToolBar, PaintsFlatHotPressedAndSwitchedOnLooks) {
    BarHost bar(600);
    FillLikeTheMainWindow(bar.ctl, Images());
    bar.ctl.BackColor(RGB(230, 230, 230));
    bar.ctl.Enabled("keyRefresh", false);
    // The two system colours are turned into plain RGB so they compare with grabbed pixels.
    const int32_t hi = Rgb(forms::vb3DHighlight), sh = Rgb(forms::vbButtonShadow);
    const int T = bar.ctl.TopMargin();

    // Border lines along the top.
    EXPECT_EQ(bar.Pixel(300, 0), sh);
    EXPECT_EQ(bar.Pixel(300, 1), hi);
    // Flat: no frame; hot: raised frame (light top-left, dark bottom-right).
    const ToolButton prev = bar.B("keyPrev");
    // One pixel above the face is the frame's top line: background while flat, highlight once the
    // pointer makes the button hot.
    EXPECT_EQ(bar.Pixel(prev.Left + 5, T - 1), RGB(230, 230, 230));
    bar.MoveTo(bar.X("keyPrev"), bar.Y());
    EXPECT_EQ(bar.Pixel(prev.Left + 5, T - 1), hi);
    EXPECT_EQ(bar.Pixel(prev.Left + prev.Width - 1, T + 5), sh);
    // The image at (Left + 3, T + 2).
    EXPECT_EQ(bar.Pixel(prev.Left + 3 + 8, T + 2 + 8), RGB(0, 128, 0));
    bar.Save("wdToolBar-hot.png");

    // Pressed with the mouse inside: sunken frame and content one pixel down-right.
    bar.Down(bar.X("keyPrev"), bar.Y());
    EXPECT_EQ(bar.Pixel(prev.Left + 5, T - 1), sh);
    // The 16×16 image normally covers Left + 3 to Left + 18; pressed it shifts one pixel to Left +
    // 4 to Left + 19, so Left + 19 turns green.
    EXPECT_EQ(bar.Pixel(prev.Left + 3 + 16, T + 2 + 16), RGB(0, 128, 0));
    bar.Save("wdToolBar-pressed.png");
    bar.Up(bar.X("keyPrev"), bar.Y());

    // A toggle switched on, not hot: sunken with the checkered pattern.
    bar.ctl.value("keyPicks", true);
    // The pointer goes to the far right so keyPicks is not hot and shows its switched-on look
    // alone.
    bar.MoveTo(599, bar.Y());
    const ToolButton picks = bar.B("keyPicks");
    EXPECT_EQ(bar.Pixel(picks.Left + 5, T - 1), sh);
    // Counting background pixels inside the frame checks the checkered fill: at most about half
    // the inner area may still be plain background.
    const int patterned = chrometest::CountColour(bar, RGB(230, 230, 230), picks.Left + 2, T + 1,
                                                  picks.Left + picks.Width - 2, T + picks.PlaceHeight - 2);
    EXPECT_LT(patterned, (picks.Width - 4) * (picks.PlaceHeight - 3) / 2 + 1);
    bar.Save("wdToolBar-toggled-disabled.png");

    // ShowButtons off: a hot button has no frame.
    bar.ctl.ShowButtons(false);
    bar.MoveTo(bar.X("keyPrev"), bar.Y());
    EXPECT_EQ(bar.Pixel(prev.Left + 5, T - 1), RGB(230, 230, 230));
}

// Without the border the height is 26; the three pixels at each of the two corners checked take
// AppColor after Refresh.
TEST(wdToolBar, RoundedCornersTakeAppColorAndPropertiesPersist) {
    BarHost bar;
    bar.ctl.Rounded(true);  // takes effect with the next resize
    bar.ctl.Border(false);
    bar.ctl.AppColor(RGB(0, 255, 255));
    bar.ctl.Refresh();
    const int W = 300, H = 26;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {W - 1, H - 1}, {W - 2, H - 1}, {W - 1, H - 2}})
        EXPECT_EQ(bar.Pixel(x, y), RGB(0, 255, 255)) << x << "," << y;

    bar.ctl.HighlightColor(RGB(255, 0, 0));
    bar.ctl.ShowButtons(false);
    // Changing ShowButtons records it among the changed properties; the saved bag, sited into a
    // new bar, brings every written property back and leaves TextColor at its default.
    EXPECT_EQ(bar.ctl.ChangedProperties().count("ShowButtons"), 1u);
    const forms::PropertyBag saved = bar.ctl.SaveProperties();
    wdToolBar copy(bar.form, "copy");
    copy.Site(&saved);
    EXPECT_FALSE(copy.Border());
    EXPECT_TRUE(copy.Rounded());
    EXPECT_FALSE(copy.ShowButtons());
    EXPECT_EQ(copy.AppColor(), RGB(0, 255, 255));
    EXPECT_EQ(copy.HighlightColor(), RGB(255, 0, 0));
    EXPECT_EQ(copy.TextColor(), forms::vbButtonText);
}

}  // namespace
