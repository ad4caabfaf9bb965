#pragma once
// The Teams screen: one card per team (logo, initials, city and name) in the
// order of the upper-cased city and name. The pool administrator adds, edits
// and deletes teams, writes the screen's comment and imports the teams of
// another pool; every user prints the team list.
#include <cstdint>
#include <string>

#include "controls/wdIcons.h"
#include "screens/ScreenFrame.h"

class scrTeams : public ScreenFrame {
public:
    scrTeams(forms::ControlContainer& container, const std::string& name);
    ~scrTeams() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    static constexpr const char* kNoTeam = "A team needs to be selected from the list.";
    static constexpr const char* kDeleteQuestion =
        "Are you sure you want to delete this team?  Any game that involves this team will be deleted as well.";

    wdIcons lstTeams{*this, "lstTeams"};

    // The actions; each checks the user's level itself.
    void AddTeam();
    void EditTeam();
    void DeleteTeam();
    void ImportTeams();

protected:
    void OnMenuClicked(const std::string& Key) override;
    void AddAction() override { AddTeam(); }
    void EditAction() override { EditTeam(); }
    void DeleteAction() override { DeleteTeam(); }

private:
    void SetUpHelp();
    void SetUpMenu();
    void LoadTeams();
    void ShowCount();
    void ShowCard(int32_t TeamID, const std::string& City, const std::string& Team, const std::string& Initials);
};
