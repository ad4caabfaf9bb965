/*
 * Builds the shared two-list grid. FillSideBySide sizes it from the longer recordset, PutCaptions
 * writes the two caption rows from the layout, and FillHalf walks each recordset to its end,
 * writing its half's columns. Each column's SideCell picks the field, the text form and the
 * alignment that PutData uses, so one layout describes both halves. Both recordsets are read from
 * their current position to Eof and are left there.
 */
#include "reports/rptSideBySide.h"

#include <algorithm>

#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "reports/frmPage.h"

namespace reports {

namespace {

constexpr int16_t kCaptionRows = 2;
constexpr double kTitleRowHeight = 0.175;
constexpr double kCaptionRowHeight = 0.25;
constexpr double kMemberRowHeight = 0.15;
constexpr int32_t kRule = 1;

// Only the two separator kinds get a rule, on the edge where the halves meet; every other cell
// kind gets no borders here.
Borders SeparatorBorders(SideCell cell) {
    Borders b;
    if (cell == SideCell::SepRight) b.right = kRule;
    if (cell == SideCell::SepLeft) b.left = kRule;
    return b;
}

// With a distance of 3, under the total gives "-3" and over it gives "+3"; a distance of 0 gives
// "--" whatever the flag says.
std::string TieText(int32_t diff, bool under) {
    if (diff == 0) return "--";
    return (under ? "-" : "+") + std::to_string(diff);
}

// Each cell kind reads its own field of the current row, so a Null number prints as 0 through
// RowReader. Separator cells write empty text that carries only their rule.
void PutData(frmPage& page, int16_t column, int16_t row, SideCell cell, const RowReader& r) {
    CellStyle style;
    std::string text;
    switch (cell) {
        case SideCell::Rank:
            text = WholeText(r.Whole("Rank"));
            style.alignment = MiddleCentre;
            break;
        case SideCell::Member:
            text = r.Text("Member");
            style.alignment = MiddleLeft;
            break;
        case SideCell::Lead:
            text = r.Text("Trail");
            style.alignment = MiddleCentre;
            break;
        case SideCell::Points:
            text = RecordText(r.Whole("PointsWon"), r.Whole("PointsLost"), r.Number("PointsPerc"));
            style.alignment = MiddleRight;
            break;
        case SideCell::Games:
            text = RecordText(r.Whole("GamesWon"), r.Whole("GamesLost"), r.Number("GamesPerc"));
            style.alignment = MiddleRight;
            break;
        case SideCell::TieText:
            text = TieText(r.Whole("TieDiff"), r.Flag("TieUnder"));
            style.alignment = MiddleRight;
            break;
        case SideCell::TieNumber:
            text = WholeText(r.Whole("TieDiff"));
            style.alignment = MiddleCentre;
            break;
        case SideCell::LastRank: {
            const int32_t last = r.Whole("LastRank");
            if (last <= 0) return;  // a first ranking leaves the cell alone
            text = WholeText(last);
            style.alignment = MiddleCentre;
            break;
        }
        case SideCell::TieAverage:
            text = vb::Format(r.Number("TieAverage"), "#,##0.00");
            style.alignment = MiddleRight;
            break;
        case SideCell::SepRight:
        case SideCell::SepLeft: style.borders = SeparatorBorders(cell); break;
    }
    Put(page, column, row, text, style);
}

// Rows start under the two caption rows, one row per record. The reader is bound to rs, so after
// each MoveNext it reads the new current record. A list shorter than the grid stops early and
// leaves its remaining rows unwritten, separators included.
void FillHalf(frmPage& page, const SideBySide& layout, dao::Recordset& rs, int16_t from, int16_t to) {
    const RowReader reader(rs);
    int16_t row = kCaptionRows;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++row;
        for (int16_t c = from; c <= to; ++c)
            PutData(page, c, row, layout.columns[static_cast<size_t>(c - 1)].cell, reader);
    }
}

// Row 1 carries the group titles above a top rule, and row 2 carries the column captions above a
// bottom rule. With captionRules, the separator columns also draw their rules in both caption
// rows.
void PutCaptions(frmPage& page, const SideBySide& layout) {
    for (int16_t c = 1; c <= static_cast<int16_t>(layout.columns.size()); ++c) {
        const SideColumn& column = layout.columns[static_cast<size_t>(c - 1)];
        page.ColumnWidth(c, column.width);
        const Borders rules = layout.captionRules ? SeparatorBorders(column.cell) : Borders{};
        std::string title;
        if (c == 1) title = layout.firstTitle;
        // When secondTitleColumn is 1, the second title replaces the first.
        if (c == layout.secondTitleColumn) title = layout.secondTitle;
        Put(page, c, 1, title,
            {.alignment = MiddleLeft,
             .fontSize = kCaptionFont,
             .bold = true,
             .italic = true,
             .borders = {rules.left, kRule, rules.right, 0}});
        // The group titles stand over the columns after them.
        if (!title.empty()) page.LetTextRunOn(c, 1);
        Put(page, c, 2, column.caption,
            {.alignment = MiddleCentre,
             .fontSize = kBodyFont,
             .bold = true,
             .borders = {rules.left, 0, rules.right, kRule}});
    }
}

}  // namespace

void FillSideBySide(frmPage& page, const SideBySide& layout, dao::Recordset& first, dao::Recordset& second) {
    const int32_t longest = std::max(first.RecordCount(), second.RecordCount());
    // Two caption rows plus the longer list: 12 week rows and 9 season rows make a grid of 14
    // rows.
    const int16_t rows = GridCount(int64_t{longest} + kCaptionRows);
    const auto columns = static_cast<int16_t>(layout.columns.size());
    page.CreateGrid(columns, rows, 0, kCaptionRows);
    PutCaptions(page, layout);
    page.RowHeight(1, kTitleRowHeight);
    page.RowHeight(2, kCaptionRowHeight);
    for (int16_t r = kCaptionRows + 1; r <= rows; ++r) page.RowHeight(r, kMemberRowHeight);
    // Columns 1 to firstSecondHalf - 1 come from the first list and the rest from the second. A
    // firstSecondHalf of 1 leaves the first call with no columns to write.
    FillHalf(page, layout, first, 1, static_cast<int16_t>(layout.firstSecondHalf - 1));
    FillHalf(page, layout, second, layout.firstSecondHalf, columns);
}

}  // namespace reports
