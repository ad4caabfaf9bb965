#pragma once
// "Member Finances": one member's finance item for a week or the season:
// whether the entry fee was paid and what the member won. A member banner
// and a week banner head the page; leaving the amount box rewrites a number
// in the money pattern.
#include <cstdint>
#include <string>

#include "platform/forms/CheckBox.h"
#include "screens/AmountDialog.h"

class frmFinances : public AmountDialog {
public:
    frmFinances();
    ~frmFinances() override;

    // Unticks the paid box and disables it, for a fee that does not apply.
    void DisablePayment();

    // Paid and Amount in and out: True with the box's state and the entered
    // amount after Save; False with both unchanged otherwise.
    bool GetFinances(int32_t MemberID, const std::string& WeekDescription, bool& Paid, double& Amount);

    forms::PictureBox picMember{picFrame, "picMember"};
    forms::PictureBox picWeek{picFrame, "picWeek"};
    forms::CheckBox chkPaid{picFrame, "chkPaid"};

    // What the banners show.
    const std::string& MemberName() const { return memberName_; }
    const std::string& MemberImage() const { return memberImage_; }
    const std::string& WeekText() const { return weekText_; }

    void txtMoney_LostFocus();

protected:
    void Form_Load() override;
    void AddHelpEntries() override;

private:
    void chkPaid_KeyPress(int16_t& KeyAscii);
    void PaintBanner(forms::PictureBox& Banner, const std::string& ImageKey, const std::string& Text);

    std::string memberName_;
    std::string memberImage_;
    std::string weekText_;
};
