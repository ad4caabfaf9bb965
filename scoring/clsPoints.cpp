/*
 * Scores one member's pick sheet against a week's games and builds the text key that rankings sort
 * by. CalculatePoints reads or takes a sheet, and ScorePicks walks the games that have a result.
 * ScoreGame counts a win or a loss by the straight-up or line result, and ScoreLevelResult settles
 * ties and pushes by the pool's options. BuildSortString then writes one fixed-width field per
 * active week criterion. Fields compare as text, so counts where less is better are stored
 * inverted, making the larger key the better one.
 */
#include "scoring/clsPoints.h"

#include <charconv>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace scoring {
namespace {

// In ASCII ':' follows '9' and '!' precedes '0', so these markers put an oversized field above,
// and a negative field below, every in-range field of its column.
constexpr char kAboveEveryDigit = ':';
constexpr char kBelowEveryDigit = '!';
// These letters are offset by the digit count: among oversized fields a longer number gets a
// larger letter, and among negative fields a longer number gets a smaller one.
constexpr char kLongerIsLarger = 'A';
constexpr char kLongerIsSmaller = 'Z';

int64_t LargestOfWidth(int width) {
    int64_t top = 1;
    for (int i = 0; i < width; ++i) top *= 10;
    return top - 1;
}

// Out of range: a marker that sorts above (or below) every digit, then the
// digit count, then the digits, so longer fields still compare by value.
std::string OutOfRangeField(int64_t x, int64_t top) {
    // At width 6, x = 1234567 gives ":H1234567" ('A' + 7), while x = -1 gives "!Y8" and x = -12
    // gives "!X87"; the digits are complemented to 9 so that larger magnitudes sort lower.
    const std::string digits = std::to_string(x > 0 ? x : -x);
    const auto count = static_cast<char>(digits.size());
    if (x > top) return std::string{kAboveEveryDigit, static_cast<char>(kLongerIsLarger + count)} + digits;
    std::string field{kBelowEveryDigit, static_cast<char>(kLongerIsSmaller - count)};
    for (char d : digits) field += static_cast<char>('9' - (d - '0'));
    return field;
}

// The field written straight onto the key.
void AppendSortField(std::string& key, int64_t value, int width, bool Invert) {
    const int64_t top = LargestOfWidth(width);
    // Inverting makes a count where less is better into one where more is better: 3 losses at
    // width 6 become 999999 - 3 = 999996.
    const int64_t x = Invert ? top - value : value;
    if (x < 0 || x > top) {
        key += OutOfRangeField(x, top);
        return;
    }
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), x);
    const auto count = static_cast<size_t>(written.ptr - digits);
    // Zero padding to the width makes text order match numeric order: 12 becomes "000012".
    key.append(static_cast<size_t>(width) - count, '0');
    key.append(digits, count);
}

}  // namespace

std::string FormatSortField(int64_t value, int width, bool Invert) {
    std::string field;
    AppendSortField(field, value, width, Invert);
    return field;
}

}  // namespace scoring

namespace {

// The field widths are for counters, for thousandths of a percentage (1000 needs four digits) and
// for 0/1 flags.
constexpr int kCounterWidth = 6;
constexpr int kPercentWidth = 4;
constexpr int kFlagWidth = 2;
constexpr double kThousandths = 1000.0;
constexpr size_t kSortKeyReserve = 48;  // every criterion at its width

// Format rounds the fraction times 1000 to a whole number, which is then parsed back: 7 won and 3
// lost give 0.7, then "0700", then 700.
int64_t FormattedThousandths(double fraction) { return std::stoll(vb::Format(fraction * kThousandths, "0000")); }

// A percentage field's thousandths, rounded as the formatted text rounds
// them. A ranking asks for the same won-lost pairs over and over, so their
// answers are kept (the same pair always gives the same answer).
int64_t Thousandths(int32_t won, int32_t lost) {
    constexpr size_t kKept = 1 << 16;
    thread_local std::unordered_map<uint64_t, int64_t> known;
    // Won goes in the high 32 bits and lost in the low 32 bits, so each pair gets its own key.
    const uint64_t pair = static_cast<uint64_t>(static_cast<uint32_t>(won)) << 32 | static_cast<uint32_t>(lost);
    if (const auto found = known.find(pair); found != known.end()) return found->second;
    const double sum = static_cast<double>(won) + lost;
    const int64_t value = FormattedThousandths(sum > 0 ? won / sum : 0.0);
    // Each thread keeps its own table, which is emptied whole once it holds 65,536 pairs.
    if (known.size() == kKept) known.clear();
    known.emplace(pair, value);
    return value;
}

// The week's criteria, the same text for every member of a ranking: parsed
// once per text instead of once per member. A text that does not parse is
// not kept, so it fails again for the next member as it did before.
const std::vector<scoring::Criterion>& WeekCriteria(const std::string& list) {
    thread_local std::optional<std::pair<std::string, std::vector<scoring::Criterion>>> parsed;
    if (!parsed || parsed->first != list)
        parsed.emplace(list, scoring::ReadCriteria(list, modBase::DefaultWeekStandings));
    return parsed->second;
}

}  // namespace

clsPoints::clsPoints() : clsPoints(scoring::ScoringRules::Read()) {}

clsPoints::clsPoints(scoring::ScoringRules rules) : Rules_(std::move(rules)) {}

void clsPoints::Clear() {
    MemberID_ = 0;
    Rank_ = 0;
    Trail_ = "0";
    PointsWon_ = PointsLost_ = GamesWon_ = GamesLost_ = 0;
    TiePoints_ = TieDifference_ = TieWinnerPicked_ = TieUnderTotal_ = 0;
}

double clsPoints::Fraction(int32_t won, int32_t lost) {
    const double sum = static_cast<double>(won) + lost;
    return sum > 0 ? won / sum : 0.0;
}

void clsPoints::CalculatePoints(int32_t WeekID, int32_t MemID, const GameCollection& Games) {
    // Only the success flag, member and analysis text are reset here; the counters add to what the
    // record already holds, so a record scored again needs Clear first.
    Succeeded_ = true;
    MemberID_ = MemID;
    AnalysisString_.clear();
    try {
        std::string selections;
        vb::Variant tiePoints;
        // With no stored sheet, both outputs stay empty and ScorePicks counts nothing.
        ReadPickSheet(WeekID, MemID, selections, tiePoints);
        ScorePicks(selections, tiePoints, Games);
    } catch (const std::exception& e) {
        Fail(e);
    }
}

void clsPoints::CalculatePoints(int32_t MemID, const std::string& Selections, const vb::Variant& TiePoints,
                                const GameCollection& Games) {
    Succeeded_ = true;
    MemberID_ = MemID;
    AnalysisString_.clear();
    try {
        // The text is trimmed here because ReadWeekSheets stores Selections as read, while
        // ReadPickSheet trims it itself.
        ScorePicks(vb::Trim(Selections), TiePoints, Games);
    } catch (const std::exception& e) {
        Fail(e);
    }
}

void clsPoints::Fail(const std::exception& e) {
    const vb::Error error = vb::FromException(e);
    // A no-current-record error leaves the record marked successful, and Failure unchanged.
    if (error.Number() == dao::err::NoCurrentRecord) return;
    Succeeded_ = false;
    Failure_ = error;
}

void clsPoints::ReadPickSheet(int32_t WeekID, int32_t MemID, std::string& selections, vb::Variant& tiePoints) {
    // One row by its key; the table's PrimaryKey index serves the look-up.
    auto rs =
        scoring::OpenQuery("SELECT Selections, TiePoints FROM tblPicks WHERE WeekID=" + dao::sql::Integer(WeekID) +
                           " AND MemID=" + dao::sql::Integer(MemID) + ";");
    if (!rs->Eof()) {
        selections = vb::Trim(rs->Fields("Selections").Value().Text());
        tiePoints = rs->Fields("TiePoints").Value();
    }
    rs->Close();
}

std::unordered_map<int32_t, clsPoints::PickSheet> clsPoints::ReadWeekSheets(int32_t WeekID) {
    std::unordered_map<int32_t, PickSheet> sheets;
    auto rs = scoring::OpenQuery(
        "SELECT MemID, Selections, TiePoints FROM tblPicks WHERE WeekID=" + dao::sql::Integer(WeekID) + ";");
    // When a MemID repeats, the last row read is kept.
    for (; !rs->Eof(); rs->MoveNext())
        sheets[scoring::WholeOf(rs->Fields("MemID").Value())] = {rs->Fields("Selections").Value().Text(),
                                                                 rs->Fields("TiePoints").Value()};
    rs->Close();
    return sheets;
}

void clsPoints::ScorePicks(const std::string& selections, const vb::Variant& tiePoints, const GameCollection& Games) {
    // A Null guess counts as 0. An empty sheet returns before anything is set, so TiePoints_, the
    // counters and the key keep their earlier values.
    const int32_t guess = tiePoints.IsNull() ? 0 : tiePoints.ToLong();
    if (selections.empty()) return;
    TiePoints_ = guess;
    // The sheet read once for all its games, not searched again for each.
    const modBase::SelectionItems sheet(selections);
    const auto rank =
        Rules_.UseRanking ? modBase::SelectionItems::WithRank::Yes : modBase::SelectionItems::WithRank::No;
    for (const auto& game : Games) {
        // Games without a straight-up result are skipped; the tie-breaker game is measured even
        // when the sheet has no pick for it.
        if (game->GameResult() == clsGame::kNoResult) continue;
        if (game->TieGame) ScoreTieBreaker(*game, guess);
        const auto choice = sheet.PickAndRank(game->GameID, rank);
        // With ranking on, each pick is worth its rank on the sheet; otherwise every pick is worth
        // 1.
        const int32_t points = Rules_.UseRanking ? choice.Rank : 1;
        if (choice.Pick > 0)
            ScoreGame(*game, choice.Pick, points, game->FavID > clsGame::kNoFavourite && Rules_.UseSpread);
    }
    SortString_ = BuildSortString();
}

void clsPoints::ScoreTieBreaker(const clsGame& game, int32_t guess) {
    const int64_t total = static_cast<int64_t>(game.AwayScore()) + game.HomeScore();
    // The distance between the guess and the real total is capped at the int32 maximum: guess 45
    // against 24 + 20 = 44 gives 1, and TieUnderTotal_ stays unset because the total is below the
    // guess.
    const int64_t difference = std::llabs(static_cast<int64_t>(guess) - total);
    TieDifference_ = static_cast<int32_t>(std::min<int64_t>(difference, std::numeric_limits<int32_t>::max()));
    if (total >= guess) TieUnderTotal_ = 1;
}

void clsPoints::ScoreGame(const clsGame& game, int32_t Pick, int32_t Points, bool UseLine) {
    // Any other pick value counts nothing.
    if (Pick != kPickAway && Pick != kPickHome && Pick != kPickMissing) return;
    // Line codes share the straight-up values (away 1, home 2, push or tie 3), and picks use 1 and
    // 2 the same way, so one switch judges both kinds of result. A missing pick (3) never equals 1
    // or 2, so it always loses.
    const int32_t result = UseLine ? game.LineResult() : game.GameResult();
    switch (result) {
        case clsGame::kAwayWon:
        case clsGame::kHomeWon:
            if (Pick == result)
                AddWin(game, Points);
            else
                AddLoss(game, Points);
            break;
        case clsGame::kTie:
            if (Pick == kPickMissing)
                AddLoss(game, Points);
            else
                ScoreLevelResult(game, Pick, Points, UseLine);
            break;
        default: break;
    }
}

// A push against the line, or a tie straight up, scored by the pool's option.
void clsPoints::ScoreLevelResult(const clsGame& game, int32_t Pick, int32_t Points, bool UseLine) {
    const int32_t option = UseLine ? Rules_.PushOption : Rules_.TieOption;
    // The nested call passes UseLine false, so a straight-up tie there is settled by TieOption and
    // cannot recurse again; a straight-up kNeither counts the game neither way.
    if (UseLine && option == kNeither) {
        ScoreGame(game, Pick, Points, false);  // the straight-up result decides
    } else if (option == kPickWins) {
        AddWin(game, Points);
    } else if (option == kPickLoses) {
        AddLoss(game, Points);
    }
}

void clsPoints::AddWin(const clsGame& game, int32_t Points) {
    PointsWon_ += Points;
    GamesWon_ += 1;
    // A won pick in the tie-breaker game sets the flag that criterion 8 sorts by.
    if (game.TieGame) TieWinnerPicked_ = 1;
    AddAnalysis(game, 'Y');
}

void clsPoints::AddLoss(const clsGame& game, int32_t Points) {
    PointsLost_ += Points;
    GamesLost_ += 1;
    AddAnalysis(game, 'N');
}

// "[" GameID "=" Y|N "]", written straight onto the text.
void clsPoints::AddAnalysis(const clsGame& game, char outcome) {
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), game.GameID);
    AnalysisString_ += '[';
    AnalysisString_.append(digits, written.ptr);
    AnalysisString_ += '=';
    AnalysisString_ += outcome;
    AnalysisString_ += ']';
}

std::string clsPoints::BuildSortString() {
    using scoring::AppendSortField;
    std::string key;
    key.reserve(kSortKeyReserve);
    // Fields follow the list's priority order, so the first active criterion decides the
    // comparison and later criteria only separate equal earlier fields.
    for (const auto& c : WeekCriteria(Rules_.WeekStandings)) {
        if (!c.Active) continue;
        // LeadCategory_ is set only while it is still 0, so the record keeps the first lead it
        // gets.
        if (LeadCategory_ == 0) LeadCategory_ = c.Number;
        // Criteria 2, 5 and 7 are inverted, so fewer points lost, fewer games lost or a smaller
        // tie distance give the larger field; unknown numbers add no field.
        switch (c.Number) {
            case 1: AppendSortField(key, PointsWon_, kCounterWidth, false); break;
            case 2: AppendSortField(key, PointsLost_, kCounterWidth, true); break;
            case 3: AppendSortField(key, Thousandths(PointsWon_, PointsLost_), kPercentWidth, false); break;
            case 4: AppendSortField(key, GamesWon_, kCounterWidth, false); break;
            case 5: AppendSortField(key, GamesLost_, kCounterWidth, true); break;
            case 6: AppendSortField(key, Thousandths(GamesWon_, GamesLost_), kPercentWidth, false); break;
            case 7: AppendSortField(key, TieDifference_, kCounterWidth, true); break;
            case 8: AppendSortField(key, TieWinnerPicked_, kFlagWidth, false); break;
            case 9: AppendSortField(key, TieUnderTotal_, kFlagWidth, false); break;
            default: break;
        }
    }
    return key;
}
