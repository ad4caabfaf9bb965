// Member tables of the standings, forecast and possible-winners screens.
// Sections: columns; rows; cell texts; the standings screen's fill; the
// forecast tables; the possible-winners table.
#include "screens/StandingsTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Errors.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Label.h"
#include "platform/vb/Ascii.h"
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
// The possible-winners table in a narrow room: each width as much as its
// texts need ("Rank", "35-13  0.729%", "Tie Diff" in the table's face, a
// record narrowed a little where its numbers are long).
constexpr int32_t kNarrowRankWidth = 32;
constexpr int32_t kNarrowRecordWidth = 72;
constexpr int32_t kNarrowTrailWidth = 40;
constexpr int32_t kNarrowTieWidth = 52;

constexpr int32_t kLeader = 1;
constexpr int32_t kPredictImageColumn = 2;  // the member's, in both layouts of the table
constexpr int32_t kCaptionHeight = 17;

// Rank, member, trail, points (with ranks), games and the tie column, as the
// week-shaped tables share them.
Columns RankedColumns(bool UseRanking, int32_t MemberWidth, int32_t TrailWidth, std::string_view TieCaption) {
    Columns cols{{"Rank", kRankWidth, wdTable::AlignCenter, Shows::Rank},
                 {"Member", MemberWidth, wdTable::AlignLeft, Shows::Member},
                 {"Trail", TrailWidth, wdTable::AlignCenter, Shows::Trail}};
    if (UseRanking) cols.push_back({"Points", kRecordWidth, wdTable::AlignRight, Shows::Points});
    cols.push_back({"Games", kRecordWidth, wdTable::AlignRight, Shows::Games});
    cols.push_back({TieCaption, kTieWidth, wdTable::AlignCenter, Shows::Tie});
    return cols;
}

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
    // Rank, member, trail, points (with ranks) and games, as the week-shaped
    // tables begin their rows.
    template <class Texts>
    void RankedTexts(const dao::QueryRow& row, int32_t rankRead, bool useRanking, Texts& texts) const {
        texts.push_back(std::to_string(rankRead));
        texts.push_back(vb::Trim(row.Text(member)));
        texts.push_back(vb::Trim(row.Text(trail)));
        if (useRanking) texts.push_back(PointsText(row));
        texts.push_back(GamesText(row));
    }

    int32_t rank, member, trail, pointsWon, pointsLost, pointsPerc, gamesWon, gamesLost, gamesPerc, security, memID;
};

// A row's texts end to end in one string: a thousand members' rows held
// until they are sorted take one block of memory each, not one per text.
class RowTexts {
public:
    void push_back(std::string_view text) {
        if (count_ == ends_.size()) throw std::length_error("a standings row has more texts than columns");
        chars_.append(text);
        ends_[count_++] = static_cast<uint32_t>(chars_.size());
    }
    size_t size() const { return count_; }
    std::string_view operator[](size_t i) const {
        const uint32_t from = i ? ends_[i - 1] : 0;
        return std::string_view(chars_).substr(from, ends_[i] - from);
    }

private:
    static constexpr size_t kMostTexts = 8;  // the widest standings table has seven columns
    std::string chars_;
    std::array<uint32_t, kMostTexts> ends_{};
    uint8_t count_ = 0;
};

// One cell per column, Texts in column order; cells without a text keep the
// plain look, and the image goes with its cell's text.
template <class Texts>
void AddMemberCells(wdTable& Table, const std::string& Key, const Columns& Cols, const Texts& texts,
                    int32_t ImageColumn, const std::string& Image) {
    std::vector<wdTable::CellFill> cells(Cols.size());
    for (size_t i = 0; i < Cols.size(); ++i) {
        cells[i].Width = Cols[i].Width;
        if (i >= texts.size()) continue;
        cells[i].Alignment = Cols[i].Alignment;
        cells[i].Text = texts[i];
        if (static_cast<int32_t>(i + 1) == ImageColumn) cells[i].Image = Image;
    }
    Table.AddFilledRow(Key, wdTable::Selecting::Allowed, cells);
}

// A member's row as read, before the table gets it: its image needs the
// last row's rank, and its place the rank and the name as stored.
struct StandingRow {
    std::string key;
    RowTexts texts;
    int32_t rank = 0;
    int32_t security = 0;
    bool named = false;
    std::string name;
};

// The order the ranked lists are shown in, as the engine orders "rank, then
// member": the name as the name column compares (A-Z as a-z, every other
// byte by its value, a name before a longer one it begins, the comparison
// ending at a zero byte) and a missing name before any name.
bool NameBefore(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(vb::AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(vb::AsciiLower(b[i]));
        if (x != y) return x < y;
        if (x == 0) break;
    }
    return a.size() < b.size();
}

bool RanksBefore(const StandingRow& a, const StandingRow& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.named != b.named) return !a.named;
    return a.named && NameBefore(a.name, b.name);
}

// How a list's rows are marked: the leader's flag and the last place's
// image over the member's security image, or the security image alone.
enum class Images { ByRank, BySecurity };

// Reads a ranked result's rows in any order, each made by `texts` from the
// row and the result's columns, and adds them to the table by rank, then
// name (sorted here: the engine's sort of the wide rows cost more than
// reading them).
template <class Extra, class Texts>
void FillStandingRows(wdTable& table, const Columns& cols, const std::string& sql, int32_t imageColumn,
                      const char* keyPrefix, Images images, Texts&& texts) {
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
        r.named = !row.IsNull(at->member);
        if (r.named) r.name = row.Text(at->member);
        texts(row, *at, *extra, r);
        r.security = row.Whole(at->security);
        r.key = keyPrefix + std::to_string(row.Whole(at->memID));
    });
    // The result is left without a current row when it has none: nothing to add.
    if (rows.empty()) return;
    std::vector<const StandingRow*> order;
    order.reserve(rows.size());
    for (const auto& r : rows) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const StandingRow* a, const StandingRow* b) { return RanksBefore(*a, *b); });
    const int32_t lastRank = order.back()->rank;
    for (const StandingRow* r : order)
        AddMemberCells(table, r->key, cols, r->texts, imageColumn,
                       images == Images::ByRank ? RankImage(r->rank, lastRank, r->security)
                                                : modBase::SecurityImageKey(r->security));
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
        table, cols, clsData().qryWeekStandings(weekID, clsData::Rows::Unsorted), 2, "key", Images::ByRank,
        [&](const dao::QueryRow& row, const StandingColumns& at, const WeekColumnsRead& week, StandingRow& r) {
            at.RankedTexts(row, r.rank, useRanking, r.texts);
            r.texts.push_back(TieDiffText(row.Whole(week.tieDiff), row.Whole(week.tieUnder) != 0));
        });
}

void FillSeasonRows(wdTable& table, const Columns& cols, bool useRanking, int32_t seasonWeekID) {
    FillStandingRows<SeasonColumnsRead>(
        table, cols, clsData().qrySeasonStandings(seasonWeekID, clsData::Rows::Unsorted), 3, "key", Images::ByRank,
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
    std::optional<int32_t> week;
    modBase::Pool().ReadRows(clsData().qryPreviousLockedWeek(weekID), [&](const dao::QueryRow& row) {
        if (!week) week = row.Whole(row.Ordinal("MaxOfWeekID"));
    });
    return week.value_or(0);
}

struct ForecastColumnsRead {
    explicit ForecastColumnsRead(const dao::QueryRow& row) : tieDiff(row.Ordinal("TieDiff")) {}
    int32_t tieDiff;
};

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

Columns NarrowPredictColumns(bool UseRanking, bool TieGamePlayed, int32_t Room) {
    const int32_t figures = (UseRanking ? 2 : 1) * kNarrowRecordWidth;
    const int32_t member = std::clamp(Room - kNarrowRankWidth - figures, kNarrowestMember, kPredictMemberWidth);
    Columns cols{{"Rank", kNarrowRankWidth, wdTable::AlignCenter, Shows::Rank},
                 {"Member", member, wdTable::AlignLeft, Shows::Member}};
    if (UseRanking) cols.push_back({"Points", kNarrowRecordWidth, wdTable::AlignRight, Shows::Points});
    cols.push_back({"Games", kNarrowRecordWidth, wdTable::AlignRight, Shows::Games});
    cols.push_back({"Trail", kNarrowTrailWidth, wdTable::AlignCenter, Shows::Trail});
    cols.push_back({TieGamePlayed ? "Tie Diff" : "Tie #", kNarrowTieWidth, wdTable::AlignCenter, Shows::Tie});
    return cols;
}

int32_t ColumnsWidth(const Columns& Cols) {
    int32_t width = 0;
    for (const Column& c : Cols) width += c.Width;
    return width;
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
    AddMemberCells(Table, Key, Cols, Texts, ImageColumn, Image);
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
    FillStandingRows<ForecastColumnsRead>(
        Table, cols, Sql, 2, "dbM", Images::BySecurity,
        [&](const dao::QueryRow& row, const StandingColumns& at, const ForecastColumnsRead& forecast, StandingRow& r) {
            at.RankedTexts(row, r.rank, UseRanking, r.texts);
            r.texts.push_back(WholeText(row.Whole(forecast.tieDiff)));
        });
    Table.AutoRefresh(true);
}

// ---- the possible-winners table ----

void StartRankedTable(wdTable& Table, const Columns& Cols) { StartTable(Table, Cols, kDarkRed); }

void AddRankedRows(wdTable& Table, const PointsCollection& Ranked, const Columns& Cols, bool TieGamePlayed) {
    std::vector<std::string> texts(Cols.size());
    for (const auto& p : Ranked) {
        for (size_t i = 0; i < Cols.size(); ++i) {
            switch (Cols[i].What) {
                case Shows::Rank: texts[i] = std::to_string(p->Rank()); break;
                case Shows::Member: texts[i] = p->MemberName(); break;
                case Shows::Trail: texts[i] = p->Trail(); break;
                case Shows::Points:
                    texts[i] = RecordText(p->PointsWon(), p->PointsLost(), p->PointsPercentage());
                    break;
                case Shows::Games: texts[i] = RecordText(p->GamesWon(), p->GamesLost(), p->GamesPercentage()); break;
                case Shows::Tie:
                    texts[i] = TieGamePlayed ? TieDiffText(p->TieDifference(), p->TieUnderTotal() == 1)
                                             : WholeText(p->TiePoints());
                    break;
                case Shows::Other: texts[i].clear(); break;
            }
        }
        AddMemberRow(Table, p->Key(), Cols, texts, kPredictImageColumn, p->ImageKey());
    }
    Table.AutoRefresh(true);
}

}  // namespace standingstables
