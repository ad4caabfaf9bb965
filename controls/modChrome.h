#pragma once
// What the action menu, the toolbar and the tab strip share: the hand
// pointer over a usable item, text measured the way their painters measure
// it, the cut-off corners, the mouse tracker's leave notice, and the rounding
// rule for measures.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/com/Events.h"
#include "platform/forms/Control.h"
#include "platform/gdi/Types.h"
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
