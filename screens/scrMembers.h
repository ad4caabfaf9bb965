#pragma once
// The Members screen: one card per member (security icon and name) in name
// order. The pool administrator adds, edits and deletes members, writes the
// screen's comment and imports the members of another pool; every other
// user changes their own password; everybody prints the member list.
#include <cstdint>
#include <string>

#include "controls/wdIcons.h"
#include "screens/ScreenFrame.h"

class scrMembers : public ScreenFrame {
public:
    scrMembers(forms::ControlContainer& container, const std::string& name);
    ~scrMembers() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    static constexpr const char* kNoMember = "A member needs to be selected from the list.";
    static constexpr const char* kNoMemberToDelete = "A member needs to selected from the list.";
    static constexpr const char* kAdministratorStays = "The Pool Administrator cannot be deleted from the database.";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete this member?";
    static constexpr const char* kOwnPasswordOnly = "You can only change your own password.";
    static constexpr const char* kPasswordChanged = "The password has been successfully changed.";

    wdIcons lstMembers{*this, "lstMembers"};

    // The actions; each checks the user's level itself.
    void AddMember();
    void EditMember();
    void DeleteMember();
    void ChangePassword();
    void ImportMembers();

protected:
    void OnMenuClicked(const std::string& Key) override;
    void AddAction() override { AddMember(); }
    void EditAction() override { EditMember(); }
    void DeleteAction() override { DeleteMember(); }

private:
    void SetUpHelp();
    void SetUpMenu();
    void LoadMembers();
    void ShowCount();
    void ShowCard(int32_t MemID, const std::string& Member, const std::string& ImageKey);
};
