#include "reports/RegisterReports.h"

#include "reports/ReportBuilders.h"
#include "reports/rptBuilders.h"

namespace reports {

void RegisterReports() {
    RegisterBuilder("CreateStandings", [](clsReports& report, const BuildRequest& r) {
        return CreateStandings(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateRunning", [](clsReports& report, const BuildRequest& r) {
        return CreateRunning(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreatePickSheet", [](clsReports& report, const BuildRequest& r) {
        return CreatePickSheet(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateAllSelections", [](clsReports& report, const BuildRequest& r) {
        return CreateAllSelections(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateAnalysis", [](clsReports& report, const BuildRequest& r) {
        return CreateAnalysis(report, r.WeekID, r.WeekString, r.MemID, r.ItemString, r.Comment);
    });
    RegisterBuilder("CreateGames", [](clsReports& report, const BuildRequest& r) {
        return CreateGames(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateAccounting",
                    [](clsReports& report, const BuildRequest& r) { return CreateAccounting(report, r.Comment); });
    RegisterBuilder("CreateFinances", [](clsReports& report, const BuildRequest& r) {
        return CreateFinances(report, r.MemID, r.ItemString, r.Comment);
    });
    RegisterBuilder("CreateStatistics", [](clsReports& report, const BuildRequest& r) {
        return CreateStatistics(report, r.MemID, r.ItemString, r.Comment);
    });
    RegisterBuilder("CreateDivisions", [](clsReports& report, const BuildRequest& r) {
        return CreateDivisions(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateTeamSchedule", [](clsReports& report, const BuildRequest& r) {
        return CreateTeamSchedule(report, r.WeekID, r.TeamID, r.ItemString, r.Comment);
    });
    RegisterBuilder("CreateTeams", [](clsReports& report, const BuildRequest& r) {
        return CreateTeams(report, r.WeekID, r.WeekString, r.Comment);
    });
    RegisterBuilder("CreateMembers", [](clsReports& report, const BuildRequest& r) {
        return CreateMembers(report, r.WeekID, r.WeekString, r.Comment);
    });
}

}  // namespace reports
