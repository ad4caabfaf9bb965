#pragma once
// "Forecast Winners": the week's standings as they would be if the away team
// or the home team of the week's tie-breaker game won, one table per outcome.
// The Pool Administrator's visit computes a forecast that is not current;
// other users see it only once it is current and the picks are locked. A
// page that may not or cannot show the forecast shows a warning instead.
#include <cstdint>
#include <string>

#include "controls/wdTable.h"
#include "platform/forms/Label.h"
#include "screens/ScreenFrame.h"
#include "screens/TablePair.h"

class scrForecast : public ScreenFrame {
public:
    scrForecast(forms::ControlContainer& container, std::string name);
    ~scrForecast() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    forms::Label lblAway;
    wdTable lstAway;
    forms::Label lblHome;
    wdTable lstHome;

    const std::string& SelectedKey() const { return tables_.SelectedKey(); }
    const std::string& AwayRowKey() const { return tables_.FirstRowKey(); }
    const std::string& HomeRowKey() const { return tables_.SecondRowKey(); }
    // The warning shown in place of the tables; empty while they are shown.
    const std::string& WarningText() const { return warningText_; }

    static constexpr const char* kUnableText = "Unable to calculate forecast...";
    static constexpr const char* kNotAvailableText =
        "The Pool Administrator has not made the forecast winners information available.";

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void ShowContent(bool Visible) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    void ViewSelections();
    void ShowWarning(const std::string& Text);
    bool CalculateForecast(int32_t WeekID);
    void FillForecast();
    bool MayShowForecast();
    void SetCaptions();
    void ShowTables(bool Visible);

    TablePair tables_;
    std::string warningText_;
};
