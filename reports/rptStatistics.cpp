// One member's season week by week: rank, trail, points and games in each
// week's standings beside those of the season standings as of that week.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/frmPage.h"
#include "reports/rptBuilders.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

// Row 1 holds the group titles and is taller than the caption row and the week rows.
constexpr double kGroupHeight = 0.375;
constexpr double kRowHeight = 0.25;
constexpr int32_t kRule = 1;
constexpr int16_t kColumns = 11;
// Rows 1 and 2 are captions, so the first week record lands in row 3.
constexpr int16_t kFirstWeekRow = 3;
// The week group fills columns 2 to 5 and the season group columns 8 to 11; columns 6 and 7 carry
// the rule between them.
constexpr int16_t kWeekGroup = 2;
constexpr int16_t kSeasonGroup = 8;

struct StatColumn {
    double width;
    const char* group;
    const char* caption;
};
// The widths add to 7.5 inches, the same as the header parts (1.0 + 5.5 + 1.0). Each group title
// sits over its group's Points column, right-aligned.
constexpr StatColumn kStatColumns[kColumns] = {
    {0.75, "", "Schedule"}, {0.5, "", "Rank"}, {0.5, "", "Trail"}, {1.0, "Week", "Points"}, {1.0, "", "Games"},
    {0.125, "", ""},        {0.125, "", ""},   {0.5, "", "Rank"},  {0.5, "", "Trail"},      {1.25, "Season", "Points"},
    {1.25, "", "Games"}};

// Both caption rows are written across the whole width so their rules run unbroken.
void PutCaptions(frmPage& page) {
    for (int16_t c = 1; c <= kColumns; ++c) {
        const StatColumn& column = kStatColumns[c - 1];
        page.ColumnWidth(c, column.width);
        Put(page, c, 1, column.group,
            {.alignment = MiddleRight,
             .fontSize = kCaptionFont,
             .bold = true,
             .italic = true,
             .borders = {0, kRule, 0, 0}});
        Put(page, c, 2, column.caption,
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

// Rank, trail, points and games of one standings group, when the member is ranked in it.
void PutGroup(frmPage& page, int16_t row, int16_t first, const RowReader& stats, const std::string& prefix) {
    // A rank of 0, or a Null rank read as 0, leaves all four cells of the group empty.
    if (stats.Whole(prefix + "Rank") <= 0) return;
    Put(page, first, row, std::to_string(stats.Whole(prefix + "Rank")), {MiddleCentre});
    // The trail prints as the field's own text, without RowReader's trimming.
    Put(page, first + 1, row, stats.Value(prefix + "Trail").Text(), {MiddleCentre});
    Put(page, first + 2, row,
        RecordText(stats.Whole(prefix + "PointsWon"), stats.Whole(prefix + "PointsLost"),
                   stats.Number(prefix + "PointsPerc")),
        {MiddleRight});
    Put(page, first + 3, row,
        RecordText(stats.Whole(prefix + "GamesWon"), stats.Whole(prefix + "GamesLost"),
                   stats.Number(prefix + "GamesPerc")),
        {MiddleRight});
}

void PutWeek(frmPage& page, int16_t row, const RowReader& stats) {
    // The label counts records, not week IDs: the record in row 3 is "Week #01" and the one in row
    // 12 is "Week #10".
    Put(page, 1, row, "Week #" + vb::Format(static_cast<double>(row - kFirstWeekRow + 1), "00"), {MiddleLeft});
    PutGroup(page, row, kWeekGroup, stats, "Week");
    // The vertical rule between the week and the season group.
    Put(page, 6, row, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = {0, 0, kRule, 0}});
    Put(page, 7, row, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = {kRule, 0, 0, 0}});
    PutGroup(page, row, kSeasonGroup, stats, "Season");
}

}  // namespace

bool CreateStatistics(clsReports& report, int32_t MemberID, const std::string& Member, const std::string& Comment) {
    return ReportFrame("CreateStatistics", ReportFrame::Function).Run([&](ReportFrame&) {
        SetupReportPage(report, kPortrait, Member + " Statistics");
        report.CreateReportHeader(PoolTitle() + " Member Statistics - " + Member, Comment, 1.0, 5.5, 1.0);
        auto weeks = modBase::OpenQuery(clsData().qryStatistics(MemberID));
        const int16_t count = GridCount(int64_t{weeks->RecordCount()});
        // Two caption rows plus one row per record, with no spare row: 17 weeks make a grid of 19
        // rows.
        const int16_t rows = GridCount(int64_t{count} + 2);
        frmPage& page = report.Page();
        page.CreateGrid(kColumns, rows, 0, 2);
        PutCaptions(page);
        page.RowHeight(1, kGroupHeight);
        for (int16_t r = 2; r <= rows; ++r) page.RowHeight(r, kRowHeight);
        const RowReader stats(*weeks);
        // The row number and the cursor advance together, and the reader, bound to the recordset,
        // reads each new current record.
        for (int16_t row = kFirstWeekRow; !weeks->Eof(); weeks->MoveNext(), ++row) PutWeek(page, row, stats);
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
