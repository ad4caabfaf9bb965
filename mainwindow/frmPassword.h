#pragma once
// The password change dialog: a member types a new password twice, and OK
// stores it in the member's row of the open pool. It checks no rights: the
// members screen opens it only for the logged-in member's own row.
#include <cstdint>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmPassword : public forms::Form {
public:
    frmPassword();
    ~frmPassword() override;

    // Shows the dialog modal over the active window for the member and
    // unloads it; true when the password was stored (false on Cancel, and
    // for a member ID that has no row).
    bool ChangePassword(int32_t MemID);

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblNew{picFrame, "lblNew"};
    forms::TextBox newPassword{picFrame, "newPassword"};
    forms::Label lblConfirm{picFrame, "lblConfirm"};
    forms::TextBox cfmPassword{picFrame, "cfmPassword"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

    static constexpr int kPasswordLength = 10;

protected:
    void Form_Load() override;

private:
    // Writes the password into the member's row; false when there is none.
    bool StorePassword(const std::string& Password);

    int32_t memID_ = 0;
    bool confirmed_ = false;
};
