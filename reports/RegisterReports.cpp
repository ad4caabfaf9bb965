#include "reports/RegisterReports.h"

#include "reports/ReportBuilders.h"
#include "reports/rptBuilders.h"

namespace reports {

const std::vector<ReportEntry>& ReportTable() {
    static const std::vector<ReportEntry> table = {
        {"vwAllPicks", nullptr, "Report: All-Selections", CaptionInsert::Nothing, "", ReportCheck::PicksLocked,
         "CreateAllSelections",
         [](clsReports& report, const BuildRequest& r) {
             return CreateAllSelections(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwDivisions", nullptr, "Report: Divisional Standings", CaptionInsert::Nothing, "", ReportCheck::None,
         "CreateDivisions",
         [](clsReports& report, const BuildRequest& r) {
             return CreateDivisions(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwEntry", nullptr, "Report: ", CaptionInsert::WeekString, " Entry Form", ReportCheck::None, "CreatePickSheet",
         [](clsReports& report, const BuildRequest& r) {
             return CreatePickSheet(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwGames", nullptr, "Report: Game Schedule", CaptionInsert::Nothing, "", ReportCheck::None, "CreateGames",
         [](clsReports& report, const BuildRequest& r) {
             return CreateGames(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwMembers", "keyAnalysis", "Report: Member Analysis - ", CaptionInsert::ItemString, "",
         ReportCheck::WeekLocked, "CreateAnalysis",
         [](clsReports& report, const BuildRequest& r) {
             return CreateAnalysis(report, r.WeekID, r.WeekString, r.MemID, r.ItemString, r.Comment);
         }},
        {"vwMembers", "keyStatistics", "Report: Member Statistics - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateStatistics",
         [](clsReports& report, const BuildRequest& r) {
             return CreateStatistics(report, r.MemID, r.ItemString, r.Comment);
         }},
        {"vwMembers", "keyFinances", "Report: Member Finances - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateFinances",
         [](clsReports& report, const BuildRequest& r) {
             return CreateFinances(report, r.MemID, r.ItemString, r.Comment);
         }},
        {"vwMembers", nullptr, "Report:", CaptionInsert::Nothing, "", ReportCheck::None, "", nullptr},
        {"vwRunning", nullptr, "Report: Forecast Winners", CaptionInsert::Nothing, "", ReportCheck::Forecast,
         "CreateRunning",
         [](clsReports& report, const BuildRequest& r) {
             return CreateRunning(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwStandings", nullptr, "Report: Standings", CaptionInsert::Nothing, "", ReportCheck::WeekLocked,
         "CreateStandings",
         [](clsReports& report, const BuildRequest& r) {
             return CreateStandings(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwAllMembers", nullptr, "Report: All Members", CaptionInsert::Nothing, "", ReportCheck::None, "CreateMembers",
         [](clsReports& report, const BuildRequest& r) {
             return CreateMembers(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwAllTeams", nullptr, "Report: All Teams", CaptionInsert::Nothing, "", ReportCheck::None, "CreateTeams",
         [](clsReports& report, const BuildRequest& r) {
             return CreateTeams(report, r.WeekID, r.WeekString, r.Comment);
         }},
        {"vwTeams", nullptr, "Report: Team Schedule - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateTeamSchedule",
         [](clsReports& report, const BuildRequest& r) {
             return CreateTeamSchedule(report, r.WeekID, r.TeamID, r.ItemString, r.Comment);
         }},
        {"vwAccounting", nullptr, "Report: Pool Accounting", CaptionInsert::Nothing, "", ReportCheck::None,
         "CreateAccounting",
         [](clsReports& report, const BuildRequest& r) { return CreateAccounting(report, r.Comment); }},
        {nullptr, nullptr, "Report: None", CaptionInsert::Nothing, "", ReportCheck::Never, nullptr, nullptr},
    };
    return table;
}

void RegisterReports() {
    for (const ReportEntry& entry : ReportTable())
        if (entry.Build != nullptr) RegisterBuilder(entry.BuilderName, entry.Build);
}

}  // namespace reports
