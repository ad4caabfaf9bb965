// The member analysis report: one member's picks of a completed week against
// the results, each pick marked won or lost as the week's scoring left it in
// the member's analysis text, with the totals under the table.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

// These are number, away, home, score, selection, won and lost.
constexpr int16_t kColumns = 7;
constexpr double kRowHeight = 0.25;
constexpr int32_t kRule = 1;
// These codes come from GetSelectionPick. Any other value means no pick: the cell stays empty and
// the game is not counted.
constexpr int32_t kAwayPick = 1;
constexpr int32_t kHomePick = 2;
constexpr int32_t kMissingPick = 3;

// This holds the member's pick string and the analysis text from the week's scoring, both read
// from the same tblPicks row.
struct Sheet {
    std::string selections, analysis;
};

struct Totals {
    int32_t gamesWon = 0, gamesLost = 0, pointsWon = 0, pointsLost = 0;
};

// The row is found by the primary key on week and member. The recordset is closed once both texts
// have been read.
Sheet ReadSheet(ReportFrame& step, int32_t WeekID, int32_t MemberID) {
    Sheet sheet;
    auto rs = modBase::Pool().OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", WeekID, MemberID);
    step([&] {
        const RowReader row(*rs);
        sheet.selections = row.Text("Selections");
        sheet.analysis = row.Text("Analysis");
    });
    rs->Close();
    return sheet;
}

// The widths add up to 7.5. The caption row gets rules above and below and no side rules.
void PutCaptions(frmPage& page) {
    const struct {
        const char* caption;
        double width;
    } columns[kColumns] = {{"#", 0.35},        {"Away Team", 1.75}, {"Home Team", 1.75}, {"Score", 0.65},
                           {"Selection", 1.5}, {"Won", 0.75},       {"Loss", 0.75}};
    for (int16_t c = 1; c <= kColumns; ++c) {
        page.ColumnWidth(c, columns[c - 1].width);
        Put(page, c, 1, columns[c - 1].caption,
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

std::string WithLine(const std::string& team, bool favourite, int32_t spread) {
    if (!favourite) return team;
    // For example, a favoured team is shown as its name, two spaces, then the formatted spread in
    // parentheses.
    return team + "  (" + modBase::FormatSpread(spread, false) + ")";
}

// The pick's cell and its outcome: won, lost or neither.
void PutPick(frmPage& page, int16_t row, const RowReader& game, const Sheet& sheet, bool useRanking, Totals& totals) {
    const int32_t gameID = game.Whole("GameID");
    const int32_t pick = modBase::GetSelectionPick(gameID, sheet.selections);
    const bool played = game.Flag("IsPlayed");
    enum { Neither, Won, Lost } outcome = Neither;
    CellStyle style{MiddleLeft};
    std::string text;
    if (pick == kAwayPick || pick == kHomePick) {
        text = game.Text(pick == kAwayPick ? "AwayTeam" : "HomeTeam");
        // Unplayed games get no analysis lookup, so they stay Neither: no mark and no count.
        const std::string result = played ? modBase::GetSelectionText(gameID, sheet.analysis) : std::string();
        // Only "Y" and "N" decide the outcome. Any other text leaves the pick shown plain and
        // uncounted.
        if (result == "Y") outcome = Won;
        if (result == "N") outcome = Lost;
        style.bold = outcome == Won;
        style.strike = outcome == Lost;
    } else if (pick == kMissingPick) {
        text = "Missing Pick";
        if (played) outcome = Lost;
    }
    if (!text.empty()) Put(page, 5, row, text, style);
    if (outcome == Neither) return;
    // The rank is read for every decided pick, but it only affects the mark and the points when
    // ranking is on.
    const int32_t rank = modBase::GetSelectionRank(gameID, sheet.selections);
    const std::string mark = useRanking ? std::to_string(rank) : "x";
    Put(page, outcome == Won ? 6 : 7, row, mark, {MiddleCentre});
    (outcome == Won ? totals.gamesWon : totals.gamesLost) += 1;
    // The points are sums of ranks. For example, winning picks ranked 16 and 9 give 25 points won.
    if (useRanking) (outcome == Won ? totals.pointsWon : totals.pointsLost) += rank;
}

void PutTotal(frmPage& page, int16_t row, const char* label, int32_t won, int32_t lost) {
    Put(page, 5, row, label, {MiddleRight, kBodyFont, true});
    Put(page, 6, row, std::to_string(won), {MiddleCentre, kBodyFont, true});
    Put(page, 7, row, std::to_string(lost), {MiddleCentre, kBodyFont, true});
}

}  // namespace

bool CreateAnalysis(clsReports& report, int32_t WeekID, const std::string& WeekDescription, int32_t MemberID,
                    const std::string& Member, const std::string& Comment) {
    return ReportFrame("CreateAnalysis", ReportFrame::Function).Run([&](ReportFrame& step) {
        const bool useRanking = PoolFlag("UseRanking");
        const bool showSpread = PoolFlag("ShowSpread");
        SetupReportPage(report, kPortrait, Member + " Analysis");
        report.CreateReportHeader(PoolTitle() + " Member Analysis - " + Member + " - " + WeekDescription, Comment, 1.0,
                                  5.5, 1.0);
        const Sheet sheet = ReadSheet(step, WeekID, MemberID);
        auto games = modBase::OpenQuery(clsData().qryGamesByWeek(WeekID, true));
        const int16_t count = GridCount(int64_t{games->RecordCount()});
        // Row 1 holds the captions and the games take the next count rows, then one blank row and
        // two totals rows. For example, 14 games give 18 rows: points on row 17 and games on row
        // 18.
        const int16_t rows = GridCount(int64_t{count} + 4);
        frmPage& page = report.Page();
        page.CreateGrid(kColumns, rows, 0, 1);
        PutCaptions(page);
        for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, kRowHeight);

        const RowReader game(*games);
        Totals totals;
        int16_t row = 1;
        for (; !games->Eof(); games->MoveNext()) {
            ++row;
            const int32_t favourite = game.Whole("FavID");
            const int32_t spread = game.Whole("Spread");
            // The game number is the row less the caption row.
            Put(page, 1, row, std::to_string(row - 1), {MiddleCentre});
            Put(page, 2, row, WithLine(game.Text("AwayTeam"), showSpread && favourite == 1, spread), {MiddleLeft});
            Put(page, 3, row, WithLine(game.Text("HomeTeam"), showSpread && favourite == 2, spread), {MiddleLeft});
            // The score is written only for played games, as away score then home score.
            if (game.Flag("IsPlayed"))
                Put(page, 4, row,
                    std::to_string(game.Whole("AwayScore")) + "-" + std::to_string(game.Whole("HomeScore")),
                    {MiddleCentre});
            PutPick(page, row, game, sheet, useRanking, totals);
        }
        // Without ranking the points row is left empty, and the games total stays on the last row.
        if (useRanking)
            PutTotal(page, static_cast<int16_t>(rows - 1), "Total Points:", totals.pointsWon, totals.pointsLost);
        PutTotal(page, rows, "Total Games:", totals.gamesWon, totals.gamesLost);
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
