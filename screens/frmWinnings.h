#pragma once
// "Winning Payout...": takes one payout amount for the setup dialog's payout
// table. The box keeps what was typed when it loses the focus.
#include "screens/AmountDialog.h"

class frmWinnings : public AmountDialog {
public:
    frmWinnings();
    ~frmWinnings() override;

    // Amount in and out: True with the entered amount after Save, False with
    // Amount unchanged after Cancel or the close box.
    bool GetAmount(double& Amount);

protected:
    void AddHelpEntries() override;
};
