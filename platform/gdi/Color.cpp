/*
 * Translates an OLE colour into a plain RGB value by its high byte. Plain and palette-relative RGB
 * keep their low 24 bits, system colours are looked up by index, and any other high byte fails
 * with E_INVALIDARG. TranslateColorOrMinusOne folds that failure into -1.
 */
#include "platform/gdi/Color.h"

#include "platform/win/SysColor.h"

namespace gdi {
namespace {

constexpr uint32_t kTypeMask = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kRgbType = 0x00000000u;
constexpr uint32_t kPaletteRgbType = 0x02000000u;
constexpr uint32_t kSysColorType = 0x80000000u;
constexpr uint32_t kSysIndexMask = 0x0000FFFFu;

}  // namespace

int32_t OleTranslateColor(int32_t oleColor, uint32_t hPalette, int32_t* rgbOut) {
    // A non-zero palette handle is rejected before the colour value is even looked at.
    if (hPalette != 0) return E_INVALIDARG;  // no palettes here
    const auto value = static_cast<uint32_t>(oleColor);
    uint32_t rgb = 0;
    switch (value & kTypeMask) {
        case kRgbType:
        // A palette-relative colour drops its type byte, so 0x020000FF gives 0x0000FF, just as
        // 0x000000FF does.
        case kPaletteRgbType: rgb = value & kRgbMask; break;
        case kSysColorType: {
            // Bits 16 to 23 must be clear: 0x80010005 fails here even though its low word would be
            // a valid index.
            if ((value & ~kTypeMask & ~kSysIndexMask) != 0) return E_INVALIDARG;
            const int index = static_cast<int>(value & kSysIndexMask);
            if (!win::IsSysColorIndex(index)) return E_INVALIDARG;
            rgb = win::GetSysColor(index);
            break;
        }
        default: return E_INVALIDARG;
    }
    // A null rgbOut is allowed; the call then only checks the colour.
    if (rgbOut) *rgbOut = static_cast<int32_t>(rgb);
    return S_OK;
}

int32_t TranslateColorOrMinusOne(int32_t oleColor) {
    int32_t rgb = 0;
    // -1 cannot collide with a real result, because every successful translation has a zero top
    // byte.
    return OleTranslateColor(oleColor, 0, &rgb) == S_OK ? rgb : -1;
}

}  // namespace gdi
