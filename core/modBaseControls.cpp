// Conveniences for text boxes and other controls.
#include "core/modBaseControls.h"

#include <exception>

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Strings.h"

namespace modBase {

void FocusNextOnEnter(int16_t& KeyAscii, forms::Control& NextControl) {
    if (KeyAscii != kKeyEnter && KeyAscii != kKeyLineFeed) return;
    KeyAscii = 0;
    try {
        NextControl.SetFocus();
    } catch (const std::exception&) {
        // A control that cannot take the focus just keeps it where it is.
    }
}

void SelectAllText(forms::TextBox& Box) {
    Box.SelStart(0);
    Box.SelLength(vb::Len(Box.Text()));
}

int32_t EnabledBackColor(bool Enabled) { return Enabled ? forms::vbWindowBackground : forms::vbButtonFace; }

}  // namespace modBase
