#pragma once
// Internal: helpers the runtime's sources share.
#include <QFrame>
#include <QImage>
#include <QPalette>
#include <initializer_list>
#include <cmath>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Picture.h"
#include "platform/vb/Error.h"

namespace forms::detail {

// Runs a handler that Qt calls (a signal of a native control): an error the
// handler leaves uncaught is reported, never thrown through Qt.
template <class F>
void Guarded(const char* what, F&& work) {
    try {
        work();
    } catch (const vb::Error& e) {
        qWarning("%s: %s", what, vb::ErrorMessage(e).c_str());
    } catch (const std::exception& e) {
        qWarning("%s: %s", what, e.what());
    }
}

// Held while a control's or form's window is taken down. The focus a
// dying window held goes nowhere, and the controls around it are not told
// it left: they may be half taken down themselves (their members go before
// the base that watches the focus), and a control being unloaded never
// fires its leaving events anyway.
class WindowEnding {
public:
    WindowEnding();
    ~WindowEnding();
    WindowEnding(const WindowEnding&) = delete;
    WindowEnding& operator=(const WindowEnding&) = delete;
    static bool Active();
};

// The widget's texts in the system's grey-text colour while it is
// disabled, as the system's controls draw a disabled caption or text.
void GreyWhenDisabled(QWidget* w);

// A standard control's colours on its widget: the back colour in
// `backRoles` and the fore colour in `textRoles`; disabled, the texts stay grey.
void SetColours(QWidget* w, std::initializer_list<QPalette::ColorRole> backRoles, int32_t back,
                std::initializer_list<QPalette::ColorRole> textRoles, int32_t fore);

// Pixels from a scaled value: nearest, halves to even.
inline int ToPixel(float v) { return static_cast<int>(std::nearbyint(v)); }

PicturePtr PictureFromImage(const QImage& image);

// An option button moved onto another surface chooses with that surface's
// options now (nothing for other controls).
void RegroupOptions(Control& moved);

// The control behind a window handle (nullptr for none).
Control* ControlOfHandle(win::HWND hWnd);
void RegisterControl(win::HWND hWnd, Control* control);
void UnregisterControl(win::HWND hWnd);

// The shift state of mouse and key events (vbShiftMask, vbCtrlMask, vbAltMask) now.
int16_t ShiftState();
// The button of a button message (vbLeftButton ...), 0 for others.
int16_t ButtonOfMessage(win::UINT msg);
// The buttons held, from a mouse message's wParam.
int16_t ButtonsOfKeys(win::WPARAM keys);
bool IsMouseMessage(win::UINT msg);

// Fills an owner-drawn window's image with a colour.
void FillBacking(win::HWND hWnd, int32_t oleColor);

// The forms list and the active form.
void NoteLoaded(Form* form);
void NoteUnloaded(Form* form);
Form*& ActiveFormSlot();
// The Windows-1252 character of a code, as Unicode.
QChar AnsiChar(int code);

// Stops keys that Qt hands up from a child widget that left them unused,
// so that a surface (or the form) does not take a key a control inside it
// has already had. Keys sent to the watched widget itself pass.
class KeyStop : public QObject {
public:
    enum Mode { Always, FromFocusedDescendant };
    KeyStop(QWidget* watched, Mode mode) : QObject(watched), watched_(watched), mode_(mode) {}
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    QWidget* watched_;
    Mode mode_;
};

// A frame holding one window widget inside its border, kept filling the
// frame's inside as the frame is resized.
class BorderFrame : public QFrame {
public:
    explicit BorderFrame(QWidget* parent);
    void SetInner(QWidget* inner);
    void SetBorder(int pixels);
    // Fits the window widget to the inside now (a hidden frame gets no
    // resize events until it is shown).
    void Place();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* inner_ = nullptr;
};

}  // namespace forms::detail
