#pragma once
// What the two amount dialogs share: a help panel, one tab whose page holds
// the amount box with its keypad button, and Save and Cancel. Save accepts
// the box only when it reads as an amount that the two flags allow; Enter in
// the box moves to Save (there is no default button), Esc cancels.
//
// A caller makes a fresh dialog for every use: construct it (both flags
// True), set the flags, then call the entry method of the derived dialog,
// which shows it modally over the main window and unloads it again.
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

class AmountDialog : public forms::Form {
public:
    ~AmountDialog() override;

    bool AllowNegatives() const { return allowNegatives_; }
    void AllowNegatives(bool value) { allowNegatives_ = value; }
    bool AllowZero() const { return allowZero_; }
    void AllowZero(bool value) { allowZero_ = value; }
    // Save passed its checks (until Cancel or the next showing).
    bool Confirmed() const { return confirmed_; }

    // The amount box's name, as its label shows it and the Save messages name it.
    static constexpr const char* kFieldName = "Payout Winning Amount";
    static constexpr const char* kNotANumber = "A valid numeric number is needed in the Payout Winning Amount field.";
    static constexpr const char* kZeroRefused = "Zero value is not allowed for the Payout Winning Amount.";
    static constexpr const char* kNegativeRefused = "Negative numbers are not allowed for the Payout Winning Amount.";

    // Places in twips: left, top, width, height.
    struct Place {
        float left, top, width, height;
    };
    struct Layout {
        const char* caption;
        float outerWidth, outerHeight;
        Place help, tabs, label, money, save, cancel;
        const char* tabKey;
        const char* tabText;
    };

    usrHelp Help{*this, "usrHelp"};
    wdTabs tabForm{*this, "tabForm"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblName{picFrame, "lblName"};
    wdText txtMoney{picFrame, "txtMoney"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void txtMoney_ButtonClicked();

protected:
    AmountDialog(std::string name, const Layout& layout);

    void Form_Load() override;
    // The help entries of the dialog, added after the panel is coloured.
    virtual void AddHelpEntries() = 0;
    virtual void txtMoney_KeyPress(int16_t& KeyAscii);

    // Fills the box from Amount, shows the dialog modally over the main
    // window and, once it is hidden, gives the entered amount when Save
    // confirmed it; the dialog is unloaded afterwards.
    bool ShowForAmount(double& Amount);

private:
    // The first failing Save check's message and its message-box style; "" when all pass.
    std::pair<std::string, int32_t> FailedCheck() const;

    Layout layout_;
    bool allowNegatives_ = true;
    bool allowZero_ = true;
    bool confirmed_ = false;
};
