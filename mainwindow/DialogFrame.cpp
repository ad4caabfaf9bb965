/*
 * Lays out a pool-file dialog from its parts in one call. The form's outer size is the client size
 * plus allowances for the border and caption, converted to twips. The help panel fills the left
 * column above the button row, and the tab strip fills the rest of that band. The page is placed
 * on the tab strip's client area, which the strip reports in twips, and OK and Cancel sit
 * right-aligned at the bottom. Every other position is worked in pixels from the header's
 * constants, since the form and the page use a pixel scale.
 */
#include "mainwindow/DialogFrame.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace dialogframe {
namespace {

constexpr int kCaptionAllowance = 30;  // title bar and border, for the outer size
constexpr int kBorderAllowance = 6;
constexpr int32_t kHelpBack = 0xE0FFFF;    // RGB(255, 255, 224)
constexpr int32_t kHelpBorder = 0x00C0C0;  // RGB(192, 192, 0)
constexpr int32_t kHelpText = 0x000000;
constexpr int32_t kHelpTopic = 0x008000;  // RGB(0, 128, 0)

// Both convert through forms::kTwipsPerPixel; pixelsOf divides in floating point, so a twip count
// that is not a whole number of pixels keeps its fraction.
float twips(int pixels) { return static_cast<float>(pixels * forms::kTwipsPerPixel); }
float pixelsOf(int32_t twipsValue) { return static_cast<float>(twipsValue) / forms::kTwipsPerPixel; }

}  // namespace

void LayOut(const Parts& p, const std::string& caption, const std::string& tabKey, const std::string& tabText,
            const std::string& overview) {
    p.form.Caption(caption);
    p.form.BorderStyle(forms::vbFixedDialog);
    p.form.MinButton(false);
    p.form.MaxButton(false);
    p.form.ShowInTaskbar(false);
    p.form.ScaleMode(forms::vbPixels);
    // Outer size: 520 + 6 = 526 pixels wide and 300 + 30 = 330 high, each then converted to twips.
    const float width = twips(kClientWidth + kBorderAllowance);
    const float height = twips(kClientHeight + kCaptionAllowance);
    // Sized here, placed when shown: over the window it was opened from.
    p.form.Width(width);
    p.form.Height(height);
    p.form.StartUpPosition(forms::vbStartUpOwner);

    // A margin above, a margin between body and buttons, and one below the buttons: 300 - 3*8 - 25
    // = 251 pixels.
    const int bodyHeight = kClientHeight - 3 * kMargin - kButtonHeight;
    p.help.Move(kMargin, kMargin, kHelpWidth, static_cast<float>(bodyHeight));
    p.help.BackColor(kHelpBack);
    p.help.BorderColor(kHelpBorder);
    p.help.TextColor(kHelpText);
    p.help.TopicColor(kHelpTopic);
    p.help.AddHelp("Overview", overview);
    // Changing the height lays the panel out again for its new text.
    p.help.Height(p.help.Height() + 1);
    p.help.Height(p.help.Height() - 1);

    // The strip starts right of the help panel, with a margin on each side of it: 2*8 + 170 = 186;
    // its width is 520 - 186 - 8 = 326.
    const int tabsLeft = 2 * kMargin + kHelpWidth;
    p.tabs.Move(static_cast<float>(tabsLeft), kMargin, static_cast<float>(kClientWidth - tabsLeft - kMargin),
                static_cast<float>(bodyHeight));
    p.tabs.AddTab(tabKey, tabText);
    p.tabs.SelectTab(tabKey);
    p.page.BorderStyle(forms::vbBorderNone);
    p.page.BackColor(forms::vbButtonFace);
    p.page.ScaleMode(forms::vbPixels);
    // The page rectangle is measured from the tab strip's own corner.
    p.page.Move(p.tabs.Left() + pixelsOf(p.tabs.ClientLeft()), p.tabs.Top() + pixelsOf(p.tabs.ClientTop()),
                pixelsOf(p.tabs.ClientWidth()), pixelsOf(p.tabs.ClientHeight()));
    // Brought to the front so the tab strip is not drawn over the page and the fields on it.
    p.page.ZOrder(forms::vbBringToFront);

    // 300 - 8 - 25 = 267, leaving one margin below the buttons.
    const float buttonTop = static_cast<float>(kClientHeight - kMargin - kButtonHeight);
    p.cancel.Caption("&Cancel");
    p.cancel.Cancel(true);
    // Cancel at the right edge, left 520 - 8 - 80 = 432; Cancel(true) makes it the button the
    // Escape key presses.
    p.cancel.Move(static_cast<float>(kClientWidth - kMargin - kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    p.ok.Caption("&OK");
    // OK sits one gap left of Cancel: 520 - 8 - 160 - 8 = 344.
    p.ok.Move(static_cast<float>(kClientWidth - kMargin - 2 * kButtonWidth - kButtonGap), buttonTop, kButtonWidth,
              kButtonHeight);
}

}  // namespace dialogframe
