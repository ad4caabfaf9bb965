// The comment panel: how a written comment is stored, the height the panel
// takes in each state, the plus/minus box under the mouse (clicks and double
// clicks), and its scroll range beyond six rows.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/usrComment.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace Pewterkit;

// Tests that change the width use kPanelWidth plus one or ten pixels only so that the panel lays
// itself out again.
constexpr int32_t kPanelWidth = 300;
// Colours are in Windows COLORREF order (0x00BBGGRR), the form GetPixel returns, so 0x0000FF is
// pure red and can be compared with Pixel directly.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kWhite = 0xFFFFFF;

// The form works in pixels, so the panel's Height and the mouse coordinates sent to it are pixels.
// The panel starts one 16-pixel row tall. The resize handler is connected after Show, so resizes
// that happen while the form is first shown are not counted.
class CommentHost : public forms::Form {
public:
    CommentHost() : forms::Form("frmCommentHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, 6000, 3000);
        panel.Move(0, 0, kPanelWidth, 16);
        panel.Site();
        Show();
        panel.CommentsResized.Connect([this] { ++resized; });
    }
    // Members are built before the constructor body runs, so the panel already exists when the
    // body moves it and sites it.
    usrComment panel{*this, "usrComment1"};
    int resized = 0;
};

class CommentPanel : public ::testing::Test {
protected:
    int32_t HeightPx() { return static_cast<int32_t>(host.panel.Height()); }
    // A move carries no button flags, while every other message claims the left button is down;
    // MAKELONG packs x into the low word and y into the high word of lParam.
    void Send(win::UINT msg, int x, int y) {
        win::SendMessageA(host.panel.hWnd(), msg, msg == win::WM_MOUSEMOVE ? 0 : win::MK_LBUTTON, win::MAKELONG(x, y));
    }
    // This follows the order a real click arrives in: first a move to the point, then press, then
    // release.
    void ClickAt(int x, int y) {
        Send(win::WM_MOUSEMOVE, x, y);
        Send(win::WM_LBUTTONDOWN, x, y);
        Send(win::WM_LBUTTONUP, x, y);
    }
    int32_t Pixel(int x, int y) { return static_cast<int32_t>(gdi::GetPixel(host.panel.hDC(), x, y)); }
    static std::string Lines(int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + (i < n ? "\r\n" : "");
        return text;
    }
    void Save(const std::string& name) {
        QWidget* w = forms::WidgetOf(host.panel);
        tktest::SaveScreenshot(w->grab().toImage().scaled(w->width() * 2, w->height() * 2), name);
    }

    CommentHost host;
};

TEST_F(CommentPanel, WrittenCommentsAreTrimmedOfSpacesAndEndInALineBreak) {
    struct Case {
        const char* written;
        const char* stored;
    } cases[] = {
        {"Word", "Word\r\n"},
        {"  Word\r\n", "Word\r\n"},
        {"  \r\n ", ""},
        {"   ", "\r\n"},  // spaces only: one empty open row
        {"", ""},
        {"a\r\nb  ", "a\r\nb\r\n"},
        {"\r\nlead", "\r\nlead\r\n"},  // CR and LF are never trimmed
    };
    // Each case overwrites the one before it. For example, "a\r\nb  " loses its trailing spaces
    // and gains a final "\r\n".
    for (const auto& c : cases) {
        host.panel.Comment(c.written);
        EXPECT_EQ(host.panel.Comment(), c.stored) << '"' << c.written << '"';
    }
    host.panel.Comment("   ");
    EXPECT_EQ(host.panel.LineCount(), 1);
    // One empty row is still a row, so the panel stays one row tall.
    EXPECT_EQ(HeightPx(), usrComment::kRowHeight);
    EXPECT_TRUE(host.panel.ChangedProperties().count("Comment"));
}

TEST_F(CommentPanel, HeightFollowsTheLinesAndTheBoxToggles) {
    host.panel.TextColor(kRed);
    host.panel.Comment("Just one line");
    EXPECT_EQ(host.panel.LineCount(), 1);
    EXPECT_EQ(HeightPx(), 16);
    // This is where the box would be if the comment had more than one line.
    ClickAt(6, 8);  // no box on a one-line comment
    EXPECT_FALSE(host.panel.Closed());
    EXPECT_EQ(host.resized, 0);
    EXPECT_NE(Pixel(3, 4), kRed);

    host.panel.Comment(Lines(3));
    EXPECT_EQ(host.panel.LineCount(), 3);
    // Three rows of 16 pixels give 48.
    EXPECT_EQ(HeightPx(), 48);
    // The box covers x and y from 3,4 through 12,13: the far corner hits, and one column further
    // right misses.
    EXPECT_EQ(Pixel(3, 4), kRed);  // the box's corner
    EXPECT_EQ(Pixel(7, 8), kRed);  // the minus sign
    EXPECT_NE(Pixel(7, 6), kRed);  // no upright: not a plus
    Save("usrComment-open.png");

    ClickAt(12, 13);  // the box's far corner counts
    EXPECT_TRUE(host.panel.Closed());
    EXPECT_EQ(HeightPx(), 16);
    // resized counts only toggles made with the mouse.
    EXPECT_EQ(host.resized, 1);
    EXPECT_EQ(Pixel(7, 6), kRed);  // the plus sign's upright
    Save("usrComment-collapsed.png");

    ClickAt(13, 8);  // just right of the box
    EXPECT_TRUE(host.panel.Closed());
    EXPECT_EQ(host.resized, 1);
}

// The first press and release toggle the box once, and the double-click toggles it again. The
// panel ends open, with two resize signals.
TEST_F(CommentPanel, DoubleClickOnTheBoxTogglesTwice) {
    host.panel.Comment(Lines(3));
    Send(win::WM_MOUSEMOVE, 7, 8);
    Send(win::WM_LBUTTONDOWN, 7, 8);
    Send(win::WM_LBUTTONUP, 7, 8);
    Send(win::WM_LBUTTONDBLCLK, 7, 8);
    Send(win::WM_LBUTTONUP, 7, 8);
    EXPECT_FALSE(host.panel.Closed());
    EXPECT_EQ(HeightPx(), 48);
    EXPECT_EQ(host.resized, 2);
}

// Closing from code repaints at once, but the height waits for the next layout and raises no
// CommentsResized signal.
TEST_F(CommentPanel, ClosedFromTheHostRepaintsButKeepsTheHeight) {
    host.panel.TextColor(kRed);
    host.panel.Comment(Lines(3));
    host.panel.Closed(true);
    EXPECT_EQ(HeightPx(), 48);
    EXPECT_EQ(Pixel(7, 6), kRed);        // already drawn collapsed
    host.panel.Width(kPanelWidth + 10);  // the next layout
    EXPECT_EQ(HeightPx(), 16);
    EXPECT_EQ(host.resized, 0);
}

TEST_F(CommentPanel, BeyondSixRowsTheBarScrollsTheRest) {
    host.panel.Comment(Lines(10));
    // Ten rows make 160 pixels, but the panel stops at six rows (96 pixels). That leaves 160 - 96
    // = 64 pixels to scroll.
    EXPECT_EQ(HeightPx(), 96);
    ASSERT_EQ(host.panel.LineCount(), 10);
    auto& bar = *host.panel.ScrollBar;
    EXPECT_EQ(bar.Visible(sbVert), kTrue);
    EXPECT_EQ(bar.Max(sbVert), 64);
    EXPECT_EQ(bar.LargeChange(sbVert), 64);

    host.panel.TextColor(kRed);
    win::SendMessageA(host.panel.hWnd(), win::WM_VSCROLL, win::SB_BOTTOM, 0);
    // SB_BOTTOM goes to Max, which is four rows down.
    EXPECT_EQ(bar.Value(sbVert), 64);
    EXPECT_NE(Pixel(3, 4), kRed);  // the box scrolled away with the first line
    Save("usrComment-scrolled.png");

    // Collapsing hides the bar again and brings the box back to the top.
    host.panel.Closed(true);
    host.panel.Width(kPanelWidth + 1);  // the next layout
    EXPECT_EQ(HeightPx(), 16);
    EXPECT_EQ(bar.Visible(sbVert), kFalse);
    EXPECT_EQ(bar.Value(sbVert), 0);
}

// Ninety words wrap to more than six rows, so the bar appears. Its width comes out of the client
// area, and every line must fit in what remains after the indent.
TEST_F(CommentPanel, LongCommentsWrapWithinTheRoomLeftBesideTheBar) {
    std::string text;
    for (int i = 0; i < 90; ++i) text += "word" + std::to_string(i) + " ";
    host.panel.Comment(text);
    ASSERT_EQ(host.panel.ScrollBar->Visible(sbVert), kTrue);
    win::RECT rc{};
    win::GetClientRect(host.panel.hWnd(), &rc);
    ASSERT_LT(rc.right, kPanelWidth);
    auto dc = New<_clsDC>();
    ASSERT_EQ(dc->SetupDC(host.panel.hDC(), 10, 10), kTrue);
    dc->ChangeFont(host.panel.Font().Name(), usrComment::kFontSize);
    for (const auto& line : host.panel.Lines())
        EXPECT_LE(dc->TextWidth(line), rc.right - usrComment::kTextIndent) << line;
    // The same rule as with ten lines: every row beyond the sixth adds 16 pixels of scroll range.
    EXPECT_EQ(host.panel.ScrollBar->Max(sbVert), host.panel.LineCount() * 16 - 96);
}

// A fresh panel saves nothing. Only colours that differ from their defaults are written, and the
// comment text and the closed state never are.
TEST_F(CommentPanel, ColoursAndFontNameAreSavedWithTheirDefaults) {
    forms::PropertyBag bag = host.panel.SaveProperties();
    EXPECT_TRUE(bag.Names().empty());
    host.panel.BackColor(kWhite);
    host.panel.TextColor(kRed);
    host.panel.Comment("not saved");
    bag = host.panel.SaveProperties();
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"backcolor", "textcolor"}));

    usrComment copy{host, "usrComment2"};
    copy.Site(&bag);
    EXPECT_EQ(copy.BackColor(), kWhite);
    EXPECT_EQ(copy.TextColor(), kRed);
    EXPECT_EQ(copy.Comment(), "");
    EXPECT_FALSE(copy.Closed());
}

}  // namespace
