// The control base: its widget and window handle, geometry in the
// container's scale, and the procedure that turns messages into events.
//
// Sections: containers, life, geometry and state, the window procedure.
#include "platform/forms/Control.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"
#include "platform/win/Host.h"

namespace forms {

// ---- containers ------------------------------------------------------------------------

ControlContainer::~ControlContainer() {
    // Controls moved here from elsewhere may outlive this surface.
    for (Control* c : children_) c->container_ = nullptr;
}

// Adding the same control twice keeps one entry. ChildPlaced still runs every time, so a control
// moved back to a container it already lists still tells that container.
void ControlContainer::AddChild(Control* c) {
    if (std::find(children_.begin(), children_.end(), c) == children_.end()) children_.push_back(c);
    ChildPlaced();
}

// Removes every entry for the control and does nothing when it is absent. Any control still listed
// when the container dies gets a null container_ from the destructor above.
void ControlContainer::RemoveChild(Control* c) { std::erase(children_, c); }

// ---- life ----------------------------------------------------------------------------------

namespace {
// A count, not a flag, so WindowEnding scopes can nest: Active stays true until the outermost one
// ends.
int windowsEnding = 0;  // the user interface runs on one thread
}

// Scoped marker. Code that runs while a control's widget is being deleted can call Active to learn
// that a window is going away.
detail::WindowEnding::WindowEnding() { ++windowsEnding; }
detail::WindowEnding::~WindowEnding() { --windowsEnding; }
bool detail::WindowEnding::Active() { return windowsEnding > 0; }

// outer and window differ only when a BorderFrame wraps the widget. Both are QPointers, so they
// read null once Qt deletes the widget, and Widget and WindowWidget then return null.
struct Control::Impl {
    QPointer<QWidget> outer;   // what is placed on the container
    QPointer<QWidget> window;  // what holds the handle
    detail::BorderFrame* frame = nullptr;
    // Set first in the destructor. From then on Dispatch hands every message to DefWindowProcA,
    // and font changes no longer reach ApplyFont.
    bool dying = false;
};

// The control joins its container before any widget exists. Geometry getters return 0 and setters
// do nothing until Attach gives it one.
Control::Control(ControlContainer& container, std::string name, int16_t index)
    : container_(&container), name_(std::move(name)), index_(index), impl_(std::make_unique<Impl>()) {
    container.AddChild(this);
    font_ = container.ContainerFont();
    // Runs on each later change of font_, including changes made through Font in CopyFrom.
    font_.OnChange([this] {
        if (!impl_->dying) ApplyFont();
    });
}

Control::~Control() {
    impl_->dying = true;
    font_.OnChange(nullptr);
    // container_ is null when the container was destroyed first, because that destructor clears
    // it.
    if (container_) container_->RemoveChild(this);
    detail::UnregisterControl(hWnd_);
    QWidget* outer = impl_->outer.data();
    // Kept alive across the delete below, so WindowEnding::Active reports true while the widget
    // tears down.
    const detail::WindowEnding ending;
    delete outer;  // sends WM_DESTROY through the chain, which now ends in DefWindowProcA
    // Released only after the widget is gone, so the WM_DESTROY sent during the delete still finds
    // this procedure.
    if (procId_) win::ReleaseWindowProc(procId_);
}

// frame, when given, is what sits on the container and wraps widget; widget alone gets the handle.
// The procedure is registered before AttachWidget because the options carry its id. The control is
// registered under hWnd_ only once the handle exists.
void Control::Attach(QWidget* widget, bool ownerDrawn, const std::string& className, QWidget* frame) {
    QWidget* outer = frame ? frame : widget;
    if (container_) outer->setParent(container_->Surface());
    impl_->outer = outer;
    impl_->window = widget;
    // A frame that is not a BorderFrame leaves this null, so BorderWidth and the Place calls in
    // Move and ResizePixels do nothing.
    impl_->frame = dynamic_cast<detail::BorderFrame*>(frame);
    if (impl_->frame) impl_->frame->SetInner(widget);
    procId_ = win::RegisterWindowProc([this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
        return Dispatch(msg, wParam, lParam);
    });
    win::AttachOptions options;
    options.procId = procId_;
    options.painting = ownerDrawn ? win::Painting::OwnerDrawn : win::Painting::Native;
    // Picture boxes and user controls fill their whole client with their
    // colour before they draw.
    options.paintsWholeClient = ownerDrawn;
    options.className = className;
    hWnd_ = win::AttachWidget(widget, options);
    detail::RegisterControl(hWnd_, this);
    // Installed after the window layer's filter, so it runs first.
    if (ownerDrawn) widget->installEventFilter(new detail::KeyStop(widget, detail::KeyStop::FromFocusedDescendant));
    outer->setFont(QFontOf(font_));
    if (!ownerDrawn) detail::GreyWhenDisabled(widget);
    // Applies a Visible value set before the widget existed.
    outer->setVisible(visible_);
}

QWidget* Control::Widget() const { return impl_->outer.data(); }
QWidget* Control::WindowWidget() const { return impl_->window.data(); }

void Control::BorderWidth(int pixels) {
    if (impl_->frame) impl_->frame->SetBorder(pixels);
}

namespace detail {
void CopyControl(Control& to, const Control& from) { to.CopyFrom(from); }
}  // namespace detail

// Goes through the setters so each Apply hook runs on this control. Geometry is copied as raw
// pixels, so the scale of the two containers does not matter.
void Control::CopyFrom(const Control& source) {
    tag_ = source.tag_;
    Font(source.font_);
    BackColor(source.backColor_);
    ForeColor(source.foreColor_);
    Enabled(source.enabled_);
    MousePointer(source.mousePointer_);
    ToolTipText(source.toolTip_);
    if (QWidget* w = Widget()) {
        if (QWidget* s = source.Widget()) w->setGeometry(s->geometry());
    }
}

// ---- geometry and state ------------------------------------------------------------------------

float Control::Left() const {
    // Converts the widget's pixel position into the container's scale. The result is 0 with no
    // widget or no container.
    QWidget* w = Widget();
    return w && container_ ? container_->ChildPixelsToX(static_cast<float>(w->x())) : 0;
}

float Control::Top() const {
    QWidget* w = Widget();
    return w && container_ ? container_->ChildPixelsToY(static_cast<float>(w->y())) : 0;
}

float Control::Width() const {
    QWidget* w = Widget();
    return w && container_ ? container_->ChildPixelsToWidth(static_cast<float>(w->width())) : 0;
}

float Control::Height() const {
    QWidget* w = Widget();
    return w && container_ ? container_->ChildPixelsToHeight(static_cast<float>(w->height())) : 0;
}

// Each single-property setter reads the other three back through the getters and passes all four
// to Move, so they round-trip through the container's scale conversion.
void Control::Left(float v) { Move(v, Top(), Width(), Height()); }
void Control::Top(float v) { Move(Left(), v, Width(), Height()); }
void Control::Width(float v) { Move(Left(), Top(), v, Height()); }
void Control::Height(float v) { Move(Left(), Top(), Width(), v); }

// Only left is required; a missing top, width or height keeps the widget's current pixel value. A
// negative width or height raises InvalidPropertyValue before anything moves.
void Control::Move(float left, std::optional<float> top, std::optional<float> width, std::optional<float> height) {
    QWidget* w = Widget();
    if (!w || !container_) return;
    if ((width && *width < 0) || (height && *height < 0)) vb::Raise(vb::err::InvalidPropertyValue, name_);
    const int x = detail::ToPixel(container_->ChildXToPixels(left));
    const int y = top ? detail::ToPixel(container_->ChildYToPixels(*top)) : w->y();
    const int cx = width ? detail::ToPixel(container_->ChildWidthToPixels(*width)) : w->width();
    const int cy = height ? detail::ToPixel(container_->ChildHeightToPixels(*height)) : w->height();
    // Measured on the inner widget, the one with the handle, because that is the size WM_SIZE
    // reports.
    const QSize before = WindowWidget() ? WindowWidget()->size() : QSize();
    w->setGeometry(x, y, cx, cy);
    if (impl_->frame) impl_->frame->Place();
    AnnounceHiddenResize(before);
}

// Qt tells a hidden widget of its new size only when it is shown; the
// system's code lays out hidden controls and expects Resize at once.
void Control::AnnounceHiddenResize(const QSize& before) {
    QWidget* inner = WindowWidget();
    if (!inner || inner->isVisible() || inner->size() == before) return;
    win::SendMessageA(hWnd_, win::WM_SIZE, win::SIZE_RESTORED, win::MAKELONG(inner->width(), inner->height()));
}

void Control::ResizePixels(int width, int height) {
    QWidget* w = Widget();
    if (!w) return;
    const QSize before = WindowWidget() ? WindowWidget()->size() : QSize();
    // Unlike Move, negative sizes are clamped to 0 instead of raising.
    w->resize(std::max(0, width), std::max(0, height));
    if (impl_->frame) impl_->frame->Place();
    AnnounceHiddenResize(before);
}

void Control::Visible(bool v) {
    // Stored so that Attach and Container can reapply it to a new or reparented widget.
    visible_ = v;
    if (QWidget* w = Widget()) w->setVisible(v);
}

void Control::Enabled(bool v) {
    enabled_ = v;
    if (QWidget* w = Widget()) w->setEnabled(v);
}

void Control::SetFocus() {
    QWidget* w = WindowWidget();
    // isVisible is false while any ancestor is hidden, so a control on a hidden frame also raises
    // here.
    if (!w || !w->isVisible() || !w->isEnabled())
        vb::Raise(vb::err::InvalidCall, name_, "Invalid procedure call or argument");
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
    QWidget* w = Widget();
    QWidget* f = QApplication::focusWidget();
    // Counts focus on any descendant of the outer widget, which includes the inner widget inside a
    // frame.
    return w && f && (f == w || w->isAncestorOf(f));
}

void Control::ZOrder(int16_t position) {
    QWidget* w = Widget();
    if (!w) return;
    // Every value other than vbSendToBack brings the control to the front.
    if (position == vbSendToBack)
        w->lower();
    else
        w->raise();
}

void Control::Refresh() {
    if (QWidget* w = WindowWidget()) {
        // Invalidates and erases the whole client, then repaints at once instead of waiting for
        // the event loop.
        win::InvalidateRect(hWnd_, nullptr, win::TRUE);
        w->repaint();
    }
}

void Control::BackColor(int32_t color) {
    backColor_ = color;
    ApplyColors();
}

void Control::ForeColor(int32_t color) {
    foreColor_ = color;
    ApplyColors();
}

void Control::MousePointer(int16_t pointer) {
    mousePointer_ = pointer;
    ApplyPointer();
}

void Control::MouseIcon(win::HCURSOR cursor) {
    mouseIcon_ = cursor;
    ApplyPointer();
}

void Control::ApplyPointer() {
    // With no handle yet, the pointer value is only stored here.
    if (!hWnd_) return;
    // vbCustom takes MouseIcon; every other value maps through CursorOf.
    const win::HCURSOR c = mousePointer_ == vbCustom ? mouseIcon_ : CursorOf(mousePointer_);
    win::SetWindowCursor(hWnd_, c);
}

void Control::ToolTipText(std::string text) {
    toolTip_ = std::move(text);
    if (QWidget* w = WindowWidget()) w->setToolTip(QString::fromStdString(toolTip_));
}

// The widget keeps its pixel position rather than its position in either container's scale.
// setVisible is reapplied because Qt hides a widget when it changes parent. Option buttons are
// regrouped because their surface changed.
void Control::Container(ControlContainer& newContainer) {
    if (&newContainer == container_) return;
    QWidget* w = Widget();
    const QPoint pos = w ? w->pos() : QPoint();
    if (container_) container_->RemoveChild(this);
    container_ = &newContainer;
    newContainer.AddChild(this);
    if (w) {
        w->setParent(newContainer.Surface());
        w->move(pos);
        w->setVisible(visible_);
    }
    detail::RegroupOptions(*this);
}

Form* Control::Parent() const { return container_ ? container_->ParentForm() : nullptr; }

void Control::ApplyFont() {
    if (QWidget* w = Widget()) w->setFont(QFontOf(font_));
}

void Control::ApplyColors() {}

float Control::MouseX(int px) const {
    // Uses the width conversion, not ChildPixelsToX, because the point is measured from the
    // control's own corner rather than from the container's origin.
    return container_ ? container_->ChildPixelsToWidth(static_cast<float>(px)) : static_cast<float>(px);
}

float Control::MouseY(int py) const {
    return container_ ? container_->ChildPixelsToHeight(static_cast<float>(py)) : static_cast<float>(py);
}

// ---- the window procedure ---------------------------------------------------------------------

win::LRESULT Control::Dispatch(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (impl_->dying) return win::DefWindowProcA(hWnd_, msg, wParam, lParam);
    return WindowProc(msg, wParam, lParam);
}

win::LRESULT Control::WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    const win::HWND h = hWnd_;
    switch (msg) {
        // Painting returns 0 without the default procedure. Size and focus events fall through to
        // it.
        case win::WM_PAINT: OnPaint(); return 0;
        case win::WM_SIZE: OnResize(); break;
        case win::WM_SETFOCUS: OnGotFocus(); break;
        case win::WM_KILLFOCUS: OnLostFocus(); break;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN:
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP:
        case win::WM_CHAR:
        case win::WM_SYSCHAR: return OnKeyMessage(msg, wParam, lParam);
        default:
            if (detail::IsMouseMessage(msg)) return OnMouseMessage(msg, wParam, lParam);
            break;
    }
    return win::DefWindowProcA(h, msg, wParam, lParam);
}

win::LRESULT Control::OnMouseMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    // The handle is captured first because an event handler may destroy the control. Each
    // win::IsWindow(h) check afterwards guards against that.
    const win::HWND h = hWnd_;
    const int px = win::GET_X_LPARAM(lParam);
    const int py = win::GET_Y_LPARAM(lParam);
    const float x = MouseX(px);
    const float y = MouseY(py);
    const int16_t shift = detail::ShiftState();
    const int16_t button = detail::ButtonOfMessage(msg);
    switch (msg) {
        case win::WM_MOUSEMOVE: OnMouseMove(detail::ButtonsOfKeys(wParam), shift, x, y); break;
        case win::WM_LBUTTONDOWN:
        case win::WM_RBUTTONDOWN:
        case win::WM_MBUTTONDOWN:
            if (button == vbLeftButton) pressed_ = true;
            OnMouseDown(button, shift, x, y);
            break;
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
        case win::WM_MBUTTONUP: {
            // Click needs a left press that began on this control. ClickFromMouse lets a subclass
            // decline it.
            const bool click = button == vbLeftButton && pressed_ && ClickFromMouse();
            if (button == vbLeftButton) pressed_ = false;
            OnMouseUp(button, shift, x, y);
            if (click && win::IsWindow(h)) {
                win::RECT rc;
                win::GetClientRect(h, &rc);
                // The release must fall inside the client: with a 100-pixel-wide client, px 99
                // clicks and px 100 does not.
                if (px >= rc.left && px < rc.right && py >= rc.top && py < rc.bottom) OnClick();
            }
            break;
        }
        case win::WM_LBUTTONDBLCLK:
            // The second press of a double click arrives as the double click.
            pressed_ = false;
            OnDblClick();
            break;
        default:
            // Right and middle double clicks count as presses.
            OnMouseDown(button, shift, x, y);
            break;
    }
    return win::IsWindow(h) ? win::DefWindowProcA(h, msg, wParam, lParam) : 0;
}

win::LRESULT Control::OnKeyMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    const win::HWND h = hWnd_;
    const int16_t shift = detail::ShiftState();
    bool pass = true;
    switch (msg) {
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN: {
            // Passed by reference: a handler that sets the code to 0 stops the default procedure
            // from seeing the key.
            int16_t code = static_cast<int16_t>(wParam);
            pass = RouteKeyDown(code, shift);
            break;
        }
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP: {
            int16_t code = static_cast<int16_t>(wParam);
            pass = RouteKeyUp(code, shift);
            break;
        }
        case win::WM_SYSCHAR:
            // A character with Alt held is an access key. One that no button,
            // menu or control of the window claimed is no character at all: it
            // never types into a box, searches a list or picks an option.
            return 0;
        default: {
            const auto typed = static_cast<int16_t>(wParam);
            int16_t ascii = typed;
            // KeyPress may change the character (typed 'a', ascii 'A'). The original message is
            // then dropped, and TypeInstead types the replacement if AcceptsTyped allows it.
            pass = RouteKeyPress(ascii);
            if (pass && ascii != typed) {
                // KeyPress put another character in its place.
                if (win::IsWindow(h) && AcceptsTyped(ascii)) TypeInstead(ascii);
                pass = false;
            } else if (pass && !AcceptsTyped(ascii)) {
                pass = false;
            }
            break;
        }
    }
    if (!pass || !win::IsWindow(h)) return 0;
    return win::DefWindowProcA(h, msg, wParam, lParam);
}

bool Control::RouteKeyDown(int16_t& keyCode, int16_t shift) {
    const win::HWND h = hWnd_;
    Form* f = Parent();
    // The form previews the key first and can swallow it before the control's KeyDown runs.
    if (f && !f->PreviewKeyDown(keyCode, shift, this)) return false;
    if (!win::IsWindow(h)) return false;
    OnKeyDown(keyCode, shift);
    // A KeyDown handler that zeroed the code is reported to the form through KeyTakenBy.
    if (keyCode == 0 && f && win::IsWindow(h)) f->KeyTakenBy(this);
    return keyCode != 0;
}

bool Control::RouteKeyPress(int16_t& keyAscii) {
    const win::HWND h = hWnd_;
    Form* f = Parent();
    if (f && !f->PreviewKeyPress(keyAscii, this)) return false;
    if (!win::IsWindow(h)) return false;
    OnKeyPress(keyAscii);
    // After KeyPress, the form may still claim a leftover Enter. When it does, the default
    // procedure never sees the character.
    if (f && win::IsWindow(h) && !f->EnterLeftOver(keyAscii, this)) return false;
    return keyAscii != 0;
}

bool Control::RouteKeyUp(int16_t& keyCode, int16_t shift) {
    const win::HWND h = hWnd_;
    if (Form* f = Parent()) {
        if (!f->PreviewKeyUp(keyCode, shift, this)) return false;
    }
    if (!win::IsWindow(h)) return false;
    OnKeyUp(keyCode, shift);
    return keyCode != 0;
}

}  // namespace forms
