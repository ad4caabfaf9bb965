#pragma once
// OLE colour translation. An OLE colour is a signed 32-bit value:
// 0x00BBGGRR is an RGB colour, 0x80000000 + n is system colour n,
// 0x02BBGGRR is a palette-relative RGB colour.
#include <cstdint>

namespace gdi {

inline constexpr int32_t S_OK = 0;
inline constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);

// Writes the RGB value (0x00BBGGRR) of `oleColor` to *rgbOut and returns
// S_OK (0); returns E_INVALIDARG and leaves *rgbOut alone for a value that is
// no colour (-1, an unknown system colour index, another high byte).
// `hPalette` must be 0: no palettes exist here.
int32_t OleTranslateColor(int32_t oleColor, uint32_t hPalette, int32_t* rgbOut);

// The usual wrapper: the RGB value, or -1 when the translation fails.
int32_t TranslateColorOrMinusOne(int32_t oleColor);

// Components of a COLORREF / building one.
constexpr uint32_t RGB(int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(uint32_t c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace gdi
