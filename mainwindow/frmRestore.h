#pragma once
// The restore dialog: a backup file copied to a pool file path, an existing
// pool file (which is replaced) or a new name, and then opened as the
// current pool through the main window's ordinary open.
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

class frmMain;

class frmRestore : public forms::Form {
public:
    // Main opens the restored file; nullptr restores without opening it.
    explicit frmRestore(frmMain* Main);
    ~frmRestore() override;

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblBackup{picFrame, "lblBackup"};
    wdText txtBackup{picFrame, "txtBackup"};
    forms::Label lblRestore{picFrame, "lblRestore"};
    wdText txtRestore{picFrame, "txtRestore"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void txtBackup_ButtonClicked();
    void txtRestore_ButtonClicked();

    // Whether the file opens as a pool of this program and season; shows the
    // open's own message when it does not.
    static bool IsRestorablePool(const std::string& Backup);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool MayRestore() const;
    bool Replace(const std::string& Backup, const std::string& Target);

    frmMain* main_;
};
