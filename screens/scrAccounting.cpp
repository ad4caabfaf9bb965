/*
 * Builds and keeps up the pool's accounting ledger: a header, one row per week from the accounting
 * query, a season row, a miscellaneous-fees row and a Final Balance. Each money row stores its raw
 * figures as cell tags: the paid count under Collected and the signed payout under Payouts. After
 * an edit, UpdateTotals reruns the running balance from those tags without going back to the
 * database. Edits use dialogs made by the factory that UseFinanceDialogs installs.
 * EditSelectedItem chooses a dialog from the row key's first three characters, rewrites that row
 * and recomputes the totals. PlaceContent switches between wide and narrow columns and rebuilds
 * the ledger when the width class changes.
 */
#include "screens/scrAccounting.h"

#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Errors.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"
#include "screens/FinancesMoney.h"

using financemoney::kLossText;
using financemoney::MoneyText;
using financemoney::NumberText;
using financemoney::TagNumber;

namespace {

const vb::Variant kCentre{int16_t{wdTable::AlignCenter}};
const vb::Variant kRight{int16_t{wdTable::AlignRight}};

constexpr const char* kOverview =
    "This form offers a view of the entire accounting status for the pool.  In Pool Setup, under the Accounting tab, "
    "the Pool Administrator can setup the weekly and seasonal entry fees, along with the weekly payout schedule.  "
    "If any members have entry forms entered but not paid for, this form will show how many unpaid members are "
    "listed for that week.  The amount 'Collected' is the number of members who have paid for the week times the "
    "weekly entry fee.  "
    "The Payouts column shows any winning amounts that have been paid.";
constexpr const char* kEditHelp = "Select a row item in order to edit the contents of that accounting quantity.";
constexpr const char* kCommentHelp =
    "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on printed "
    "reports.";
constexpr const char* kPrintHelp = "Select this option to print the accounting report.";

// SUM over no rows gives Null, which number() turns into 0.
constexpr const char* kFeeTotal = "SELECT SUM(Amount) AS Total FROM tblFees;";
// Week rows are keyed "dbW" plus the WeekID. The three-character prefix is compared with
// kSeasonRow and kFeeRow as whole keys, so those rows are recognised only while their keys are
// three characters long.
constexpr const char* kWeekPrefix = "dbW";
constexpr const char* kHeaderRow = "keyHeader";

// The ledger's columns: the week label and four money columns; the Final
// Balance spans the money columns. On a page too narrow for the wide columns
// (the screen in a main window 800 pixels wide) the narrow ones keep each
// week's label, its balance and the Final Balance in view together.
constexpr int32_t kLabelWidth = 240;
// The wide layout needs 240 + 4·96 + 4 = 628 pixels plus the scroll bar; with a 17-pixel bar that
// is 645. The narrow money area is 4·72 = 288 beside a 156-pixel label.
constexpr int32_t kMoneyWidth = 96;
constexpr int32_t kNarrowLabelWidth = 156;
constexpr int32_t kNarrowMoneyWidth = 72;
constexpr int32_t kMoneyColumns = 4;
// The table's border, left and right.
constexpr int32_t kTableEdges = 4;
// Column numbers start at 1. The Final Balance row has only two cells, so its figure goes in
// column 2.
enum Cell : int32_t { kLabel = 1, kUnpaid = 2, kCollected = 3, kPayouts = 4, kBalance = 5 };

// A function-local static, built on first use and empty until UseFinanceDialogs fills it.
// EditSelectedItem checks for the empty case.
scrAccounting::DialogFactory& dialogFactory() {
    static scrAccounting::DialogFactory factory;
    return factory;
}

// Treats Null and Empty as 0, so a missing sum or an absent figure adds nothing to the balance.
double number(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }
bool present(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

// A missing current record leaves that part of the ledger out; the build goes on.
template <class Step>
void skippingMissingRecord(Step step) {
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number() != dao::err::NoCurrentRecord) throw;
    }
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement that contains the search text
    // does not loop. "Week 5" becomes "Season 5".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void scrAccounting::UseFinanceDialogs(DialogFactory Factory) { dialogFactory() = std::move(Factory); }

scrAccounting::scrAccounting(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Table, "Pool Accounting", "vwAccounting"),
      lstPayouts(*this, "lstPayouts") {
    // Makes lstPayouts the main list of this screen frame.
    UseMainList(lstPayouts);
}

scrAccounting::~scrAccounting() = default;

void scrAccounting::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    lstPayouts.Font().Name("MS Sans Serif");
    lstPayouts.Font().Size(8.25F);
    lstPayouts.ImageClass(modBase::ImageLibrary);
    // Selecting a row puts that row's label in the status line.
    lstPayouts.RowSelected.Connect(
        [this](const std::string& key) { SetSelectStatus(lstPayouts.CellText(vb::Variant(key), kLabel)); });
    lstPayouts.RowDblClicked.Connect([this](const std::string&) { EditSelectedItem(); });
}

// Fee settings are read before the ledger is built, because BuildLedger multiplies paid counts by
// them. Any failure is reported and not passed on.
void scrAccounting::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        KeepWeek(WeekID, WeekDescription);
        weekMoney_ = number(modBase::GetPoolSetting("WeekMoney"));
        seasonMoney_ = number(modBase::GetPoolSetting("SeasonMoney"));
        std::vector<std::pair<std::string, std::string>> help{{"Overview", kOverview}, {"Edit Highlight", kEditHelp}};
        if (IsAdministrator()) help.emplace_back("Add Comment", kCommentHelp);
        help.emplace_back("Print Report", kPrintHelp);
        SetHelp(help);
        // The comment entry, with its help page, is added only for the administrator. The {}
        // entries sit between the real items.
        std::vector<MenuItem> menu{{}, {"keyEdit", "&Edit Highlight", "sysEdit"}, {}};
        if (IsAdministrator()) menu.insert(menu.end(), {{"keyComment", "Add &Comment", "sysNote"}, {}});
        menu.insert(menu.end(), {{"keyPrint", "Print Report", "sysPrint"}, {}});
        BuildMenu(menu);
        LoadAccountingTable();
        SetStatus("", "");
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrAccounting::OnMenuClicked(const std::string& Key) {
    if (Key == "keyEdit") {
        EditSelectedItem();
    } else if (Key == "keyComment") {
        EditComment();
    } else if (Key == "keyPrint") {
        PrintReport();
    }
}

// ---- the ledger --------------------------------------------------------------------------------

int32_t scrAccounting::LabelWidth() const { return narrow_ ? kNarrowLabelWidth : kLabelWidth; }
int32_t scrAccounting::MoneyWidth() const { return narrow_ ? kNarrowMoneyWidth : kMoneyWidth; }

// The wide columns where they fit beside the vertical bar, whether that
// shows now or not; a change of width class lays the ledger out again from
// the pool, the highlighted row kept.
void scrAccounting::PlaceContent(const Rect& Area) {
    ScreenFrame::PlaceContent(Area);
    const int32_t bar = win::GetSystemMetrics(win::SM_CXVSCROLL);
    // The wide width is tested whether or not the scroll bar is showing, so the layout does not
    // flip as the bar comes and goes.
    const bool narrow = Area.Width < static_cast<float>(kLabelWidth + kMoneyColumns * kMoneyWidth + kTableEdges + bar);
    if (narrow == narrow_) return;
    narrow_ = narrow;
    // narrow_ is already updated, so an empty list or a closed database skips the rebuild now and
    // the next build uses the new widths.
    if (lstPayouts.RowCount() == 0 || !modBase::PoolDatabase) return;
    const std::string current = lstPayouts.CurrentKey();
    try {
        BuildLedger();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
        return;
    }
    if (!current.empty()) lstPayouts.SelectRow(vb::Variant(current));
}

void scrAccounting::LoadAccountingTable() {
    try {
        BuildLedger();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
        return;
    }
    // The form tab is selected only after a build that did not throw.
    tabScreen.SelectTab(kFormTab);
}

void scrAccounting::BuildLedger() {
    lstPayouts.AutoRefresh(false);
    lstPayouts.Clear();
    lstPayouts.AddRow(kHeaderRow);
    // The header's label cell has no text. The loop adds cells 2–5 with the titles headers[cell -
    // 2].
    lstPayouts.AddCell(vb::Variant(kHeaderRow), LabelWidth(), financemoney::kHeaderBack, financemoney::kHeaderText);
    const char* headers[] = {"Entry Fees", "Collected", "Payouts", "Balance"};
    for (int32_t cell = kUnpaid; cell <= kBalance; ++cell) {
        lstPayouts.AddCell(vb::Variant(kHeaderRow), MoneyWidth(), financemoney::kHeaderBack, financemoney::kHeaderText);
        lstPayouts.FormatCell(vb::Variant(kHeaderRow), cell, kCentre, {}, headers[cell - kUnpaid], {}, true);
    }

    double balance = 0;
    skippingMissingRecord([&] {
        auto rs = modBase::OpenQuery(clsData().qryAccounting());
        // position numbers the weeks from 1 in the order the query returns them, for the week
        // label.
        for (int32_t position = 1; !rs->Eof(); rs->MoveNext(), ++position) {
            const std::string key = kWeekPrefix + rs->Fields("WeekID").Value().ToString();
            const vb::Variant k(key);
            lstPayouts.AddRow(key, true);
            lstPayouts.AddCell(k, LabelWidth());
            lstPayouts.FormatCell(
                k, kLabel, {}, "sysDate",
                financemoney::WeekLabel(position, rs->Fields("StartDate").Value(), rs->Fields("EndDate").Value()));
            lstPayouts.AddCell(k, MoneyWidth());
            const vb::Variant unpaid = rs->Fields("Unpaid").Value();
            // Unpaid counts show only when a weekly fee is set and the count is above zero.
            if (weekMoney_ > 0 && present(unpaid) && unpaid.ToLong() > 0)
                lstPayouts.FormatCell(k, kUnpaid, kCentre, {}, unpaid.ToString() + " Unpaid");
            lstPayouts.AddCell(k, MoneyWidth());
            const vb::Variant payments = rs->Fields("Payments").Value();
            if (present(payments)) {
                // The tag keeps the raw paid count even when the fee is 0, because UpdateTotals
                // multiplies it by weekMoney_ again.
                lstPayouts.CellTag(k, kCollected, NumberText(payments.ToDouble()));
                const double collected = payments.ToDouble() * weekMoney_;
                if (collected > 0) lstPayouts.FormatCell(k, kCollected, kRight, {}, MoneyText(collected));
            }
            const double amount = number(rs->Fields("Amount").Value());
            AddMoneyCell(key, kPayouts, -amount);
            // Example: 10 payments at a weekly fee of 5 with a payout of 20 add 10·5 − 20 = 30 to
            // the running balance.
            balance += number(payments) * weekMoney_ - amount;
            AddBalanceCell(key, balance);
        }
    });

    skippingMissingRecord([&] {
        auto rs = modBase::OpenQuery(clsData().qryMemberSeasonFinances());
        lstPayouts.AddRow("gap1");
        const vb::Variant k(kSeasonRow);
        lstPayouts.AddRow(kSeasonRow, true);
        lstPayouts.AddCell(k, LabelWidth());
        lstPayouts.FormatCell(k, kLabel, {}, "sysMoney", "Season");
        const double seasonUnpaid = number(rs->Fields("SeasonUnpaid").Value());
        const double seasonPaid = number(rs->Fields("SeasonPaid").Value());
        const double winnings = number(rs->Fields("SeasonWinnings").Value());
        lstPayouts.AddCell(k, MoneyWidth());
        if (seasonUnpaid > 0 && seasonMoney_ > 0)
            lstPayouts.FormatCell(k, kUnpaid, kCentre, {}, NumberText(seasonUnpaid) + " Unpaid");
        lstPayouts.AddCell(k, MoneyWidth());
        // The season tag holds the paid count, which UpdateTotals multiplies by seasonMoney_.
        lstPayouts.CellTag(k, kCollected, NumberText(seasonPaid));
        if (seasonPaid * seasonMoney_ > 0)
            lstPayouts.FormatCell(k, kCollected, kRight, {}, MoneyText(seasonPaid * seasonMoney_));
        AddMoneyCell(kSeasonRow, kPayouts, -winnings);
        balance += seasonPaid * seasonMoney_ - winnings;
        AddBalanceCell(kSeasonRow, balance);
    });

    double fees = 0;
    // Fees enter the ledger as a negative amount. If the query has no current record, fees stay 0.
    skippingMissingRecord([&] { fees = -number(modBase::OpenQuery(kFeeTotal)->Fields("Total").Value()); });
    // The fee row is always added. Its Unpaid and Collected cells stay blank.
    lstPayouts.AddRow("gap2");
    const vb::Variant f(kFeeRow);
    lstPayouts.AddRow(kFeeRow, true);
    lstPayouts.AddCell(f, LabelWidth());
    lstPayouts.FormatCell(f, kLabel, {}, "sysMoney", "Miscellaneous Fees:");
    lstPayouts.AddCell(f, MoneyWidth());
    lstPayouts.AddCell(f, MoneyWidth());
    AddMoneyCell(kFeeRow, kPayouts, fees);
    balance += fees;
    AddBalanceCell(kFeeRow, balance);

    lstPayouts.AddRow("gap3");
    const vb::Variant t(kTotalRow);
    lstPayouts.AddRow(kTotalRow);
    lstPayouts.AddCell(t, LabelWidth());
    lstPayouts.FormatCell(t, kLabel, kRight, {}, "Final Balance:", {}, true);
    // One cell as wide as the four money columns together holds the final figure.
    lstPayouts.AddCell(t, kMoneyColumns * MoneyWidth());
    WriteBalance(kTotalRow, 2, balance);
    lstPayouts.AutoRefresh(true);
}

// A Payouts cell: always in the loss colour, the signed amount in its tag,
// and a text only for an amount below zero.
void scrAccounting::AddMoneyCell(const std::string& Row, int32_t Cell, double Amount) {
    const vb::Variant k(Row);
    lstPayouts.AddCell(k, MoneyWidth(), forms::vbWindowBackground, kLossText);
    lstPayouts.CellTag(k, Cell, NumberText(Amount));
    if (Amount < 0) lstPayouts.FormatCell(k, Cell, kRight, {}, MoneyText(Amount));
}

void scrAccounting::AddBalanceCell(const std::string& Row, double Balance) {
    lstPayouts.AddCell(vb::Variant(Row), MoneyWidth());
    WriteBalance(Row, kBalance, Balance);
}

void scrAccounting::WriteBalance(const std::string& Row, int32_t Cell, double Balance) {
    const vb::Variant k(Row);
    // A negative balance is shown in the loss colour, any other in the normal text colour.
    lstPayouts.CellForeColor(k, Cell, Balance < 0 ? kLossText : forms::vbWindowText);
    lstPayouts.FormatCell(k, Cell, kRight, {}, MoneyText(Balance), {}, true);
}

// The balances again from the raw figures in the tags, top to bottom.
void scrAccounting::UpdateTotals() {
    // Rows are walked in list order. Header and gap rows hit continue. The fee row adds only its
    // Payouts tag, while week and season rows add collected money and then their Payouts tag.
    double balance = 0;
    for (int32_t row = 1; row <= lstPayouts.RowCount(); ++row) {
        const std::string key = lstPayouts.ReturnKey(row);
        const std::string prefix = key.substr(0, 3);
        const vb::Variant k(key);
        if (prefix == kWeekPrefix) {
            balance += TagNumber(lstPayouts.CellTag(k, kCollected)) * weekMoney_;
        } else if (prefix == kSeasonRow) {
            balance += TagNumber(lstPayouts.CellTag(k, kCollected)) * seasonMoney_;
        } else if (prefix != kFeeRow) {
            continue;
        }
        balance += TagNumber(lstPayouts.CellTag(k, kPayouts));
        WriteBalance(key, kBalance, balance);
    }
    // The total row is written only if the ledger has one.
    if (lstPayouts.KeyExist(kTotalRow)) WriteBalance(kTotalRow, 2, balance);
}

// ---- editing -----------------------------------------------------------------------------------

void scrAccounting::EditSelectedItem() {
    // Only the administrator reaches this screen; the check keeps any other way in closed too.
    if (!IsAdministrator()) return;
    const std::string key = lstPayouts.CurrentKey();
    if (key.empty()) {
        modFile::ShowMessage(kNoHighlight, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    // Rows other than week, season or fee rows, such as the header, gaps or total, are ignored.
    const std::string prefix = key.substr(0, 3);
    if (prefix != kWeekPrefix && prefix != kSeasonRow && prefix != kFeeRow) return;
    // With no factory installed, a message is shown and nothing is edited.
    if (!dialogFactory()) {
        modFile::ShowMessage(kNoDialogs, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    try {
        auto dialogs = dialogFactory()();
        int32_t paid = 0, unpaid = 0;
        double amount = 0;
        if (prefix == kWeekPrefix) {
            // The week ID comes from the row key, and the row's label serves as the dialog's
            // description. Cancelling leaves the row untouched.
            if (!dialogs->CheckWeekFinances(modBase::KeyToID(key), lstPayouts.CellText(vb::Variant(key), kLabel), paid,
                                            unpaid, amount))
                return;
            // Redrawing is switched off only once a dialog has been confirmed. The catch below
            // turns it back on if the rewrite throws.
            lstPayouts.AutoRefresh(false);
            RewriteCounts(key, paid, unpaid, amount, weekMoney_);
        } else if (prefix == kSeasonRow) {
            // The screen's week description is reused for the season with "Week" replaced by
            // "Season".
            if (!dialogs->CheckSeasonFinances(WeekID(), replaceAll(WeekDescription(), "Week", "Season"), paid, unpaid,
                                              amount))
                return;
            lstPayouts.AutoRefresh(false);
            RewriteCounts(key, paid, unpaid, amount, seasonMoney_);
        } else {
            if (!dialogs->CheckMiscFees(WeekID(), WeekDescription(), amount)) return;
            lstPayouts.AutoRefresh(false);
            RewriteFees(amount);
        }
        // The balances are recomputed from the tags just rewritten, from the edited row down to
        // the Final Balance.
        UpdateTotals();
        lstPayouts.AutoRefresh(true);
    } catch (const std::exception& e) {
        lstPayouts.AutoRefresh(true);
        ReportError(vb::FromException(e));
    }
}

// A zero count or amount clears that cell's text, but the tags are always written. For example,
// Paid 12 at Fee 5 shows 60 collected, and Payout 100 stores tag -100 and shows it as a loss.
void scrAccounting::RewriteCounts(const std::string& Row, int32_t Paid, int32_t Unpaid, double Payout, double Fee) {
    const vb::Variant k(Row);
    lstPayouts.FormatCell(k, kUnpaid, kCentre, {}, Unpaid != 0 ? std::to_string(Unpaid) + " Unpaid" : std::string());
    lstPayouts.CellTag(k, kCollected, std::to_string(Paid));
    const double collected = Paid * Fee;
    lstPayouts.FormatCell(k, kCollected, kRight, {}, collected != 0 ? MoneyText(collected) : std::string());
    lstPayouts.CellTag(k, kPayouts, NumberText(-Payout));
    lstPayouts.FormatCell(k, kPayouts, kRight, {}, Payout != 0 ? MoneyText(-Payout) : std::string());
}

// The fee is stored negated, like payouts. A zero amount clears the text and the alignment, while
// the tag still records 0.
void scrAccounting::RewriteFees(double Amount) {
    const vb::Variant k(kFeeRow);
    lstPayouts.CellTag(k, kPayouts, NumberText(-Amount));
    if (Amount != 0) {
        lstPayouts.CellForeColor(k, kPayouts, kLossText);
        lstPayouts.FormatCell(k, kPayouts, kRight, {}, MoneyText(-Amount));
    } else {
        lstPayouts.FormatCell(k, kPayouts, {}, {}, std::string());
    }
}
