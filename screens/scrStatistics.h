#pragma once
// "Season Statistics": one member's standing week by week, the week's rank,
// trail, points and games beside the season's as of that week, as the
// scoring engine compiled them when each week was completed. The whole
// season is listed whatever week is shown; a week still open has a blank row.
#include <cstdint>
#include <string>

#include "screens/MemberView.h"

class scrStatistics : public MemberView {
public:
    scrStatistics(forms::ControlContainer& container, std::string name);
    ~scrStatistics() override;

    wdTable& lstStats;

    // "45-12  78.940%": won and lost grouped by thousands, two blanks, the
    // fraction won as a percentage with three decimals.
    static std::string RecordText(int32_t Won, int32_t Lost, double Fraction);

protected:
    void FillTable(int32_t MemID) override { FillStatistics(MemID); }

private:
    void FillStatistics(int32_t MemberID);
};
