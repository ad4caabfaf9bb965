// Colour translation.
#include "core/modBase.h"
#include "platform/gdi/Color.h"

namespace modBase {
namespace {

constexpr int32_t kNoColour = -1;

}  // namespace

int32_t TranslateColor(int32_t Colour, uint32_t Palette) {
    int32_t rgb = 0;
    // Gives rgb only when the translation reports S_OK; any other result returns kNoColour, -1.
    return gdi::OleTranslateColor(Colour, Palette, &rgb) == gdi::S_OK ? rgb : kNoColour;
}

}  // namespace modBase
