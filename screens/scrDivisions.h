#pragma once
// The division standings screen: the league table as it stood at the shown
// week, the teams grouped by division under a header row each, with record,
// win percentage, points, and home, away and division records. The pool
// administrator keeps a comment for it; everybody prints the standings and
// can switch to the team schedule screen for the highlighted team.
#include <cstdint>
#include <string>

#include "controls/wdTable.h"
#include "screens/ScreenFrame.h"

class scrDivisions : public ScreenFrame {
public:
    scrDivisions(forms::ControlContainer& container, const std::string& name);
    ~scrDivisions() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    static constexpr const char* kNoTeam = "A team needs to be selected.";

    wdTable lstDivisions{*this, "lstDivisions"};

    // The win percentage as shown: the fraction itself with three decimals and "%".
    static std::string PercentText(double RecPerc);

    void lstDivisions_RowSelected(const std::string& RowKey);
    void ShowSchedule();

protected:
    void OnMenuClicked(const std::string& Key) override;

private:
    void SetUpHelp();
    void SetUpMenu();
    void LoadStandings();
    void AddHeader(int32_t Division, const std::string& Name);
};
