#pragma once
// The login dialog of a pool whose options ask for one: the members who may
// log in (levels 0 to 2, active), a password box and "Remember Password".
// A match sets the current user's member ID, level and name; three wrong
// passwords or Cancel leave the pool unopened.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmLogin : public forms::Form {
public:
    frmLogin();
    ~frmLogin() override;

    // Fills the dialog for the pool file, shows it modal over the active
    // window and returns whether a member was authenticated. The caller
    // unloads the dialog afterwards.
    bool LoginOK(const std::string& FileName);

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblFile{picFrame, "lblFile"};
    forms::TextBox txtFile{picFrame, "txtFile"};
    forms::Label lblUsers{picFrame, "lblUsers"};
    forms::ComboBox lstUsers{picFrame, "lstUsers"};
    forms::Label lblPassword{picFrame, "lblPassword"};
    forms::TextBox txtPassword{picFrame, "txtPassword"};
    forms::CheckBox chkPassword{picFrame, "chkPassword"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

    static constexpr int kMaxAttempts = 3;
    int Attempts() const { return attempts_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    struct Candidate {
        int32_t MemID = 0;
        int32_t Security = 0;
        std::string Password;
    };

    void Fill(const std::string& FileName);
    void LoadMembers(const std::string& FileName);
    void SelectRemembered();
    void Remember(int32_t MemID);
    const Candidate* SelectedCandidate() const;

    std::vector<Candidate> candidates_;
    std::string section_;
    int attempts_ = 0;
    bool loggedIn_ = false;
};
