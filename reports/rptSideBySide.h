#pragma once
// Two member lists side by side on one grid, each half its own ranked list:
// the standings report (the week and the season) and the forecast report (the
// away and the home team winning). Two caption rows repeat on every page; row
// 3 shows the first member of each list, and a half whose list is shorter
// leaves its remaining rows empty, without its separator line.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/rptSupport.h"

namespace reports {

enum class SideCell {
    Rank,
    Member,
    Lead,
    Points,
    Games,
    TieText,     // "--", "-n" under the total, "+n" over it
    TieNumber,   // the distance as "#,##0"
    LastRank,    // empty when 0
    TieAverage,  // "#,##0.00"
    SepRight,    // the first half's closing rule
    SepLeft      // the second half's opening rule
};

struct SideColumn {
    double width;
    const char* caption;
    SideCell cell;
};

struct SideBySide {
    std::vector<SideColumn> columns;
    int16_t firstSecondHalf = 0;  // the first column of the second half
    int16_t secondTitleColumn = 0;
    std::string firstTitle, secondTitle;
    bool captionRules = false;  // the separators' rules run through the caption rows too
};

// Creates the grid for the longer of the two lists and fills both halves.
void FillSideBySide(frmPage& page, const SideBySide& layout, dao::Recordset& first, dao::Recordset& second);

}  // namespace reports
