// Drawing into windows (GetDC, WM_PAINT with BeginPaint) and a sheet of
// drawings saved for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "platform/win/Host.h"
#include "platform/win/SysColor.h"
#include "tests/platform/gdi/Surface.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

using namespace gdi;

namespace {

QRgb PixelShown(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y) & 0x00FFFFFFu; }

// A window procedure that fills what it is asked to paint with the highlight
// colour, counting its paints and keeping the last rectangle asked for.
win::LONG HighlightPainter(int& paints, RECT& painted) {
    return win::RegisterWindowProc([&paints, &painted](HWND h, UINT m, win::WPARAM w, win::LPARAM l) {
        if (m != win::WM_PAINT) return win::DefWindowProcA(h, m, w, l);
        ++paints;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        painted = ps.rcPaint;
        FillRect(dc, &ps.rcPaint, win::COLOR_HIGHLIGHT + 1);
        EndPaint(h, &ps);
        return 0;
    });
}

// Makes a 30x20 widget a window that the procedure paints.
HWND AttachPainted(win::HostWidget& widget, win::LONG proc) {
    widget.resize(30, 20);
    win::AttachOptions o;
    o.procId = proc;
    return win::AttachWidget(&widget, o);
}

}  // namespace

TEST(WindowDc, GetDcDrawsIntoTheWidget) {
    win::HostWidget widget;
    widget.resize(40, 30);
    const HWND h = win::AttachWidget(&widget);
    const HDC dc = GetDC(h);
    ASSERT_NE(dc, 0);
    const HBRUSH red = CreateSolidBrush(0x0000FF);
    const RECT rc{0, 0, 10, 10};
    FillRect(dc, &rc, red);
    EXPECT_EQ(ReleaseDC(h, dc), 1);
    EXPECT_EQ(PixelShown(&widget, 5, 5), 0xFF0000u) << "red on screen";
    DeleteObject(red);
    EXPECT_EQ(GetDC(123456), 0);
}

TEST(WindowDc, PaintMessageDrawsThroughBeginPaint) {
    int paints = 0;
    RECT painted{};
    const win::LONG proc = HighlightPainter(paints, painted);
    {
        win::HostWidget widget;
        const HWND h = AttachPainted(widget, proc);
        const QRgb shown = PixelShown(&widget, 15, 10);
        EXPECT_GE(paints, 1);
        EXPECT_EQ(painted.right, 30);
        EXPECT_EQ(painted.bottom, 20);
        const COLORREF hl = win::GetSysColor(win::COLOR_HIGHLIGHT);
        EXPECT_EQ(shown, static_cast<QRgb>(qRgb(hl & 0xFF, (hl >> 8) & 0xFF, hl >> 16) & 0x00FFFFFFu));
        // Nothing of a paint is kept: shown again, the window paints again.
        EXPECT_EQ(PixelShown(&widget, 1, 1), shown);
        (void)h;
    }
    win::ReleaseWindowProc(proc);
}

// What is drawn on a painted window outside a paint lands on what the window
// shows and stays through the paints Qt asks for after it, which then run no
// paint of the window's own.
TEST(WindowDc, DrawingOutsideAPaintStaysOnThePaintedWindow) {
    int paints = 0;
    RECT asked{};
    const win::LONG proc = HighlightPainter(paints, asked);
    {
        win::HostWidget widget;
        const HWND h = AttachPainted(widget, proc);
        widget.show();
        const QRgb painted = PixelShown(&widget, 15, 10);
        const HDC dc = GetDC(h);
        const HBRUSH red = CreateSolidBrush(0x0000FF);
        const RECT corner{0, 0, 5, 5};
        FillRect(dc, &corner, red);
        ReleaseDC(h, dc);
        DeleteObject(red);
        const int before = paints;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(PixelShown(&widget, 2, 2), 0xFF0000u) << "drawn outside the paint";
            EXPECT_EQ(PixelShown(&widget, 15, 10), painted) << "the paint under it";
        }
        EXPECT_EQ(paints, before) << "the window's own image is shown again without a paint";
    }
    win::ReleaseWindowProc(proc);
}

// A control refreshed as the forms refresh theirs (invalidated, updated at
// once, its drawing flushed) paints once: the flush of a window that drew
// nothing outside a paint asks Qt for no paint of it again.
TEST(WindowDc, ARefreshedWindowPaintsOnce) {
    int paints = 0;
    RECT asked{};
    const win::LONG proc = HighlightPainter(paints, asked);
    {
        win::HostWidget widget;
        const HWND h = AttachPainted(widget, proc);
        widget.show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const int before = paints;
        win::InvalidateRect(h, nullptr, win::TRUE);
        win::UpdateWindow(h);
        win::FlushBacking(h);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(paints, before + 1);
        const COLORREF hl = win::GetSysColor(win::COLOR_HIGHLIGHT);
        EXPECT_EQ(PixelShown(&widget, 15, 10),
                  static_cast<QRgb>(qRgb(hl & 0xFF, (hl >> 8) & 0xFF, hl >> 16) & 0x00FFFFFFu));
    }
    win::ReleaseWindowProc(proc);
}

TEST(WindowDc, SampleSheetPng) {
    gditest::Surface s(240, 120, win::GetSysColor(win::COLOR_BTNFACE));
    RECT button{8, 8, 80, 32};
    DrawFrameControl(s.dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT check{90, 12, 103, 25};
    DrawFrameControl(s.dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT radio{110, 12, 123, 25};
    DrawFrameControl(s.dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    RECT arrow{130, 8, 146, 24};
    DrawFrameControl(s.dc, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
    RECT grip{220, 100, 236, 116};
    DrawFrameControl(s.dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    RECT etched{8, 40, 120, 70};
    DrawEdge(s.dc, &etched, EDGE_ETCHED, BF_RECT);
    RECT sunken{130, 40, 230, 70};
    DrawEdge(s.dc, &sunken, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);

    LOGFONTA lf;
    lf.lfHeight = -MulDiv(16, GetDeviceCaps(s.dc, LOGPIXELSY), 72);
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "Verdana", LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ oldFont = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    TextOutA(s.dc, 12, 80, "Pool Standings", -1);
    SelectObject(s.dc, oldFont);
    DeleteObject(font);
    RECT caption{8, 8, 80, 32};
    DrawTextA(s.dc, "&Save", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT focus{11, 11, 77, 29};
    DrawFocusRect(s.dc, &focus);
    const HPEN pen = CreatePen(PS_SOLID, 2, 0x800000);
    const HGDIOBJ oldPen = SelectObject(s.dc, pen);
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    Ellipse(s.dc, 160, 8, 200, 34);
    SelectObject(s.dc, oldPen);
    DeleteObject(pen);

    const uint32_t face = win::GetSysColor(win::COLOR_BTNFACE);
    const uint32_t faceRgb = ((face & 0xFFu) << 16) | (face & 0xFF00u) | ((face >> 16) & 0xFFu);
    tktest::SaveScreenshot(*ImageOf(s.dc), "gdi-sample.png", {{4, 4, faceRgb}, {236, 4, faceRgb}});
}
