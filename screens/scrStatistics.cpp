/*
 * Fills one member's statistics table: two header rows, then one row per record of the member's
 * statistics query. Each row shows a numbered week label and, unless the week is open, the week's
 * and the season's rank, trail, points and games side by side. The cell numbers used by caption
 * and fillStanding depend on the order in which addHeaders and addWeekRow add cells, so widths and
 * positions must change together. MemberView owns the table and calls FillTable with the member;
 * FillStatistics fills it with redraw held off.
 */
#include "screens/scrStatistics.h"

#include <exception>
#include <utility>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "screens/StandingsTables.h"

namespace {

// Titles, menu key and help texts handed to MemberView, in the field order of MemberView::Texts.
const MemberView::Texts kTexts{"Season Statistics", "Print Statistics", "keyStatistics",
                               "This form shows the how the selected member has performed throughout the season.",
                               "Select this option to print the statistics report."};

// Colours as RGB values (red in the low byte).
constexpr int32_t kBlack = 0x000000;  // palette colour 0
constexpr int32_t kBlue = 0xFF0000;   // palette colour 9
constexpr int32_t kWhite = 0xFFFFFF;  // palette colour 15

// Alignment codes taken from wdTable so the values match what FormatCell expects.
constexpr int16_t kAlignRight = wdTable::AlignRight;
constexpr int16_t kAlignCentre = wdTable::AlignCenter;

// Widths in pixels: the label, a gap, the week's four columns, a gap, the
// season's four (wider records).
constexpr int32_t kLabelWidth = 84;
constexpr int32_t kGapWidth = 8;
constexpr int32_t kRankWidth = 48;
constexpr int32_t kTrailWidth = 48;
constexpr int32_t kWeekRecordWidth = 100;
constexpr int32_t kSeasonRecordWidth = 110;
constexpr int32_t kWeekGroupWidth = kRankWidth + kTrailWidth + 2 * kWeekRecordWidth;             // 296
constexpr int32_t kSeasonGroupWidth = kRankWidth + kTrailWidth + 2 * kSeasonRecordWidth;         // 316
// An open week's row gets one cell this wide, covering everything right of the label, so the row
// is as wide as a full one (8 + 296 + 8 + 316 = 628).
constexpr int32_t kOpenWeekWidth = kGapWidth + kWeekGroupWidth + kGapWidth + kSeasonGroupWidth;  // 628

// Cells are numbered from 1 in the order they are added: label 1, gap 2, week cells 3 to 6, gap 7,
// season cells 8 to 11; these are the two rank cells.
constexpr int32_t kWeekFirstCell = 3;
constexpr int32_t kSeasonFirstCell = 8;

// A null or empty variant reads as blank, 0 or 0.0, so a missing field never reaches the
// conversion.
std::string text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : v.Text(); }
int32_t whole(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong(); }
double number(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }

// Writes a centred caption into one cell of a header row.
void caption(wdTable& table, const vb::Variant& row, int32_t cell, const char* text) {
    table.FormatCell(row, cell, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(text), std::nullopt,
                     vb::Variant(true));
}

void addHeaders(wdTable& table) {
    // The top row groups the columns: one wide cell over the week's four and one over the season's
    // four, with gap cells between, so its captions go to cells 3 and 5.
    const vb::Variant top("gap1");
    table.AddRow("gap1");
    table.AddCell(top, kLabelWidth, kBlack, kWhite);
    table.AddCell(top, kGapWidth);
    table.AddCell(top, kWeekGroupWidth, kBlack, kWhite);
    table.AddCell(top, kGapWidth);
    table.AddCell(top, kSeasonGroupWidth, kBlack, kWhite);
    caption(table, top, 3, "Week Statistics");
    caption(table, top, 5, "Season Statistics");

    // The second row repeats the data rows' widths cell for cell, so its captions sit over the
    // matching columns.
    const vb::Variant second("gap2");
    table.AddRow("gap2");
    table.AddCell(second, kLabelWidth, kBlue, kWhite);
    table.AddCell(second, kGapWidth);
    for (int32_t w : {kRankWidth, kTrailWidth, kWeekRecordWidth, kWeekRecordWidth})
        table.AddCell(second, w, kBlue, kWhite);
    table.AddCell(second, kGapWidth);
    for (int32_t w : {kRankWidth, kTrailWidth, kSeasonRecordWidth, kSeasonRecordWidth})
        table.AddCell(second, w, kBlue, kWhite);
    caption(table, second, 1, "Schedule");
    for (int32_t first : {kWeekFirstCell, kSeasonFirstCell}) {
        caption(table, second, first, "Rank");
        caption(table, second, first + 1, "Trail");
        caption(table, second, first + 2, "Points");
        caption(table, second, first + 3, "Games");
    }
}

// Rank, trail, points and games of the week's (prefix "Week") or the
// season's ("Season") fields, from cell First on; blank while not ranked.
void fillStanding(wdTable& table, const vb::Variant& row, dao::Recordset& rs, const std::string& prefix,
                  int32_t first) {
    // Field names are the prefix plus a suffix, e.g. "Week" + "Rank" gives WeekRank and "Season" +
    // "PointsWon" gives SeasonPointsWon.
    auto field = [&](const char* name) { return rs.Fields(prefix + name).Value(); };
    const int32_t rank = whole(field("Rank"));
    // A rank of 0, below 0 or missing (read as 0) leaves the four cells empty; the caller has
    // already added them.
    if (rank <= 0) return;
    table.FormatCell(row, first, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(std::to_string(rank)));
    table.FormatCell(row, first + 1, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(text(field("Trail"))));
    // E.g. 30 points won, 10 lost and a fraction of 0.75 give "30-10  75.000%".
    table.FormatCell(row, first + 2, vb::Variant(kAlignRight), std::nullopt,
                     vb::Variant(scrStatistics::RecordText(whole(field("PointsWon")), whole(field("PointsLost")),
                                                           number(field("PointsPerc")))));
    table.FormatCell(row, first + 3, vb::Variant(kAlignRight), std::nullopt,
                     vb::Variant(scrStatistics::RecordText(whole(field("GamesWon")), whole(field("GamesLost")),
                                                           number(field("GamesPerc")))));
}

void addWeekRow(wdTable& table, int32_t n, dao::Recordset& rs) {
    // Keys run key1, key2 and so on in query order, so n counts records, not week IDs.
    const std::string key = "key" + std::to_string(n);
    const vb::Variant row(key);
    table.AddRow(key, true);
    table.AddCell(row, kLabelWidth);
    // The label pads n to two digits, e.g. n = 3 gives "Week #03".
    table.FormatCell(row, 1, std::nullopt, vb::Variant("sysDate"),
                     vb::Variant("Week #" + vb::Format(static_cast<double>(n), "00")));
    // A null IsWeekOpen counts as closed, so that row gets the full set of cells.
    const vb::Variant open = rs.Fields("IsWeekOpen").Value();
    if (!open.IsNull() && open.ToBool()) {
        // Returning here skips both fills, so an open week shows no figures.
        table.AddCell(row, kOpenWeekWidth);
        return;
    }
    table.AddCell(row, kGapWidth);
    for (int32_t w : {kRankWidth, kTrailWidth, kWeekRecordWidth, kWeekRecordWidth}) table.AddCell(row, w);
    // Each group's cells are added before its fill, since fillStanding formats cells that must
    // already exist.
    fillStanding(table, row, rs, "Week", kWeekFirstCell);
    table.AddCell(row, kGapWidth);
    for (int32_t w : {kRankWidth, kTrailWidth, kSeasonRecordWidth, kSeasonRecordWidth}) table.AddCell(row, w);
    fillStanding(table, row, rs, "Season", kSeasonFirstCell);
}

}  // namespace

// lstStats is bound to the table owned by the MemberView base, which is built before this member.
scrStatistics::scrStatistics(forms::ControlContainer& container, std::string name)
    : MemberView(container, std::move(name), kTexts, "lstStats"), lstStats(table_) {}

scrStatistics::~scrStatistics() = default;

std::string scrStatistics::RecordText(int32_t Won, int32_t Lost, double Fraction) {
    // The fraction is a share such as 0.75; the % in the format scales it by 100.
    return standingstables::WholeText(Won) + "-" + standingstables::WholeText(Lost) + "  " +
           vb::Format(Fraction, "0.000%");
}

// The whole season, one row per week the member has standings rows for. An
// error ends the fill: the rows added so far stay and are shown.
void scrStatistics::FillStatistics(int32_t MemberID) {
    try {
        // Redraw is off while rows go in and is turned back on both at the end and in the handler,
        // so the rows added before an error are drawn.
        lstStats.AutoRefresh(false);
        lstStats.Clear();
        // Headers are added only after the query opens, so a failed open leaves the cleared table
        // empty.
        auto rs = modBase::OpenQuery(clsData().qryStatistics(MemberID));
        addHeaders(lstStats);
        int32_t n = 0;
        // n is increased before each row, so the first record becomes key1 with label "Week #01".
        for (; !rs->Eof(); rs->MoveNext()) addWeekRow(lstStats, ++n, *rs);
        rs->Close();
        lstStats.AutoRefresh(true);
    } catch (const std::exception& e) {
        lstStats.AutoRefresh(true);
        modBase::ShowError(vb::FromException(e));
    }
}
