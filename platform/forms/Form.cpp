// Forms: life (load, show, modal loops, hide, unload, terminate), the
// window and its styles, keys the form sees first, activation.
#include "platform/forms/Form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/detail/FormImpl.h"
#include "platform/forms/detail/FrameHints.h"
#include "platform/forms/detail/Internal.h"
#include "platform/gdi/Host.h"
#include "platform/vb/Error.h"
#include "platform/win/Host.h"

namespace forms {
namespace {

constexpr int kDefaultClientWidth = 312;
constexpr int kDefaultClientHeight = 213;

class FormWidget : public win::HostWidget {
public:
    explicit FormWidget(Form* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // Closing is the form's decision; the runtime hides the window itself.
        event->ignore();
        if (form_) form_->CloseRequested();
    }
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    Form* form_;
};

// Whether a widget is (part of) an input field: its control is one, or it is
// a part of a user control that is one; a user control that takes the focus
// but is no field (a tab strip) makes none of its parts one. A control placed
// on a panel that never takes the focus (a box on a toolbar) stands for itself.
bool IsFieldPart(const QWidget* w, const QWidget* top) {
    const Control* innermost = nullptr;
    bool inUserControl = false;
    for (const QWidget* up = w; up && up != top; up = up->parentWidget()) {
        const Control* c = detail::ControlOfHandle(win::HandleOf(up));
        if (!c) continue;
        if (!innermost) innermost = c;
        const auto* uc = dynamic_cast<const UserControl*>(c);
        if (!uc || !uc->CanGetFocus()) continue;
        if (!uc->InputField()) return false;
        inUserControl = true;
    }
    return innermost && (inUserControl || innermost->InputField());
}

bool IsStop(const QWidget* w);

// A user control's own surface, when one of its parts is a stop and takes
// the focus in its place (its list, its text box). A user control whose
// parts are all no stops (a grid drawn on a picture box that only a click
// focuses) is a stop itself: it hands the focus to its part when it gets it.
bool PassesFocusOn(const QWidget* w) {
    if (!dynamic_cast<const UserControl*>(detail::ControlOfHandle(win::HandleOf(w)))) return false;
    const QList<QWidget*> parts = w->findChildren<QWidget*>();
    return std::any_of(parts.begin(), parts.end(), [w](const QWidget* p) { return p->isVisibleTo(w) && IsStop(p); });
}

// The window a form shown without an owner comes from: the program's active
// window; when none is active yet (a dialog just closed, and no window
// manager has handed the focus back), the last one still showing; at
// start-up, before any shows, the last one loaded (the main window, placed
// already, that is opening its pool).
win::HWND DefaultOwner(const Form* form) {
    if (Form* active = detail::ActiveFormSlot(); active && active != form && active->Visible()) return active->hWnd();
    const std::vector<Form*> loaded = Forms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it != form && (*it)->Visible()) return (*it)->hWnd();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it != form && WidgetOf(**it) && !WidgetOf(**it)->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return (*it)->hWnd();
    return 0;
}

// Brings a minimised window back at once while `modal` says it is shown modally.
class MinimisedModalReturns : public QObject {
public:
    MinimisedModalReturns(QWidget* watched, std::function<bool()> modal)
        : QObject(watched), watched_(watched), modal_(std::move(modal)) {}
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (obj == watched_ && event->type() == QEvent::WindowStateChange &&
            (watched_->windowState() & Qt::WindowMinimized) && modal_()) {
            QTimer::singleShot(0, watched_, [w = watched_] {
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->show();
                w->activateWindow();
            });
        }
        return false;
    }

private:
    QWidget* watched_;
    std::function<bool()> modal_;
};

// A box inside a user control (the text box of a box with a button) is
// marked through the control it belongs to.
bool HearsEnterFirst(const Control* c) {
    for (; c; c = dynamic_cast<const Control*>(c->Container()))
        if (c->EnterBeforeDefault()) return true;
    return false;
}

// A picture box that does nothing with the focus: no handler hears its
// keys or its getting the focus (a banner, a logo). As a Tab stop it would
// only show nothing.
bool ShowsNoFocus(const QWidget* w) {
    const auto* picture = dynamic_cast<const PictureBox*>(detail::ControlOfHandle(win::HandleOf(w)));
    return picture && !picture->KeyDown.HasHandlers() && !picture->KeyPress.HasHandlers() &&
           !picture->KeyUp.HasHandlers() && !picture->GotFocus.HasHandlers();
}

// The option buttons choosing together with `w` (itself included), as the
// toolkit groups them: those of its group object when it has one (a control
// array across frames), otherwise the auto-exclusive buttons of its parent
// that have none. Empty when `w` is no option button.
std::vector<QAbstractButton*> OptionGroup(const QWidget* w) {
    const auto* option = qobject_cast<const QRadioButton*>(w);
    if (!option || !option->autoExclusive() || !option->parentWidget()) return {};
    if (const QButtonGroup* shared = option->group()) {
        const QList<QAbstractButton*> members = shared->buttons();
        return {members.begin(), members.end()};
    }
    std::vector<QAbstractButton*> group;
    for (QAbstractButton* b : option->parentWidget()->findChildren<QAbstractButton*>())
        if (b->autoExclusive() && b->isCheckable() && !b->group()) group.push_back(b);
    return group;
}

bool InSameGroup(const QWidget* a, const QWidget* b) {
    const std::vector<QAbstractButton*> group = OptionGroup(a);
    return std::find(group.begin(), group.end(), b) != group.end();
}

// Whether the focus policy lets Tab reach `w`. The toolkit takes Tab off an
// option's partners once one of them has had the focus; the group's one stop
// is chosen by GroupStop instead, so an option only needs to take the focus.
bool TakesTab(const QWidget* w) {
    if (!OptionGroup(w).empty()) return w->focusPolicy() != Qt::NoFocus;
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// A widget Tab may stop at, whatever lies around it.
bool IsStop(const QWidget* w) {
    return w->isEnabled() && TakesTab(w) && !w->focusProxy() && !PassesFocusOn(w) && !ShowsNoFocus(w);
}

// The one option of a group that Tab and Shift+Tab enter it at: the chosen
// one, or the first in Tab order when none is chosen (or the chosen one
// cannot take the focus). Arriving there changes nothing; the arrows move the
// choice. Null when no option of the group can take the focus.
QWidget* GroupStop(QWidget* window, const QWidget* member) {
    const std::vector<QAbstractButton*> group = OptionGroup(member);
    const auto usable = [window](const QWidget* b) { return b->isVisibleTo(window) && IsStop(b); };
    for (QAbstractButton* b : group)
        if (b->isChecked() && usable(b)) return b;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (std::find(group.begin(), group.end(), w) != group.end() && usable(w)) return w;
    return nullptr;
}

// Whether Tab may stop at `w`: an option only where its group is entered.
bool IsGroupStop(QWidget* window, QWidget* w) { return OptionGroup(w).empty() || GroupStop(window, w) == w; }

// Tab and Shift+Tab stop only where the focus shows and does something. A
// user control whose part takes the focus in its place (a box with a
// button, a screen's controls) is no stop itself: backwards, stepping onto
// its surface would hand the focus straight back to that part, so the user
// could never leave the box; forwards the part follows it in the order. For
// the same reason Shift+Tab never stops on a control the focus is inside.
QWidget* NextStop(QWidget* window, QWidget* from, bool next) {
    const auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        if (w == window || w->window() != window || !w->isVisibleTo(window)) continue;
        if (!next && w->isAncestorOf(from)) continue;
        // Tab leaves an option group whole, and enters the next at its stop.
        if (InSameGroup(from, w) || !IsGroupStop(window, w)) continue;
        if (IsStop(w)) return w;
    }
    return nullptr;
}

bool FormWidget::focusNextPrevChild(bool next) {
    // The window's own focus: also asked while the window is not active (its
    // focused control hidden).
    QWidget* from = focusWidget();
    if (!from || from->window() != this) return HostWidget::focusNextPrevChild(next);
    QWidget* to = NextStop(this, from, next);
    if (!to) return HostWidget::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// On activation the window system gives the focus to the first control that
// takes it when the window's own has gone (hidden meanwhile): a picture that
// shows nothing, maybe. Once it has, the focus goes on to a real stop.
bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget* f = focusWidget();
                if (f && f->isVisible() && f->isEnabled() && !ShowsNoFocus(f)) return;
                if (QWidget* to = NextStop(this, f ? f : this, true)) to->setFocus(Qt::ActiveWindowFocusReason);
            },
            Qt::QueuedConnection);
    }
    return HostWidget::event(event);
}

bool Usable(const CommandButton* b) {
    return b && b->Visible() && b->Enabled() && WidgetOf(*b) && WidgetOf(*b)->isVisible() && WidgetOf(*b)->isEnabled();
}

}  // namespace

QMenuBar* Form::Impl::MenuBar() {
    if (!menuBar) {
        menuBar = new QMenuBar(top);
        menuBar->show();
        Layout();
    }
    return menuBar;
}

void Form::Impl::Layout() {
    if (!top || !client) return;
    const int mh = menuBar ? menuBar->sizeHint().height() : 0;
    if (menuBar) menuBar->setGeometry(0, 0, top->width(), mh);
    client->setGeometry(0, mh, top->width(), std::max(0, top->height() - mh));
}

Form::Form(std::string name) : ScaledContainer(vbTwips), name_(std::move(name)), impl_(std::make_unique<Impl>()) {
    auto* top = new FormWidget(this);
    impl_->top = top;
    // Clicking the form's empty area leaves the focus where it is.
    top->setFocusPolicy(Qt::NoFocus);
    impl_->client = new QWidget(top);
    impl_->client->setMouseTracking(true);
    // The client area never has keys of its own: what arrives there was left
    // by a control, and the form has seen it through that control already.
    impl_->client->installEventFilter(new detail::KeyStop(impl_->client, detail::KeyStop::Always));
    top->resize(kDefaultClientWidth, kDefaultClientHeight);
    // A modal dialog minimised all the same would leave the program waiting
    // for a window no one sees: it comes back at once.
    top->installEventFilter(new MinimisedModalReturns(top, [this] { return modalDepth_ > 0; }));
    procId_ = win::RegisterWindowProc([this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
        if (impl_->dying) return win::DefWindowProcA(hWnd_, msg, wParam, lParam);
        return WindowProc(msg, wParam, lParam);
    });
    win::AttachOptions options;
    options.procId = procId_;
    options.painting = win::Painting::OwnerDrawn;
    // Its paint fills the client with its colour first.
    options.paintsWholeClient = true;
    options.className = "ThunderFormDC";
    hWnd_ = win::AttachWidget(top, options);
    top->setFont(QFontOf(font_));
    font_.OnChange([this] {
        if (impl_->top) impl_->top->setFont(QFontOf(font_));
    });
    impl_->Layout();
}

Form::~Form() {
    impl_->dying = true;
    font_.OnChange(nullptr);
    for (QEventLoop* loop : impl_->loops) loop->quit();
    detail::NoteUnloaded(this);
    const detail::WindowEnding ending;
    delete impl_->top.data();
    if (procId_) win::ReleaseWindowProc(procId_);
}

QWidget* Form::Surface() const { return impl_->client.data(); }

int Form::ClientPixelWidth() const { return impl_->client ? impl_->client->width() : 0; }
int Form::ClientPixelHeight() const { return impl_->client ? impl_->client->height() : 0; }

// ---- life --------------------------------------------------------------------------------------

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    terminated_ = false;
    detail::NoteLoaded(this);
    // Depth first, in placing order; a control its owner sites when asked is
    // passed over with all it holds.
    std::function<void(const ControlContainer&)> site = [&](const ControlContainer& container) {
        for (Control* c : container.Children()) {
            auto* uc = dynamic_cast<UserControl*>(c);
            if (uc && uc->SitesWhenAsked()) continue;
            if (uc) uc->Site();
            if (const auto* inner = dynamic_cast<const ControlContainer*>(c)) site(*inner);
        }
    };
    site(*this);
    Form_Load();
}

void Form::Show(int16_t style, const Form* owner) { Show(style, owner ? owner->hWnd() : 0); }

void Form::Show(int16_t style, win::HWND owner) {
    Load();
    if (!loaded_) return;  // Form_Load unloaded it
    QWidget* top = impl_->top;
    if (!top) return;
    if (style == vbModal && (modalDepth_ > 0 || top->isVisible()))
        vb::Raise(kErrCannotShowModal, name_, "Form already displayed; can't show modally");
    const bool wasVisible = top->isVisible();
    if (!wasVisible) impl_->asDialog = (style == vbModal || owner != 0) && !minButton_;
    ApplyWindowFlags();
    PlaceForShow(owner);
    if (style == vbModal) top->setWindowModality(Qt::ApplicationModal);
    // A dialog belongs to the window it came from before it is mapped, so
    // that the window manager treats it as that window's dialog from the start.
    // (Only a window manager reads it; elsewhere the window is made as it shows.)
    if (!wasVisible && impl_->asDialog && QGuiApplication::platformName() == "xcb") {
        const win::HWND from = owner ? owner : DefaultOwner(this);
        QWidget* ow = from ? win::WidgetOf(from) : nullptr;
        if (ow && ow->window() != top) {
            top->winId();
            ow->window()->winId();
            if (top->windowHandle() && ow->window()->windowHandle())
                top->windowHandle()->setTransientParent(ow->window()->windowHandle());
        }
        // Qt names the functions but not every manager reads them without
        // the decorations beside them: both are written out.
        if (controlBox_ && borderStyle_ != vbBSNone) detail::AskForDialogFrame(top, !impl_->fixedSize);
    }
    // The frame goes where the form was placed, whatever was set since.
    if (!top->isVisible()) win::MoveFrame(top, top->frameGeometry().topLeft());
    if (!wasVisible) {
        impl_->awaitingFrame = true;
        impl_->frameAt = top->frameGeometry().topLeft();
    }
    top->show();
    FocusFirstField();
    // The control with the focus shows it from the start (a combo box or an
    // option button too, which otherwise marks it only once a key moved it).
    top->setAttribute(Qt::WA_KeyboardFocusChange);
    if (owner) {
        QWidget* ow = win::WidgetOf(owner);
        if (ow && ow->window()->windowHandle() && top->windowHandle())
            top->windowHandle()->setTransientParent(ow->window()->windowHandle());
    }
    // The headless platform cannot raise windows (and says so each time).
    if (QGuiApplication::platformName() != "offscreen") top->raise();
    top->activateWindow();
    NoteActivated();
    if (style == vbModal) RunModal();
}

void Form::RunModal() {
    // Hide or Unload in Form_Load or Form_Activate ends the show before it waits.
    QWidget* top = impl_->top;
    if (!loaded_ || !top || !top->isVisible()) {
        if (top) top->setWindowModality(Qt::NonModal);
        return;
    }
    QEventLoop loop;
    // The wait is over however it ends, an error raised inside it included:
    // a loop left in the list would be told to quit after it is gone.
    struct Waiting {
        Form& form;
        QEventLoop& loop;
        Waiting(Form& f, QEventLoop& l) : form(f), loop(l) {
            form.impl_->loops.push_back(&loop);
            ++form.modalDepth_;
        }
        ~Waiting() {
            --form.modalDepth_;
            std::erase(form.impl_->loops, &loop);
            if (form.impl_->top && form.modalDepth_ == 0) form.impl_->top->setWindowModality(Qt::NonModal);
        }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
    } waiting(*this, loop);
    loop.exec(QEventLoop::DialogExec);
}

void Form::EndModal() {
    for (QEventLoop* loop : impl_->loops) loop->quit();
}

void Form::Hide() {
    if (QWidget* top = impl_->top) top->hide();
    EndModal();
    if (detail::ActiveFormSlot() == this) detail::ActiveFormSlot() = nullptr;
}

bool Form::Unload(int16_t unloadMode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    int16_t cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel == 0) Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0) return false;
    Hide();
    EndUserControls();
    loaded_ = false;
    impl_->placed = false;
    detail::NoteUnloaded(this);
    return true;
}

bool Form::CloseRequested() { return Unload(vbFormControlMenu); }

void Form::Terminate() {
    if (terminated_) return;
    if (loaded_) {
        // Nothing may keep a form that is being released.
        int16_t cancel = 0;
        unloading_ = true;
        Form_Unload(cancel);
        unloading_ = false;
        Hide();
        EndUserControls();
        loaded_ = false;
        detail::NoteUnloaded(this);
    }
    terminated_ = true;
    Form_Terminate();
}

void Form::EndUserControls() {
    for (Control* c : Controls()) {
        if (auto* uc = dynamic_cast<UserControl*>(c)) uc->Terminate();
    }
}

void Form::Refresh() {
    win::InvalidateRect(hWnd_, nullptr, win::TRUE);
    if (impl_->top) impl_->top->repaint();
}

// ---- window --------------------------------------------------------------------------------------

void Form::Caption(const std::string& caption) {
    caption_ = caption;
    win::SetWindowTextA(hWnd_, caption);
    if (impl_->top) impl_->top->setWindowTitle(QString::fromStdString(caption));
}

void Form::Icon(PicturePtr icon) {
    icon_ = std::move(icon);
    if (!impl_->top) return;
    const QImage* img = icon_ ? gdi::BitmapImage(icon_->Handle()) : nullptr;
    impl_->top->setWindowIcon(img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

bool Form::Visible() const { return impl_->top && impl_->top->isVisible(); }

void Form::Visible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

bool Form::Enabled() const { return impl_->top && impl_->top->isEnabled(); }

void Form::Enabled(bool v) {
    if (impl_->top) impl_->top->setEnabled(v);
}

namespace {
float Twips(int px) { return static_cast<float>(px * kTwipsPerPixel); }
int Pixels(float twips) { return detail::ToPixel(twips / kTwipsPerPixel); }

// The frame round a window is known only once it is shown. A hidden window
// counts the frame the last shown window of its kind had, so a size saved
// from a shown window and given back to a hidden one (a placement kept in the
// settings) comes back the same instead of a frame larger each time.
QSize FrameExtra(const QWidget* w) {
    static std::map<int, QSize> known;
    const int kind = static_cast<int>(w->windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint));
    const QRect frame = w->frameGeometry();
    const QSize extra(frame.width() - w->width(), frame.height() - w->height());
    if (w->isVisible()) {
        known[kind] = extra;
        return extra;
    }
    if (!extra.isNull()) return extra;
    const auto seen = known.find(kind);
    return seen == known.end() ? extra : seen->second;
}

}  // namespace

float Form::Left() const { return impl_->top ? Twips(impl_->top->frameGeometry().x()) : 0; }
float Form::Top() const { return impl_->top ? Twips(impl_->top->frameGeometry().y()) : 0; }
float Form::Width() const {
    if (!impl_->top) return 0;
    return Twips(impl_->top->width() + impl_->frameExtra.value_or(FrameExtra(impl_->top)).width());
}
float Form::Height() const {
    if (!impl_->top) return 0;
    return Twips(impl_->top->height() + impl_->frameExtra.value_or(FrameExtra(impl_->top)).height());
}
void Form::Left(float v) { Move(v, Top(), Width(), Height()); }
void Form::Top(float v) { Move(Left(), v, Width(), Height()); }
// A new size keeps the window where StartUpPosition will put it.
void Form::Width(float v) {
    const bool placed = impl_->placed;
    Move(Left(), Top(), v, Height());
    impl_->placed = placed;
}
void Form::Height(float v) {
    const bool placed = impl_->placed;
    Move(Left(), Top(), Width(), v);
    impl_->placed = placed;
}

void Form::Move(float left, std::optional<float> top, std::optional<float> width, std::optional<float> height) {
    QWidget* w = impl_->top;
    if (!w) return;
    if ((width && *width < 0) || (height && *height < 0)) vb::Raise(vb::err::InvalidPropertyValue, name_);
    const QRect frame = w->frameGeometry();
    const QSize extra = width || height ? FrameExtra(w) : impl_->frameExtra.value_or(FrameExtra(w));
    if (width || height) impl_->frameExtra = extra;
    const int extraW = extra.width();
    const int extraH = extra.height();
    const int cx = width ? Pixels(*width) - extraW : w->width();
    const int cy = height ? Pixels(*height) - extraH : w->height();
    const QSize before = w->size();
    if (impl_->fixedSize)
        w->setFixedSize(std::max(0, cx), std::max(0, cy));
    else
        w->resize(std::max(0, cx), std::max(0, cy));
    const QPoint at(Pixels(left), top ? Pixels(*top) : frame.y());
    win::MoveFrame(w, at);
    if (impl_->awaitingFrame) impl_->frameAt = at;
    impl_->Layout();
    // A hidden window hears of its new size only when shown; Resize runs now.
    if (!w->isVisible() && w->size() != before)
        win::SendMessageA(hWnd_, win::WM_SIZE, win::SIZE_RESTORED, win::MAKELONG(w->width(), w->height()));
    impl_->placed = true;  // a placement in code wins over StartUpPosition
}

namespace {

// A rectangle in pixels from one in twips, each figure held to what a screen
// can hold (a settings file may give any number).
QRect PixelRect(float left, float top, float width, float height) {
    static constexpr double kLimit = 1 << 24;
    const auto px = [](float twips, double low) {
        const double v = std::isfinite(twips) ? static_cast<double>(twips) / kTwipsPerPixel : 0.0;
        return static_cast<int>(std::nearbyint(std::clamp(v, low, kLimit)));
    };
    return {px(left, -kLimit), px(top, -kLimit), px(width, 0), px(height, 0)};
}

// The frame moved onto, and shrunk to, the work area of the screen it is on.
QRect FittedToWorkArea(const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return frame;
    const QRect area = screen->availableGeometry();
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

}  // namespace

void Form::MoveOnWorkArea(float left, float top, float width, float height) {
    if (width < 0 || height < 0) vb::Raise(vb::err::InvalidPropertyValue, name_);
    const QRect fitted = FittedToWorkArea(PixelRect(left, top, width, height));
    Move(Twips(fitted.left()), Twips(fitted.top()), Twips(fitted.width()), Twips(fitted.height()));
}

void Form::FitWorkArea() {
    QWidget* w = impl_->top;
    if (!w || WindowState() != vbNormal) return;
    const QRect frame(Pixels(Left()), Pixels(Top()), Pixels(Width()), Pixels(Height()));
    impl_->Refit(*this, frame, FittedToWorkArea(frame));
}

void Form::Impl::Refit(Form& form, const QRect& frame, const QRect& fitted) {
    if (fitted == frame) return;
    const bool wasPlaced = placed;
    if (fitted.size() == frame.size())
        form.Move(Twips(fitted.left()), Twips(fitted.top()));
    else
        form.Move(Twips(fitted.left()), Twips(fitted.top()), Twips(fitted.width()), Twips(fitted.height()));
    placed = wasPlaced;
}

int16_t Form::WindowState() const {
    QWidget* w = impl_->top;
    if (!w) return vbNormal;
    if (w->windowState() & Qt::WindowMinimized) return vbMinimized;
    if (w->windowState() & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::WindowState(int16_t state) {
    QWidget* w = impl_->top;
    if (!w) return;
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    else if (state != vbNormal)
        vb::Raise(vb::err::InvalidPropertyValue, name_);
    w->setWindowState(s);
}

void Form::ZOrder(int16_t position) {
    QWidget* w = impl_->top;
    if (!w) return;
    if (position == vbSendToBack)
        w->lower();
    else
        w->raise();
}

void Form::SetFocus() {
    QWidget* w = impl_->top;
    if (!w || !w->isVisible() || !w->isEnabled())
        vb::Raise(vb::err::InvalidCall, name_, "Invalid procedure call or argument");
    w->raise();
    w->activateWindow();
}

void Form::BorderStyle(int16_t style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}
void Form::ControlBox(bool on) {
    controlBox_ = on;
    ApplyWindowFlags();
}
void Form::MinButton(bool on) {
    minButton_ = on;
    ApplyWindowFlags();
}
void Form::MaxButton(bool on) {
    maxButton_ = on;
    ApplyWindowFlags();
}
void Form::ShowInTaskbar(bool on) {
    showInTaskbar_ = on;
    ApplyWindowFlags();
}

void Form::ApplyWindowFlags() {
    QWidget* w = impl_->top;
    if (!w || w->isVisible()) return;  // styles take effect when shown
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    const bool tool = borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow;
    // A dialog of another window is kept off the task bar by that alone.
    if (tool)
        f = (f & ~Qt::Window) | Qt::Tool;
    else if (impl_->asDialog)
        f = (f & ~Qt::Window) | Qt::Dialog;
    else if (!showInTaskbar_)
        f = (f & ~Qt::Window) | Qt::Tool;
    if (borderStyle_ == vbBSNone)
        f |= Qt::FramelessWindowHint;
    else
        f |= Qt::WindowTitleHint;
    if (controlBox_ && borderStyle_ != vbBSNone) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minButton_ && !tool) f |= Qt::WindowMinimizeButtonHint;
        if (maxButton_ && !tool) f |= Qt::WindowMaximizeButtonHint;
    }
    w->setWindowFlags(f);
    // A fixed border keeps the user from sizing the window; code still may.
    impl_->fixedSize = borderStyle_ != vbSizable && borderStyle_ != vbSizableToolWindow;
    if (impl_->fixedSize)
        w->setFixedSize(w->size());
    else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (!controlBox_ && borderStyle_ != vbBSNone) detail::AskForFrameWithoutButtons(w, !impl_->fixedSize);
}

void Form::PlaceForShow(win::HWND owner) {
    QWidget* w = impl_->top;
    if (!w) return;
    // A window placed in code (a placement kept in the settings) shows where
    // it was put, as far as the screen it now opens on has room for it.
    if (impl_->placed) {
        impl_->centredOver = 0;
        FitWorkArea();
        return;
    }
    impl_->placed = true;
    impl_->centredOver = 0;
    if (startUp_ == vbStartUpOwner) {
        if (!owner) owner = DefaultOwner(this);
        impl_->centredOver = owner;
        win::CenterOver(w, owner);
    } else if (startUp_ == vbStartUpScreen) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            win::MoveFrame(w, QPoint(area.x() + (area.width() - w->frameGeometry().width()) / 2,
                                     area.y() + (area.height() - w->frameGeometry().height()) / 2));
        }
    }
    win::KeepOnWorkArea(w);
}

// Where the keys typed first should go: the window's own focus when it has
// one (a form shown again, a control chosen in code), else the first field
// in Tab order, else the default button, else the first Tab stop.
void Form::FocusFirstField() {
    QWidget* top = impl_->top;
    if (!top) return;
    const auto usable = [top](const QWidget* w) {
        return w && w != top && top->isAncestorOf(w) && w->isVisible() && w->isEnabled();
    };
    // The window system may have put it on a picture that shows nothing.
    if (usable(top->focusWidget()) && !ShowsNoFocus(top->focusWidget())) return;
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (!usable(w) || !TakesTab(w) || !IsGroupStop(top, w)) continue;
        if (IsFieldPart(w, top) && !PassesFocusOn(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (Usable(defaultButton_)) {
        WidgetOf(*defaultButton_)->setFocus(Qt::TabFocusReason);
        return;
    }
    // Otherwise the first stop Tab reaches: left to the window system, the
    // focus could start on a picture that shows nothing.
    if (QWidget* first = NextStop(top, top, true)) first->setFocus(Qt::TabFocusReason);
}

void Form::BackColor(int32_t color) {
    backColor_ = color;
    Refresh();
}

void Form::MousePointer(int16_t pointer) {
    mousePointer_ = pointer;
    win::SetWindowCursor(hWnd_, CursorOf(pointer));
}

std::vector<Control*> Form::Controls() const {
    std::vector<Control*> out;
    // Depth first, in placing order.
    std::function<void(const ControlContainer*)> walk = [&](const ControlContainer* c) {
        for (Control* child : c->Children()) {
            out.push_back(child);
            if (auto* inner = dynamic_cast<const ControlContainer*>(child)) walk(inner);
        }
    };
    walk(this);
    return out;
}

Control* Form::ActiveControl() const {
    QWidget* f = QApplication::focusWidget();
    while (f) {
        if (Control* c = detail::ControlOfHandle(win::HandleOf(f))) {
            if (c->Parent() == this) return c;
        }
        f = f->parentWidget();
    }
    return nullptr;
}

// ---- keys, buttons, activation ------------------------------------------------------------------------

void Form::SetDefaultButton(CommandButton* button, bool on) {
    if (on) {
        if (defaultButton_ && defaultButton_ != button) {
            CommandButton* previous = defaultButton_;
            defaultButton_ = nullptr;
            previous->Default(false);
        }
        defaultButton_ = button;
    } else if (defaultButton_ == button) {
        defaultButton_ = nullptr;
    }
}

void Form::SetCancelButton(CommandButton* button, bool on) {
    if (on) {
        if (cancelButton_ && cancelButton_ != button) {
            CommandButton* previous = cancelButton_;
            cancelButton_ = nullptr;
            previous->Cancel(false);
        }
        cancelButton_ = button;
    } else if (cancelButton_ == button) {
        cancelButton_ = nullptr;
    }
}

bool Form::PreviewKeyDown(int16_t& keyCode, int16_t shift, const Control* from) {
    impl_->swallowChar = 0;
    impl_->enterFrom = nullptr;
    const bool plainEnter = keyCode == vbKeyReturn && (shift & (vbCtrlMask | vbAltMask)) == 0;
    if (plainEnter && from && !from->TakesEnter() && HearsEnterFirst(from) && Usable(defaultButton_)) {
        // A box marked to move on with Enter does so; the default button gets
        // what its handlers leave (EnterLeftOver).
        impl_->enterFrom = from;
    } else if (plainEnter && !(from && from->TakesEnter()) && Usable(defaultButton_)) {
        impl_->swallowChar = vbKeyReturn;
        keyCode = 0;
        defaultButton_->Press();
        return false;
    }
    if (keyCode == vbKeyEscape && shift == 0 && Usable(cancelButton_)) {
        impl_->swallowChar = vbKeyEscape;
        keyCode = 0;
        cancelButton_->Press();
        return false;
    }
    if (keyPreview_ || !from) Form_KeyDown(keyCode, shift);
    return keyCode != 0;
}

bool Form::PreviewKeyPress(int16_t& keyAscii, const Control* from) {
    if (impl_->swallowChar && keyAscii == impl_->swallowChar) {
        impl_->swallowChar = 0;
        keyAscii = 0;
        return false;
    }
    impl_->swallowChar = 0;
    if (keyPreview_ || !from) Form_KeyPress(keyAscii);
    return keyAscii != 0;
}

void Form::KeyTakenBy(const Control* from) {
    if (impl_->enterFrom == from) impl_->enterFrom = nullptr;
}

bool Form::EnterLeftOver(int16_t& keyAscii, const Control* from) {
    if (impl_->enterFrom != from || from == nullptr) return true;
    impl_->enterFrom = nullptr;
    if (keyAscii != vbKeyReturn || !Usable(defaultButton_)) return true;
    keyAscii = 0;
    defaultButton_->Press();
    return false;
}

bool Form::PreviewKeyUp(int16_t& keyCode, int16_t shift, const Control* from) {
    if (keyPreview_ || !from) Form_KeyUp(keyCode, shift);
    return keyCode != 0;
}

void Form::NoteActivated() {
    Form*& active = detail::ActiveFormSlot();
    // Qt may report an activation after the window was hidden again.
    if (active == this || !loaded_ || !Visible()) return;
    Form* previous = active;
    active = this;
    if (previous) previous->Form_Deactivate();
    Form_Activate();
}

// ---- the window manager's frame ------------------------------------------------------------------------

// The frame round a shown window is known only once the window manager has
// drawn it, after the window was placed: the window goes over its owner
// again and on the screen with that frame, once per show.
void Form::Impl::NoteFrame(Form& form) {
    if (!awaitingFrame || !top || !top->isVisible() || top->frameGeometry() == top->geometry()) return;
    awaitingFrame = false;
    QTimer::singleShot(0, top, [this, &form] { FitFrame(form); });
}

void Form::Impl::FitFrame(Form& form) {
    if (!top || !top->isVisible() || form.WindowState() != vbNormal) return;
    // Centred with a frame that was guessed: again with the one drawn, when
    // the guess was wrong.
    if (centredOver && win::IsWindow(centredOver) && win::WidgetOf(centredOver) &&
        win::WidgetOf(centredOver)->window()->isVisible()) {
        const QRect owner = win::WidgetOf(centredOver)->window()->frameGeometry();
        if ((top->frameGeometry().center() - owner.center()).manhattanLength() > 2) {
            win::CenterOver(top, centredOver);
            frameAt.reset();
        }
    }
    // The frame as drawn, not as guessed when the size was given, goes on
    // the screen; a window that fits keeps its size. It is fitted where it
    // was put: the first report of a frame can still place it where the
    // manager made it (the screen's corner) before the manager moved it
    // where it was asked, and fitting that would leave it there.
    QRect frame = top->frameGeometry();
    if (frameAt) frame.moveTopLeft(*frameAt);
    frameAt.reset();
    Refit(form, frame, FittedToWorkArea(frame));
}

// A dialog minimised all the same comes back when the window it belongs to
// is activated: it is what that window waits for.
void Form::Impl::BringBackMinimisedDialogs() {
    QWindow* mine = top ? top->windowHandle() : nullptr;
    if (!mine) return;
    for (Form* f : Forms()) {
        QWidget* w = f->impl_.get() == this ? nullptr : f->impl_->top.data();
        if (!w || !w->isVisible() || !(w->windowState() & Qt::WindowMinimized)) continue;
        if (!w->windowHandle() || w->windowHandle()->transientParent() != mine) continue;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        if (QGuiApplication::platformName() != "offscreen") w->raise();
        w->activateWindow();
    }
}

// ---- the window procedure -----------------------------------------------------------------------------

void Form::PaintBackground() {
    win::TakeUpdateRect(hWnd_);
    detail::FillBacking(hWnd_, backColor_);
    Form_Paint();
    win::FlushBacking(hWnd_);
}

win::LRESULT Form::WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    const win::HWND h = hWnd_;
    switch (msg) {
        case win::WM_PAINT: PaintBackground(); return 0;
        case win::WM_SIZE:
            impl_->Layout();
            if (loaded_) Form_Resize();
            impl_->NoteFrame(*this);
            break;
        case win::WM_MOVE: impl_->NoteFrame(*this); break;
        case win::WM_ACTIVATE:
            if (win::LOWORD(wParam) != win::WA_INACTIVE) {
                impl_->BringBackMinimisedDialogs();
                NoteActivated();
            }
            break;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN: {
            auto code = static_cast<int16_t>(wParam);
            if (!PreviewKeyDown(code, detail::ShiftState(), nullptr)) return 0;
            break;
        }
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP: {
            auto code = static_cast<int16_t>(wParam);
            if (!PreviewKeyUp(code, detail::ShiftState(), nullptr)) return 0;
            break;
        }
        case win::WM_CHAR:
        case win::WM_SYSCHAR: {
            auto ascii = static_cast<int16_t>(wParam);
            if (!PreviewKeyPress(ascii, nullptr)) return 0;
            break;
        }
        default:
            if (detail::IsMouseMessage(msg)) {
                const int mh = impl_->menuBar ? impl_->menuBar->height() : 0;
                const float x = PixelsToX(static_cast<float>(win::GET_X_LPARAM(lParam)));
                const float y = PixelsToY(static_cast<float>(win::GET_Y_LPARAM(lParam) - mh));
                const int16_t shift = detail::ShiftState();
                const int16_t button = detail::ButtonOfMessage(msg);
                if (msg == win::WM_MOUSEMOVE)
                    Form_MouseMove(detail::ButtonsOfKeys(wParam), shift, x, y);
                else if (msg == win::WM_LBUTTONUP || msg == win::WM_RBUTTONUP || msg == win::WM_MBUTTONUP)
                    Form_MouseUp(button, shift, x, y);
                else
                    Form_MouseDown(button, shift, x, y);
            }
            break;
    }
    return win::IsWindow(h) ? win::DefWindowProcA(h, msg, wParam, lParam) : 0;
}

}  // namespace forms
