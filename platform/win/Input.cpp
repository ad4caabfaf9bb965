// Focus, mouse capture and pointers.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <map>

#include "platform/win/HandleTable.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Cursor handles: stock ones first, then made ones.
constexpr HCURSOR kFirstCursorHandle = 0x00030000;
// Each row of a 32-pixel plane packs its bits into 4 bytes, most significant bit first, which is
// the layout Bit reads from the AND and XOR planes.
constexpr int kCursorSide = 32;
constexpr int kMaskBytesPerRow = kCursorSide / 8;

// The state that all pointer calls share. stock maps a stock cursor id to its one handle, current
// is the handle SetCursor last made the application's override cursor (0 for none), and capture is
// the window SetCapture last grabbed the mouse for.
struct CursorTable {
    HandleTable<HCURSOR, QCursor> cursors{kFirstCursorHandle};
    std::map<int32_t, HCURSOR> stock;
    HCURSOR current = 0;
    HWND capture = 0;
};

CursorTable& Cursors() {
    static CursorTable t;
    return t;
}

bool StockShape(int32_t id, Qt::CursorShape* shape) {
    static const std::map<int32_t, Qt::CursorShape> shapes = {
        {IDC_ARROW, Qt::ArrowCursor},        {IDC_IBEAM, Qt::IBeamCursor},     {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},        {IDC_UPARROW, Qt::UpArrowCursor}, {IDC_SIZENWSE, Qt::SizeFDiagCursor},
        {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor},  {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor},    {IDC_NO, Qt::ForbiddenCursor},    {IDC_HAND, Qt::PointingHandCursor},
        {IDC_APPSTARTING, Qt::BusyCursor},
    };
    auto it = shapes.find(id);
    if (it == shapes.end()) return false;
    *shape = it->second;
    return true;
}

HCURSOR Store(const QCursor& c) { return Cursors().cursors.Insert(c); }

// Byte y * 4 + x / 8, bit 7 - x % 8: for x = 10, y = 2 that is byte 9, shifted right by 5.
bool Bit(const uint8_t* plane, int x, int y) { return (plane[y * kMaskBytesPerRow + x / 8] >> (7 - x % 8)) & 1; }

}  // namespace

// The previous focus is read before it changes. A null window clears the focus, while an unknown
// one returns 0 and leaves the focus alone.
HWND SetFocus(HWND hWnd) {
    const HWND previous = GetFocus();
    if (!hWnd) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        return previous;
    }
    QWidget* w = WidgetOf(hWnd);
    if (!w) return 0;
    w->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() { return HandleOf(QApplication::focusWidget()); }

// An unknown window changes nothing and returns the current capture. The old grab is released only
// when it belongs to a different widget, since grabbing again covers the same one.
HWND SetCapture(HWND hWnd) {
    auto& t = Cursors();
    const HWND previous = t.capture;
    QWidget* w = WidgetOf(hWnd);
    if (!w) return previous;
    if (QWidget* old = WidgetOf(previous); old && old != w) old->releaseMouse();
    w->grabMouse();
    t.capture = hWnd;
    return previous;
}

BOOL ReleaseCapture() {
    auto& t = Cursors();
    if (QWidget* w = WidgetOf(t.capture)) w->releaseMouse();
    const HWND was = t.capture;
    t.capture = 0;
    // Capture is cleared before the message goes out, so a handler that calls GetCapture sees 0.
    if (was) SendMessageA(was, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    auto& t = Cursors();
    // A captured window that has since been destroyed is forgotten here rather than returned.
    if (t.capture && !IsWindow(t.capture)) t.capture = 0;
    return t.capture;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    const QPoint p = QCursor::pos();
    *pt = POINT{p.x(), p.y()};
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, int32_t cursorId) {
    if (instance != 0) throw Unsupported("LoadCursorA: cursors from a module");
    Qt::CursorShape shape;
    if (!StockShape(cursorId, &shape)) return 0;
    auto& t = Cursors();
    // Each stock id is stored once, so every load of the same id returns the same handle and
    // DestroyCursor can recognise it.
    if (auto it = t.stock.find(cursorId); it != t.stock.end()) return it->second;
    const HCURSOR h = Store(QCursor(shape));
    t.stock[cursorId] = h;
    return h;
}

HCURSOR CreateCursor(HINSTANCE instance, int32_t xHotSpot, int32_t yHotSpot, int32_t width, int32_t height,
                     const void* andPlane, const void* xorPlane) {
    // Sizes other than 32 x 32 throw, whereas null planes only fail with 0.
    if (width != kCursorSide || height != kCursorSide) throw Unsupported("CreateCursor: only 32x32 cursors");
    if (!andPlane || !xorPlane) return 0;
    const auto* andBits = static_cast<const uint8_t*>(andPlane);
    const auto* xorBits = static_cast<const uint8_t*>(xorPlane);
    QImage shapeImg(kCursorSide, kCursorSide, QImage::Format_Mono);
    QImage maskImg(kCursorSide, kCursorSide, QImage::Format_Mono);
    shapeImg.fill(0);
    maskImg.fill(0);
    for (int y = 0; y < kCursorSide; ++y) {
        for (int x = 0; x < kCursorSide; ++x) {
            const bool a = Bit(andBits, x, y);
            const bool xr = Bit(xorBits, x, y);
            // AND 0: opaque, black (XOR 0) or white (XOR 1); AND 1 XOR 0: transparent.
            const bool opaque = !a || xr;
            maskImg.setPixel(x, y, opaque ? 1 : 0);
            // A shape bit of 1 under an opaque mask draws black and 0 draws white, so only AND 0
            // XOR 0 is black.
            shapeImg.setPixel(x, y, opaque && !xr ? 1 : 0);
        }
    }
    return Store(QCursor(QBitmap::fromImage(shapeImg), QBitmap::fromImage(maskImg), xHotSpot, yHotSpot));
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto& t = Cursors();
    // Stock handles report success without being erased, so later loads can keep returning them.
    for (auto& [id, h] : t.stock) {
        if (h == cursor) return TRUE;  // shared cursors stay
    }
    return t.cursors.Erase(cursor) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& t = Cursors();
    const HCURSOR previous = t.current;
    // Re-setting the current cursor returns early, so Qt's override stack never gets a duplicate
    // entry.
    if (cursor == previous) return previous;
    const QCursor* shape = t.cursors.Find(cursor);
    if (cursor && !shape) return previous;
    // At most one override stays on Qt's stack: the previous one is popped before the new one is
    // pushed, and a cursor of 0 only pops.
    if (previous) QApplication::restoreOverrideCursor();
    if (shape) QApplication::setOverrideCursor(*shape);
    t.current = cursor;
    return previous;
}

HCURSOR GetCursor() { return Cursors().current; }

BOOL SetWindowCursor(HWND hWnd, HCURSOR cursor) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    auto& t = Cursors();
    // Cursor 0 returns the window to its inherited cursor; an unknown handle gives FALSE.
    if (!cursor) {
        w->unsetCursor();
        return TRUE;
    }
    return t.cursors.With(cursor, FALSE, [&](const QCursor& shape) {
        w->setCursor(shape);
        return TRUE;
    });
}

}  // namespace win
