// Frame scroll bars and the tooltip control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>
#include <memory>

#include "tests/platform/win/Recorder.h"
#include "tests/support/TestPaths.h"

using namespace win;
using wintest::Recorder;
using wintest::TestWindow;

namespace {

// Fills only the five fields shown; fMask tells SetScrollInfo which of the values are meant.
SCROLLINFO Info(UINT mask, int32_t min, int32_t max, uint32_t page, int32_t pos) {
    SCROLLINFO si;
    si.fMask = mask;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    return si;
}

// SIF_ALL asks for every field back in one call.
SCROLLINFO Read(HWND h, int bar) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, bar, &si);
    return si;
}

// Returns the widget's first child scroll bar with the given orientation, or nullptr when none has
// been made.
QScrollBar* BarOf(QWidget* w, Qt::Orientation o) {
    for (auto* b : w->findChildren<QScrollBar*>())
        if (b->orientation() == o) return b;
    return nullptr;
}

}  // namespace

TEST(ScrollBars, InfoRoundTripAndPositionLimits) {
    Recorder rec;
    TestWindow w(rec, 200, 100);
    auto si = Info(SIF_RANGE | SIF_PAGE, 0, 110, 10, 0);  // Max 100, LargeChange 10
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    // The highest position is max - page + 1, here 110 - 10 + 1 = 101, so 500 comes back as 101.
    si = Info(SIF_POS, 0, 0, 0, 500);
    // The position may reach max - page + 1: one more than the owner's Max.
    EXPECT_EQ(SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE), 101);
    // Below the minimum, -5 is held to 0.
    si = Info(SIF_POS, 0, 0, 0, -5);
    EXPECT_EQ(SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE), 0);
    si = Info(SIF_POS, 0, 0, 0, 37);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    const SCROLLINFO back = Read(w.hwnd, SB_VERT);
    EXPECT_EQ(back.nMin, 0);
    EXPECT_EQ(back.nMax, 110);
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 37);
    // Without a drag in progress, the track position follows the set position.
    EXPECT_EQ(back.nTrackPos, 37);

    // A page of 500 exceeds the 111 values of range 0..110, so it is held to 111. The highest
    // position then becomes 110 - 111 + 1 = 0, which pulls 37 down to 0.
    si = Info(SIF_PAGE, 0, 0, 500, 0);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    EXPECT_EQ(Read(w.hwnd, SB_VERT).nPage, 111u) << "the page is held within the range";
    EXPECT_EQ(Read(w.hwnd, SB_VERT).nPos, 0);
}

// The thumb is a raised button face with a dark edge over a checkered track
// of the scroll-bar colour and white, so it stands out.
TEST(ScrollBars, TheThumbStandsOutFromItsTrack) {
    Recorder rec;
    TestWindow w(rec, 120, 200);
    // A range of 0..199 holds 200 units, and a page of 100 is half of that, so at position 0 the
    // thumb covers the top half of the track.
    auto si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 199, 100, 0);  // the thumb fills the top half
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    w.widget->show();
    QScrollBar* bar = BarOf(w.widget, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    const QImage shot = bar->grab().toImage();
    shot.save(QString::fromStdString((tktest::outputDir() / "win-scrollbar.png").string()));
    // A COLORREF keeps red in its low byte, green in the next and blue in the third; this unpacks
    // them into a QRgb.
    const auto rgb = [](int index) {
        const COLORREF c = GetSysColor(index);
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    // An arrow button of height SM_CYVSCROLL sits at each end of the bar. The track lies between
    // them: a quarter of the way down is inside the thumb, and three quarters down is the empty
    // track.
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int mid = shot.width() / 2;
    const int trackHeight = shot.height() - 2 * arrow;
    const int thumbMiddle = arrow + trackHeight / 4;
    const int trackMiddle = arrow + trackHeight * 3 / 4;
    EXPECT_EQ(shot.pixel(mid, thumbMiddle), rgb(COLOR_BTNFACE)) << "the thumb's face";
    // The rightmost column at the thumb's height must be its dark edge.
    EXPECT_EQ(shot.pixel(shot.width() - 1, thumbMiddle), rgb(COLOR_3DDKSHADOW)) << "the thumb's dark edge";
    const QRgb a = shot.pixel(mid, trackMiddle);
    // Two side-by-side pixels of a checkered track differ.
    const QRgb b = shot.pixel(mid + 1, trackMiddle);
    EXPECT_NE(a, b) << "the track is checkered";
    for (QRgb track : {a, b}) {
        // Each pixel must be one of the two checker colours and never the thumb's face colour.
        EXPECT_TRUE(track == rgb(COLOR_SCROLLBAR) || track == rgb(COLOR_BTNHIGHLIGHT)) << std::hex << track;
        EXPECT_NE(track, rgb(COLOR_BTNFACE));
    }
}

// A tall track is drawn a band at a time, and looks as drawn in one piece.
TEST(ScrollBars, ATallTrackLooksAsDrawnWhole) {
    // One bar is given ClassicScrollBarLook and the other Qt's plain "Windows" style with the same
    // palette, so identical grabs show the banded drawing matches one drawn whole.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(plain, nullptr);
    QScrollBar banded(Qt::Vertical);
    QScrollBar whole(Qt::Vertical);
    ClassicScrollBarLook(&banded);
    whole.setStyle(plain.get());
    whole.setPalette(banded.palette());
    for (QScrollBar* bar : {&banded, &whole}) {
        bar->setRange(0, 1000);
        bar->setPageStep(10);
        bar->setValue(500);
        // The bar is 450 px tall, tall enough for the track to be drawn in more than one band.
        bar->resize(17, 450);
    }
    const QImage shot = banded.grab().toImage();
    EXPECT_EQ(shot, whole.grab().toImage());
    // At value 500 of 1000 with a page of 10, the small thumb sits near the middle, so row 100
    // falls in the empty track.
    EXPECT_NE(shot.pixel(8, 100), shot.pixel(9, 100)) << "the track is checkered";
}

TEST(ScrollBars, ShownBarTakesClientSpaceAndUnneededBarGoes) {
    Recorder rec;
    TestWindow w(rec, 200, 100);
    // A range of 0..99 is 100 units, more than the page of 50, so the bar is needed. It is shown,
    // and the client area loses SM_CXVSCROLL of its width.
    auto si = Info(SIF_RANGE | SIF_PAGE, 0, 99, 50, 0);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    EXPECT_EQ(IsScrollBarVisible(w.hwnd, SB_VERT), TRUE);
    RECT rc;
    GetClientRect(w.hwnd, &rc);
    EXPECT_EQ(rc.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(GetWindowLongA(w.hwnd, GWL_STYLE) & WS_VSCROLL);

    // A range of 0..9 is only 10 units, which fits in a page of 50, so the bar is hidden and the
    // client area gets its full 200 px back.
    si = Info(SIF_RANGE | SIF_PAGE, 0, 9, 50, 0);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    EXPECT_EQ(IsScrollBarVisible(w.hwnd, SB_VERT), FALSE);
    GetClientRect(w.hwnd, &rc);
    EXPECT_EQ(rc.right, 200);

    // With SIF_DISABLENOSCROLL, a bar that is already shown stays visible and is disabled instead
    // of being hidden.
    si = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 50, 0);
    ShowScrollBar(w.hwnd, SB_VERT, TRUE);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    EXPECT_EQ(IsScrollBarVisible(w.hwnd, SB_VERT), TRUE);
    EXPECT_EQ(IsScrollBarEnabled(w.hwnd, SB_VERT), FALSE);

    EXPECT_EQ(EnableScrollBar(w.hwnd, SB_VERT, ESB_ENABLE_BOTH), TRUE);
    EXPECT_EQ(IsScrollBarEnabled(w.hwnd, SB_VERT), TRUE);
    // Disabling just one arrow is not supported and throws Unsupported.
    EXPECT_THROW(EnableScrollBar(w.hwnd, SB_VERT, ESB_DISABLE_LTUP), Unsupported);
}

TEST(ScrollBars, UserActionsBecomeMessagesAndTheBarWaitsForThePosition) {
    Recorder rec;
    TestWindow w(rec, 200, 100);
    auto si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 5);
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    QScrollBar* bar = BarOf(w.widget, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 5);

    // One user step must post WM_VSCROLL with SB_LINEDOWN and then SB_ENDSCROLL, so the line step
    // is second to last in the log.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_NE(rec.last(WM_VSCROLL), nullptr);
    EXPECT_EQ(rec.log[rec.log.size() - 2].msg, WM_VSCROLL);
    EXPECT_EQ(LOWORD(rec.log[rec.log.size() - 2].wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(rec.last(WM_VSCROLL)->wParam), SB_ENDSCROLL);
    // The Recorder's procedure sets no position, so the bar stays at 5; it moves only when
    // SetScrollPos is called, as the last step shows.
    EXPECT_EQ(bar->value(), 5) << "only the window moves the bar";
    EXPECT_EQ(GetScrollPos(w.hwnd, SB_VERT), 5);

    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // SB_ENDSCROLL follows here too, so the page step is again second to last.
    EXPECT_EQ(LOWORD(rec.log[rec.log.size() - 2].wParam), SB_PAGEUP);

    SetScrollPos(w.hwnd, SB_VERT, 30, TRUE);
    EXPECT_EQ(bar->value(), 30);
}

TEST(ScrollBars, WheelOverTheBarReachesTheWindow) {
    Recorder rec;
    TestWindow w(rec, 200, 100);
    ShowScrollBar(w.hwnd, SB_VERT, TRUE);
    QScrollBar* bar = BarOf(w.widget, Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    // An angle delta of 120 is one wheel notch. Sent to the bar, it must reach the window as
    // WM_MOUSEWHEEL carrying 120 in the high word of wParam.
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    ASSERT_NE(rec.last(WM_MOUSEWHEEL), nullptr);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(rec.last(WM_MOUSEWHEEL)->wParam), 120);
}

TEST(ToolTips, ToolsTextsAndSettings) {
    Recorder rec;
    TestWindow tool(rec);
    const HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 0, nullptr);
    ASSERT_NE(tip, 0);
    TOOLINFOA ti;
    // TTF_IDISHWND makes uId the tool's window handle, so the tool is the whole window.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.uId = tool.hwnd;
    char first[] = "Open";
    ti.lpszText = first;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, &ti), TRUE);
    // Adding the same window a second time is refused, and the count stays at 1.
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, &ti), FALSE) << "one tool per window";
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The tool's text is carried over to the widget's Qt tooltip.
    EXPECT_EQ(tool.widget->toolTip(), QString("Open"));

    char second[] = "Save the pool";
    ti.lpszText = second;
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, &ti);
    EXPECT_EQ(tool.widget->toolTip(), QString("Save the pool"));
    char buffer[32] = {};
    TOOLINFOA out;
    out.lpszText = buffer;
    // Index 0 is the single tool: its handle and text are copied into out. Index 1 is past the end
    // and gives FALSE.
    EXPECT_EQ(SendMessageA(tip, TTM_ENUMTOOLSA, 0, &out), TRUE);
    EXPECT_EQ(out.uId, tool.hwnd);
    EXPECT_STREQ(buffer, "Save the pool");
    EXPECT_EQ(SendMessageA(tip, TTM_ENUMTOOLSA, 1, &out), FALSE);
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    TOOLINFOA cut;
    cut.lpszText = small;
    // A buffer of 5 takes four letters and the terminating null, which is "Save".
    cut.textBufferSize = 5;
    SendMessageA(tip, TTM_ENUMTOOLSA, 0, &cut);
    EXPECT_STREQ(small, "Save") << "a sized buffer gets what fits";

    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 250);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 250);
    // The maximum width reads -1 until one is set.
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), -1);
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 300);
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    RECT margin{1, 2, 3, 4};
    SendMessageA(tip, TTM_SETMARGIN, 0, &margin);
    RECT readBack;
    SendMessageA(tip, TTM_GETMARGIN, 0, &readBack);
    EXPECT_EQ(readBack.bottom, 4);
    // 0x8000000F is stored and returned unchanged rather than turned into an RGB value.
    SendMessageA(tip, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(0x8000000F), 0);
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0)), 0x8000000Fu)
        << "colours are kept as passed";

    SendMessageA(tip, TTM_DELTOOLA, 0, &ti);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    // Deleting the tool also clears the widget's tooltip.
    EXPECT_TRUE(tool.widget->toolTip().isEmpty());
    EXPECT_THROW(SendMessageA(tip, TTM_NEWTOOLRECTA, 0, &ti), Unsupported);
    // After DestroyWindow, the tooltip's handle is no longer a window.
    EXPECT_EQ(DestroyWindow(tip), TRUE);
    EXPECT_EQ(IsWindow(tip), FALSE);
}
