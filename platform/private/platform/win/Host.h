#pragma once
// The Qt side of the window layer, for the platform layers only (the forms
// runtime, the drawing layer): giving a QWidget a window handle, finding the
// widget of a handle, and the window's backing image that device contexts
// draw into.
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include "platform/win/Window.h"

namespace win {

enum class Painting {
    Native,      // Qt paints the widget (standard controls); no WM_PAINT
    OwnerDrawn,  // WM_PAINT runs the procedure; the backing image is shown
};

struct AttachOptions {
    // The window's own procedure: the end of its procedure chain. It should
    // pass what it does not handle to DefWindowProcA. 0 = DefWindowProcA.
    LONG procId = 0;
    Painting painting = Painting::OwnerDrawn;
    std::string className;
    // An owner-drawn window whose paint fills its whole client itself: its
    // paint is not given a client filled with its colour first.
    bool paintsWholeClient = false;
};

// Gives the widget a handle and turns its Qt events into messages for the
// procedure chain. The handle lives until DestroyWindow or until the widget
// is destroyed (which sends WM_DESTROY and WM_NCDESTROY first).
HWND AttachWidget(QWidget* widget, const AttachOptions& options = {});
// The widget of a handle, or nullptr.
QWidget* WidgetOf(HWND hWnd);
// The handle of a widget, or 0.
HWND HandleOf(const QWidget* widget);

// The image an owner-drawn window shows, sized to its client area; nullptr
// for no window. Drawing into it is shown by FlushBacking.
QImage* BackingImage(HWND hWnd);
// Whether the window is owner-drawn (has a backing image), without making
// the image: a device context taken only to measure text needs none.
bool HasBacking(HWND hWnd);
void FlushBacking(HWND hWnd);
// The part of the client area waiting for WM_PAINT (empty when none); the
// window counts as painted afterwards.
RECT TakeUpdateRect(HWND hWnd);

// Gives a scroll bar the platform's look: a raised thumb in the button face
// over a checkered track in the scroll-bar colour, so the thumb stands out.
void ClassicScrollBarLook(QScrollBar* bar);

// Places a dialog over its owner: left = owner width / 2 - dialog width / 2 +
// owner left (top likewise), halves to even, then held inside the work area
// of the owner's screen so that no edge of it is cut off. With owner 0 the
// active window is used; with none, the dialog is only held on the screen.
void CenterOver(QWidget* dialog, HWND owner);
// Puts a top-level window's frame at `at`, also for a hidden window the
// window system has already made (there, a plain move would place the client
// area and a window manager then puts the frame a title bar higher).
void MoveFrame(QWidget* window, const QPoint& at);
// Moves a top-level window (its frame) inside the work area of the screen it
// is on, the top-left corner first when it is larger than the area.
void KeepOnWorkArea(QWidget* window);

// A plain owner-drawn widget, as CreateWindowExA makes for registered classes.
class HostWidget : public QWidget {
public:
    explicit HostWidget(QWidget* parent = nullptr);
};

}  // namespace win
