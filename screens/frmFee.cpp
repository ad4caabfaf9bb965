/*
 * Runs the modal dialog that edits one miscellaneous pool expense. EditFee loads the form, fills
 * the description and amount boxes, and blocks in a modal Show until OK or Cancel hides the form.
 * OK runs FailedCheck first and hides only when every check passes, setting confirmed_. EditFee
 * then copies the trimmed values back only if confirmed_ is set, and unloads the form. The amount
 * box is reformatted as money when it loses focus and after a numpad entry.
 */
#include "screens/frmFee.h"

#include "controls/frmNumpad.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"

namespace {

// One pixel, in twips: the help panel lays itself out again when its height changes.
constexpr float kOnePixel = 15;

}  // namespace

// Enter in the description moves focus to the amount box, and Enter in the amount box moves it to
// OK, so the form can be filled from the keyboard.
frmFee::frmFee() : forms::Form("frmFee") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtFee.LostFocus.Connect([this] { txtFee_LostFocus(); });
    txtFee.ButtonClicked.Connect([this] { txtFee_ButtonClicked(); });
    txtDescription.GotFocus.Connect([this] { modBase::SelectAllText(txtDescription); });
    txtDescription.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtFee); });
    txtFee.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdSave); });
}

frmFee::~frmFee() = default;

void frmFee::Form_Load() {
    Icon(nullptr);
    Caption("Fee Information...");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    Width(8505);
    Height(2685);

    Help.Move(120, 120, 2535, 1815);
    tabForm.Move(2820, 180, 5535, 1755);
    tabForm.AddTab("keyFee", "Misc Fee");
    tabForm.SelectTab("keyFee");
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    // The frame is laid exactly over the tab strip's client area and brought to the front, so the
    // labels and boxes parented to picFrame show inside the tab.
    picFrame.Move(tabForm.Left() + static_cast<float>(tabForm.ClientLeft()),
                  tabForm.Top() + static_cast<float>(tabForm.ClientTop()), static_cast<float>(tabForm.ClientWidth()),
                  static_cast<float>(tabForm.ClientHeight()));
    picFrame.ZOrder(forms::vbBringToFront);

    lblDescription.Caption("Description:");
    lblDescription.Move(120, 180, 1575, 195);
    txtDescription.MaxLength(kDescriptionLength);
    txtDescription.Move(120, 480, 5175, 285);
    lblAmount.Caption("Amount:");
    lblAmount.Alignment(forms::vbRightJustify);
    lblAmount.Move(2160, 960, 975, 195);
    txtFee.Alignment(forms::vbRightJustify);
    txtFee.Move(3240, 900, 2055, 315);
    cmdSave.Caption("&OK");
    cmdSave.Move(6300, 2160, 1005, 405);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(7305, 2160, 1005, 405);

    dialogs::ColourHelp(Help);
    Help.AddHelp("Overview",
                 "Use this form to enter a miscellaneous pool expense.  Enter a positive number for a value even "
                 "though the program will subtract this from the pool balance collected.");
    // Raising the height one pixel and then lowering it again makes the panel lay out the help
    // text just added, and its final size stays the same.
    Help.Height(Help.Height() + kOnePixel);
    Help.Height(Help.Height() - kOnePixel);
}

// confirmed_ is cleared before showing, so an OK from an earlier showing cannot count. The values
// are read back before Unload.
bool frmFee::EditFee(double& Amount, std::string& Description) {
    Load();
    confirmed_ = false;
    txtDescription.Text(Description);
    txtFee.Text(vb::Format(Amount, dialogs::kMoney));
    Show(forms::vbModal, forms::Screen.ActiveForm());
    const bool saved = confirmed_;
    if (saved) {
        Amount = dialogs::AmountOf(vb::Trim(txtFee.Text()));
        Description = vb::Trim(txtDescription.Text());
    }
    Unload();
    return saved;
}

// The description is checked before the amount, so a form with both fields blank reports only the
// missing description.
std::string frmFee::FailedCheck() const {
    if (vb::Trim(txtDescription.Text()).empty()) return kNoDescription;
    // A fee is taken from the balance, so it is entered as a positive amount.
    constexpr dialogs::AmountRule kPositive{false, false};
    switch (dialogs::CheckAmount(vb::Trim(txtFee.Text()), kPositive)) {
        case dialogs::AmountFault::kNone: return {};
        case dialogs::AmountFault::kNotANumber: return kNoAmount;
        case dialogs::AmountFault::kOutOfRange: return dialogs::AmountRangeMessage(kFieldName, kPositive);
        // Zero and negative amounts share one message because the rule allows neither.
        case dialogs::AmountFault::kZero:
        case dialogs::AmountFault::kNegative: return kNotPositive;
    }
    // This is reached only if CheckAmount returns a value the switch does not list, and it is
    // treated as passing.
    return {};
}

// On a failed check the message is shown and the dialog stays open, with confirmed_ untouched.
void frmFee::cmdSave_Click() {
    const std::string message = FailedCheck();
    if (!message.empty()) {
        modFile::ShowMessage(message, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
        return;
    }
    confirmed_ = true;
    Hide();
}

void frmFee::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

// Text that does not parse is left as typed, so the check on OK can report it.
void frmFee::txtFee_LostFocus() {
    const std::string text = txtFee.Text();
    if (dialogs::IsAmount(text)) txtFee.Text(vb::Format(dialogs::AmountOf(text), dialogs::kMoney));
}

// An empty numpad result leaves the box unchanged. Otherwise the text is parsed with Val and shown
// in the money format.
void frmFee::txtFee_ButtonClicked() {
    const std::string typed = modBase::ShowNumpad(*this, txtFee, true);
    if (typed.empty()) return;
    txtFee.Text(vb::Format(vb::Val(typed), dialogs::kMoney));
}
