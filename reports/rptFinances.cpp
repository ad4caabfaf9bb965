// One member's money: each week's entry fee paid or still due and the week's
// winnings, then the season fee and winnings of a season player, and the
// member's total winnings.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/frmPage.h"
#include "reports/rptBuilders.h"
#include "reports/rptColumns.h"
#include "reports/rptMoney.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr double kRowHeight = 0.25;

// The member's season flags; a member not found plays no season and pays nothing.
struct Membership {
    bool seasonPlayer = false, paid = false, playsFree = false;
    double seasonWinnings = 0;
};

// Seeks the member by primary key in the members table. When no row matches, every flag stays
// false and the season winnings stay zero, so the report shows only the weeks and their total.
Membership ReadMembership(ReportFrame& step, int32_t MemberID) {
    Membership m;
    auto rs = modBase::Pool().OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", MemberID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (rs->NoMatch()) return m;
    step([&] {
        const RowReader member(*rs);
        m.seasonPlayer = member.Flag("SeasonPlayer");
        m.paid = member.Flag("Paid");
        m.playsFree = member.Flag("PlaysFree");
        // The stored winnings count only for a season player, so the season row and the total add
        // zero for everyone else.
        if (m.seasonPlayer) m.seasonWinnings = member.Value("Winnings").ToDouble();
    });
    return m;
}

// "Paid", or a bold "Unpaid" when a fee is due; nothing for a member who plays free.
void PutFee(frmPage& page, int16_t row, bool playsFree, bool paid, bool due) {
    // A member who plays free shows nothing even when marked paid. Otherwise "Paid" wins over
    // "Unpaid", and neither appears when nothing is due.
    if (playsFree) return;
    if (paid)
        Put(page, 2, row, "Paid", {MiddleCentre});
    else if (due)
        Put(page, 2, row, "Unpaid", {MiddleCentre, kBodyFont, true});
}

}  // namespace

bool CreateFinances(clsReports& report, int32_t MemberID, const std::string& Member, const std::string& Comment) {
    return ReportFrame("CreateFinances", ReportFrame::Function).Run([&](ReportFrame& step) {
        const double weekMoney = FeeSetting("WeekMoney");
        const double seasonMoney = FeeSetting("SeasonMoney");
        SetupReportPage(report, kPortrait, "Member Finances");
        report.CreateReportHeader(PoolTitle() + " Member Finances - " + Member, Comment, 1.0, 5.5, 1.0);
        const Membership member = ReadMembership(step, MemberID);
        auto weeks = modBase::OpenQuery(clsData().qryMemberPayments(MemberID));
        const int16_t count = GridCount(int64_t{weeks->RecordCount()});
        // Row 1 holds the captions and rows 2 to count+1 the weeks, then come a blank row and the
        // total. A season player adds a season row and its blank. With 4 weeks, a season player
        // has the season row at 7 and the total at 9 (4+5); anyone else has the total at 7 (4+3).
        const int16_t rows = GridCount(int64_t{count} + (member.seasonPlayer ? 5 : 3));
        frmPage& page = report.Page();
        page.CreateGrid(3, rows, 0, 1);
        PutColumns(page, {{4.5, "Schedule"}, {1.5, "Entry Fees"}, {1.5, "Winnings"}}, kCaptionFont);
        for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, kRowHeight);

        const RowReader week(*weeks);
        double weekWinnings = 0;
        int16_t row = 1;
        for (; !weeks->Eof(); weeks->MoveNext()) {
            ++row;
            // The week number is its position in the query's order, from 1, because the weeks
            // start in row 2.
            Put(page, 1, row, WeekLabel(row - 1, week.Value("StartDate"), week.Value("EndDate")), {MiddleLeft});
            // A week's fee is due only when the member made selections that week and the week fee
            // is above zero.
            PutFee(page, row, member.playsFree, week.Flag("Paid"), week.Whole("NumSelections") > 0 && weekMoney > 0);
            const double winnings = week.Number("Winnings");
            // Zero winnings leave the cell empty and add nothing to the total.
            if (winnings != 0) {
                weekWinnings += winnings;
                Put(page, 3, row, MoneyText(winnings), {MiddleRight});
            }
        }
        if (member.seasonPlayer) {
            row += 2;
            Put(page, 1, row, "Season:", {MiddleLeft});
            PutFee(page, row, member.playsFree, member.paid, seasonMoney > 0);
            if (member.seasonWinnings != 0) Put(page, 3, row, MoneyText(member.seasonWinnings), {MiddleRight});
        }
        row += 2;
        Put(page, 1, row, "Total:", {MiddleRight, kBodyFont, true});
        // The total is the summed week winnings plus the season winnings, which is zero for anyone
        // who does not play the season.
        Put(page, 3, row, MoneyText(weekWinnings + member.seasonWinnings), {MiddleRight, kBodyFont, true});
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
