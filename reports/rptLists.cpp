// The two numbered lists: every team with its initials and division, and
// every member with e-mail address, security level and season play. Both
// leave an empty gap row under the captions and number their entries from 1.
#include <functional>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/frmPage.h"
#include "reports/rptBuilders.h"
#include "reports/rptColumns.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr double kCaptionHeight = 0.25;
constexpr double kEntryHeight = 0.15;
// Row 1 holds the captions and row 2 is the gap row, so the first entry lands in row 3.
constexpr int16_t kFirstEntryRow = 3;

// The teams sort by city, then name; initials and division only break ties between teams of the
// same city and name.
constexpr const char* kTeamsSql =
    "SELECT tblTeams.City, tblTeams.Name, tblTeams.Init, tblTeams.Division FROM tblTeams "
    "ORDER BY tblTeams.City, tblTeams.Name, tblTeams.Init, tblTeams.Division;";
constexpr const char* kMembersSql =
    "SELECT tblMembers.Member, tblMembers.Mail, tblMembers.Security, tblMembers.Active, tblMembers.SeasonPlayer "
    "FROM tblMembers ORDER BY tblMembers.Member;";

// The name labels the report frame. The head title serves both as the page title and in the
// header. putEntry fills the columns from 2 on, because CreateList writes the number into column
// 1.
struct ListLayout {
    const char* name;
    const char* headTitle;
    const char* sql;
    std::vector<Column> columns;
    std::function<void(frmPage&, int16_t row, const RowReader&)> putEntry;
};

// The list's frame: page, header, the captions, the gap row and one numbered
// row per record of its query.
bool CreateList(clsReports& report, const ListLayout& list, const std::string& Comment) {
    return ReportFrame(list.name, ReportFrame::Function).Run([&](ReportFrame&) {
        SetupReportPage(report, kPortrait, list.headTitle);
        report.CreateReportHeader(PoolTitle() + " - " + list.headTitle, Comment, 1.0, 5.5, 1.0);
        auto rs = modBase::OpenQuery(list.sql);
        const int16_t count = GridCount(int64_t{rs->RecordCount()});
        // The grid has one row per record plus the caption and gap rows. For example, 32 teams
        // give 34 rows, with the entries in rows 3 to 34.
        const int16_t rows = GridCount(int64_t{count} + 2);
        frmPage& page = report.Page();
        page.CreateGrid(static_cast<int16_t>(list.columns.size()), rows, 0, 1);
        PutColumns(page, list.columns, kCaptionFont);
        page.RowHeight(1, kCaptionHeight);
        // The gap row in row 2 takes the entry height as well, so it is as tall as one entry.
        for (int16_t r = 2; r <= rows; ++r) page.RowHeight(r, kEntryHeight);
        const RowReader entry(*rs);
        for (int16_t row = kFirstEntryRow; !rs->Eof(); rs->MoveNext(), ++row) {
            // Row 3 shows 1, row 4 shows 2, and so on; the number is the record's place in the
            // query's order.
            Put(page, 1, row, std::to_string(row - kFirstEntryRow + 1), {MiddleCentre});
            list.putEntry(page, row, entry);
        }
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

void PutTeam(frmPage& page, int16_t row, const RowReader& team) {
    Put(page, 2, row, team.Text("City") + " " + team.Text("Name"), {MiddleLeft});
    Put(page, 3, row, team.Text("Init"), {MiddleCentre});
    Put(page, 4, row, team.Text("Division"), {MiddleCentre});
}

// A Null level, or any level outside 0 to 3, shows an empty cell.
const char* SecurityName(const vb::Variant& level) {
    if (level.IsNull()) return "";
    switch (level.ToLong()) {
        case 0: return "Pool Administrator";
        case 1: return "Pool Assistant";
        case 2: return "Network User";
        case 3: return "Generic Member";
        default: return "";
    }
}

void PutMember(frmPage& page, int16_t row, const RowReader& member) {
    Put(page, 2, row, member.Text("Member"), {MiddleLeft});
    Put(page, 3, row, member.Text("Mail"), {MiddleLeft});
    // An inactive member plays nothing this season, whatever the season flag says.
    if (!member.Flag("Active")) {
        Put(page, 4, row, "Inactive", {MiddleCentre});
        return;
    }
    Put(page, 4, row, SecurityName(member.Value("Security")), {MiddleCentre});
    // Only active members reach this line, so "Yes" marks an active season player; every other
    // member leaves the cell blank.
    if (member.Flag("SeasonPlayer")) Put(page, 5, row, "Yes", {MiddleCentre});
}

}  // namespace

// The week and its description are accepted but never used. The four widths sum to 7.5.
bool CreateTeams(clsReports& report, int32_t, const std::string&, const std::string& Comment) {
    return CreateList(report,
                      {"CreateTeams",
                       "All Teams",
                       kTeamsSql,
                       {{0.5, "#"}, {2.5, "Team"}, {2.0, "Initials"}, {2.5, "Division"}},
                       PutTeam},
                      Comment);
}

// The five widths, 0.5+2.5+2.5+1.25+0.75, also sum to 7.5, the same width as the team list.
bool CreateMembers(clsReports& report, int32_t, const std::string&, const std::string& Comment) {
    return CreateList(report,
                      {"CreateMembers",
                       "All Members",
                       kMembersSql,
                       {{0.5, "#"}, {2.5, "Member"}, {2.5, "eMail"}, {1.25, "Security"}, {0.75, "Season"}},
                       PutMember},
                      Comment);
}

}  // namespace reports
