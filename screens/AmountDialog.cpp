/*
 * Runs the shared amount dialog. The constructor connects the buttons, the keypad button and the
 * key presses to their handlers, and Form_Load places every control from the Layout the derived
 * dialog gives. ShowForAmount fills the box, shows the dialog modally and reads confirmed_ once
 * Show returns. Save either refuses at the box or sets confirmed_ and hides; Cancel clears it and
 * hides.
 */
#include "screens/AmountDialog.h"

#include <exception>

#include "controls/frmNumpad.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "screens/DialogSupport.h"

AmountDialog::AmountDialog(std::string name, const Layout& layout) : forms::Form(std::move(name)), layout_(layout) {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtMoney.ButtonClicked.Connect([this] { txtMoney_ButtonClicked(); });
    txtMoney.KeyPress.Connect([this](int16_t& KeyAscii) { txtMoney_KeyPress(KeyAscii); });
}

AmountDialog::~AmountDialog() = default;

void AmountDialog::Form_Load() {
    const Layout& l = layout_;
    Icon(nullptr);
    Caption(l.caption);
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    Width(l.outerWidth);
    Height(l.outerHeight);

    Help.Move(l.help.left, l.help.top, l.help.width, l.help.height);
    tabForm.Move(l.tabs.left, l.tabs.top, l.tabs.width, l.tabs.height);
    tabForm.AddTab(l.tabKey, l.tabText);
    tabForm.SelectTab(l.tabKey);
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    // The frame covers the tab's client area in form coordinates, e.g. a tab at left 120 with
    // client left 60 puts the frame at 180. It is brought to the front so it draws over the tab
    // control.
    picFrame.Move(tabForm.Left() + static_cast<float>(tabForm.ClientLeft()),
                  tabForm.Top() + static_cast<float>(tabForm.ClientTop()), static_cast<float>(tabForm.ClientWidth()),
                  static_cast<float>(tabForm.ClientHeight()));
    picFrame.ZOrder(forms::vbBringToFront);

    lblName.Caption(std::string(kFieldName) + ":");
    lblName.Move(l.label.left, l.label.top, l.label.width, l.label.height);
    txtMoney.Alignment(forms::vbRightJustify);
    txtMoney.Move(l.money.left, l.money.top, l.money.width, l.money.height);
    cmdSave.Caption("&Save");
    cmdSave.Move(l.save.left, l.save.top, l.save.width, l.save.height);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(l.cancel.left, l.cancel.top, l.cancel.width, l.cancel.height);

    dialogs::ColourHelp(Help);
    AddHelpEntries();
}

// A value that is not a number gets a plain OK box; the other faults get an exclamation. The final
// return is reached only for a fault the switch does not list.
std::pair<std::string, int32_t> AmountDialog::FailedCheck() const {
    const dialogs::AmountRule rule{allowNegatives_, allowZero_};
    switch (dialogs::CheckAmount(txtMoney.Text(), rule)) {
        case dialogs::AmountFault::kNone: return {"", 0};
        case dialogs::AmountFault::kNotANumber: return {kNotANumber, modFile::vbOKOnly};
        case dialogs::AmountFault::kOutOfRange:
            return {dialogs::AmountRangeMessage(kFieldName, rule), modFile::vbExclamation};
        case dialogs::AmountFault::kZero: return {kZeroRefused, modFile::vbExclamation};
        case dialogs::AmountFault::kNegative: return {kNegativeRefused, modFile::vbExclamation};
    }
    return {"", 0};
}

void AmountDialog::cmdSave_Click() {
    const auto [message, style] = FailedCheck();
    if (!message.empty()) {
        // The dialog stays up and confirmed_ is left unchanged.
        dialogs::RefuseAt(*this, txtMoney, message, style);
        return;
    }
    confirmed_ = true;
    // Hides instead of unloading, so ShowForAmount can still read the box after the modal Show
    // returns.
    Hide();
}

void AmountDialog::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

void AmountDialog::txtMoney_ButtonClicked() {
    const std::string typed = modBase::ShowNumpad(*this, txtMoney, true);
    // An empty answer from the keypad leaves the box as it was; otherwise the box shows the typed
    // value in money format.
    if (typed.empty()) return;
    txtMoney.Text(vb::Format(vb::Val(typed), dialogs::kMoney));
}

// Enter moves focus to Save.
void AmountDialog::txtMoney_KeyPress(int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdSave); }

bool AmountDialog::ShowForAmount(double& Amount) {
    Load();
    // Cleared so that only a Save in this showing counts.
    confirmed_ = false;
    txtMoney.Text(vb::Format(Amount, dialogs::kMoneyFill));
    Show(forms::vbModal, dialogs::MainWindow());
    const bool saved = confirmed_;
    // Amount changes only when Save confirmed it, and it is read before Unload discards the box.
    if (saved) Amount = dialogs::AmountOf(txtMoney.Text());
    Unload();
    return saved;
}
