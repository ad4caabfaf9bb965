// Qt events of a window's widget become messages through its procedure
// chain. Painting: an owner-drawn window answers WM_PAINT into its backing
// image, which is then shown; the procedure never paints the widget itself.
//
// Sections: key codes, the bridge (filter, mouse, wheel, keys, paint, size).
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/win/WindowTable.h"

namespace win::detail {
namespace {

// ---- key codes -----------------------------------------------------------------

int32_t VirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
    static const std::map<int, int32_t> keys = {
        {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Menu, VK_APPS},
    };
    auto it = keys.find(qtKey);
    return it == keys.end() ? 0 : it->second;
}

// The Windows-1252 code of a character, or '?' when it has none.
int32_t AnsiCode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int32_t>(c);
    static const std::map<char32_t, int32_t> high = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
        {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
        {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    auto it = high.find(c);
    return it == high.end() ? '?' : it->second;
}

// The character a key press types, as WM_CHAR carries it; 0 for none.
int32_t CharCode(const QKeyEvent* ke) {
    const bool ctrl = ke->modifiers() & Qt::ControlModifier;
    switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return ctrl ? 10 : 13;  // Ctrl+Enter types a line feed
        case Qt::Key_Escape: return 27;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        default: break;
    }
    if (ctrl && ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z) return 1 + (ke->key() - Qt::Key_A);
    const QString text = ke->text();
    if (text.isEmpty()) return 0;
    const char32_t c = text.toUcs4().value(0);
    return c < 0x20 ? static_cast<int32_t>(c) : AnsiCode(c);
}

int32_t MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    int32_t k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

UINT ButtonMessage(QEvent::Type type, Qt::MouseButton button) {
    int offset = 0;  // down
    if (type == QEvent::MouseButtonRelease) offset = 1;
    if (type == QEvent::MouseButtonDblClick) offset = 2;
    switch (button) {
        case Qt::LeftButton: return WM_LBUTTONDOWN + offset;
        case Qt::RightButton: return WM_RBUTTONDOWN + offset;
        case Qt::MiddleButton: return WM_MBUTTONDOWN + offset;
        default: return 0;
    }
}

// Shift+F10 pressed: the keyboard's request for what the right button
// offers, as the Menu key is (which the window system turns into that
// request itself).
bool AsksForContextMenu(const QKeyEvent* ke) {
    return ke->type() == QEvent::KeyPress && ke->key() == Qt::Key_F10 &&
           (ke->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

constexpr int32_t kKeyRepeatOne = 1;
constexpr int32_t kKeyUpBits = static_cast<int32_t>(0xC0000000u);

}  // namespace

// ---- the bridge -------------------------------------------------------------------

EventBridge::EventBridge(HWND hWnd, QWidget* widget) : hWnd_(hWnd), widget_(widget) {
    widget->installEventFilter(this);
    destroyed_ = QObject::connect(widget, &QObject::destroyed, [hWnd] { ReleaseHandle(hWnd); });
}

EventBridge::~EventBridge() { QObject::disconnect(destroyed_); }

bool EventBridge::dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    // An exception must not unwind through Qt's event delivery.
    bool reached = false;
    Guarded("window message", [&] { reached = DispatchFromEvent(hWnd_, msg, wParam, lParam); });
    return reached;
}

bool EventBridge::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || !Find(hWnd_)) return false;
    auto* rec = Find(hWnd_);
    const bool ownerDrawn = rec->painting == Painting::OwnerDrawn;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const bool reached = onMouse(event);
            return ownerDrawn || !reached;
        }
        case QEvent::Wheel: {
            const bool reached = onWheel(event);
            return ownerDrawn || !reached;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const bool reached = onKey(event);
            if (reached && AsksForContextMenu(static_cast<QKeyEvent*>(event)) && Find(hWnd_) && widget_ &&
                openContextMenu())
                return true;
            if (!ownerDrawn) return !reached;
            // Keys stay with the window that has them (Qt would hand ignored
            // keys to the parent); only Tab goes on to move the focus.
            const int key = static_cast<QKeyEvent*>(event)->key();
            return !(reached && (key == Qt::Key_Tab || key == Qt::Key_Backtab));
        }
        case QEvent::Enter: TrackingMouseMoved(*rec); return false;
        case QEvent::Leave: TrackingMouseLeft(*rec); return false;
        case QEvent::Paint: return ownerDrawn && onPaint(static_cast<QPaintEvent*>(event)->region());
        case QEvent::Resize: onResize(); return false;
        case QEvent::Move: {
            const QPoint p = widget_->pos();
            dispatch(WM_MOVE, 0, MAKELONG(p.x(), p.y()));
            return false;
        }
        // A menu or a drop-down list that opens over a control leaves it the
        // focus: the control neither loses nor gets it again, so that a box
        // that selects its text on getting the focus does not do so under a
        // Paste chosen from its edit menu.
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) dispatch(WM_SETFOCUS, 0, 0);
            return false;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) dispatch(WM_KILLFOCUS, 0, 0);
            return false;
        case QEvent::Show:
            if (widget_->isWindow()) applyTrackLimits();
            InvalidateRect(hWnd_, nullptr, TRUE);
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (widget_->isWindow()) onActivation(event->type() == QEvent::WindowActivate);
            return false;
        default: return false;
    }
}

bool EventBridge::onMouse(QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = me->position().toPoint();
    const LPARAM lParam = MAKELONG(p.x(), p.y());
    const int32_t keys = MouseKeys(me->buttons(), me->modifiers());
    if (event->type() == QEvent::MouseMove) {
        if (auto* rec = Find(hWnd_)) TrackingMouseMoved(*rec);
        return dispatch(WM_MOUSEMOVE, keys, lParam);
    }
    const UINT msg = ButtonMessage(event->type(), me->button());
    return msg ? dispatch(msg, keys, lParam) : true;
}

bool EventBridge::onWheel(QEvent* event) {
    auto* we = static_cast<QWheelEvent*>(event);
    const int delta = we->angleDelta().y();
    if (delta == 0) return true;
    const QPoint g = we->globalPosition().toPoint();
    const int32_t keys = MouseKeys(we->buttons(), we->modifiers());
    return dispatch(WM_MOUSEWHEEL, MAKELONG(keys, delta), MAKELONG(g.x(), g.y()));
}

bool EventBridge::onKey(QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int32_t vk = VirtualKey(ke->key());
    const bool alt = ke->modifiers() & Qt::AltModifier;
    if (event->type() == QEvent::KeyRelease) {
        return vk ? dispatch(alt ? WM_SYSKEYUP : WM_KEYUP, vk, kKeyRepeatOne | kKeyUpBits) : true;
    }
    bool reached = true;
    if (vk) reached = dispatch(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, kKeyRepeatOne);
    if (!Find(hWnd_)) return reached;
    if (const int32_t ch = CharCode(ke)) reached = dispatch(alt ? WM_SYSCHAR : WM_CHAR, ch, kKeyRepeatOne) && reached;
    return reached;
}

// A Shift+F10 that no handler kept is passed on as the Menu key's request
// is: to the window with the focus, at its text cursor, so a text box opens
// its edit menu where a right click opens it. True when a control (or one
// around it) took the request; false when none has a menu to offer.
bool EventBridge::openContextMenu() {
    const QPoint at = widget_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, widget_->mapToGlobal(at), Qt::ShiftModifier);
    QApplication::sendEvent(widget_, &request);
    return request.isAccepted();
}

bool EventBridge::onPaint(const QRegion& region) {
    // Copied rectangle by rectangle: under one clip rectangle the painter
    // copies rows straight across, while a clip of several rectangles makes
    // it blend span by span and hand the spans to threads it starts for that.
    const auto show = [&](const QImage& image) {
        QPainter painter(widget_);
        for (const QRect& r : region) {
            painter.setClipRect(r);
            painter.drawImage(r.topLeft(), image, r);
        }
    };
    auto* rec = Find(hWnd_);
    if (!KeepsOwnImage(*rec)) {
        // The window's own paint runs first and may take the widget with it.
        PaintShared(hWnd_, region.boundingRect(), [&](const QImage& image) {
            if (widget_) show(image);
        });
        return true;
    }
    ResizeBacking(*rec);
    if (rec->invalid) {
        dispatch(WM_PAINT, 0, 0);
        rec = Find(hWnd_);
        if (!rec) return true;
        rec->invalid = false;
    }
    show(rec->backing);
    return true;
}

void EventBridge::onResize() {
    auto* rec = Find(hWnd_);
    // Qt repeats resize events for hidden widgets; the size itself counts.
    if (rec->lastSize == widget_->size()) return;
    rec->lastSize = widget_->size();
    LayoutScrollBars(*rec);
    NoteBackingSize(*rec);
    const RECT rc = ClientRect(*rec);
    if (widget_->isWindow()) applyTrackLimits();
    if (!Find(hWnd_)) return;
    dispatch(WM_SIZE, SIZE_RESTORED, MAKELONG(rc.right, rc.bottom));
    if (Find(hWnd_)) InvalidateRect(hWnd_, nullptr, TRUE);
}

// A top-level window learns its size limits from WM_GETMINMAXINFO, which
// its procedure may narrow; Qt then keeps the user's sizing within them.
void EventBridge::applyTrackLimits() {
    MINMAXINFO info{};
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    info.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = POINT{screenW + 2 * GetSystemMetrics(SM_CXFRAME), screenH + 2 * GetSystemMetrics(SM_CYFRAME)};
    const MINMAXINFO defaults = info;
    {
        LParamPointer token(&info);
        dispatch(WM_GETMINMAXINFO, 0, token.token());
    }
    if (!widget_) return;
    // The defaults only bound the user's dragging on the platform; Qt would
    // also hold programmatic sizes to them, so only limits the window set count.
    if (info.ptMinTrackSize.x != defaults.ptMinTrackSize.x || info.ptMinTrackSize.y != defaults.ptMinTrackSize.y)
        widget_->setMinimumSize(std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y));
    if (info.ptMaxTrackSize.x != defaults.ptMaxTrackSize.x || info.ptMaxTrackSize.y != defaults.ptMaxTrackSize.y)
        widget_->setMaximumSize(std::max(1, info.ptMaxTrackSize.x), std::max(1, info.ptMaxTrackSize.y));
}

namespace {
// The windows in the order they were last activated, the latest last: when
// the active one closes (a dialog just ended) before the manager activates
// another, the one before it is still known.
std::vector<QPointer<QWidget>>& Activated() {
    static std::vector<QPointer<QWidget>> order;
    return order;
}

void NoteActivated(QWidget* window) {
    auto& order = Activated();
    order.erase(std::remove_if(order.begin(), order.end(),
                               [window](const QPointer<QWidget>& w) { return w.isNull() || w.data() == window; }),
                order.end());
    order.emplace_back(window);
}
}  // namespace

QWidget* LastActiveWindow() {
    const auto& order = Activated();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible()) return it->data();
    return nullptr;
}

void EventBridge::onActivation(bool active) {
    if (active) NoteActivated(widget_);
    dispatch(WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    if (Find(hWnd_)) dispatch(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

}  // namespace win::detail
