/*
 * Describes every report once in a static table and registers each entry's builder under its name.
 * Order matters to readers of ReportTable: the vwMembers entries with a sub-type come before the
 * vwMembers catch-all, and the entry with a null view comes last. Adapters turn the shared
 * BuildRequest into each builder's own arguments.
 */
#include "reports/RegisterReports.h"

#include <cstdint>
#include <string>

#include "reports/ReportBuilders.h"
#include "reports/rptBuilders.h"

namespace reports {

namespace {

// Most builders take the week and its description, two take a member and
// the member's name; each adapter hands them those from the request.
using TextBuilder = bool (*)(clsReports& report, int32_t ID, const std::string& Description,
                             const std::string& Comment);

// The builder is a template argument, so each instantiation is a plain function that fits the
// entry's Build pointer; WeekReport<CreateStandings> passes WeekID and WeekString.
template <TextBuilder Create>
bool WeekReport(clsReports& report, const BuildRequest& r) {
    return Create(report, r.WeekID, r.WeekString, r.Comment);
}

// Passes the member's ID and the selected item's text as the ID and description.
template <TextBuilder Create>
bool MemberReport(clsReports& report, const BuildRequest& r) {
    return Create(report, r.MemID, r.ItemString, r.Comment);
}

}  // namespace

const std::vector<ReportEntry>& ReportTable() {
    // Built on the first call and returned by reference after that.
    static const std::vector<ReportEntry> table = {
        {"vwAllPicks", nullptr, "Report: All-Selections", CaptionInsert::Nothing, "", ReportCheck::PicksLocked,
         "CreateAllSelections", WeekReport<CreateAllSelections>},
        {"vwDivisions", nullptr, "Report: Divisional Standings", CaptionInsert::Nothing, "", ReportCheck::None,
         "CreateDivisions", WeekReport<CreateDivisions>},
        {"vwEntry", nullptr, "Report: ", CaptionInsert::WeekString, " Entry Form", ReportCheck::None, "CreatePickSheet",
         WeekReport<CreatePickSheet>},
        {"vwGames", nullptr, "Report: Game Schedule", CaptionInsert::Nothing, "", ReportCheck::None, "CreateGames",
         WeekReport<CreateGames>},
        {"vwMembers", "keyAnalysis", "Report: Member Analysis - ", CaptionInsert::ItemString, "",
         ReportCheck::WeekLocked, "CreateAnalysis",
         [](clsReports& report, const BuildRequest& r) {
             // Analysis needs both the week and the member, so it gets its own lambda; a lambda
             // without captures converts to the Build function pointer.
             return CreateAnalysis(report, r.WeekID, r.WeekString, r.MemID, r.ItemString, r.Comment);
         }},
        {"vwMembers", "keyStatistics", "Report: Member Statistics - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateStatistics", MemberReport<CreateStatistics>},
        {"vwMembers", "keyFinances", "Report: Member Finances - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateFinances", MemberReport<CreateFinances>},
        {"vwMembers", nullptr, "Report:", CaptionInsert::Nothing, "", ReportCheck::None, "", nullptr},
        {"vwRunning", nullptr, "Report: Forecast Winners", CaptionInsert::Nothing, "", ReportCheck::Forecast,
         "CreateRunning", WeekReport<CreateRunning>},
        {"vwStandings", nullptr, "Report: Standings", CaptionInsert::Nothing, "", ReportCheck::WeekLocked,
         "CreateStandings", WeekReport<CreateStandings>},
        {"vwAllMembers", nullptr, "Report: All Members", CaptionInsert::Nothing, "", ReportCheck::None, "CreateMembers",
         WeekReport<CreateMembers>},
        {"vwAllTeams", nullptr, "Report: All Teams", CaptionInsert::Nothing, "", ReportCheck::None, "CreateTeams",
         WeekReport<CreateTeams>},
        {"vwTeams", nullptr, "Report: Team Schedule - ", CaptionInsert::ItemString, "", ReportCheck::None,
         "CreateTeamSchedule",
         [](clsReports& report, const BuildRequest& r) {
             // The team schedule takes the week, the team and the item text.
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
    // Entries with a null Build, the vwMembers catch-all and the final entry, are skipped, so
    // their empty or null names are never registered. A second run registers the same builders
    // again, replacing the first ones.
    for (const ReportEntry& entry : ReportTable())
        if (entry.Build != nullptr) RegisterBuilder(entry.BuilderName, entry.Build);
}

}  // namespace reports
