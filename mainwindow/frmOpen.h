#pragma once
// The open-database dialog: the pool file to open, picked from the recent
// files of the program settings file or by browsing, optionally made the
// file opened at start-up. Removing an entry from the list blanks its key
// and leaves the numbering alone. The dialog opens no database itself.
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdList.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

class frmOpen : public forms::Form {
public:
    frmOpen();
    ~frmOpen() override;

    // Shows the dialog modal over the active window and unloads it. True when
    // the user confirmed, with FileName set to the chosen path; false leaves
    // FileName as it was.
    bool SelectDB(std::string& FileName);

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblFile{picFrame, "lblFile"};
    wdText txtFile{picFrame, "txtFile"};
    forms::CheckBox chkAuto{picFrame, "chkAuto"};
    forms::Label lblFiles{picFrame, "lblFiles"};
    wdList lstFiles{picFrame, "lstFiles"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    // The Delete key in the list: asks, then takes the current entry off the list.
    void RemoveCurrentEntry();
    // The file box's button: browses for a pool file.
    void txtFile_ButtonClicked();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LayOutPage();
    void FillList();
    void lstFiles_ItemSelected(const std::string& ItemKey);
    void lstFiles_ItemDblClicked(const std::string& ItemKey);
    void lstFiles_KeyDown(int16_t& KeyCode, int16_t& Shift);

    bool confirmed_ = false;
};
