// The help panel: display lines built from the entries, the pixel scroll
// range and the strips painted at a scroll position, the frame with its
// corner pixels, and the saved properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <QWidget>

#include "controls/usrHelp.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace Pewterkit;

// These are COLORREF values (0x00BBGGRR), matching what GetPixel returns.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kYellow = 0x00FFFF;

class HelpHost : public forms::Form {
public:
    HelpHost() : forms::Form("frmHelpHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, 6000, 4500);
        // Without a border, picHelp's client area here is not 100 pixels. Tests that need exact
        // row positions set the border and a height of 104.
        help.Move(0, 0, 240, 102);
        help.Site();
        Show();
    }
    usrHelp help{*this, "usrHelp1"};
};

class HelpPanel : public ::testing::Test {
protected:
    // This reads the inner picture box's DC, not the control's, so y = 0 is the first pixel row of
    // text.
    int32_t Pixel(int x, int y) { return static_cast<int32_t>(gdi::GetPixel(host.help.picHelp.hDC(), x, y)); }
    // The rows of picHelp in which some pixel has the colour.
    std::vector<int> RowsWith(int32_t colour) {
        std::vector<int> rows;
        const int w = host.help.picHelp.ClientWidthPixels();
        // A row is recorded at its first matching pixel and the scan moves on, so each row appears
        // once, in rising order.
        for (int y = 0; y < host.help.picHelp.ClientHeightPixels(); ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    // The range is half-open: from is included and to is excluded.
    static bool AnyIn(const std::vector<int>& rows, int from, int to) {
        return std::any_of(rows.begin(), rows.end(), [&](int y) { return y >= from && y < to; });
    }
    void Save(const std::string& name) {
        QWidget* w = forms::WidgetOf(host.help);
        tktest::SaveScreenshot(w->grab().toImage().scaled(w->width() * 2, w->height() * 2), name);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // The "T:" prefix folds the topic flag into the text, so one vector compare checks both.
        for (const auto& l : host.help.Lines()) texts.push_back((l.Topic ? "T:" : "") + l.Text);
        return texts;
    }

    HelpHost host;
};

TEST_F(HelpPanel, EntriesBecomeTopicDescriptionAndBlankLines) {
    host.help.AddHelp("Save", "Stores the week.");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"T:Save", "Stores the week."}));
    EXPECT_TRUE(host.help.ChangedProperties().empty());  // entries are not properties
    host.help.AddHelp("Print", "Prints it.");
    // Each entry after the first is preceded by a blank line: 2 lines, then 1 + 2 more.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"T:Save", "Stores the week.", "", "T:Print", "Prints it."}));

    host.help.Clear();
    host.help.AddHelp("Keys", "First\r\nSecond\r\n\r\nFourth");
    // The description's CR LF pairs split it into lines, and an empty line between them is kept.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"T:Keys", "First", "Second", "", "Fourth"}));

    // A long description wraps within the width less the indent; a long
    // topic is never wrapped.
    const std::string topic(60, 'T');
    host.help.Clear();
    host.help.AddHelp(topic, "one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    ASSERT_GT(host.help.Lines().size(), 2u);
    EXPECT_EQ(host.help.Lines()[0].Text, topic);
    for (const auto& l : host.help.Lines()) {
        EXPECT_EQ(l.Text.find_first_of("\r\n"), std::string::npos);
        if (!l.Topic && !l.Text.empty()) {
            EXPECT_FALSE(l.Text.front() == ' ' || l.Text.back() == ' ') << l.Text;
        }
    }
}

TEST_F(HelpPanel, ScrollRangeAndStripsFollowThePixelPosition) {
    host.help.Border(true);  // picHelp fills the control, inside the two-pixel edge
    // A two-pixel edge on each side leaves 104 - 4 = 100 pixels of client height.
    host.help.Move(0, 0, 240, 104);
    ASSERT_EQ(host.help.picHelp.ClientHeightPixels(), 100);
    host.help.TopicColor(kBlue);
    host.help.TextColor(kRed);
    // Upright strokes give pixels of the exact colour whatever the smoothing.
    host.help.AddHelp("HIT", "HIL");
    host.help.AddHelp("HIT", "HIL\r\nHIL");
    host.help.AddHelp("HIT", "HIL\r\nHIL");
    // The three entries give 2, then 1 + 3, then 1 + 3 lines, which is 10 lines. At 14 pixels each
    // that is 140 pixels, and 140 - 100 leaves a range of 40.
    ASSERT_EQ(host.help.Lines().size(), 10u);  // 140 pixels of lines
    auto& bar = *host.help.ScrollBar;
    EXPECT_EQ(bar.Max(sbVert), 40);
    EXPECT_EQ(bar.LargeChange(sbVert), 40);
    EXPECT_EQ(bar.Visible(sbVert), kTrue);
    EXPECT_EQ(bar.Enabled(sbVert), kTrue);

    // Topics are lines 1, 4 and 8: at y = 0, 42 and 98.
    auto topics = RowsWith(kBlue);
    EXPECT_TRUE(AnyIn(topics, 0, 14));
    EXPECT_FALSE(AnyIn(topics, 14, 42));
    EXPECT_TRUE(AnyIn(topics, 42, 56));
    EXPECT_FALSE(AnyIn(topics, 56, 98));

    win::SendMessageA(host.help.picHelp.hWnd(), win::WM_VSCROLL, win::SB_PAGEDOWN, 0);
    // One page is the LargeChange of 40, which here reaches Max.
    EXPECT_EQ(bar.Value(sbVert), 40);
    // The first strip is painted at y = -40: line 4 lands at y = 2, line 8 at 58.
    topics = RowsWith(kBlue);
    EXPECT_FALSE(AnyIn(topics, 0, 2));
    EXPECT_TRUE(AnyIn(topics, 2, 16));
    EXPECT_FALSE(AnyIn(topics, 16, 58));
    EXPECT_TRUE(AnyIn(topics, 58, 72));
    EXPECT_FALSE(AnyIn(topics, 72, 100));
    EXPECT_TRUE(AnyIn(RowsWith(kRed), 86, 100));  // line 10, the last
    Save("usrHelp-scrolled.png");

    host.help.Clear();
    EXPECT_EQ(bar.Visible(sbVert), kFalse);
    EXPECT_EQ(bar.Enabled(sbVert), kFalse);
    // Clear hides and disables the bar, returns it to Min, and repaints the box with only the
    // window background.
    EXPECT_EQ(bar.Value(sbVert), bar.Min(sbVert));
    EXPECT_TRUE(RowsWith(kBlue).empty());
    EXPECT_TRUE(RowsWith(kRed).empty());
    EXPECT_EQ(Pixel(50, 50), gdi::TranslateColorOrMinusOne(forms::vbWindowBackground));
}

// Filled while hidden (as every screen fills its help at start-up), the box
// wraps and fits its bar when shown, and paints as one filled in view.
TEST_F(HelpPanel, FilledWhileHiddenFitsAndPaintsWhenShown) {
    host.help.Border(true);
    host.help.Move(0, 0, 240, 104);
    host.help.TopicColor(kBlue);
    host.help.Visible(false);
    host.help.AddHelp("HIT", "HIL");
    host.help.AddHelp("HIT", "HIL\r\nHIL");
    host.help.AddHelp("HIT", "HIL\r\nHIL");
    EXPECT_EQ(host.help.Lines().size(), 10u);  // read while hidden, wrapped on request

    host.help.Visible(true);
    // Gives queued show, resize and paint events a chance to run before the bar and the pixels are
    // read.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto& bar = *host.help.ScrollBar;
    EXPECT_EQ(bar.Max(sbVert), 40);
    EXPECT_EQ(bar.Visible(sbVert), kTrue);
    EXPECT_EQ(bar.Enabled(sbVert), kTrue);
    const auto topics = RowsWith(kBlue);
    EXPECT_TRUE(AnyIn(topics, 0, 14));
    EXPECT_FALSE(AnyIn(topics, 14, 42));
    EXPECT_TRUE(AnyIn(topics, 42, 56));
}

TEST_F(HelpPanel, LinesWrapWithinTheRoomLeftBesideTheBar) {
    const std::string text = "Every member hands in a pick sheet each week with a winner for every game on the form.";
    // Four copies of the long text are enough to overflow the box and show the bar. Topic lines
    // are skipped in the check below because topics are never wrapped.
    for (int i = 0; i < 4; ++i) host.help.AddHelp("Topic", text);
    ASSERT_EQ(host.help.ScrollBar->Visible(sbVert), kTrue);
    win::RECT rc{};
    win::GetClientRect(host.help.picHelp.hWnd(), &rc);
    win::RECT outer{};
    win::GetWindowRect(host.help.picHelp.hWnd(), &outer);
    // The client rectangle is narrower than the window rectangle by the bar's width, and
    // ClientWidthPixels must report that narrower width.
    ASSERT_LT(rc.right, outer.right - outer.left);  // the bar takes its share
    EXPECT_EQ(rc.right, host.help.picHelp.ClientWidthPixels());
    auto dc = New<_clsDC>();
    ASSERT_EQ(dc->SetupDC(host.help.picHelp.hDC(), 10, 10), kTrue);
    dc->ChangeFont(host.help.Font().Name(), host.help.Font().Size());
    for (const auto& l : host.help.Lines()) {
        if (!l.Topic) {
            EXPECT_LE(dc->TextWidth(l.Text), rc.right - usrHelp::kWrapMargin) << l.Text;
        }
    }
}

TEST_F(HelpPanel, FrameShowsBorderColorWithAppColorCorners) {
    auto& help = host.help;
    help.BorderColor(kRed);
    help.AppColor(kGreen);
    help.RoundedCorners(true);
    help.BackColor(kYellow);
    help.AddHelp("Framed", "With rounded corners.");
    help.Refresh();
    // picHelp sits at (1, 1) inside a one-pixel frame, so the frame's right and bottom lines lie
    // at the client size plus one.
    const int right = help.picHelp.ClientWidthPixels() + 1;
    const int bottom = help.picHelp.ClientHeightPixels() + 1;
    const auto at = [&](int x, int y) { return static_cast<int32_t>(gdi::GetPixel(help.hDC(), x, y)); };
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
        EXPECT_EQ(at(x, y), kGreen) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 0}, {right, 1}, {5, bottom}, {0, 40}}) EXPECT_EQ(at(x, y), kRed) << x << "," << y;
    EXPECT_EQ(help.picHelp.Left(), 1);
    EXPECT_EQ(help.picHelp.Top(), 1);
    // A pixel just inside picHelp's right edge shows the back colour, not the frame.
    EXPECT_EQ(Pixel(help.picHelp.ClientWidthPixels() - 1, 60), kYellow);
    Save("usrHelp-rounded.png");

    help.RoundedCorners(false);
    help.Refresh();
    // Without rounding, the corner takes the border colour like the rest of the frame.
    EXPECT_EQ(at(0, 0), kRed);
}

TEST_F(HelpPanel, PropertiesRoundTripThroughTheSavedSet) {
    auto& help = host.help;
    // A new panel draws black text until a colour is set or read.
    EXPECT_EQ(help.TextColor(), 0);
    EXPECT_EQ(help.TopicColor(), 0);
    help.AppColor(kGreen);
    help.Border(true);
    help.RoundedCorners(true);
    help.TextColor(forms::vbWindowText);  // the default: not stored
    forms::Font font("Arial", 11);
    help.Font(font);
    const forms::PropertyBag bag = help.SaveProperties();
    // The text colour was set to its default and is not stored. The topic colour is stored
    // although it was only read above, never set.
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"appcolor", "border", "font", "roundedcorners", "topiccolor"}));

    usrHelp copy{host, "usrHelp2"};
    copy.Site(&bag);
    EXPECT_EQ(copy.AppColor(), kGreen);
    EXPECT_TRUE(copy.Border());
    // Loading border = true also gives a single border style.
    EXPECT_EQ(copy.BorderStyle(), forms::vbBorderSingle);
    EXPECT_TRUE(copy.RoundedCorners());
    EXPECT_EQ(copy.TextColor(), forms::vbWindowText);
    // The stored topic colour comes back as the 0 that was read, not as a system default.
    EXPECT_EQ(copy.TopicColor(), 0);
    EXPECT_EQ(copy.BackColor(), forms::vbWindowBackground);
    EXPECT_EQ(copy.BorderColor(), usrHelp::kDefaultBorderColor);
    EXPECT_EQ(copy.Font().Name(), "Arial");
    EXPECT_EQ(copy.Font().Size(), 11);
}

}  // namespace
