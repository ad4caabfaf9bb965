#pragma once
// "Pool Standings": the week's standings and the season's, one table above
// the other. The week table lists members once the week is completed; the
// season table shows the season as of the latest completed week at or before
// the shown one. A member's row opens that member's pick sheet of the shown
// week.
#include <cstdint>
#include <string>

#include "controls/wdTable.h"
#include "platform/forms/Label.h"
#include "screens/ScreenFrame.h"
#include "screens/TablePair.h"

class scrStandings : public ScreenFrame {
public:
    scrStandings(forms::ControlContainer& container, std::string name);
    ~scrStandings() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    forms::Label lblWeek;
    wdTable lstWeek;
    forms::Label lblSeason;
    wdTable lstSeason;

    // The member row last chosen in either table ("key" and the MemID).
    const std::string& SelectedKey() const { return tables_.SelectedKey(); }
    const std::string& WeekRowKey() const { return tables_.FirstRowKey(); }
    const std::string& SeasonRowKey() const { return tables_.SecondRowKey(); }

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    void ViewSelections();
    void LoadStandings();

    TablePair tables_;
};
