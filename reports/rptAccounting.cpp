// Where the pool's money stands: each week's unpaid entries, fees collected,
// payouts and the running balance, then the season fees and payouts, the
// miscellaneous fees and the final balance.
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

// Each grid row is set to this height in the loop that follows the column captions.
constexpr double kRowHeight = 0.25;
// Rows kept after the week rows: the season, fees and final-balance lines each sit two below the
// one before. With 10 weeks, the captions are row 1, the weeks rows 2–11, Season row 13, fees row
// 15, Final Balance row 17, in a grid of 10 + 1 + 8 = 19 rows.
constexpr int16_t kTrailingRows = 8;
// The sum covers every fee row with no filter; SQL returns Null for the sum when the table is
// empty, which MiscellaneousFees treats as no fees.
constexpr const char* kFeesSql = "SELECT SUM(Amount) AS Total FROM tblFees;";

// One money row: the unpaid count, what came in, what went out (printed
// negative) and the balance after it. Null amounts print nothing and leave
// the balance alone.
class Ledger {
public:
    explicit Ledger(frmPage& page) : page_(page) {}

    // Only writes a label and never changes the balance; nothing is shown unless both the unpaid
    // count and the fee are above zero.
    void Unpaid(int16_t row, const vb::Variant& unpaid, double fee) {
        if (!unpaid.IsNull() && unpaid.ToDouble() > 0 && fee > 0)
            Put(page_, 2, row, unpaid.Text() + " Unpaid", {MiddleCentre});
    }
    // The amount is the number of payments times the fee, for example 12 payments at 5.00 giving
    // 60.00. It is added to the balance even when it is not printed, as with a zero fee.
    void Collected(int16_t row, const vb::Variant& payments, double fee) {
        if (payments.IsNull()) return;
        const double collected = payments.ToDouble() * fee;
        if (collected > 0) Put(page_, 3, row, MoneyText(collected), {MiddleRight});
        balance_ += collected;
    }
    // A payout of 40 is printed as the money text of -40 in the Payouts column, and 40 comes off
    // the balance.
    void PaidOut(int16_t row, const vb::Variant& amount) {
        if (amount.IsNull()) return;
        const double paid = amount.ToDouble();
        if (paid > 0) Put(page_, 4, row, MoneyText(-paid), {MiddleRight});
        balance_ -= paid;
    }
    // This takes the fee total already negated, so fees of 25 arrive as -25. That is printed in
    // the Payouts column and lowers the balance.
    void Fees(int16_t row, double miscellaneous) {
        if (miscellaneous < 0) Put(page_, 4, row, MoneyText(miscellaneous), {MiddleRight});
        balance_ += miscellaneous;
    }
    // This prints the running total in bold in the Balance column; a balance of exactly zero
    // leaves the cell blank.
    void Balance(int16_t row) const {
        if (balance_ != 0) Put(page_, 5, row, MoneyText(balance_), {MiddleRight, kBodyFont, true});
    }

private:
    frmPage& page_;
    // The balance starts at zero and runs on through the weeks, the season row and the fees, so
    // the final line shows their sum.
    double balance_ = 0;
};

// This returns the fee total negated. It returns 0 when the total is Null.
double MiscellaneousFees(ReportFrame& step) {
    double amount = 0;
    auto rs = modBase::OpenQuery(kFeesSql);
    step([&] {
        const vb::Variant total = RowReader(*rs).Value("Total");
        if (!total.IsNull()) amount = -total.ToDouble();
    });
    return amount;
}

}  // namespace

bool CreateAccounting(clsReports& report, const std::string& Comment) {
    // The body runs inside the report frame, and the frame's Run result is what this function
    // returns.
    return ReportFrame("CreateAccounting", ReportFrame::Function).Run([&](ReportFrame& step) {
        const double weekMoney = FeeSetting("WeekMoney");
        const double seasonMoney = FeeSetting("SeasonMoney");
        SetupReportPage(report, kPortrait, "Pool Accounting");
        report.CreateReportHeader(PoolTitle() + " Pool Accounting", Comment, 1.0, 5.5, 1.0);
        auto weeks = modBase::OpenQuery(clsData().qryAccounting());
        const int16_t count = GridCount(int64_t{weeks->RecordCount()});
        const int16_t rows = GridCount(int64_t{count} + 1 + kTrailingRows);
        frmPage& page = report.Page();
        // The grid has five columns and uses row 1 for the captions set just below.
        page.CreateGrid(5, rows, 0, 1);
        PutColumns(
            page,
            {{2.5, "Description"}, {1.25, "Entry Fees"}, {1.25, "Collected"}, {1.25, "Payouts"}, {1.25, "Balance"}},
            kCaptionFont);
        for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, kRowHeight);

        Ledger ledger(page);
        // The reader is bound once to the recordset and reads whichever record is current, so it
        // follows each MoveNext.
        const RowReader week(*weeks);
        // Row 1 holds the captions, so the first week lands on row 2, and row - 1 gives week
        // number 1 to WeekLabel.
        int16_t row = 1;
        for (; !weeks->Eof(); weeks->MoveNext()) {
            ++row;
            Put(page, 1, row, WeekLabel(row - 1, week.Value("StartDate"), week.Value("EndDate")), {MiddleLeft});
            ledger.Unpaid(row, week.Value("Unpaid"), weekMoney);
            ledger.Collected(row, week.Value("Payments"), weekMoney);
            ledger.PaidOut(row, week.Value("Amount"));
            ledger.Balance(row);
        }

        // Each jump of two leaves a blank row between sections.
        row += 2;
        Put(page, 1, row, "Season:", {MiddleLeft});
        auto season = modBase::OpenQuery(clsData().qryMemberSeasonFinances());
        // The season query is read as a single row for the whole pool, with the season fee in
        // place of the weekly one.
        step([&] {
            const RowReader fees(*season);
            ledger.Unpaid(row, fees.Value("SeasonUnpaid"), seasonMoney);
            ledger.Collected(row, fees.Value("SeasonPaid"), seasonMoney);
            ledger.PaidOut(row, fees.Value("SeasonWinnings"));
            ledger.Balance(row);
        });

        row += 2;
        Put(page, 1, row, "Miscellanoues Fees:", {MiddleLeft});
        ledger.Fees(row, MiscellaneousFees(step));
        ledger.Balance(row);

        row += 2;
        Put(page, 1, row, "Final Balance:", {MiddleRight, kBodyFont, true});
        // The final line repeats the running balance in bold, so it is blank if everything nets to
        // zero.
        ledger.Balance(row);
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
