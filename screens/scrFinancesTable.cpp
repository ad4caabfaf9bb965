// The member finances screen's table: a row per week the member has rows
// for, the season row for a season player, and the total of the winnings.
// Cell 2 of the week and season rows keeps in its tag what makes an unpaid
// row read "Unpaid" after an edit (the week's picks; "1" for the season).
#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "screens/DialogSupport.h"
#include "screens/scrFinances.h"
#include "screens/FinancesMoney.h"

namespace {

// Alignment values passed to FormatCell; an empty Variant leaves the default alignment.
const vb::Variant kCentre{int16_t{wdTable::AlignCenter}};
const vb::Variant kRight{int16_t{wdTable::AlignRight}};

// The three columns fit the table's page at the main window's default
// 800 pixels, with the vertical scroll bar: no amount is cut at the right.
constexpr int32_t kLabelWidth = 220;
constexpr int32_t kMoneyWidth = 120;
constexpr const char* kHeaderRow = "header";
// Week rows are keyed "key" plus WeekID, e.g. "key12"; the header, gap, season and total rows use
// fixed keys.
constexpr const char* kWeekPrefix = "key";
// Cell numbers start at 1; the header loop takes its captions from headers[cell - 1].
enum Cell : int32_t { kLabel = 1, kFee = 2, kWinnings = 3 };

double number(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }
// Null or Empty reads as false, so a missing flag counts as not paid and not a season player.
bool flag(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }

}  // namespace

// Every data row gets the same three cell widths as the header; only the total row is created not
// selectable, so it cannot be highlighted for editing.
void scrFinances::AddRowCells(const std::string& Key, bool Selectable) {
    lstPayouts.AddRow(Key, Selectable);
    const vb::Variant k(Key);
    lstPayouts.AddCell(k, kLabelWidth);
    lstPayouts.AddCell(k, kMoneyWidth);
    lstPayouts.AddCell(k, kMoneyWidth);
}

// Three states: "Paid", "Unpaid", or a blank cell when the row owes nothing, such as a week
// without picks or a pool without a fee.
void scrFinances::WriteFee(const std::string& Key, bool Paid, bool Unpaid) {
    const vb::Variant k(Key);
    if (Paid) {
        lstPayouts.FormatCell(k, kFee, kCentre, {}, "Paid", {}, false);
    } else if (Unpaid) {
        lstPayouts.FormatCell(k, kFee, kCentre, {}, "Unpaid", {}, true);
    } else {
        lstPayouts.FormatCell(k, kFee, {}, {}, std::string());
    }
}

void scrFinances::WriteWinnings(const std::string& Key, double Amount) {
    // A zero amount leaves the cell blank, and CellAmount reads a blank cell back as 0.
    if (Amount != 0) {
        lstPayouts.FormatCell(vb::Variant(Key), kWinnings, kRight, {}, financemoney::MoneyText(Amount));
    } else {
        lstPayouts.FormatCell(vb::Variant(Key), kWinnings, {}, {}, std::string());
    }
}

void scrFinances::WriteTotal(double Total) {
    lstPayouts.FormatCell(vb::Variant(std::string(kTotalRow)), kWinnings, kRight, {}, financemoney::MoneyText(Total),
                          {}, true);
}

// Reads the amount back from the shown text, so edits and the running total work on what the table
// displays.
double scrFinances::CellAmount(const std::string& Key) const {
    const std::string text = lstPayouts.CellText(vb::Variant(Key), kWinnings);
    return text.empty() ? 0 : dialogs::AmountOf(text);
}

void scrFinances::LoadMemberFinances(int32_t MemberID) {
    try {
        lstPayouts.AutoRefresh(false);
        lstPayouts.Clear();
        lstPayouts.AddRow(kHeaderRow);
        const vb::Variant h(kHeaderRow);
        const char* headers[] = {"Schedule", "Entry Fee", "Winnings"};
        for (int32_t cell = kLabel; cell <= kWinnings; ++cell) {
            lstPayouts.AddCell(h, cell == kLabel ? kLabelWidth : kMoneyWidth, financemoney::kHeaderBack,
                               financemoney::kHeaderText);
            lstPayouts.FormatCell(h, cell, kCentre, {}, headers[cell - 1], {}, true);
        }

        bool seasonPlayer = false, seasonPaid = false;
        double seasonWinnings = 0;
        {
            auto rs = modBase::OpenQuery("SELECT SeasonPlayer, Paid, PlaysFree, Winnings FROM tblMembers WHERE MemID=" +
                                         dao::sql::Integer(MemberID) + ";");
            if (!rs->Eof()) {
                seasonPlayer = flag(rs->Fields("SeasonPlayer").Value());
                seasonPaid = flag(rs->Fields("Paid").Value());
                memberPlaysFree_ = flag(rs->Fields("PlaysFree").Value());
                // Season winnings count only for a season player; otherwise they stay 0 and add
                // nothing to the total.
                if (seasonPlayer) seasonWinnings = number(rs->Fields("Winnings").Value());
            }
        }

        double total = 0;
        auto rs = modBase::OpenQuery(clsData().qryMemberPayments(MemberID));
        // Position numbers the weeks from 1 in query order for the week label.
        for (int32_t position = 1; !rs->Eof(); rs->MoveNext(), ++position) {
            const std::string key = kWeekPrefix + rs->Fields("WeekID").Value().ToString();
            const vb::Variant k(key);
            AddRowCells(key, true);
            lstPayouts.FormatCell(
                k, kLabel, {}, "sysDate",
                financemoney::WeekLabel(position, rs->Fields("StartDate").Value(), rs->Fields("EndDate").Value()));
            const double selections = number(rs->Fields("NumSelections").Value());
            if (!memberPlaysFree_) {
                // "Unpaid" needs both picks that week and a weekly fee above 0; a free player gets
                // no fee cell or tag at all.
                WriteFee(key, flag(rs->Fields("Paid").Value()), selections > 0 && weekMoney_ > 0);
                // The pick count is kept in the tag so EditSelectedItem can decide later whether
                // an unpaid row reads "Unpaid".
                lstPayouts.CellTag(k, kFee, financemoney::NumberText(selections));
            }
            const double winnings = number(rs->Fields("Winnings").Value());
            if (winnings != 0) {
                // Only nonzero winnings are added and shown: weeks winning 10, 0 and 25 plus
                // season winnings of 40 end with a total of 75.
                total += winnings;
                WriteWinnings(key, winnings);
            }
        }
        // The week query is released before the season and total rows are added.
        rs.reset();

        if (seasonPlayer) {
            // Gap rows get no cells and only separate the sections.
            lstPayouts.AddRow("gap1");
            const vb::Variant s(kSeasonRow);
            AddRowCells(kSeasonRow, true);
            lstPayouts.FormatCell(s, kLabel, {}, "sysDate", "Season:");
            if (!memberPlaysFree_) {
                WriteFee(kSeasonRow, seasonPaid, seasonMoney_ > 0);
                lstPayouts.CellTag(s, kFee, "1");
            }
            WriteWinnings(kSeasonRow, seasonWinnings);
        }
        lstPayouts.AddRow("gap2");
        AddRowCells(kTotalRow, false);
        lstPayouts.FormatCell(vb::Variant(std::string(kTotalRow)), kLabel, kRight, {}, "Total:", {}, true);
        // The total is always written, even when it is 0.
        WriteTotal(total + seasonWinnings);
        lstPayouts.AutoRefresh(true);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}
