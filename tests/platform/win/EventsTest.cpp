// Qt events become messages; painting, timers and mouse tracking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <stdexcept>

#include "tests/platform/win/Recorder.h"

using namespace win;
using wintest::Recorder;
using wintest::TestWindow;

namespace {

// Sends a synthetic mouse event straight to the widget, with the global point mapped from the
// widget point so the two agree. sendEvent delivers it synchronously, so the recorder holds the
// message as soon as this returns.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Sends only a key press, with no release, so the tests check just the key-down and character
// messages.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

// Runs the event loop until `done` or the time is up: long enough for a
// machine many times busier than an idle one.
template <class Pred>
bool WaitFor(Pred done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Returns done() again after the loop, so a condition met during the last pass still counts.
    return done();
}

// Pumps events for a fixed time with no exit condition. It is used to show that nothing further
// arrives.
void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(QtEvents, MouseMessagesCarryClientPointAndKeys) {
    Recorder rec;
    TestWindow w(rec);
    Mouse(w.widget, QEvent::MouseMove, QPoint(12, 34), Qt::NoButton, Qt::NoButton);
    ASSERT_NE(rec.last(WM_MOUSEMOVE), nullptr);
    // The lParam packs the client-area x and y, which are read back with GET_X_LPARAM and
    // GET_Y_LPARAM.
    EXPECT_EQ(GET_X_LPARAM(rec.last(WM_MOUSEMOVE)->lParam), 12);
    EXPECT_EQ(GET_Y_LPARAM(rec.last(WM_MOUSEMOVE)->lParam), 34);

    Mouse(w.widget, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_NE(rec.last(WM_LBUTTONDOWN), nullptr);
    // wParam carries the held button and the Shift key as MK_ flags combined.
    EXPECT_EQ(rec.last(WM_LBUTTONDOWN)->wParam, MK_LBUTTON | MK_SHIFT);
    Mouse(w.widget, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::LeftButton, Qt::NoButton);
    Mouse(w.widget, QEvent::MouseButtonDblClick, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton);
    Mouse(w.widget, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(rec.count(WM_LBUTTONUP), 1);
    EXPECT_EQ(rec.count(WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(rec.count(WM_LBUTTONDOWN), 1) << "the double-click comes instead of a second press";
    EXPECT_EQ(rec.count(WM_RBUTTONDOWN), 1);
}

TEST(QtEvents, WheelAndKeys) {
    Recorder rec;
    TestWindow w(rec);
    // A delta of -240 is two notches down; it must reach the high word of wParam unchanged.
    QWheelEvent wheel(QPointF(10, 10), QPointF(w.widget->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.widget, &wheel);
    ASSERT_NE(rec.last(WM_MOUSEWHEEL), nullptr);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(rec.last(WM_MOUSEWHEEL)->wParam), -240);

    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int32_t vk;
        int32_t ch;
    };
    // vk is the expected WM_KEYDOWN code, and a 0 skips that check. ch is the expected WM_CHAR,
    // and a 0 requires that no WM_CHAR arrive. Ctrl+Return gives character 10 even though Qt
    // supplies no text, Down gives no character, and the half key must give 0xBD as a character.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
        {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, 13},
        {Qt::Key_Return, Qt::ControlModifier, "", VK_RETURN, 10},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, 27},
        {Qt::Key_Down, Qt::NoModifier, "", VK_DOWN, 0},
        {Qt::Key_onehalf, Qt::NoModifier, QString(QChar(0xBD)), 0, 0xBD},
    };
    for (const auto& c : cases) {
        // Clearing the log limits last and count to this key's messages.
        rec.log.clear();
        Key(w.widget, c.key, c.mods, c.text);
        if (c.vk) {
            ASSERT_NE(rec.last(WM_KEYDOWN), nullptr) << c.key;
            EXPECT_EQ(rec.last(WM_KEYDOWN)->wParam, c.vk);
        }
        if (c.ch) {
            ASSERT_NE(rec.last(WM_CHAR), nullptr) << c.key;
            EXPECT_EQ(rec.last(WM_CHAR)->wParam, c.ch);
        } else {
            EXPECT_EQ(rec.count(WM_CHAR), 0) << c.key;
        }
    }
}

TEST(QtEvents, ResizeFocusAndPaint) {
    Recorder rec;
    TestWindow w(rec);
    w.widget->show();
    // The resize must produce WM_SIZE, with the width in the low word and the height in the high
    // word of lParam.
    w.widget->resize(150, 80);
    ASSERT_NE(rec.last(WM_SIZE), nullptr);
    EXPECT_EQ(LOWORD(rec.last(WM_SIZE)->lParam), 150);
    EXPECT_EQ(HIWORD(rec.last(WM_SIZE)->lParam), 80);

    rec.log.clear();
    // UpdateWindow paints at once only when there is an invalid region, which the second call no
    // longer finds.
    InvalidateRect(w.hwnd, nullptr, TRUE);
    UpdateWindow(w.hwnd);
    EXPECT_EQ(rec.count(WM_PAINT), 1);
    UpdateWindow(w.hwnd);
    EXPECT_EQ(rec.count(WM_PAINT), 1) << "nothing invalid, no second paint";

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w.widget, &in);
    EXPECT_EQ(rec.count(WM_SETFOCUS), 1);
    RECT rc;
    // The client rectangle matches the size set by resize.
    GetClientRect(w.hwnd, &rc);
    EXPECT_EQ(rc.right, 150);
    EXPECT_EQ(rc.bottom, 80);
    w.widget->hide();
}

// A window that drew all of its client area outside WM_PAINT takes it out of
// the paint it has pending; a part of it leaves the paint as it was.
TEST(QtEvents, ValidatedAreaIsNotPaintedAgain) {
    Recorder rec;
    TestWindow w(rec);
    w.widget->show();
    // This first UpdateWindow clears the paint owed for showing the window, so the counts below
    // start with nothing pending.
    UpdateWindow(w.hwnd);
    rec.log.clear();
    InvalidateRect(w.hwnd, nullptr, TRUE);
    // Validating the whole client area removes the pending paint, so UpdateWindow sends no
    // WM_PAINT.
    ValidateRect(w.hwnd, nullptr);
    UpdateWindow(w.hwnd);
    EXPECT_EQ(rec.count(WM_PAINT), 0);

    const RECT part{0, 0, 50, 50};
    const RECT less{0, 0, 10, 10};
    InvalidateRect(w.hwnd, &part, TRUE);
    // The 10 by 10 validated corner lies inside the 50 by 50 invalid one. Some of the area stays
    // invalid, so exactly one paint follows.
    ValidateRect(w.hwnd, &less);
    UpdateWindow(w.hwnd);
    EXPECT_EQ(rec.count(WM_PAINT), 1);
    w.widget->hide();
}

// A scroll bar that comes narrows the drawing image in place: what was drawn
// stays where it was, on the same memory; when the bar goes, the image
// widens again with the drawing kept.
TEST(QtEvents, AScrollBarNarrowsTheDrawingInPlace) {
    Recorder rec;
    TestWindow w(rec, 200, 100);
    w.widget->show();
    // The backing image is fetched again after each scroll bar change rather than held across it.
    QImage* img = BackingImage(w.hwnd);
    ASSERT_NE(img, nullptr);
    img->fill(Qt::white);
    img->setPixel(5, 7, qRgb(255, 0, 0));
    // The address of the bits is kept to show that the narrowed image still uses the same memory.
    const uchar* memory = img->constBits();
    ShowScrollBar(w.hwnd, SB_VERT, TRUE);
    img = BackingImage(w.hwnd);
    // The image narrows by the system scroll bar width, and its height stays the same.
    EXPECT_EQ(img->width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(img->height(), 100);
    EXPECT_EQ(img->constBits(), memory);
    EXPECT_EQ(img->pixel(5, 7), qRgb(255, 0, 0));
    // The neighbouring pixel is still white, so the drawing was neither shifted nor scaled.
    EXPECT_EQ(img->pixel(6, 7), qRgb(255, 255, 255));
    ShowScrollBar(w.hwnd, SB_VERT, FALSE);
    img = BackingImage(w.hwnd);
    EXPECT_EQ(img->width(), 200);
    EXPECT_EQ(img->pixel(5, 7), qRgb(255, 0, 0));
    w.widget->hide();
}

TEST(Timers, WindowTimerDeliversWmTimerUntilKilled) {
    Recorder rec;
    TestWindow w(rec);
    // A window timer returns non-zero and delivers WM_TIMER to the window, with the given id 42 in
    // wParam.
    EXPECT_NE(SetTimer(w.hwnd, 42, 5, nullptr), 0);
    ASSERT_TRUE(WaitFor([&] { return rec.count(WM_TIMER) >= 2; }));
    EXPECT_EQ(rec.last(WM_TIMER)->wParam, 42);
    EXPECT_EQ(KillTimer(w.hwnd, 42), TRUE);
    // A second KillTimer on the same id fails, showing that the first one removed the timer.
    EXPECT_EQ(KillTimer(w.hwnd, 42), FALSE);
    const int fired = rec.count(WM_TIMER);
    // Forty milliseconds after the kill, the WM_TIMER count must not have grown.
    Spin(40);
    EXPECT_EQ(rec.count(WM_TIMER), fired);
}

TEST(Timers, ThreadTimerCallbackMayKillItself) {
    int calls = 0;
    // id is captured by reference and set from SetTimer's return. The callback runs only from the
    // event loop after that, so it can compare its event against the id.
    int32_t id = 0;
    // A thread timer has no window. The callback receives 0 as the handle and an id chosen by
    // SetTimer rather than the 0 passed in.
    id = SetTimer(0, 0, 5, TimerProcFn([&](HWND h, UINT msg, int32_t event, uint32_t) {
                      ++calls;
                      EXPECT_EQ(h, 0);
                      EXPECT_EQ(msg, WM_TIMER);
                      EXPECT_EQ(event, id);
                      KillTimer(0, event);
                  }));
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
    Spin(40);
    // Killing the timer inside its own callback must stop further calls, so the count stays at 1
    // after the spin.
    EXPECT_EQ(calls, 1);
    const int32_t second = SetTimer(0, 0, 1000, TimerProcFn([](HWND, UINT, int32_t, uint32_t) {}));
    EXPECT_NE(second, id) << "each thread timer gets its own id";
    KillTimer(0, second);
}

TEST(MouseTracking, OneLeavePerRequest) {
    Recorder rec;
    TestWindow w(rec);
    // This move puts the mouse inside the window first, so the leave request is armed instead of
    // being answered at once.
    Mouse(w.widget, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = w.hwnd;
    // The hover time of 400 ms is longer than the 20 ms spin below, so no hover is expected in
    // that span.
    tme.dwHoverTime = 400;
    ASSERT_EQ(TrackMouseEvent(&tme), TRUE);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.widget, &leave);
    EXPECT_EQ(rec.count(WM_MOUSELEAVE), 1);
    QApplication::sendEvent(w.widget, &leave);
    EXPECT_EQ(rec.count(WM_MOUSELEAVE), 1) << "not re-armed, no second notice";
    Spin(20);
    EXPECT_EQ(rec.count(WM_MOUSEHOVER), 0);
}

TEST(MouseTracking, ArmingOutsideAnswersAtOnceAndCancelStops) {
    Recorder rec;
    TestWindow w(rec);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = w.hwnd;
    // No mouse move came first, so the mouse counts as outside and WM_MOUSELEAVE follows without
    // any leave event. It arrives through the event loop, hence WaitFor.
    TrackMouseEvent(&tme);
    ASSERT_TRUE(WaitFor([&] { return rec.count(WM_MOUSELEAVE) == 1; }));

    Mouse(w.widget, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    tme.dwFlags = TME_LEAVE;
    TrackMouseEvent(&tme);
    // TME_CANCEL with these flags disarms the leave request armed just before. The leave event
    // that follows therefore adds nothing to the one notice from the start of the test.
    tme.dwFlags = TME_CANCEL | TME_HOVER | TME_LEAVE;
    TrackMouseEvent(&tme);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.widget, &leave);
    EXPECT_EQ(rec.count(WM_MOUSELEAVE), 1);
}

TEST(MouseTracking, HoverAfterRest) {
    Recorder rec;
    TestWindow w(rec);
    Mouse(w.widget, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_HOVER;
    tme.hwndTrack = w.hwnd;
    // The hover time is 20 ms. The 60 ms spin after the first notice shows that the hover fires
    // once and does not repeat while the mouse stays still.
    tme.dwHoverTime = 20;
    TrackMouseEvent(&tme);
    ASSERT_TRUE(WaitFor([&] { return rec.count(WM_MOUSEHOVER) == 1; }));
    Spin(60);
    EXPECT_EQ(rec.count(WM_MOUSEHOVER), 1);
}

TEST(QtEvents, NativeWidgetSeesOnlyWhatReachesTheDefaultProcedure) {
    QLineEdit edit;
    AttachOptions o;
    o.painting = Painting::Native;
    const HWND h = AttachWidget(&edit, o);
    bool swallow = true;
    // While swallow is set, the subclass returns 0 for key-down and character messages. Everything
    // else, and later keys, goes to DefWindowProcA, and only that path lets the line edit receive
    // the key.
    const LONG subclass = RegisterWindowProc([&](HWND hw, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (swallow && (m == WM_KEYDOWN || m == WM_CHAR)) return 0;
        return DefWindowProcA(hw, m, w, l);
    });
    // SetWindowLongA returns the previous procedure id, which is kept to be put back at the end.
    const LONG previous = SetWindowLongA(h, GWL_WNDPROC, subclass);
    Key(&edit, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(edit.text().isEmpty()) << "a subclass that eats the key keeps it from the control";
    swallow = false;
    Key(&edit, Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(edit.text(), QString("b"));
    // The window gets its previous procedure back before ReleaseWindowProc drops the subclass.
    SetWindowLongA(h, GWL_WNDPROC, previous);
    ReleaseWindowProc(subclass);
}

TEST(QtEvents, UnhandledWheelGoesToTheParent) {
    Recorder parentRec;
    TestWindow parent(parentRec);
    Recorder childRec;
    // The child is a Qt child of the parent widget, and AttachWidget also makes the parent's
    // window its parent, as GetParent shows.
    auto* child = new HostWidget(parent.widget);
    AttachOptions o;
    o.procId = childRec.proc();
    const HWND childHwnd = AttachWidget(child, o);
    EXPECT_EQ(GetParent(childHwnd), parent.hwnd);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &wheel);
    EXPECT_EQ(childRec.count(WM_MOUSEWHEEL), 1);
    // Both recorders counting one wheel message shows that the child's procedure saw it and the
    // message then went on to the parent.
    EXPECT_EQ(parentRec.count(WM_MOUSEWHEEL), 1);
    delete child;
}

TEST(QtEvents, AFailingProcedureDoesNotUnwindThroughQt) {
    const LONG proc = RegisterWindowProc([](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The procedure throws only on mouse moves, so attaching and other messages still go
        // through.
        if (m == WM_MOUSEMOVE) throw std::runtime_error("handler failed");
        return DefWindowProcA(h, m, w, l);
    });
    HostWidget widget;
    AttachOptions o;
    o.procId = proc;
    const HWND h = AttachWidget(&widget, o);
    // The mouse event delivered through Qt must not let the exception escape, and the window must
    // still exist afterwards.
    EXPECT_NO_THROW(Mouse(&widget, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton));
    EXPECT_EQ(IsWindow(h), TRUE);
    EXPECT_THROW(SendMessageA(h, WM_MOUSEMOVE, 0, 0), std::runtime_error) << "a direct call sees the failure";
    // AddressOf(&DefWindowProcA) gives the window the default procedure back, so the throwing
    // procedure is no longer installed when it is released.
    SetWindowLongA(h, GWL_WNDPROC, AddressOf(&DefWindowProcA));
    ReleaseWindowProc(proc);
}
