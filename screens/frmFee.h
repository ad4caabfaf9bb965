#pragma once
// "Fee Information...": one miscellaneous pool expense, a description and a
// positive amount. A caller makes a fresh dialog for every use.
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmFee : public forms::Form {
public:
    frmFee();
    ~frmFee() override;

    // Amount and Description in and out: True with the entered amount and
    // the trimmed description after OK; False with both unchanged otherwise.
    bool EditFee(double& Amount, std::string& Description);

    usrHelp Help{*this, "usrHelp"};
    wdTabs tabForm{*this, "tabForm"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblDescription{picFrame, "lblName"};
    forms::TextBox txtDescription{picFrame, "txtDescription"};
    forms::Label lblAmount{picFrame, "lblName"};
    wdText txtFee{picFrame, "txtFee"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void txtFee_LostFocus();
    void txtFee_ButtonClicked();

    static constexpr const char* kNoDescription = "Missing a valid description for the fee.";
    static constexpr const char* kNoAmount = "Missing a valid fee amount.";
    static constexpr const char* kFieldName = "fee amount";
    static constexpr const char* kNotPositive = "Fees should be entered as positive values.";
    static constexpr int32_t kDescriptionLength = 64;

protected:
    void Form_Load() override;

private:
    // The first failing OK check's message; "" when all pass.
    std::string FailedCheck() const;

    bool confirmed_ = false;
};
