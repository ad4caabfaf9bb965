#pragma once
// The arrangement the pool-file dialogs share: a help panel at the left, a
// tab strip with one tab at the right whose page holds the dialog's fields on
// a button-face frame, and OK and Cancel below at the right.
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace dialogframe {

// Client area and parts, in pixels.
inline constexpr int kClientWidth = 520;
inline constexpr int kClientHeight = 300;
inline constexpr int kMargin = 8;
inline constexpr int kHelpWidth = 170;
inline constexpr int kButtonWidth = 80;
inline constexpr int kButtonHeight = 25;
inline constexpr int kButtonGap = 8;

struct Parts {
    forms::Form& form;
    usrHelp& help;
    wdTabs& tabs;
    forms::PictureBox& page;
    forms::CommandButton& ok;
    forms::CommandButton& cancel;
};

// Caption, fixed border, size (the dialog opens centred over the window it
// is opened from), the help
// panel's colours and its "Overview" topic, the one tab (added and
// selected) with the page on its client area, and the two buttons.
void LayOut(const Parts& parts, const std::string& caption, const std::string& tabKey, const std::string& tabText,
            const std::string& overview);

}  // namespace dialogframe
