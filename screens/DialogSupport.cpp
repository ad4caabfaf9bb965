/*
 * Helpers that the dialogs share: finding the main window, giving a dialog a fixed border and a
 * size in pixels, showing a refusal and then putting the focus back, colouring help panels, and
 * reading and checking amount texts. IsAmount decides whether a text can be read at all, and
 * AmountOf relies on it. CheckAmount runs its checks in a fixed order and reports only the first
 * one that fails. AmountRangeMessage builds the matching range text from the same rule.
 */
#include "screens/DialogSupport.h"

#include <cmath>

#include "controls/usrHelp.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace dialogs {

namespace {
constexpr const char* kMainWindowName = "frmMain";
}  // namespace

// The first loaded form named frmMain wins; otherwise the result is whatever the screen reports as
// its active form.
forms::Form* MainWindow() {
    for (forms::Form* f : forms::Forms())
        if (f->Name() == kMainWindowName) return f;
    return forms::Screen.ActiveForm();
}

void SetUpFixedDialog(forms::Form& Dialog, const std::string& Caption, int ClientWidth, int ClientHeight) {
    // The title bar and borders, for the outer size.
    constexpr int kBorderAllowance = 6;
    constexpr int kCaptionAllowance = 30;
    // The icon is copied only when a main window is found and it is not the dialog being set up.
    if (forms::Form* main = MainWindow(); main && main != &Dialog) Dialog.Icon(main->Icon());
    Dialog.Caption(Caption);
    Dialog.BorderStyle(forms::vbFixedDialog);
    Dialog.MinButton(false);
    Dialog.MaxButton(false);
    Dialog.ShowInTaskbar(false);
    Dialog.StartUpPosition(forms::vbStartUpOwner);
    // Sizes are set in twips before the scale switches to pixels. A 300 by 200 client area gives
    // an outer size of 306 × kTwipsPerPixel by 230 × kTwipsPerPixel.
    Dialog.Width(static_cast<float>((ClientWidth + kBorderAllowance) * forms::kTwipsPerPixel));
    Dialog.Height(static_cast<float>((ClientHeight + kCaptionAllowance) * forms::kTwipsPerPixel));
    Dialog.ScaleMode(forms::vbPixels);
}

void RefuseAt(forms::Form& Dialog, forms::Control& AtFault, const std::string& Message, int32_t Style) {
    // Passing the dialog's window handle makes the message box belong to the dialog.
    modFile::ShowMessage(Message, Style, modFile::ProductTitle, static_cast<int32_t>(Dialog.hWnd()));
    if (!Dialog.Visible()) return;
    try {
        AtFault.SetFocus();
    } catch (const vb::Error&) {
        // Hidden or disabled meanwhile: the focus stays where the box left it.
    }
}

void ColourHelp(usrHelp& Help) {
    Help.BackColor(kHelpBack);
    Help.BorderColor(kHelpBorder);
    Help.TextColor(kHelpText);
    Help.TopicColor(kHelpTopic);
}

bool IsAmount(const std::string& Text) {
    if (!vb::IsNumeric(Text)) return false;
    try {
        // Text can pass IsNumeric and still overflow or convert to infinity. Both a conversion
        // error and a non-finite result count as not an amount.
        return std::isfinite(vb::Variant(Text).ToDouble());
    } catch (const vb::Error&) {
        return false;  // beyond what a number holds
    }
}

double AmountOf(const std::string& Text) {
    if (!IsAmount(Text)) throw vb::Error(vb::err::TypeMismatch);
    const double value = vb::Variant(Text).ToDouble();
    // The comparison is also true for -0.0, so both zeros come back as +0.0.
    return value == 0 ? 0.0 : value;  // "-0" is plain zero
}

AmountFault CheckAmount(const std::string& Text, AmountRule Rule) {
    if (!IsAmount(Text)) return AmountFault::kNotANumber;
    const double value = AmountOf(Text);
    // The range check comes before the sign checks, so "-1,000,000,000,000" reports kOutOfRange
    // even when negatives are not allowed. Zero is never negative, so with both flags false, "0"
    // reports kZero.
    if (std::fabs(value) > kLargestAmount) return AmountFault::kOutOfRange;
    if (!Rule.allowZero && value == 0) return AmountFault::kZero;
    if (!Rule.allowNegative && value < 0) return AmountFault::kNegative;
    return AmountFault::kNone;
}

std::string AmountRangeMessage(const std::string& Field, AmountRule Rule) {
    constexpr const char* kLargest = "999,999,999,999.99";
    std::string least = std::string("-") + kLargest;
    // The least value depends on the rule. Negatives allowed gives "-999,999,999,999.99" whatever
    // allowZero is. No negatives gives "0.00" with zero allowed and "0.01" without it.
    if (!Rule.allowNegative) least = Rule.allowZero ? "0.00" : "0.01";
    return "The " + Field + " can only be from " + least + " to " + kLargest + ".";
}

}  // namespace dialogs
