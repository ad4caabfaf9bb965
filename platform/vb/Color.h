#pragma once
// The run-time's colour helpers: the sixteen colours of the old QuickBASIC
// palette and RGB, both giving an OLE colour 0x00BBGGRR.
#include <cstdint>

namespace vb {

// The palette colour 0 to 15 (0 black, 2 green, 15 bright white); any other
// number raises 5.
int32_t QBColor(int32_t color);

// Each component is cut to 0..255 as the run-time does.
int32_t RGB(int32_t red, int32_t green, int32_t blue);

}  // namespace vb
