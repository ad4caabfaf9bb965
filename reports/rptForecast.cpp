// The "Forecast Winners" report: the week's forecast standings for a win of
// the away team on the left and of the home team on the right, headed by the
// teams of the game the forecast is about.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSideBySide.h"

namespace reports {

namespace {

SideBySide Layout(bool useRanking) {
    SideBySide layout;
    const double lead = useRanking ? 0.575 : 0.5;
    const double games = useRanking ? 1.15 : 1.125;
    auto half = [&](const char* member) {
        auto& c = layout.columns;
        c.push_back({0.5, "Rank", SideCell::Rank});
        c.push_back({1.15, member, SideCell::Member});
        c.push_back({lead, "Lead", SideCell::Lead});
        if (useRanking) c.push_back({1.15, "Points", SideCell::Points});
        c.push_back({games, "Games", SideCell::Games});
        c.push_back({0.35, "Tie #", SideCell::TieNumber});
    };
    half("Member");
    layout.columns.push_back({0.125, "", SideCell::SepRight});
    layout.firstSecondHalf = static_cast<int16_t>(layout.columns.size() + 1);
    layout.columns.push_back({0.125, "", SideCell::SepLeft});
    layout.secondTitleColumn = static_cast<int16_t>(layout.columns.size() + 1);
    half("Members");
    return layout;
}

// The forecast is computed for the two outcomes of the week's tie-breaker
// game, so its teams head the halves; a week without one falls back to its
// latest entry-form game.
void ForecastTeams(ReportFrame& step, int32_t WeekID, std::string& away, std::string& home) {
    const std::string week = dao::sql::Integer(WeekID);
    const std::string tieGame = "SELECT * FROM tblGames WHERE WeekID = " + week +
                                " AND TieGame<>0 ORDER BY tblGames.Date DESC, tblGames.Time DESC;";
    const std::string lastEntry = "SELECT * FROM tblGames WHERE WeekID = " + week +
                                  " AND IsEntry=-1 ORDER BY tblGames.Date DESC, tblGames.Time DESC;";
    auto rs = modBase::OpenQuery(tieGame);
    if (rs->Eof()) rs = modBase::OpenQuery(lastEntry);
    step([&] {
        const RowReader row(*rs);
        away = modBase::GetTeamName(row.Whole("AwayID"), false);
        home = modBase::GetTeamName(row.Whole("HomeID"), false);
    });
}

}  // namespace

bool CreateRunning(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment) {
    return ReportFrame("CreateRunning", ReportFrame::Function).Run([&](ReportFrame& step) {
        const bool useRanking = PoolFlag("UseRanking");
        SetupReportPage(report, useRanking ? kLandscape : kPortrait, "Forecast Winners");
        const std::string title = PoolTitle() + " Forecast Winners - " + WeekDescription;
        const double side = useRanking ? 2.5 : 1.25;
        report.CreateReportHeader(title, Comment, side, 5.0, side);
        const clsData catalogue;
        auto away = modBase::OpenQuery(catalogue.qryRunAway(WeekID));
        auto home = modBase::OpenQuery(catalogue.qryRunHome(WeekID));
        std::string awayTeam, homeTeam;
        ForecastTeams(step, WeekID, awayTeam, homeTeam);
        SideBySide layout = Layout(useRanking);
        layout.firstTitle = " If " + awayTeam + " Team Wins...";
        layout.secondTitle = " If " + homeTeam + " Team Wins...";
        FillSideBySide(report.Page(), layout, *away, *home);
        report.CreateReportFooter(side, 5.0, side);
    });
}

}  // namespace reports
