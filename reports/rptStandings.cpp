// The "Current Standings" report: the week's standings on the left, the
// season standings as of the latest completed week on the right.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSideBySide.h"

namespace reports {

namespace {

// With ranking, column 8 is the second half's separator column. Without ranking it is the second
// half's Rank column, because the first half loses its Points column.
constexpr int16_t kSeasonTitleColumn = 8;

// With ranking the widths add to 10.0 inches (4.475 + 5.525), matching the landscape header and
// footer parts (1.5 + 7.0 + 1.5). Without ranking they add to 7.5 (3.475 + 4.025), matching the
// portrait parts (1.25 + 5.0 + 1.25).
SideBySide Layout(bool useRanking) {
    SideBySide layout;
    layout.firstTitle = " Week Standings";
    layout.secondTitle = " Season Standings";
    layout.secondTitleColumn = kSeasonTitleColumn;
    layout.captionRules = true;
    auto& c = layout.columns;
    c.push_back({0.5, "Rank", SideCell::Rank});
    c.push_back({1.0, "Member", SideCell::Member});
    c.push_back({0.5, "Lead", SideCell::Lead});
    if (useRanking) c.push_back({1.0, "Points", SideCell::Points});
    c.push_back({1.0, "Games", SideCell::Games});
    c.push_back({0.35, "TB", SideCell::TieText});
    c.push_back({0.125, "", SideCell::SepRight});
    // Taken right after SepRight is pushed, so it is SepLeft's index: 8 with ranking, 7 without.
    layout.firstSecondHalf = static_cast<int16_t>(c.size() + 1);
    c.push_back({0.125, "", SideCell::SepLeft});
    c.push_back({0.45, "Rank", SideCell::Rank});
    c.push_back({0.45, "LW", SideCell::LastRank});
    c.push_back({1.0, "Member", SideCell::Member});
    c.push_back({0.5, "Lead", SideCell::Lead});
    if (useRanking) c.push_back({1.25, "Points", SideCell::Points});
    // With ranking, the wider Games column keeps the second half's width at 5.525 inches.
    c.push_back({useRanking ? 1.25 : 1.0, "Games", SideCell::Games});
    c.push_back({0.5, "TB AVG", SideCell::TieAverage});
    return layout;
}

// The latest completed week up to and including the week; 0 when there is none.
int32_t SeasonWeek(ReportFrame& step, int32_t WeekID) {
    int32_t week = 0;
    auto rs = modBase::OpenQuery(clsData().qryPreviousLockedWeek(WeekID));
    // A Null maximum, which occurs when no week is locked yet, reads as 0 through Whole.
    step([&] { week = RowReader(*rs).Whole("MaxOfWeekID"); });
    return week;
}

}  // namespace

bool CreateStandings(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment) {
    return ReportFrame("CreateStandings", ReportFrame::Function).Run([&](ReportFrame& step) {
        const bool useRanking = PoolFlag("UseRanking");
        SetupReportPage(report, useRanking ? kLandscape : kPortrait, "Current Standings");
        const std::string title = PoolTitle() + " Standings - " + WeekDescription;
        if (useRanking)
            report.CreateReportHeader(title, Comment, 1.5, 7.0, 1.5);
        else
            report.CreateReportHeader(title, Comment, 1.25, 5.0, 1.25);
        const clsData catalogue;
        auto week = modBase::OpenQuery(catalogue.qryWeekStandings(WeekID));
        // The season week is looked up before the grid is filled. When there is none, the season
        // query is asked for week 0.
        auto season = modBase::OpenQuery(catalogue.qrySeasonStandings(SeasonWeek(step, WeekID)));
        FillSideBySide(report.Page(), Layout(useRanking), *week, *season);
        if (useRanking)
            report.CreateReportFooter(2.5, 5.0, 2.5);
        else
            report.CreateReportFooter(1.25, 5.0, 1.25);
    });
}

}  // namespace reports
