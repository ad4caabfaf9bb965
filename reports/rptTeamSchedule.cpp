// One team's season week by week: kick-off, "@" for an away game, the
// opponent and, once played, the result and the score from the team's side;
// a closing row gives the season record and the points scored and allowed.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/frmPage.h"
#include "reports/rptBuilders.h"
#include "reports/rptColumns.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr double kRowHeight = 0.25;
constexpr double kRecordHeight = 0.5;

// Running totals over played games only; PutGame returns before counting a game that has no result
// yet.
struct Season {
    int32_t wins = 0, losses = 0, ties = 0, scored = 0, allowed = 0;

    void Count(const std::string& result, int32_t teamScore, int32_t otherScore) {
        scored += teamScore;
        allowed += otherScore;
        // Any result other than "T" or "W" counts as a loss.
        if (result == "T")
            ++ties;
        else if (result == "W")
            ++wins;
        else
            ++losses;
    }

    // Ties count half a win; the fraction prints unscaled before its percent sign.
    std::string RecordText() const {
        // 9 wins, 6 losses and 2 ties give (9 + 1) / 17 = 0.588, printed as "9-6-2  0.588%   "
        // followed by the points scored and allowed. With no played games the fraction is 0, and
        // the tie part is left out.
        const int32_t games = wins + losses + ties;
        const double fraction = games > 0 ? (wins + ties / 2.0) / games : 0.0;
        std::string text = std::to_string(wins) + "-" + std::to_string(losses);
        if (ties > 0) text += "-" + std::to_string(ties);
        return text + "  " + vb::Format(fraction, "0.000") + "%   " + std::to_string(scored) + "-" +
               std::to_string(allowed);
    }
};

// The team's schedule in week order; the catalogue's query leaves the order open.
std::string ScheduleSql(int32_t TeamID) {
    // Trailing semicolons and blanks are cut off so that the ORDER BY can be appended; the
    // statement gets its semicolon back at the end.
    std::string sql = clsData().qryTeamSchedule(TeamID);
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ')) sql.pop_back();
    return sql + " ORDER BY tblSchedule.WeekID, qryOpponents.Date, qryOpponents.Time;";
}

void PutGame(frmPage& page, int16_t row, const RowReader& game, Season& season) {
    // The week number is the record's position, because row 1 holds the captions: the first game
    // is week 1, in row 2.
    Put(page, 1, row, std::to_string(row - 1), {BottomCentre});
    // A Null schedule marks a week without a game, so only the week number and the notice are
    // printed.
    if (game.Value("Schedule").IsNull()) {
        Put(page, 2, row, "No Game Scheduled", {BottomCentre});
        return;
    }
    Put(page, 2, row, game.Value("Schedule").Text(), {BottomCentre});
    if (game.Flag("Away")) Put(page, 3, row, "@", {BottomCentre});
    Put(page, 4, row, game.Text("Team"), {BottomLeft});
    const std::string result = game.Text("Results");
    // An empty result or "X" leaves the result and score cells blank and keeps the game out of the
    // season totals.
    if (result.empty() || result == "X") return;
    const int32_t teamScore = game.Whole("TeamScore"), otherScore = game.Whole("OtherScore");
    season.Count(result, teamScore, otherScore);
    Put(page, 5, row, result, {BottomCentre});
    Put(page, 6, row, std::to_string(teamScore) + " - " + std::to_string(otherScore), {BottomCentre});
}

}  // namespace

// The second parameter is unnamed and not read; the team is chosen by TeamID alone.
bool CreateTeamSchedule(clsReports& report, int32_t, int32_t TeamID, const std::string& Team,
                        const std::string& Comment) {
    return ReportFrame("CreateTeamSchedule", ReportFrame::Sub).Run([&](ReportFrame&) {
        SetupReportPage(report, kPortrait, Team + " Schedule");
        report.CreateReportHeader(PoolTitle() + " Team Schedule: " + Team, Comment, 1.0, 5.5, 1.0);
        auto games = modBase::OpenQuery(ScheduleSql(TeamID));
        const int16_t count = GridCount(int64_t{games->RecordCount()});
        // Row 1 holds the captions and the last row the season record, so 16 games give 18 rows.
        const int16_t rows = GridCount(int64_t{count} + 2);
        frmPage& page = report.Page();
        page.CreateGrid(6, rows, 1, 1);
        // The widths add to 7.5 inches, the same as the header parts (1.0 + 5.5 + 1.0).
        PutColumns(
            page, {{1.0, "Week #"}, {2.0, "Schedule"}, {0.25, ""}, {2.25, "Opponent"}, {0.5, "Result"}, {1.5, "Score"}},
            kBodyFont);
        // Every row is 0.25 inches except the season record row, which is twice as tall.
        for (int16_t r = 1; r < rows; ++r) page.RowHeight(r, kRowHeight);
        page.RowHeight(rows, kRecordHeight);

        const RowReader game(*games);
        Season season;
        int16_t row = 1;
        // The pre-increment puts the first game in row 2, and the record row stays free because it
        // is the grid's last row.
        for (; !games->Eof(); games->MoveNext()) PutGame(page, ++row, game, season);
        Put(page, 4, rows, "Season Record: ", {BottomRight});
        Put(page, 6, rows, season.RecordText(), {BottomCentre});
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
