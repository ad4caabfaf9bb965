#pragma once
// The recipient picker "Select Recipients...": every member with an address,
// those remembered in the pool settings file ticked. OK returns the ticked
// members' IDs as one comma list and, with "Remember List" ticked, stores it
// as the remembered list.
//
// Callers load it (which fills the list), may untick and hide chkSave, then
// call GetRecipients, which unloads it before returning.
#include <string>
#include <vector>

#include "controls/wdList.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

class frmRecipients : public forms::Form {
public:
    frmRecipients();
    ~frmRecipients() override;

    // Shows the picker modal. True after OK, with UserList set; false after
    // Cancel or the close box, UserList unchanged.
    bool GetRecipients(std::string& UserList);

    forms::Label lblName1{*this, "lblName", 1};
    forms::CheckBox chkSave{*this, "chkSave"};
    wdList lstMembers{*this, "lstMembers"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;

private:
    void LayOut();
    void LoadMembers();
    void cmdSave_Click();
    void cmdCancel_Click();

    std::vector<std::string> Remembered_;
    bool Confirmed_ = false;
};
