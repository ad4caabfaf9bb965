#pragma once
// The title banner every screen paints into its title picture box: a framed
// band shaded from the application-workspace colour down to the 3-D dark
// shadow, with the screen's title in large bold letters.
#include <string>

namespace forms {
class PictureBox;
}  // namespace forms

namespace modBase {

// Paints the whole of Target (a picture box whose scale is in pixels) from
// its paint event. A box of zero width or height is left unpainted.
void DrawScreenHeader(forms::PictureBox& Target, const std::string& Title);

}  // namespace modBase
