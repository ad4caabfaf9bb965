#pragma once
// A read-only box that names a file. A pool deep in a home folder or on a
// network share is longer than the box: the start and the end are what tell
// paths apart, so a long path shows both with its middle left out ("...")
// and the whole path as the box's tooltip. The caller keeps the whole path;
// the box's text is for the eye only.
#include <string>

#include "platform/forms/PictureBox.h"

namespace modPathBox {

// Path as it fits Room pixels in Font, measured on Panel.
std::string ShownPath(forms::PictureBox& Panel, const forms::Font& Font, float Room, const std::string& Path);

// What a plain box keeps from its width for its border and text margins.
inline constexpr float kPlainAllowance = 12.0F;
// A box with a button at its right edge also gives up the button's width.
inline constexpr float kButtonAllowance = 32.0F;

// Shows Path in Box, which sits on Panel (whose scale is pixels): whole when
// it fits the box's width less Allowance, else with its middle left out. Box
// is a text box or the program's own text control.
template <class TextBox>
void ShowPath(TextBox& Box, forms::PictureBox& Panel, const std::string& Path, float Allowance) {
    Box.ToolTipText(Path);
    Box.Text(ShownPath(Panel, Box.Font(), Box.Width() - Allowance, Path));
}

}  // namespace modPathBox
