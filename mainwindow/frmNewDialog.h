#pragma once
// The window of the new-database dialog (frmNew::CreateNewDB shows it): the
// new file's path, a pool file to take the teams from, OK and Cancel.
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

class frmNew;

class frmNewDialog : public forms::Form {
public:
    explicit frmNewDialog(frmNew& owner);
    ~frmNewDialog() override;

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblFile{picFrame, "lblFile"};
    wdText txtFile{picFrame, "txtFile"};
    forms::Label lblTeams{picFrame, "lblTeams"};
    wdText txtTeams{picFrame, "txtTeams"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    bool Created() const { return created_; }
    const std::string& CreatedPath() const { return createdPath_; }

    void cmdSave_Click();
    void cmdCancel_Click();

    // The path a typed name stands for: ".fdb" is added to a name without a
    // "." among its last five characters.
    static std::string TargetPath(const std::string& typed);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool Build(const std::string& target);
    void txtFile_ButtonClicked();
    void txtTeams_ButtonClicked();

    frmNew& owner_;
    bool created_ = false;
    std::string createdPath_;
};
