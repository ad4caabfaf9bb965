#pragma once
// Conveniences the windows use on their text boxes and other controls.
#include <cstdint>

namespace forms {
class Control;
class TextBox;
}  // namespace forms

namespace modBase {

inline constexpr int16_t kKeyEnter = 13;
inline constexpr int16_t kKeyLineFeed = 10;

// For a text box's KeyPress: Enter (13) or line feed (10) is swallowed (set to
// 0, so no beep and no line break) and the focus moves to NextControl. A
// control that cannot take the focus (hidden, disabled) is passed over
// without a word. Other keys are left alone.
void FocusNextOnEnter(int16_t& KeyAscii, forms::Control& NextControl);

// Selects the whole text of Box, as a box does when it gets the focus.
void SelectAllText(forms::TextBox& Box);

// The back colour that shows a control's state: the window background when
// enabled, the button face when disabled.
int32_t EnabledBackColor(bool Enabled);

// Sets the enabled state and the matching back colour of any control with
// Enabled and BackColor properties (the own controls keep their own).
template <class ControlType>
void SetControlEnabled(ControlType& Control, bool Enabled) {
    Control.Enabled(Enabled);
    Control.BackColor(EnabledBackColor(Enabled));
}

}  // namespace modBase
