// Shared pieces of the runtime: the control registry, input state, colours,
// the forms list, the border frame.
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <map>

#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/gdi/Color.h"
#include "platform/win/Host.h"

namespace forms {
namespace detail {
namespace {

// Function-local statics like this one are built on first use, so they exist before any control or
// form registers.
std::map<win::HWND, Control*>& Registry() {
    static std::map<win::HWND, Control*> registry;
    return registry;
}

// Forms in load order, each at most once (NoteLoaded skips one already listed).
std::vector<Form*>& LoadedForms() {
    static std::vector<Form*> forms;
    return forms;
}

std::function<void()>& AllUnloadedCallback() {
    static std::function<void()> callback;
    return callback;
}

}  // namespace

// A handle that was never registered, or was unregistered, gives nullptr.
Control* ControlOfHandle(win::HWND hWnd) {
    auto it = Registry().find(hWnd);
    return it == Registry().end() ? nullptr : it->second;
}

// Registering a handle again replaces its control.
void RegisterControl(win::HWND hWnd, Control* control) { Registry()[hWnd] = control; }
void UnregisterControl(win::HWND hWnd) { Registry().erase(hWnd); }

// Ctrl with Shift held gives vbShiftMask | vbCtrlMask; Qt's modifier state is read at the time of
// the call.
int16_t ShiftState() {
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    int16_t s = 0;
    if (mods & Qt::ShiftModifier) s |= vbShiftMask;
    if (mods & Qt::ControlModifier) s |= vbCtrlMask;
    if (mods & Qt::AltModifier) s |= vbAltMask;
    return s;
}

// Any message that is not a button press, release or double click (WM_MOUSEMOVE, say) gives 0.
int16_t ButtonOfMessage(win::UINT msg) {
    switch (msg) {
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP:
        case win::WM_LBUTTONDBLCLK: return vbLeftButton;
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONUP:
        case win::WM_RBUTTONDBLCLK: return vbRightButton;
        case win::WM_MBUTTONDOWN:
        case win::WM_MBUTTONUP:
        case win::WM_MBUTTONDBLCLK: return vbMiddleButton;
        default: return 0;
    }
}

int16_t ButtonsOfKeys(win::WPARAM keys) {
    int16_t b = 0;
    if (keys & win::MK_LBUTTON) b |= vbLeftButton;
    if (keys & win::MK_RBUTTON) b |= vbRightButton;
    if (keys & win::MK_MBUTTON) b |= vbMiddleButton;
    return b;
}

// Any message numbered from WM_MOUSEMOVE through WM_MBUTTONDBLCLK counts as a mouse message.
bool IsMouseMessage(win::UINT msg) { return msg >= win::WM_MOUSEMOVE && msg <= win::WM_MBUTTONDBLCLK; }

// Does nothing for a window with no backing image.
void FillBacking(win::HWND hWnd, int32_t oleColor) {
    if (QImage* img = win::BackingImage(hWnd)) img->fill(QColorOf(oleColor));
}

void NoteLoaded(Form* form) {
    auto& forms = LoadedForms();
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
}

// The callback fires only when this call removed the last form: unloading a form that is not
// listed, or when the list is already empty, does not fire it. The active-form slot is cleared so
// it never points at an unloaded form.
void NoteUnloaded(Form* form) {
    auto& forms = LoadedForms();
    const auto before = forms.size();
    std::erase(forms, form);
    if (ActiveFormSlot() == form) ActiveFormSlot() = nullptr;
    if (before != forms.size() && forms.empty() && AllUnloadedCallback()) AllUnloadedCallback()();
}

Form*& ActiveFormSlot() {
    static Form* active = nullptr;
    return active;
}

// Only the low byte counts: 0x141 becomes 0x41. Codes 0x80 to 0x9F come from the table; every
// other byte is taken as the same code point.
QChar AnsiChar(int code) {
    static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

// Returning true swallows the key. Only presses and releases aimed at the watched widget are
// considered; in Always mode all of them are swallowed, otherwise only those that arrive while the
// focus is on a descendant of it, not on the widget itself.
bool KeyStop::eventFilter(QObject* obj, QEvent* event) {
    if (obj != watched_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    if (mode_ == Always) return true;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != watched_ && watched_->isAncestorOf(focus);
}

// Its border is drawn whole and its window widget, which paints every pixel
// it covers, fills the rest: the frame covers what lies beneath it. Said so,
// a repaint of something on it (a caret's blink in a text box on a page)
// stops at the frame, instead of repainting every control beneath the page.
BorderFrame::BorderFrame(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBorder(0);
}

void BorderFrame::SetInner(QWidget* inner) {
    inner_ = inner;
    Place();
}

// Zero or less means no frame; more gives a sunken panel that many pixels wide. Place follows so
// the inner widget fills the new contents rectangle.
void BorderFrame::SetBorder(int pixels) {
    if (pixels <= 0) {
        setFrameStyle(QFrame::NoFrame);
        setLineWidth(0);
    } else {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(pixels);
    }
    Place();
}

// Keeps the inner widget over the contents rectangle after every resize.
void BorderFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Place();
}

void BorderFrame::Place() {
    if (inner_) inner_->setGeometry(contentsRect());
}

namespace {
constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
}  // namespace

void GreyWhenDisabled(QWidget* w) {
    if (!w) return;
    QPalette p = w->palette();
    for (QPalette::ColorRole role : kTextRoles) p.setColor(QPalette::Disabled, role, QColorOf(vbGrayText));
    w->setPalette(p);
}

// QPalette::setColor with a role alone sets every colour group, the disabled one included, so the
// grey disabled text is put back afterwards.
void SetColours(QWidget* w, std::initializer_list<QPalette::ColorRole> backRoles, int32_t back,
                std::initializer_list<QPalette::ColorRole> textRoles, int32_t fore) {
    if (!w) return;
    QPalette p = w->palette();
    for (QPalette::ColorRole role : backRoles) p.setColor(role, QColorOf(back));
    for (QPalette::ColorRole role : textRoles) p.setColor(role, QColorOf(fore));
    w->setPalette(p);
    GreyWhenDisabled(w);
}

}  // namespace detail

// Hands back a copy, so a caller may unload forms while walking the result.
std::vector<Form*> Forms() { return detail::LoadedForms(); }

// Replaces any earlier callback; an empty function stops the notice.
void WhenAllFormsUnloaded(std::function<void()> callback) { detail::AllUnloadedCallback() = std::move(callback); }

// A colour that cannot be translated draws as black.
QColor QColorOf(int32_t oleColor) {
    const int32_t rgb = gdi::TranslateColorOrMinusOne(oleColor);
    if (rgb == -1) return QColor(Qt::black);
    const auto c = static_cast<uint32_t>(rgb);
    return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

QWidget* WidgetOf(const Control& control) { return win::WidgetOf(control.hWnd()); }
QWidget* WidgetOf(const Form& form) { return win::WidgetOf(form.hWnd()); }

}  // namespace forms
