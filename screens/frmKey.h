#pragma once
// "Hot Key Information": the three keys that pick the away team, the home
// team or a missing pick from the keyboard in the pick grid, kept in the
// program settings as their Windows-1252 character codes. Nothing is stored
// until OK passes its checks: no blank key, no key the code page lacks, no
// control code, no two keys stored alike (a letter and its capital differ).
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmKey : public forms::Form {
public:
    static constexpr const char* kBlankKey = "A hot key must have at least one character or number.";
    static constexpr const char* kSameKeys = "Hot keys cannot be the same character or number.";
    static constexpr const char* kNoCharacter =
        "A hot key must be a character or number, not a key such as Tab or Enter.";
    // The refusal of a key the settings file cannot hold (a character outside
    // the Western European code page the keys are kept in), naming it.
    static std::string NotStorableMessage(const std::string& Key);

    frmKey();
    ~frmKey() override;

    usrHelp Help{*this, "usrHelp"};
    wdTabs wdTabs1{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblAway{picFrame, "lblAway"};
    forms::Label lblHome{picFrame, "lblHome"};
    forms::Label lblMissing{picFrame, "lblMissing"};
    forms::TextBox txtAway{picFrame, "txtAway"};
    forms::TextBox txtHome{picFrame, "txtHome"};
    forms::TextBox txtMissing{picFrame, "txtMissing"};
    forms::CommandButton cmdDefault{picFrame, "cmdDefault"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDefault_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LayOut();
    void AddHelp();
};
