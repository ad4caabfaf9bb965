#pragma once
// What the finance and setup dialogs share: the main window that owns them,
// the colours of their help panels, and the money texts of their amount boxes.
#include <cstdint>
#include <string>

class usrHelp;
namespace forms {
class Control;
class Form;
}  // namespace forms

namespace dialogs {

// The main window ("frmMain") while it is loaded, else the active window
// (nullptr when there is none). Dialogs are shown modally over it.
forms::Form* MainWindow();

// A fixed dialog of the main window: its icon, the caption, no minimise or
// maximise box and no taskbar entry, centred on its owner, the outer size for
// a client area of the given pixels, and pixels as the scale.
void SetUpFixedDialog(forms::Form& Dialog, const std::string& Caption, int ClientWidth, int ClientHeight);

// A refused value: the message over Dialog, then the focus back on the
// control at fault. The message box took the focus, and the keys that come
// after it belong where the fault is; a control that cannot take the focus
// now leaves it where the box returned it.
void RefuseAt(forms::Form& Dialog, forms::Control& AtFault, const std::string& Message, int32_t Style);

// Help panels: pale yellow back, olive border, black descriptions, green topics.
inline constexpr int32_t kHelpBack = 0xE0FFFF;    // RGB(255, 255, 224)
inline constexpr int32_t kHelpBorder = 0x00C0C0;  // RGB(192, 192, 0)
inline constexpr int32_t kHelpText = 0x000000;
inline constexpr int32_t kHelpTopic = 0x008000;  // RGB(0, 128, 0)
void ColourHelp(usrHelp& Help);

// The amount patterns: the box as the entry method fills it, and the box
// after a keypad entry or an edit (negatives in parentheses).
inline constexpr const char* kMoneyFill = "$#,##0.00";
inline constexpr const char* kMoney = "$#,##0.00;($#,##0.00)";
// The setup dialog's fee boxes.
inline constexpr const char* kFee = "#,##0.00";

// Whether a box's text reads as an amount: a finite number with or without
// "$", "," grouping, a leading minus or parentheses. The shown texts of every
// pattern above read back as the amount they show.
bool IsAmount(const std::string& Text);
// An amount a pool's money keeps to the cent: at most this far from zero.
inline constexpr double kLargestAmount = 999999999999.99;
// The amount a text reads as; error 13 when it is none.
double AmountOf(const std::string& Text);

// What an amount box takes besides a number within kLargestAmount.
struct AmountRule {
    bool allowNegative = true;
    bool allowZero = true;
};
// Why an amount box's text cannot be stored, in the order the boxes judge it.
enum class AmountFault { kNone, kNotANumber, kOutOfRange, kZero, kNegative };
// The one check every amount box passes before its amount is stored.
AmountFault CheckAmount(const std::string& Text, AmountRule Rule = {});
// The range refusal for a box: "The <Field> can only be from <least> to
// 999,999,999,999.99.", the least amount following the rule.
std::string AmountRangeMessage(const std::string& Field, AmountRule Rule = {});

}  // namespace dialogs
