/*
 * Lays one member's copied pick sheet out as a five-column grid report, with a caption row, one
 * row per pick and a last row for the tie-breaker. CreateSelections sets up the page and the
 * header and sizes the grid from the sheet. It then writes the captions, the pick rows and the
 * tie-breaker, and adds the footer last. PutCaptions and PutRow only write cells into the grid it
 * has already created.
 */
#include "reports/rptPickSheet.h"

#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr int16_t kColumns = 5;
constexpr double kRowHeight = 0.25;
// Line width of the caption rules: each caption cell gets one on its top and one on its bottom
// edge.
constexpr int32_t kRule = 1;

void PutCaptions(frmPage& page, bool useRanking) {
    // The widths add to 7.5 inches, the same as the header's three parts (1.0 + 5.5 + 1.0).
    // Without ranking, the fifth column keeps its width under an empty caption.
    const struct {
        const char* caption;
        double width;
    } columns[kColumns] = {
        {"#", 0.5}, {"Away Team", 2.25}, {"Home Team", 2.25}, {"Selection", 2.0}, {useRanking ? "Rank" : "", 0.5}};
    for (int16_t c = 1; c <= kColumns; ++c) {
        page.ColumnWidth(c, columns[c - 1].width);
        Put(page, c, 1, columns[c - 1].caption,
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

void PutRow(frmPage& page, int16_t row, int16_t number, const PickSheetRow& pick, bool useRanking) {
    Put(page, 1, row, std::to_string(number), {MiddleCentre});
    const bool picked = pick.awayPicked || pick.homePicked;
    // The picked team bold, the other struck through; both plain without a pick.
    Put(page, 2, row, pick.away, {MiddleLeft, kBodyFont, picked && pick.awayPicked, false, picked && !pick.awayPicked});
    Put(page, 3, row, pick.home, {MiddleLeft, kBodyFont, picked && pick.homePicked, false, picked && !pick.homePicked});
    // The selection text is always bold, whether or not a team is picked.
    Put(page, 4, row, pick.pick, {MiddleLeft, kBodyFont, true});
    // Without ranking, the rank cell stays empty.
    if (useRanking) Put(page, 5, row, pick.rank, {MiddleCentre});
}

}  // namespace

bool CreateSelections(clsReports& report, const PickSheet& sheet, const std::string& WeekDescription,
                      const std::string& Member, bool UseRanking) {
    // No statement is passed over here: the sheet is copied from the window, not read.
    return ReportFrame("CreateSelections", ReportFrame::Function).Run([&](ReportFrame&) {
        SetupReportPage(report, kPortrait, Member + " Selections");
        report.CreateReportHeader(PoolTitle() + " Selections - " + Member + " - " + WeekDescription, "", 1.0, 5.5, 1.0);
        frmPage& page = report.Page();
        // Row 1 is the caption row and the last row holds the tie-breaker, so 14 picks make a
        // 16-row grid with the picks in rows 2 to 15. The sum goes through GridCount again because
        // adding the 2 rows can pass 32,767 on its own.
        const int16_t count = GridCount(static_cast<int64_t>(sheet.rows.size()));
        const int16_t rows = GridCount(int64_t{count} + 2);
        page.CreateGrid(kColumns, rows, 0, 1);
        PutCaptions(page, UseRanking);
        for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, kRowHeight);
        for (int16_t i = 1; i <= count; ++i)
            PutRow(page, static_cast<int16_t>(i + 1), i, sheet.rows[static_cast<size_t>(i - 1)], UseRanking);
        // A week without a tie-breaker leaves the grid's last row empty.
        if (sheet.tieVisible) {
            Put(page, 4, rows, sheet.tieCaption, {MiddleRight});
            Put(page, 5, rows, sheet.tiePoints, {MiddleCentre});
        }
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
