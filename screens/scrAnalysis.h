#pragma once
// "Pick Analysis": how one member's points of the shown week were counted.
// Every game of the week's entry form with its line and final score, the
// member's pick marked under "Won" or "Lost" as the scoring engine judged it
// when the week was completed (the pick's confidence value with confidence
// ranks, else "x"), then the totals of points and games. While the week is
// open the table shows only a warning.
#include <cstdint>
#include <string>

#include "screens/MemberView.h"

class scrAnalysis : public MemberView {
public:
    scrAnalysis(forms::ControlContainer& container, std::string name);
    ~scrAnalysis() override;

    wdTable& lstGames;

    static constexpr const char* kWeekOpenWarning = "The Pool Administrator needs to close the week.";
    static constexpr const char* kWeekOpenPrint =
        "The Pool Administrator needs to close the week before this information is viewable.";

protected:
    void FillTable(int32_t MemID) override { FillAnalysis(MemID); }
    bool PrintRefused() override;

private:
    void FillAnalysis(int32_t MemID);
    void ShowWeekOpen();
};
