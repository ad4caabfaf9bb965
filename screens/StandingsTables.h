#pragma once
// The member tables of the standings, forecast and possible-winners screens:
// one header row "gap1" and one selectable row per ranked member, every row
// laid out by the same column list. The texts of their cells are built here
// so that the three screens and the printed pages agree on them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/wdTable.h"
#include "core/modBase.h"
#include "platform/dao/Errors.h"
#include "platform/vb/Error.h"
#include "scoring/clsRankings.h"

namespace forms {
class Label;
}

namespace standingstables {

// Colours as RGB values (red in the low byte).
inline constexpr int32_t kDarkRed = 0x000080;  // palette colour 4
inline constexpr int32_t kPurple = 0x800080;   // RGB(128, 0, 128)
inline constexpr int32_t kWhite = 0xFFFFFF;    // palette colour 15

inline constexpr const char* kHeaderKey = "gap1";

// What a column of the possible-winners table shows (the other tables
// fill their columns in their own order and leave it at Other).
enum class Shows { Other, Rank, Member, Trail, Points, Games, Tie };

struct Column {
    std::string_view Caption;
    int32_t Width = 0;
    wdTable::AlignmentKind Alignment = wdTable::AlignLeft;
    Shows What = Shows::Other;
};
using Columns = std::vector<Column>;

// The week table of the standings screen; the Points column only in a pool
// with confidence ranks.
Columns WeekColumns(bool UseRanking);
// The season table of the standings screen.
Columns SeasonColumns(bool UseRanking);
// The two forecast tables.
Columns ForecastColumns(bool UseRanking);
// The possible-winners table; its last caption says whether the tie-breaker
// game had a result when the screen loaded.
Columns PredictColumns(bool UseRanking, bool TieGamePlayed);
// The same table for `Room` pixels that cannot hold it: the points and the
// games, the figures the screen is for, come straight after the member,
// whose column takes what the rank and the figures leave of the room (at
// least kNarrowestMember), and the trail and the tie column follow them.
inline constexpr int32_t kNarrowestMember = 48;
Columns NarrowPredictColumns(bool UseRanking, bool TieGamePlayed, int32_t Room);
// The columns' widths together.
int32_t ColumnsWidth(const Columns& Cols);

// Clears the table (repainting off) and adds the header row: the columns'
// widths in the header colours, the captions bold and centred. Repainting
// stays off for the rows that follow.
void StartTable(wdTable& Table, const Columns& Cols, int32_t HeaderBackColor);
// A selectable member row: one cell per column with the table's colours,
// Texts in column order (alignment from the column), Image beside the text
// of column ImageColumn (from 1).
void AddMemberRow(wdTable& Table, const std::string& Key, const Columns& Cols, const std::vector<std::string>& Texts,
                  int32_t ImageColumn, const std::string& Image);

// "12-4  0.750%": won and lost whole numbers grouped by thousands, two
// blanks, the fraction won with three decimals and a bare "%" (the fraction
// is not scaled to a hundred).
std::string RecordText(int32_t Won, int32_t Lost, double Fraction);
// The distance to the tie-breaker game's total: "--" when none, else "-"
// when the total reached the guess, "+" when the guess passed it.
std::string TieDiffText(int32_t TieDiff, bool UnderTotal);
// "#,##0" and "#,##0.00".
std::string WholeText(int32_t Value);
std::string TwoDecimalText(double Value);

// The image of a standings row: the flag for the leader, the toilet for the
// last rank of the table (never when that is rank 1), else the member's
// security image.
std::string RankImage(int32_t Rank, int32_t LastRank, int32_t Security);

// The design settings of the screens' captions (bold, transparent, 17
// pixels high) and tables (the image library attached).
void StyleCaption(forms::Label& Label, const char* Caption);
void StyleTable(wdTable& Table);

// Runs one step of a fill. A missing record (an empty result read) skips the
// step; any other error is shown ("Error #n: ...") and ends the fill: false.
template <class Step>
bool RunStep(Step&& step) {
    try {
        step();
        return true;
    } catch (const vb::Error& e) {
        if (e.Number() == dao::err::NoCurrentRecord) return true;
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    return false;
}

// A pool option read as a truth value; unreadable counts as off.
bool PoolOption(std::string_view Name);

// ---- the standings screen's two tables ----

struct StandingsView {
    wdTable& Week;
    wdTable& Season;
    forms::Label& WeekCaption;
    forms::Label& SeasonCaption;
};
// Fills both tables and captions for the week: the week's standings only
// once the week is completed, the season's as of the latest completed week at
// or before it. Errors are shown ("Error #n: ..."); the rows filled so far stay.
void LoadStandings(const StandingsView& View, int32_t WeekID);

// ---- the forecast screen's tables ----

// Fills one forecast table from the catalogue text of one outcome, its rows
// in any order (the table lists them by rank, then name).
void FillForecastTable(wdTable& Table, const std::string& Sql, bool UseRanking);

// ---- the possible-winners table ----

// Clears the table to its header row of these columns, with repainting off
// until the rows are added.
void StartRankedTable(wdTable& Table, const Columns& Cols);
// Adds an in-memory ranking's rows, best first, each cell showing what its
// column shows, and repaints the table once.
void AddRankedRows(wdTable& Table, const PointsCollection& Ranked, const Columns& Cols, bool TieGamePlayed);

}  // namespace standingstables
