// Member tables of the standings, forecast and possible-winners screens.
// Sections: columns; rows; cell texts; the standings screen's fill; the
// forecast tables; the possible-winners table.
#include "screens/StandingsTables.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Errors.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Label.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace standingstables {

namespace {

constexpr int32_t kRankWidth = 48;
constexpr int32_t kMemberWidth = 152;
constexpr int32_t kPredictMemberWidth = 136;
constexpr int32_t kTrailWidth = 64;
constexpr int32_t kPredictTrailWidth = 48;
constexpr int32_t kRecordWidth = 110;
constexpr int32_t kTieWidth = 64;
constexpr int32_t kLastWeekWidth = 48;

constexpr int32_t kLeader = 1;
constexpr int32_t kCaptionHeight = 17;

// Rank, member, trail, points (with ranks), games and the tie column, as the
// week-shaped tables share them.
Columns RankedColumns(bool UseRanking, int32_t MemberWidth, int32_t TrailWidth, std::string_view TieCaption) {
    Columns cols{{"Rank", kRankWidth, wdTable::AlignCenter},
                 {"Member", MemberWidth, wdTable::AlignLeft},
                 {"Trail", TrailWidth, wdTable::AlignCenter}};
    if (UseRanking) cols.push_back({"Points", kRecordWidth, wdTable::AlignRight});
    cols.push_back({"Games", kRecordWidth, wdTable::AlignRight});
    cols.push_back({TieCaption, kTieWidth, wdTable::AlignCenter});
    return cols;
}

// ---- reading a standings row ----

// Reads the current row of a result by column name, each name looked up in
// the result once: by name for every row and column, the look-ups would
// cost as much as the rest of a thousand-member fill.
class RowReader {
public:
    explicit RowReader(dao::Recordset& rs) : rs_(rs) {}

    vb::Variant Value(std::string_view column) {
        for (const auto& [name, position] : positions_)
            if (name == column) return rs_.Fields(position).Value();
        const int32_t position = PositionOf(column);
        positions_.emplace_back(column, position);
        return rs_.Fields(position).Value();
    }
    int32_t Whole(std::string_view column) {
        const vb::Variant v = Value(column);
        return v.IsNull() ? 0 : v.ToLong();
    }
    double Number(std::string_view column) {
        const vb::Variant v = Value(column);
        return v.IsNull() ? 0.0 : v.ToDouble();
    }
    std::string Trimmed(std::string_view column) { return vb::Trim(Value(column).Text()); }
    std::string PointsText() { return RecordText(Whole("PointsWon"), Whole("PointsLost"), Number("PointsPerc")); }
    std::string GamesText() { return RecordText(Whole("GamesWon"), Whole("GamesLost"), Number("GamesPerc")); }

private:
    // The collection's own look-up by name (and its error for a missing column), once.
    int32_t PositionOf(std::string_view column) {
        const dao::Field* field = &rs_.Fields(column);
        const auto& items = rs_.Fields.Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == field) return static_cast<int32_t>(i);
        return 0;
    }

    dao::Recordset& rs_;
    std::vector<std::pair<std::string_view, int32_t>> positions_;
};

// ---- the standings screen's steps ----

constexpr const char* kWeekOpenCaption = "Week Standings (not viewable while week is open):";
constexpr const char* kSeasonOpenCaption = "Season Standings (not including the current open week):";
constexpr const char* kWeekCaption = "Week Standings:";
constexpr const char* kSeasonCaption = "Season Standings:";

// The columns of a standings result the rows are made of, by their
// positions, looked up on its first row.
struct StandingColumns {
    explicit StandingColumns(const dao::QueryRow& row)
        : rank(row.Ordinal("Rank")),
          member(row.Ordinal("Member")),
          trail(row.Ordinal("Trail")),
          pointsWon(row.Ordinal("PointsWon")),
          pointsLost(row.Ordinal("PointsLost")),
          pointsPerc(row.Ordinal("PointsPerc")),
          gamesWon(row.Ordinal("GamesWon")),
          gamesLost(row.Ordinal("GamesLost")),
          gamesPerc(row.Ordinal("GamesPerc")),
          security(row.Ordinal("Security")),
          memID(row.Ordinal("MemID")) {}

    std::string PointsText(const dao::QueryRow& row) const {
        return RecordText(row.Whole(pointsWon), row.Whole(pointsLost), row.Number(pointsPerc));
    }
    std::string GamesText(const dao::QueryRow& row) const {
        return RecordText(row.Whole(gamesWon), row.Whole(gamesLost), row.Number(gamesPerc));
    }

    int32_t rank, member, trail, pointsWon, pointsLost, pointsPerc, gamesWon, gamesLost, gamesPerc, security, memID;
};

// A member's row as read, before the table gets it: its image needs the
// last row's rank.
struct StandingRow {
    std::string key;
    std::vector<std::string> texts;
    int32_t rank = 0;
    int32_t security = 0;
};

// Reads a standings result's rows, each made by `texts` from the row and the
// result's columns, and adds them to the table in the result's order.
template <class Extra, class Texts>
void FillStandingRows(wdTable& table, const Columns& cols, const std::string& sql, int32_t imageColumn, Texts&& texts) {
    // A deque: thousands of rows would otherwise be copied into ever larger
    // blocks of fresh memory, each block's pages faulted in on a first load.
    std::deque<StandingRow> rows;
    std::optional<StandingColumns> at;
    std::optional<Extra> extra;
    modBase::Pool().ReadRows(sql, [&](const dao::QueryRow& row) {
        if (!at) {
            at.emplace(row);
            extra.emplace(row);
        }
        StandingRow& r = rows.emplace_back();
        r.rank = row.Whole(at->rank);
        r.texts.reserve(cols.size());
        texts(row, *at, *extra, r);
        r.security = row.Whole(at->security);
        r.key = "key" + std::to_string(row.Whole(at->memID));
    });
    // The result is left without a current row when it has none: nothing to add.
    if (rows.empty()) return;
    const int32_t lastRank = rows.back().rank;
    for (const auto& r : rows)
        AddMemberRow(table, r.key, cols, r.texts, imageColumn, RankImage(r.rank, lastRank, r.security));
}

struct WeekColumnsRead {
    explicit WeekColumnsRead(const dao::QueryRow& row)
        : tieDiff(row.Ordinal("TieDiff")), tieUnder(row.Ordinal("TieUnder")) {}
    int32_t tieDiff, tieUnder;
};

struct SeasonColumnsRead {
    explicit SeasonColumnsRead(const dao::QueryRow& row)
        : lastRank(row.Ordinal("LastRank")), tieAverage(row.Ordinal("TieAverage")) {}
    int32_t lastRank, tieAverage;
};

void FillWeekRows(wdTable& table, const Columns& cols, bool useRanking, int32_t weekID) {
    FillStandingRows<WeekColumnsRead>(
        table, cols, clsData().qryWeekStandings(weekID), 2,
        [&](const dao::QueryRow& row, const StandingColumns& at, const WeekColumnsRead& week, StandingRow& r) {
            r.texts.push_back(std::to_string(r.rank));
            r.texts.push_back(vb::Trim(row.Text(at.member)));
            r.texts.push_back(vb::Trim(row.Text(at.trail)));
            if (useRanking) r.texts.push_back(at.PointsText(row));
            r.texts.push_back(at.GamesText(row));
            r.texts.push_back(TieDiffText(row.Whole(week.tieDiff), row.Whole(week.tieUnder) != 0));
        });
}

void FillSeasonRows(wdTable& table, const Columns& cols, bool useRanking, int32_t seasonWeekID) {
    FillStandingRows<SeasonColumnsRead>(
        table, cols, clsData().qrySeasonStandings(seasonWeekID), 3,
        [&](const dao::QueryRow& row, const StandingColumns& at, const SeasonColumnsRead& season, StandingRow& r) {
            const int32_t lastWeek = row.Whole(season.lastRank);
            r.texts.push_back(std::to_string(r.rank));
            r.texts.push_back(lastWeek > 0 ? std::to_string(lastWeek) : std::string());
            r.texts.push_back(vb::Trim(row.Text(at.member)));
            r.texts.push_back(vb::Trim(row.Text(at.trail)));
            if (useRanking) r.texts.push_back(at.PointsText(row));
            r.texts.push_back(at.GamesText(row));
            r.texts.push_back(TwoDecimalText(row.Number(season.tieAverage)));
        });
}

// The greatest completed week at or before the week; 0 when there is none.
int32_t SeasonWeekOf(int32_t weekID) {
    auto rs = modBase::OpenQuery(clsData().qryPreviousLockedWeek(weekID));
    if (rs->Eof()) return 0;
    return RowReader(*rs).Whole("MaxOfWeekID");
}

}  // namespace

bool PoolOption(std::string_view Name) {
    try {
        const vb::Variant v = modBase::GetPoolSetting(Name);
        return !v.IsNull() && v.ToBool();
    } catch (const vb::Error&) {
        return false;
    }
}

void StyleCaption(forms::Label& Label, const char* Caption) {
    Label.BackStyle(forms::vbTransparent);
    Label.Font().Name("MS Sans Serif");
    Label.Font().Size(8.25F);
    Label.Font().Bold(true);
    Label.Caption(Caption);
    Label.Height(kCaptionHeight);
}

void StyleTable(wdTable& Table) {
    Table.Font().Name("MS Sans Serif");
    Table.Font().Size(8.25F);
    Table.ImageClass(modBase::ImageLibrary);
}

// ---- columns ----

Columns WeekColumns(bool UseRanking) { return RankedColumns(UseRanking, kMemberWidth, kTrailWidth, "Tie Diff"); }

Columns SeasonColumns(bool UseRanking) {
    Columns cols{{"Rank", kRankWidth, wdTable::AlignCenter},
                 {"LW", kLastWeekWidth, wdTable::AlignCenter},
                 {"Member", kMemberWidth, wdTable::AlignLeft},
                 {"Trail", kTrailWidth, wdTable::AlignCenter}};
    if (UseRanking) cols.push_back({"Points", kRecordWidth, wdTable::AlignRight});
    cols.push_back({"Games", kRecordWidth, wdTable::AlignRight});
    cols.push_back({"Tie Avg", kTieWidth, wdTable::AlignCenter});
    return cols;
}

Columns ForecastColumns(bool UseRanking) { return RankedColumns(UseRanking, kMemberWidth, kTrailWidth, "Tie #"); }

Columns PredictColumns(bool UseRanking, bool TieGamePlayed) {
    return RankedColumns(UseRanking, kPredictMemberWidth, kPredictTrailWidth, TieGamePlayed ? "Tie Diff" : "Tie #");
}

// ---- rows ----

void StartTable(wdTable& Table, const Columns& Cols, int32_t HeaderBackColor) {
    Table.AutoRefresh(false);
    Table.Clear();
    const vb::Variant key(kHeaderKey);
    Table.AddRow(kHeaderKey);
    for (const auto& col : Cols) Table.AddCell(key, col.Width, HeaderBackColor, kWhite);
    int32_t cell = 0;
    for (const auto& col : Cols)
        Table.FormatCell(key, ++cell, vb::Variant(int16_t{wdTable::AlignCenter}), {}, vb::Variant(col.Caption), {},
                         vb::Variant(true));
}

void AddMemberRow(wdTable& Table, const std::string& Key, const Columns& Cols, const std::vector<std::string>& Texts,
                  int32_t ImageColumn, const std::string& Image) {
    // Cells without a text keep the plain look; the image goes with its cell's text.
    std::vector<wdTable::CellFill> cells(Cols.size());
    for (size_t i = 0; i < Cols.size(); ++i) {
        cells[i].Width = Cols[i].Width;
        if (i >= Texts.size()) continue;
        cells[i].Alignment = Cols[i].Alignment;
        cells[i].Text = Texts[i];
        if (static_cast<int32_t>(i + 1) == ImageColumn) cells[i].Image = Image;
    }
    Table.AddFilledRow(Key, true, cells);
}

// ---- cell texts ----

namespace {

// Numbers in one pattern, as vb::Format writes them. Reading the pattern and
// rounding in decimal cost more than the rest of a row, and a thousand
// members' records share far fewer values than they have rows: each value's
// text is made once (by its bits, so that -0 and 0 stay apart).
class FormattedValues {
public:
    explicit FormattedValues(const char* Pattern) : pattern_(Pattern) {}
    std::string Text(double Value) {
        const auto bits = std::bit_cast<uint64_t>(Value);
        if (const auto it = texts_.find(bits); it != texts_.end()) return it->second;
        std::string text = vb::Format(Value, pattern_);
        if (texts_.size() >= kMaxRemembered) texts_.clear();
        texts_.emplace(bits, text);
        return text;
    }

private:
    static constexpr size_t kMaxRemembered = 4096;
    const char* pattern_;
    std::unordered_map<uint64_t, std::string> texts_;
};

}  // namespace

// Below a thousand there is nothing to group: the plain digits, without the
// pattern's reading (a thousand-member table formats several numbers a row).
std::string WholeText(int32_t Value) {
    constexpr int32_t kFirstGrouped = 1000;
    if (Value > -kFirstGrouped && Value < kFirstGrouped) return std::to_string(Value);
    thread_local FormattedValues grouped("#,##0");
    return grouped.Text(static_cast<double>(Value));
}

std::string TwoDecimalText(double Value) {
    thread_local FormattedValues twoDecimals("#,##0.00");
    return twoDecimals.Text(Value);
}

std::string RecordText(int32_t Won, int32_t Lost, double Fraction) {
    thread_local FormattedValues fractions("0.000");
    return WholeText(Won) + "-" + WholeText(Lost) + "  " + fractions.Text(Fraction) + "%";
}

std::string TieDiffText(int32_t TieDiff, bool UnderTotal) {
    if (TieDiff == 0) return "--";
    return (UnderTotal ? "-" : "+") + WholeText(TieDiff);
}

std::string RankImage(int32_t Rank, int32_t LastRank, int32_t Security) {
    if (Rank == kLeader) return "sysFlag";
    if (Rank == LastRank) return "sysToilet";
    return modBase::SecurityImageKey(Security);
}

// ---- the standings screen's fill ----

void LoadStandings(const StandingsView& View, int32_t WeekID) {
    const bool useRanking = PoolOption("UseRanking");
    const bool weekOpen = modBase::IsWeekOpen(WeekID);
    View.WeekCaption.Caption(weekOpen ? kWeekOpenCaption : kWeekCaption);
    View.SeasonCaption.Caption(weekOpen ? kSeasonOpenCaption : kSeasonCaption);

    const Columns weekCols = WeekColumns(useRanking);
    if (!RunStep([&] { StartTable(View.Week, weekCols, kDarkRed); })) return;
    // Asked again: another copy may have completed the week meanwhile.
    if (!modBase::IsWeekOpen(WeekID) && !RunStep([&] { FillWeekRows(View.Week, weekCols, useRanking, WeekID); }))
        return;
    if (!RunStep([&] { View.Week.AutoRefresh(true); })) return;

    const Columns seasonCols = SeasonColumns(useRanking);
    if (!RunStep([&] { StartTable(View.Season, seasonCols, kPurple); })) return;
    int32_t seasonWeek = 0;
    if (!RunStep([&] { seasonWeek = SeasonWeekOf(WeekID); })) return;
    if (!RunStep([&] { FillSeasonRows(View.Season, seasonCols, useRanking, seasonWeek); })) return;
    RunStep([&] { View.Season.AutoRefresh(true); });
}

// ---- the forecast tables ----

void FillForecastTable(wdTable& Table, const std::string& Sql, bool UseRanking) {
    const Columns cols = ForecastColumns(UseRanking);
    StartTable(Table, cols, kDarkRed);
    auto rs = modBase::OpenQuery(Sql);
    RowReader row(*rs);
    std::vector<std::string> texts;
    for (; !rs->Eof(); rs->MoveNext()) {
        texts.clear();
        texts.push_back(row.Trimmed("Rank"));
        texts.push_back(row.Trimmed("Member"));
        texts.push_back(row.Trimmed("Trail"));
        if (UseRanking) texts.push_back(row.PointsText());
        texts.push_back(row.GamesText());
        texts.push_back(WholeText(row.Whole("TieDiff")));
        const std::string image = modBase::SecurityImageKey(row.Whole("Security"));
        AddMemberRow(Table, "dbM" + row.Trimmed("MemID"), cols, texts, 2, image);
    }
    rs->Close();
    Table.AutoRefresh(true);
}

// ---- the possible-winners table ----

void StartRankedTable(wdTable& Table, bool UseRanking, bool TieGamePlayed) {
    StartTable(Table, PredictColumns(UseRanking, TieGamePlayed), kDarkRed);
}

void AddRankedRows(wdTable& Table, const PointsCollection& Ranked, bool UseRanking, bool TieGamePlayed) {
    const Columns cols = PredictColumns(UseRanking, TieGamePlayed);
    std::vector<std::string> texts;
    for (const auto& p : Ranked) {
        texts.clear();
        texts.push_back(std::to_string(p->Rank()));
        texts.push_back(p->MemberName());
        texts.push_back(p->Trail());
        if (UseRanking) texts.push_back(RecordText(p->PointsWon(), p->PointsLost(), p->PointsPercentage()));
        texts.push_back(RecordText(p->GamesWon(), p->GamesLost(), p->GamesPercentage()));
        texts.push_back(TieGamePlayed ? TieDiffText(p->TieDifference(), p->TieUnderTotal() == 1)
                                      : WholeText(p->TiePoints()));
        AddMemberRow(Table, p->Key(), cols, texts, 2, p->ImageKey());
    }
    Table.AutoRefresh(true);
}

}  // namespace standingstables
