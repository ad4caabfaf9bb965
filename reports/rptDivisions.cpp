// The division standings: the league's teams grouped by division, best
// first, each with its record, points and home, away and division records
// over the weeks up to the chosen one. Each division opens with a thin gap
// row and its name in bold.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/frmPage.h"
#include "reports/rptBuilders.h"
#include "reports/rptColumns.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr double kCaptionHeight = 0.25;
constexpr double kGapHeight = 0.115;
constexpr double kHeadingHeight = 0.175;
constexpr double kTeamHeight = 0.165;

// The divisions compare trimmed and without regard to case; a team without a
// division stays under the heading before it.
bool OpensDivision(const RowReader& team, const std::string& current) {
    const vb::Variant division = team.Value("Division");
    return !division.IsNull() && vb::UCase(vb::Trim(division.Text())) != vb::UCase(vb::Trim(current));
}

int64_t CountHeadings(dao::Recordset& teams) {
    const RowReader team(teams);
    std::string current;
    int64_t headings = 0;
    for (; !teams.Eof(); teams.MoveNext()) {
        if (!OpensDivision(team, current)) continue;
        current = team.Value("Division").Text();
        ++headings;
    }
    return headings;
}

void PutTeam(frmPage& page, int16_t row, const RowReader& team) {
    page.RowHeight(row, kTeamHeight);
    // The stored fraction is already scaled; dividing by 100 keeps the
    // percent format from scaling it again.
    const std::string fraction = vb::Format(team.Number("RecPerc") / 100, "0.000%");
    Put(page, 1, row, team.Text("Team"), {MiddleLeft});
    Put(page, 2, row, team.Value("Record").Text() + "  " + fraction, {MiddleRight});
    Put(page, 3, row, team.Value("Points").Text(), {MiddleCentre});
    Put(page, 4, row, team.Value("HomeRecord").Text(), {MiddleCentre});
    Put(page, 5, row, team.Value("AwayRecord").Text(), {MiddleCentre});
    Put(page, 6, row, team.Value("DivRecord").Text(), {MiddleCentre});
}

}  // namespace

bool CreateDivisions(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment) {
    return ReportFrame("CreateDivisions", ReportFrame::Sub).Run([&](ReportFrame& step) {
        SetupReportPage(report, kPortrait, "Team Divisions");
        report.CreateReportHeader(PoolTitle() + " Team Standings - " + WeekDescription, Comment, 1.0, 5.5, 1.0);
        auto teams = modBase::OpenQuery(clsData().qryDivisions(WeekID));
        const int64_t headings = CountHeadings(*teams);
        const int16_t rows = GridCount(2 * headings + teams->RecordCount());
        frmPage& page = report.Page();
        page.CreateGrid(6, GridCount(int64_t{rows} + 1), 0, 1);
        PutColumns(page,
                   {{2.0, "Team"}, {1.5, "Record"}, {1.0, "PS-PA"}, {1.0, "Home"}, {1.0, "Away"}, {1.0, "Division"}},
                   kBodyFont);
        page.RowHeight(1, kCaptionHeight);

        const RowReader team(*teams);
        std::string current;
        int16_t row = 1;
        step([&] { teams->MoveFirst(); });
        for (; !teams->Eof(); teams->MoveNext()) {
            ++row;
            if (OpensDivision(team, current)) {
                page.RowHeight(row, kGapHeight);
                page.RowHeight(++row, kHeadingHeight);
                current = team.Value("Division").Text();
                Put(page, 1, row, current, {BottomLeft, kBodyFont, true});
                ++row;
            }
            PutTeam(page, row, team);
        }
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
