#pragma once
// The team schedule screen: one team's season, a row per week with the date
// and time of its game, the opponent ("@" away), and for the games played up
// to the shown week the result, the score and the running record. The team
// is chosen in a picker inside the action menu (a list down the menu panel,
// or a box with a drop-down list in the horizontal menu) and remembered per
// pool; double-clicking a row shows the opponent's schedule.
#include <cstdint>
#include <string>

#include "controls/wdList.h"
#include "controls/wdTable.h"
#include "controls/wdText.h"
#include "platform/forms/PictureBox.h"
#include "screens/ScreenFrame.h"

class scrSchedule : public ScreenFrame {
public:
    scrSchedule(forms::ControlContainer& container, const std::string& name);
    ~scrSchedule() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;
    // UseTeamID other than 0 shows that team and remembers it.
    void LoadScreen(int32_t WeekID, const std::string& WeekDescription, int32_t UseTeamID);

    static constexpr const char* kNoTeamToPrint = "A team needs to be selected in order to print their schedule.";
    static constexpr const char* kNoTeamBanner = "No Team Selected";

    wdText selTeams{*this, "selTeams"};
    wdList lstTeams{*this, "lstTeams"};
    forms::PictureBox picTeam{*this, "picTeam"};
    wdTable lstSchedule{*this, "lstSchedule"};

    int32_t SelectedTeamID() const { return teamID_; }
    const std::string& SelectedTeamName() const { return teamName_; }
    // The opponent a row's key names, 0 for a week without a game.
    static int32_t OpponentOfKey(const std::string& RowKey);

    // The handlers, as the controls' events run them.
    void lstTeams_ItemSelected(const std::string& ItemKey);
    void lstTeams_MouseDown();
    void lstTeams_KeyDown(int16_t& KeyCode);
    void lstTeams_KeyPress(int16_t& KeyAscii);
    void lstTeams_LostFocus();
    void selTeams_ButtonClicked();
    void selTeams_KeyDown(int16_t& KeyCode);
    void lstSchedule_RowDblClicked(const std::string& RowKey);
    void picTeam_Paint();
    bool DropDownOpen() const { return lstTeams.Visible() && HorizontalLayout(); }

protected:
    void PlaceContent(const Rect& Area) override;
    void ShowContent(bool Visible) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    bool HorizontalLayout() const;
    void SetUpMenu();
    void PlacePicker();
    void LoadTeams();
    void LoadTeamSchedule(int32_t TeamID);
    void ChooseTeam(int32_t TeamID, const std::string& Name);
    void ShowTeam(int32_t TeamID);
    void ShowNoTeam();
    void RememberTeam(int32_t TeamID);
    static int32_t RememberedTeam();
    void SelectFormTab();
    void CloseDropDown();
    void TakeDropDownItem();
    void PrintSchedule();

    int32_t teamID_ = 0;
    std::string teamKey_;
    std::string teamName_;
};
