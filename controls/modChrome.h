#pragma once
// What the program's own controls share: the hand pointer over a usable
// item, text measured the way their painters measure it, the cut-off
// corners, the mouse tracker's leave notice, the rounding rule for measures,
// the client area and passing over a failed layout step.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/com/Events.h"
#include "platform/forms/Control.h"
#include "platform/gdi/Types.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"
#include "winsupport/Pewterkit.h"

namespace modChrome {

// The pointing-hand pointer (fingertip hot spot) shown over usable items.
win::HCURSOR HandCursor();
// Shows the hand over the control, or gives it its default pointer back.
void ShowHand(forms::Control& control, bool hand);

// A font as the drawing surface takes it.
struct FontSpec {
    std::string Name;
    float Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
};
FontSpec SpecOf(const forms::Font& font);
// Selects the font on a drawing surface.
void Select(Pewterkit::_clsDC& dc, const FontSpec& font);

// The width of Text in pixels as a drawing surface on hDC measures it in
// the font ("&" counts as a character); 0 when no surface can be made.
int32_t MeasureText(gdi::HDC hDC, const FontSpec& font, const std::string& Text);

// Paints the three pixels at each corner of a W x H surface in Color.
void CutCorners(Pewterkit::_clsDC& dc, int32_t W, int32_t H, int32_t Color);

// A measure to whole pixels: the nearest integer, halves to even.
int32_t Pixels(double value);

// The window's client area (without its visible frame scroll bars).
inline win::RECT ClientSize(win::HWND hWnd) {
    win::RECT rc{};
    win::GetClientRect(hWnd, &rc);
    return rc;
}

// A window nobody sees (hidden, or inside a hidden window) is not drawn now:
// it is marked for painting and draws itself when it is shown. True when the
// drawing was put off; the caller then draws nothing. Screens build and fill
// their hidden controls at start-up and on every load, and each drawing of a
// window first makes its full-size image.
inline bool PaintWhenShown(win::HWND hWnd) {
    if (!hWnd || win::IsWindowVisible(hWnd)) return false;
    win::InvalidateRect(hWnd, nullptr, 0);
    return true;
}

// Runs one step of a sequence whose steps may fail on their own; a failing
// step is passed over and the next one runs.
template <class F>
void PassOver(F&& step) {
    try {
        step();
    } catch (const vb::Error&) {}
}

// The access character of a caption: the character after its first "&",
// upper-cased; "" when there is no "&" or it is the last character.
std::string AccessCharacter(const std::string& Text);

// A started mouse tracker on hWnd whose MouseLeave runs onLeave. The
// connection ends when the returned object goes; the tracker itself stays
// with the library's registry of tracked windows.
struct Tracker {
    com::Ptr<Pewterkit::_clsTracks> Mouse;
    com::EventConnection Connection;
    void Release();
};
Tracker StartTracking(win::HWND hWnd, std::function<void()> onLeave);

}  // namespace modChrome
