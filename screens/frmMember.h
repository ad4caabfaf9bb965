#pragma once
// "Member Information": the pool administrator adds a member or changes one
// (name, security level, password, e-mail, the Active, season and free
// flags, notes). A new member gets a row in every per-week table for every
// existing week. Enter anywhere presses OK; Ctrl+Enter moves to the next field.
//
// An edit writes only the fields the user changed: what another copy of the
// program stored in the member's row meanwhile stays.
//
// A caller makes a fresh dialog for every use, calls one entry method (which
// loads the dialog, shows it modally over the main window and unloads it)
// and releases it.
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace dao {
class Recordset;
}  // namespace dao

class frmMember : public forms::Form {
public:
    frmMember();
    ~frmMember() override;

    // True after OK and a successful save, with the member's ID, trimmed name
    // and card image key; the arguments are untouched otherwise.
    bool AddMember(int32_t& MemID, std::string& Member, std::string& ImageKey);
    // MemID is also the member to edit. A member whose row has gone is
    // reported and gives False without showing the dialog.
    bool EditMember(int32_t& MemID, std::string& Member, std::string& ImageKey);

    static constexpr const char* kInvalidName = "You have an invalid name for the member.";
    static constexpr const char* kPasswordMismatch = "The password and its confirmation are not matching.";
    static constexpr const char* kDuplicateName = "That member's name is already in the database.";
    static constexpr const char* kRowGone = "Unable to location information for update operation.";
    static constexpr const char* kNotFound = "Unable to locate information to edit.";
    static constexpr int kPasswordLength = 10;

    // ---- controls ----
    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblName{picFrame, "lblName"};
    forms::Label lblSecurity{picFrame, "lblSecurity"};
    forms::Label lblPassword{picFrame, "lblPassword"};
    forms::Label lblConfirm{picFrame, "lblConfirm"};
    forms::Label lblMail{picFrame, "lblMail"};
    forms::Label lblNotes{picFrame, "lblNotes"};
    forms::ControlArray<forms::PictureBox> picImage{"picImage"};
    forms::TextBox txtName{picFrame, "txtName"};
    forms::ComboBox lstLevels{picFrame, "lstLevels", -1, forms::vbComboDropdownList};
    forms::TextBox txtPassword{picFrame, "txtPassword"};
    forms::TextBox txtConfirm{picFrame, "txtConfirm"};
    forms::TextBox txtMail{picFrame, "txtMail"};
    forms::CheckBox chkActive{picFrame, "chkActive"};
    forms::CheckBox chkSeason{picFrame, "chkSeason"};
    forms::CheckBox chkFree{picFrame, "chkFree"};
    forms::TextBox txtNotes{picFrame, "txtNotes", -1, forms::TextBox::Lines::Multi};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void picImage_Paint(int16_t Index);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ConnectEvents();
    void SetUpWindow();
    void SetUpFields();
    void SetUpHelp();
    bool LoadMember(int32_t MemID);
    bool ShowAndRead(int32_t& MemID, std::string& Member, std::string& ImageKey);
    bool SaveMember();
    bool StoreMember(bool& RowGone);
    void SeedWeeks(int32_t MemID);
    void RefocusName();

    // What the dialog's fields hold: as loaded, and as the user left them.
    struct Fields {
        std::string Member, Mail, Password, Notes;
        int32_t Security = 0;
        bool Active = true, Season = true, Free = false;
    };
    Fields Entered() const;
    void StoreChanged(dao::Recordset& rs, const Fields& now) const;

    int32_t editedMemID_ = 0;
    // The fields as they were read: an edit writes only what the user changed
    // from these, so a change another copy made meanwhile (a member's new
    // password) is not put back by an OK pressed over the old values.
    Fields loaded_;
    std::string savedKey_;
    std::string savedName_;
    std::string savedImageKey_;
    bool confirmed_ = false;
};
