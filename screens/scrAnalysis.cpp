// The Pick Analysis screen and its table.
//
// Sections: the table's geometry and texts; one game's row; the fill; print.
#include "screens/scrAnalysis.h"

#include <exception>
#include <limits>
#include <utility>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/StandingsTables.h"

namespace {

// ---- the table's geometry and texts ----

const MemberView::Texts kTexts{
    "Pick Analysis", "Print Analysis", "keyAnalysis",
    "This form shows the how the points were calculated for the selected member for the current week.  The "
    "information is only available after the week has been closed.",
    "Select this option to print the analysis report."};

// Colours as RGB values (red in the low byte).
constexpr int32_t kOlive = 0x008080;  // RGB(128, 128, 0)
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kDarkRed = 0x0000C0;  // RGB(192, 0, 0)

constexpr int16_t kAlignLeft = wdTable::AlignLeft;
constexpr int16_t kAlignRight = wdTable::AlignRight;
constexpr int16_t kAlignCentre = wdTable::AlignCenter;

// The six columns of the header and of every game, in pixels.
enum Column : int32_t { kGame = 1, kLine, kScore, kSelection, kWon, kLost };
constexpr int32_t kWidths[] = {184, 74, 74, 172, 48, 48};
constexpr const char* kCaptions[] = {"Game", "", "Score", "Selection", "Won", "Lost"};
constexpr int32_t kRowWidth = 600;
constexpr int32_t kTotalCaptionWidth = 504;  // under the first four columns
constexpr int32_t kMarkWidth = 48;
constexpr int32_t kWarningIndent = 32;
constexpr int32_t kWarningWidth = 300;

// The picks of a Selections text.
constexpr int32_t kPickAway = 1;
constexpr int32_t kPickHome = 2;
constexpr int32_t kPickMissing = 3;

constexpr const char* kTeamPrefix = "dbT";
constexpr const char* kMissingPick = "Missing Pick";

std::string text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.Text()); }
int32_t whole(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong(); }
bool flag(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }

// The counters are 32-bit: a sum beyond them is an overflow, not a wrap.
void addTo(int32_t& counter, int32_t value) {
    const int64_t sum = static_cast<int64_t>(counter) + value;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
        throw vb::Error(vb::err::Overflow);
    counter = static_cast<int32_t>(sum);
}

struct Totals {
    int32_t gamesWon = 0, gamesLost = 0, pointsWon = 0, pointsLost = 0;
};

struct PickSheet {
    std::string selections;
    std::string analysis;
};

// The member's pick sheet of the week; both texts empty when there is none.
PickSheet readPickSheet(int32_t WeekID, int32_t MemID) {
    PickSheet sheet;
    auto rs = modBase::Pool().OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", WeekID, MemID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (!rs->NoMatch()) {
        sheet.selections = text(rs->Fields("Selections").Value());
        sheet.analysis = text(rs->Fields("Analysis").Value());
    }
    rs->Close();
    return sheet;
}

// ---- one game's row ----

struct Options {
    bool useRanking = false;
    bool showSpread = false;
};

class GameRow {
public:
    GameRow(wdTable& table, const std::string& key, dao::Recordset& rs) : table_(table), row_(key), rs_(rs) {
        table_.AddRow(key, true);
        for (int32_t w : kWidths) table_.AddCell(row_, w);
    }

    void Game() { Format(kGame, kAlignLeft, text(Field("AwayCity")) + " @ " + text(Field("HomeCity")), "sysGame"); }

    // The favourite's initials before the line; the line alone without one.
    void Line() {
        const vb::Variant fav = Field("FavID");
        if (fav.IsNull() || fav.IsEmpty()) return;
        const std::string spread = modBase::FormatSpread(whole(Field("Spread")), false);
        switch (fav.ToLong()) {
            case 0: Format(kLine, kAlignCentre, spread); break;
            case kPickAway: Format(kLine, kAlignCentre, text(Field("AwayInit")) + " " + spread); break;
            case kPickHome: Format(kLine, kAlignCentre, text(Field("HomeInit")) + " " + spread); break;
            default: break;
        }
    }

    void Score() {
        Format(kScore, kAlignCentre,
               std::to_string(whole(Field("AwayScore"))) + "-" + std::to_string(whole(Field("HomeScore"))));
    }

    // The picked team with its logo, or the missing pick's sign; bold for a
    // won pick, struck through for a lost one.
    void Selection(int32_t pick, const std::string& flag) {
        if (pick == kPickMissing) {
            Format(kSelection, kAlignLeft, kMissingPick, "sysBlocked");
            return;
        }
        const bool away = pick == kPickAway;
        Format(kSelection, kAlignLeft, text(Field(away ? "AwayTeam" : "HomeTeam")),
               kTeamPrefix + text(Field(away ? "AwayID" : "HomeID")));
        if (flag == "Y") table_.FormatCell(row_, kSelection, {}, {}, {}, {}, vb::Variant(true));
        if (flag == "N") table_.FormatCell(row_, kSelection, {}, {}, {}, {}, {}, {}, {}, vb::Variant(true));
    }

    void Mark(int32_t cell, const std::string& mark) { Format(cell, kAlignCentre, mark); }

    vb::Variant Field(const char* name) { return rs_.Fields(name).Value(); }

private:
    void Format(int32_t cell, int16_t alignment, const std::string& value, const std::string& image = {}) {
        std::optional<vb::Variant> picture;
        if (!image.empty()) picture = vb::Variant(image);
        table_.FormatCell(row_, cell, vb::Variant(alignment), std::move(picture), vb::Variant(value));
    }

    wdTable& table_;
    vb::Variant row_;
    dao::Recordset& rs_;
};

// Cells 4 to 6 and the counters of a game by its pick and the engine's flag.
void judgePick(GameRow& row, const PickSheet& sheet, int32_t gameID, bool played, const Options& options,
               Totals& totals) {
    const int32_t pick = modBase::GetSelectionPick(gameID, sheet.selections);
    if (pick != kPickAway && pick != kPickHome && pick != kPickMissing) return;
    if (!played) {
        row.Selection(pick, "");
        return;
    }
    const int32_t rank = modBase::GetSelectionRank(gameID, sheet.selections);
    const std::string mark = options.useRanking ? std::to_string(rank) : std::string("x");
    // A missing pick is lost whatever the flag says.
    const std::string judged = pick == kPickMissing ? "N" : modBase::GetSelectionText(gameID, sheet.analysis);
    row.Selection(pick, pick == kPickMissing ? "" : judged);
    if (judged == "Y") {
        row.Mark(kWon, mark);
        addTo(totals.gamesWon, 1);
        if (options.useRanking) addTo(totals.pointsWon, rank);
    } else if (judged == "N") {
        row.Mark(kLost, mark);
        addTo(totals.gamesLost, 1);
        if (options.useRanking) addTo(totals.pointsLost, rank);
    }
}

// ---- the fill ----

void addHeader(wdTable& table) {
    const vb::Variant row("gap1");
    table.AddRow("gap1");
    for (int32_t w : kWidths) table.AddCell(row, w, kOlive, kWhite);
    for (int32_t cell = kGame; cell <= kLost; ++cell) {
        if (cell == kLine) continue;  // no caption, whether the line is shown or not
        table.FormatCell(row, cell, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(kCaptions[cell - 1]),
                         std::nullopt, vb::Variant(true));
    }
}

void addTotal(wdTable& table, const char* key, const char* caption, int32_t won, int32_t lost) {
    const vb::Variant row(key);
    table.AddRow(key);
    table.AddCell(row, kTotalCaptionWidth);
    table.AddCell(row, kMarkWidth);
    table.AddCell(row, kMarkWidth);
    const vb::Variant bold(true);
    table.FormatCell(row, 1, vb::Variant(kAlignRight), std::nullopt, vb::Variant(caption), std::nullopt, bold);
    table.FormatCell(row, 2, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(standingstables::WholeText(won)),
                     std::nullopt, bold);
    table.FormatCell(row, 3, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(standingstables::WholeText(lost)),
                     std::nullopt, bold);
}

void addFooter(wdTable& table, const Totals& totals, bool useRanking) {
    table.AddRow("gap2");
    table.AddCell(vb::Variant("gap2"), kRowWidth);
    if (useRanking) addTotal(table, "gap3", "Total Points:", totals.pointsWon, totals.pointsLost);
    addTotal(table, "gap4", "Total Games:", totals.gamesWon, totals.gamesLost);
}

}  // namespace

scrAnalysis::scrAnalysis(forms::ControlContainer& container, std::string name)
    : MemberView(container, std::move(name), kTexts, "lstGames"), lstGames(table_) {}

scrAnalysis::~scrAnalysis() = default;

// The entry-form games of the shown week against the member's picks. An
// error ends the fill: the rows added so far stay and are shown.
void scrAnalysis::FillAnalysis(int32_t MemID) {
    Options options;
    options.useRanking = standingstables::PoolOption("UseRanking");
    options.showSpread = standingstables::PoolOption("ShowSpread");
    if (modBase::IsWeekOpen(WeekID())) {
        ShowWeekOpen();
        return;
    }
    try {
        lstGames.AutoRefresh(false);
        lstGames.Clear();
        const PickSheet sheet = readPickSheet(WeekID(), MemID);
        auto rs = modBase::OpenQuery(clsData().qryGamesByWeek(WeekID(), true));
        addHeader(lstGames);
        Totals totals;
        int32_t n = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            addTo(n, 1);
            GameRow row(lstGames, "key" + std::to_string(n), *rs);
            row.Game();
            if (options.showSpread) row.Line();
            const bool played = flag(row.Field("IsPlayed"));
            if (played) row.Score();
            judgePick(row, sheet, whole(row.Field("GameID")), played, options, totals);
        }
        rs->Close();
        addFooter(lstGames, totals, options.useRanking);
        lstGames.AutoRefresh(true);
    } catch (const std::exception& e) {
        lstGames.AutoRefresh(true);
        modBase::ShowError(vb::FromException(e));
    }
}

// One warning line under an empty one; no pick and no game is read.
void scrAnalysis::ShowWeekOpen() {
    lstGames.AutoRefresh(false);
    lstGames.Clear();
    lstGames.AddRow("gap1");
    const vb::Variant row("keyWarning");
    lstGames.AddRow("keyWarning");
    lstGames.AddCell(row, kWarningIndent);
    lstGames.AddCell(row, kWarningWidth, forms::vbWindowBackground, kDarkRed);
    lstGames.FormatCell(row, 2, std::nullopt, vb::Variant("sysWarning"), vb::Variant(kWeekOpenWarning), std::nullopt,
                        vb::Variant(true));
    lstGames.AutoRefresh(true);
}

// ---- print ----

bool scrAnalysis::PrintRefused() {
    if (!modBase::IsWeekOpen(WeekID())) return false;
    modFile::ShowMessage(kWeekOpenPrint, modFile::vbExclamation, modFile::ProductTitle);
    return true;
}
