// The scale of a surface and the conversions between its units and pixels.
#include "platform/forms/Control.h"

namespace forms {

// Units per screen pixel for each fixed mode, derived from inches: points are 72 per inch, so
// vbPoints gives 72 / kPixelsPerInch. Any mode not listed, vbUser included, falls back to twips.
float UnitsPerPixel(int16_t mode) {
    constexpr float kPointsPerInch = 72.0f;
    constexpr float kMillimetresPerInch = 25.4f;
    switch (mode) {
        case vbTwips: return static_cast<float>(kTwipsPerPixel);
        case vbPoints: return kPointsPerInch / kPixelsPerInch;
        case vbPixels: return 1.0f;
        case vbInches: return 1.0f / kPixelsPerInch;
        case vbMillimeters: return kMillimetresPerInch / kPixelsPerInch;
        case vbCentimeters: return kMillimetresPerInch / 10.0f / kPixelsPerInch;
        case vbHimetric: return static_cast<float>(kHimetricPerInch) / kPixelsPerInch;
        default: return static_cast<float>(kTwipsPerPixel);
    }
}

void ScaleSpace::ScaleMode(int16_t mode) {
    // Entering vbUser captures the present width and height, so the units per pixel and the origin
    // do not change at the switch.
    if (mode == vbUser) {
        // Keep the present scale, now as a user scale.
        userWidth_ = ScaleWidth();
        userHeight_ = ScaleHeight();
        mode_ = vbUser;
        return;
    }
    // Every fixed mode puts the origin back at 0, 0.
    mode_ = mode;
    left_ = 0;
    top_ = 0;
}

float ScaleSpace::UnitsPerPixelX() const {
    if (mode_ != vbUser) return UnitsPerPixel(mode_);
    const int w = ClientPixelWidth();
    // A client area of zero pixels gives 1 unit per pixel instead of dividing by zero.
    return w > 0 ? userWidth_ / static_cast<float>(w) : 1.0f;
}

float ScaleSpace::UnitsPerPixelY() const {
    if (mode_ != vbUser) return UnitsPerPixel(mode_);
    const int h = ClientPixelHeight();
    return h > 0 ? userHeight_ / static_cast<float>(h) : 1.0f;
}

float ScaleSpace::ScaleWidth() const {
    return mode_ == vbUser ? userWidth_ : static_cast<float>(ClientPixelWidth()) * UnitsPerPixelX();
}

float ScaleSpace::ScaleHeight() const {
    return mode_ == vbUser ? userHeight_ : static_cast<float>(ClientPixelHeight()) * UnitsPerPixelY();
}

// Setting the width alone keeps the present height in units, so only the horizontal scale changes.
void ScaleSpace::ScaleWidth(float w) {
    const float h = ScaleHeight();
    mode_ = vbUser;
    userWidth_ = w;
    userHeight_ = h;
}

void ScaleSpace::ScaleHeight(float h) {
    const float w = ScaleWidth();
    mode_ = vbUser;
    userWidth_ = w;
    userHeight_ = h;
}

// The scale is first frozen as a user scale, then only the origin moves.
void ScaleSpace::ScaleLeft(float l) {
    ScaleMode(vbUser);
    left_ = l;
}

void ScaleSpace::ScaleTop(float t) {
    ScaleMode(vbUser);
    top_ = t;
}

// Scale(0, 0, 100, 50) on a client 200 pixels wide gives 0.5 units per pixel across; x2 below x1
// gives a negative width, so x then grows leftward.
void ScaleSpace::Scale(float x1, float y1, float x2, float y2) {
    mode_ = vbUser;
    left_ = x1;
    top_ = y1;
    userWidth_ = x2 - x1;
    userHeight_ = y2 - y1;
}

void ScaleSpace::Scale() { ScaleMode(vbTwips); }

float ScaleSpace::PixelsToX(float px) const { return left_ + px * UnitsPerPixelX(); }
float ScaleSpace::PixelsToY(float px) const { return top_ + px * UnitsPerPixelY(); }
// The inverse of PixelsToX: subtract the origin, then divide by the units per pixel.
float ScaleSpace::XToPixels(float x) const { return (x - left_) / UnitsPerPixelX(); }
float ScaleSpace::YToPixels(float y) const { return (y - top_) / UnitsPerPixelY(); }
float ScaleSpace::PixelsToWidth(float px) const { return px * UnitsPerPixelX(); }
float ScaleSpace::PixelsToHeight(float px) const { return px * UnitsPerPixelY(); }
float ScaleSpace::WidthToPixels(float w) const { return w / UnitsPerPixelX(); }
float ScaleSpace::HeightToPixels(float h) const { return h / UnitsPerPixelY(); }

// Converts through pixels and ignores the origin, so it scales lengths, not positions. vbUser uses
// this surface's present user scale; 10 in vbPixels to vbTwips gives 10 * kTwipsPerPixel.
float ScaleSpace::ScaleX(float value, int16_t fromMode, int16_t toMode) const {
    const float px = fromMode == vbUser ? WidthToPixels(value) : value / UnitsPerPixel(fromMode);
    return toMode == vbUser ? PixelsToWidth(px) : px * UnitsPerPixel(toMode);
}

float ScaleSpace::ScaleY(float value, int16_t fromMode, int16_t toMode) const {
    const float px = fromMode == vbUser ? HeightToPixels(value) : value / UnitsPerPixel(fromMode);
    return toMode == vbUser ? PixelsToHeight(px) : px * UnitsPerPixel(toMode);
}

}  // namespace forms
