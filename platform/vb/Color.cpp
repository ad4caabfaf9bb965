/*
 * Implements QBColor as a look-up in a sixteen-entry table, where any number outside 0 to 15
 * raises err::InvalidCall. RGB cuts each component to 0..255 and packs red, green and blue into
 * the low, middle and high bytes.
 */
#include "platform/vb/Color.h"

#include <algorithm>
#include <array>

#include "platform/vb/Error.h"

namespace vb {

namespace {

constexpr int32_t kComponentMax = 255;

// 0x00BBGGRR, in palette order: the eight dark colours, then the bright ones.
constexpr std::array<int32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int32_t clampComponent(int32_t v) { return std::clamp(v, 0, kComponentMax); }

}  // namespace

int32_t QBColor(int32_t color) {
    if (color < 0 || color >= static_cast<int32_t>(kPalette.size())) throw Error(err::InvalidCall);
    return kPalette[static_cast<size_t>(color)];
}

int32_t RGB(int32_t red, int32_t green, int32_t blue) {
    // Example: RGB(300, -4, 16) cuts the components to 255, 0 and 16 and gives 0x1000FF.
    return clampComponent(red) | (clampComponent(green) << 8) | (clampComponent(blue) << 16);
}

}  // namespace vb
