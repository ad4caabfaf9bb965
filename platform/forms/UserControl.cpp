// User controls: siting, the persistent DC, painting, focus entering and
// leaving, access keys, ambient properties.
#include "platform/win/Window.h"
#include "platform/forms/UserControl.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <cctype>
#include <functional>

#include "platform/forms/Form.h"
#include "platform/forms/detail/Internal.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Host.h"

namespace forms {

// Keeps the focus-change connection and the access-key shortcuts so that the destructor and
// InstallAccessKeys can remove them. A QPointer becomes null if Qt deletes the shortcut first, and
// deleting null does nothing.
struct UserControl::Watch {
    QMetaObject::Connection focus;
    std::vector<QPointer<QShortcut>> shortcuts;
};

// ---- ambient -----------------------------------------------------------------------------------

const forms::Font& AmbientProperties::Font() const {
    // With no container, the control's own font is used. The colors below fall back to the system
    // button colors instead.
    ControlContainer* c = owner_.Container();
    return c ? c->ContainerFont() : owner_.Font();
}

int32_t AmbientProperties::BackColor() const {
    ControlContainer* c = owner_.Container();
    return c ? c->ContainerBackColor() : vbButtonFace;
}

int32_t AmbientProperties::ForeColor() const {
    ControlContainer* c = owner_.Container();
    return c ? c->ContainerForeColor() : vbButtonText;
}

bool AmbientProperties::UserMode() const { return owner_.userMode_; }

std::string AmbientProperties::DisplayName() const {
    // A negative index means the control is not in a control array. An indexed one gets its index
    // appended, so "Tab" at index 3 gives "Tab(3)".
    if (owner_.Index() < 0) return owner_.Name();
    return owner_.Name() + "(" + std::to_string(owner_.Index()) + ")";
}

// ---- life -----------------------------------------------------------------------------------------

UserControl::UserControl(ControlContainer& container, std::string name, int16_t index)
    : Control(container, std::move(name), index), ScaledContainer(vbPixels), watch_(std::make_unique<Watch>()) {
    auto* frame = new detail::BorderFrame(nullptr);
    auto* surface = new win::HostWidget(frame);
    Attach(surface, true, "UserControl", frame);
    BackColor(vbButtonFace);
    ForeColor(vbButtonText);
    // Reacts to every focus change in the application. The focus counts as inside when the new
    // focus widget is the control's widget or one of its descendants, so moving between
    // constituents raises nothing. If the focus goes to nothing while a window is ending, only the
    // flag is cleared, and no exit handlers run.
    watch_->focus = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
        QWidget* w = Widget();
        if (!now && detail::WindowEnding::Active()) {
            focusInside_ = false;
            return;
        }
        detail::Guarded("focus", [&] { FocusMoved(w && now && (now == w || w->isAncestorOf(now))); });
    });
}

namespace {

// The user controls inside this one, also those held by a picture box or a
// frame on it: a control made after its form loaded is sited (and ended)
// through its own control alone, and one missed here would never paint or
// follow its size. Each found control takes care of those inside it.
void ForEachConstituent(const ControlContainer& container, const std::function<void(UserControl&)>& act) {
    // A user control that is found is handed to act but not searched further. Other containers,
    // such as a picture box or a frame, are searched recursively.
    for (Control* c : container.Children()) {
        if (auto* inner = dynamic_cast<UserControl*>(c))
            act(*inner);
        else if (auto* holder = dynamic_cast<const ControlContainer*>(c))
            ForEachConstituent(*holder, act);
    }
}

}  // namespace

UserControl::~UserControl() {
    // Disconnects first, so the focus lambda that captures this cannot run while the control is
    // being destroyed.
    QObject::disconnect(watch_->focus);
    for (auto& s : watch_->shortcuts) delete s.data();
    // The device context cached by hDC is released only here.
    if (hdc_) gdi::ReleaseDC(hWnd(), hdc_);
}

void UserControl::CanGetFocus(bool on) {
    canGetFocus_ = on;
    QWidget* w = WindowWidget();
    if (!w) return;
    w->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    // Its parts cannot take the focus for it either.
    if (!on)
        for (QWidget* part : w->findChildren<QWidget*>()) part->setFocusPolicy(Qt::NoFocus);
}

void UserControl::Site(const PropertyBag* saved) {
    // The flag is set before the constituents are sited, so a call made during siting returns at
    // once. The constituents are sited first, then Initialize, then ReadProperties or
    // InitProperties, then Resize.
    if (sited_) return;
    sited_ = true;
    ForEachConstituent(*this, [](UserControl& inner) { inner.Site(); });
    UserControl_Initialize();
    if (saved)
        UserControl_ReadProperties(*saved);
    else
        UserControl_InitProperties();
    UserControl_Resize();
}

void UserControl::Terminate() {
    // Like Site, this is guarded by a flag so it runs once. The constituents end before this
    // control's own handler runs.
    if (terminated_) return;
    terminated_ = true;
    ForEachConstituent(*this, [](UserControl& inner) { inner.Terminate(); });
    UserControl_Terminate();
}

PropertyBag UserControl::SaveProperties() {
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    // Clearing here means ChangedProperties lists only the marks made since the last save.
    changed_.clear();
    return bag;
}

// Marking the same name twice leaves one entry, and a call with no name adds the empty name.
void UserControl::PropertyChanged(const std::string& name) { changed_.insert(name); }

// ---- drawing ------------------------------------------------------------------------------------------

gdi::HDC UserControl::hDC() {
    // The context is fetched on the first call; every later call returns the same handle.
    if (!hdc_) hdc_ = gdi::GetDC(hWnd());
    return hdc_;
}

void UserControl::Refresh() {
    // Invalidates the whole client area, paints it at once through OnPaint, then pushes the
    // backing image to the screen.
    win::InvalidateRect(hWnd(), nullptr, win::TRUE);
    win::UpdateWindow(hWnd());
    win::FlushBacking(hWnd());
}

void UserControl::OnPaint() {
    const win::HWND h = hWnd();
    win::TakeUpdateRect(h);
    // The background is cleared to BackColor before UserControl_Paint draws. An unsited control
    // still shows its back color.
    detail::FillBacking(h, BackColor());
    // Nothing of the control is set up before it is sited.
    if (sited_) UserControl_Paint();
    win::FlushBacking(h);
}

// Because painting starts from BackColor, a color change needs a full repaint.
void UserControl::ApplyColors() { Refresh(); }

// The client area, as the window layer reports it: without the frame
// scroll bars the window shows.
int UserControl::ClientPixelWidth() const {
    win::RECT rc{};
    // Falls back to the widget's size when there is no window handle or the query fails. Without a
    // widget the result is 0.
    if (hWnd() && win::GetClientRect(hWnd(), &rc)) return rc.right - rc.left;
    QWidget* w = WindowWidget();
    return w ? w->width() : 0;
}

int UserControl::ClientPixelHeight() const {
    win::RECT rc{};
    if (hWnd() && win::GetClientRect(hWnd(), &rc)) return rc.bottom - rc.top;
    QWidget* w = WindowWidget();
    return w ? w->height() : 0;
}

void UserControl::BorderStyle(int16_t style) {
    borderStyle_ = style;
    constexpr int kSingleBorder = 2;  // the sunken edge, two pixels
    // Only vbBorderSingle gives a border; any other style value means none.
    BorderWidth(style == vbBorderSingle ? kSingleBorder : 0);
}

QWidget* UserControl::Surface() const { return WindowWidget(); }

// ---- focus and access keys --------------------------------------------------------------------------------

void UserControl::FocusMoved(bool inside) {
    // Repeated reports of the same state are ignored, so each entry raises the pair once, with the
    // UserControl handler before the extender event.
    if (inside == focusInside_) return;
    focusInside_ = inside;
    if (inside) {
        UserControl_EnterFocus();
        GotFocus();
    } else {
        UserControl_ExitFocus();
        LostFocus();
    }
}

void UserControl::AccessKeys(const std::string& keys) {
    accessKeys_ = keys;
    InstallAccessKeys();
}

void UserControl::InstallAccessKeys() {
    // The old shortcuts are removed first, so replacing the keys leaves none of the old ones
    // active.
    for (auto& s : watch_->shortcuts) delete s.data();
    watch_->shortcuts.clear();
    QWidget* w = WindowWidget();
    if (!w) return;
    for (char ch : accessKeys_) {
        // Only letters and digits become shortcuts. The sequence uses the upper case, but the
        // handler receives the character as written, so "a" arrives as 97.
        if (!std::isalnum(static_cast<unsigned char>(ch))) continue;
        const QKeySequence seq(QString("Alt+") + QChar(std::toupper(static_cast<unsigned char>(ch))));
        auto* sc = new QShortcut(seq, w);
        // The shortcut fires only while the window holding the control is active.
        sc->setContext(Qt::WindowShortcut);
        const auto code = static_cast<int16_t>(static_cast<unsigned char>(ch));
        QObject::connect(sc, &QShortcut::activated, [this, code] {
            detail::Guarded("AccessKeyPress", [&] { UserControl_AccessKeyPress(code); });
        });
        watch_->shortcuts.emplace_back(sc);
    }
}

}  // namespace forms
