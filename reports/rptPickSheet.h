#pragma once
// The member pick sheet report: one member's picks of a week as the open pick
// sheet window shows them, copied from the window's grid rather than read
// from the pool, so the printout matches the screen. The pick sheet window
// prints it directly, one copy, without the output dialog:
//
//     clsReports report;
//     if (reports::CreateSelections(report, reports::ReadPickSheet(*this), weekText, memberName, useRanking))
//         report.PrintReport(1);
#include <cstdint>
#include <string>
#include <vector>

class clsReports;

namespace reports {

// One row of the pick grid: the two option cells and the texts of cells 2 to 5.
struct PickSheetRow {
    bool awayPicked = false;
    bool homePicked = false;
    std::string away, home, pick, rank;
};

struct PickSheet {
    std::vector<PickSheetRow> rows;
    bool tieVisible = false;  // the week has a tie-breaker game
    std::string tieCaption;   // the tie-breaker label as shown
    std::string tiePoints;    // the member's guess as typed
};

// What the pick sheet window (its Grid, lblTieGame and txtPoints) shows.
template <class Window>
PickSheet ReadPickSheet(Window& window) {
    constexpr int32_t kAway = 2, kHome = 3, kPick = 4, kRank = 5;
    PickSheet sheet;
    auto& grid = window.Grid;
    for (int32_t i = 1; i <= grid.RowCount(); ++i)
        sheet.rows.push_back({grid.CellValue(i, kAway), grid.CellValue(i, kHome), grid.CellText(i, kAway),
                              grid.CellText(i, kHome), grid.CellText(i, kPick), grid.CellText(i, kRank)});
    sheet.tieVisible = window.lblTieGame.Visible();
    sheet.tieCaption = window.lblTieGame.Caption();
    sheet.tiePoints = window.txtPoints.Text();
    return sheet;
}

bool CreateSelections(clsReports& report, const PickSheet& sheet, const std::string& WeekDescription,
                      const std::string& Member, bool UseRanking);

}  // namespace reports
