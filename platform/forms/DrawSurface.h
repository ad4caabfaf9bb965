#pragma once
// What the picture box and the printer share as drawing surfaces, so one
// layout can draw on either: the font, measuring and printing a line of text
// at the current position, and straight lines, all in the surface's scale.
#include <cstdint>
#include <string>

#include "platform/forms/Font.h"

namespace forms {

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // The font the next text is drawn in; a size the surface refuses raises
    // 380 and the previous size stays.
    virtual forms::Font& DrawFont() = 0;
    // One line of text in the current font, in the surface's units.
    virtual float TextWidth(const std::string& text) const = 0;
    virtual float TextHeight(const std::string& text) const = 0;
    virtual void CurrentX(float x) = 0;
    virtual void CurrentY(float y) = 0;
    // Text with its top-left corner at CurrentX/CurrentY, not wrapped; cut at
    // the clip rectangle when one is set.
    virtual void Print(const std::string& text) = 0;
    // Text printed from now on is cut at this rectangle (surface units) until
    // NoClip, so a long text cannot run over its neighbour.
    virtual void ClipText(float left, float top, float width, float height) = 0;
    // Text printed from now on, until NoClip, that is wider than `width`
    // (surface units) is drawn narrowed, as a grid cell's text is, to take at
    // most that; TextWidth measures it so.
    virtual void FitText(float width) = 0;
    virtual void NoClip() = 0;
    // Line width in device pixels; 0 or less raises 380 and keeps the width.
    virtual void DrawWidth(int16_t pixels) = 0;
    // A straight line in `color` (an RGB value) at the present DrawWidth.
    virtual void DrawLine(float x1, float y1, float x2, float y2, int32_t color) = 0;

protected:
    DrawSurface() = default;
    DrawSurface(const DrawSurface&) = default;
    DrawSurface& operator=(const DrawSurface&) = default;
};

}  // namespace forms
