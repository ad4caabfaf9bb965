#pragma once
// The first-run wizard: asks whether this computer keeps the pool (pool
// manager, optionally unpacking the bundled schedule into a new pool file)
// or uses a pool file on the network (network client). It only collects the
// choice; the first-run routine acts on it.
#include <cstdint>
#include <string>

#include "controls/wdText.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Constants.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

class frmInit : public forms::Form {
public:
    frmInit();
    ~frmInit() override;

    // Shows a fresh wizard modal, without an owner, and unloads it before
    // returning. True on OK: IsManager for the pool-manager choice, and with
    // the unpack box ticked Unpack and FileName (the chosen path); arguments
    // the choice does not set keep what the caller passed. False on Cancel.
    // Passed Unpack true with a path (an earlier answer whose path had no
    // room), the wizard proposes that path instead of the default, and the
    // results are then the new choice's alone.
    static bool ShowProgramSetup(bool& IsManager, bool& Unpack, std::string& FileName);

    // The proposed pool file: the data folder, "pool", the current calendar
    // year (not the season) and ".fdb".
    static std::string DefaultPoolPath();

    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblWelcome{*this, "lblWelcome"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::OptionButton optManager{picFrame, "optManager"};
    forms::CheckBox chkFile{picFrame, "chkFile"};
    wdText txtFile{picFrame, "txtFile"};
    forms::OptionButton optNetwork{picFrame, "optNetwork"};
    // 0 describes the pool manager, 1 the network client.
    forms::ControlArray<forms::Label> lblHelp{"lblHelp"};
    forms::CommandButton cmdOK{picFrame, "cmdOK"};
    forms::CommandButton cmdCancel{picFrame, "cmdCancel"};

    // The colours of the description of the choice made and of the other.
    static constexpr int32_t kChosenHelpColor = forms::vbWindowText;
    static constexpr int32_t kOtherHelpColor = 0xA4A4A4;

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtFile_ButtonClicked();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

private:
    void LayOut();
    void LayOutPanel();
    void optManager_Click();
    void optNetwork_Click();
    void chkFile_Click();
    // Keeps the chosen pool file whole and shows it in the box: whole when it
    // fits, else with its middle left out ("..."), the whole path as the
    // box's tooltip.
    void ShowPoolPath(const std::string& path);

    bool Confirmed_ = false;
    std::string poolPath_;
    std::string proposed_;  // the path shown first, when not the default
};
