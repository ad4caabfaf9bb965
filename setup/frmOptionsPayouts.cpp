// The Accounting page: the weekly and season fee boxes and the payout
// table, edited through the amount dialog and rewritten whole on Save.
#include <array>
#include <charconv>
#include <memory>
#include <string>

#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "controls/frmNumpad.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Color.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "screens/DialogSupport.h"
#include "screens/frmWinnings.h"
#include "setup/frmOptions.h"

namespace {

// Divides by 15, so px(1440) gives 96 and px(120) gives 8.
constexpr float px(float twips) { return twips / 15; }
// Fixed width of the rank column. The payout column takes the table's AvailableWidth less
// kPayoutWidthLess, in both AddPayoutRow and LoadPayouts.
constexpr int32_t kRankWidth = 64;
constexpr int32_t kPayoutWidthLess = 68;
// Space LayOutAccountPage keeps free under the payout table.
constexpr int32_t kTableBottomRoom = 16;
// QBColor palette indexes passed as the two colours of each header cell.
constexpr int32_t kGreen = 2;
constexpr int32_t kWhite = 15;
// Key of the header row, which LoadPayouts adds before any payout. Rank rows are keyed through
// rowKey instead, so the header key never matches one of theirs.
constexpr const char* kHeader = "gap1";

// Rank 3 becomes "key3". SavePayouts reaches each rank's row only through this key, and Add
// selects its new row by it.
std::string rowKey(int32_t rank) { return "key" + std::to_string(rank); }

// A number as SQL reads it: "." before the decimals, no grouping, whatever
// the process locale says.
std::string sqlNumber(double value) {
    // to_chars without a format writes the shortest text that reads back as the same double, with
    // "." whatever the locale: 12.5 gives "12.5" and 40 gives "40".
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

}  // namespace

// Places the fee group, fee boxes, payout buttons and list, and wires their events. Both fee boxes
// come out right-justified and disabled.
void frmOptions::SetUpAccountPage() {
    grpFees.Caption("Pool Fees:");
    grpFees.Font().Name("MS Sans Serif");
    grpFees.Font().Size(8.25f);
    grpFees.Font().Bold(true);
    grpFees.Move(px(60), px(120), px(5355), px(1215));
    lblPayWeek.Caption("Weekly Entrance Fee:");
    lblPaySeason.Caption("Seasonal Entrance Fee:");
    for (forms::Label* l : {&lblPayWeek, &lblPaySeason}) {
        l->Alignment(forms::vbCenter);
        l->BackStyle(forms::vbTransparent);
        l->Font().Bold(false);
    }
    lblPayWeek.Move(360, 360, 1755, 255);
    txtPayWeek.Move(360, 660, 1755, 315);
    lblPaySeason.Move(3180, 360, 1815, 255);
    txtPaySeason.Move(3180, 660, 1815, 315);
    for (wdText* box : {&txtPayWeek, &txtPaySeason}) {
        box->Alignment(forms::vbRightJustify);
        box->Enabled(false);
    }
    cmdAddPayout.Caption("Add &Payout");
    cmdEditPayout.Caption("&Edit Payout");
    cmdDeletePayout.Caption("&Delete Payout");
    cmdAddPayout.Move(px(120), px(1440), px(1455), px(495));
    cmdEditPayout.Move(px(120), px(1980), px(1455), px(495));
    cmdDeletePayout.Move(px(120), px(2520), px(1455), px(495));
    lstPayouts.Font().Name("MS Sans Serif");
    lstPayouts.Font().Size(8.25f);
    lstPayouts.Move(px(1740), px(1440), px(3435), px(1815));

    cmdAddPayout.Click.Connect([this] { cmdAddPayout_Click(); });
    cmdEditPayout.Click.Connect([this] { cmdEditPayout_Click(); });
    cmdDeletePayout.Click.Connect([this] { cmdDeletePayout_Click(); });
    // A double-click acts like Edit Payout on the current row; the key the event passes is not
    // used.
    lstPayouts.RowDblClicked.Connect([this](const std::string&) { cmdEditPayout_Click(); });
    txtPayWeek.ButtonClicked.Connect([this] { txtPayWeek_ButtonClicked(); });
    txtPaySeason.ButtonClicked.Connect([this] { txtPaySeason_ButtonClicked(); });
    txtPayWeek.LostFocus.Connect([this] { txtPayWeek_LostFocus(); });
    txtPaySeason.LostFocus.Connect([this] { txtPaySeason_LostFocus(); });
    // Enter in the weekly box moves focus to the seasonal box, and Enter there moves it to Save.
    txtPayWeek.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtPaySeason); });
    txtPaySeason.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdSave); });
}

// Shows the stored weekly and seasonal fees in the kFee format.
void frmOptions::FillFees() {
    txtPayWeek.Text(vb::Format(options_.WeekMoney, dialogs::kFee));
    txtPaySeason.Text(vb::Format(options_.SeasonMoney, dialogs::kFee));
}

void frmOptions::LayOutAccountPage() {
    // Stretches the table down to the page's bottom edge, less kTableBottomRoom: a ScaleHeight of
    // 250 with the table's top at 96 gives a height of 138.
    lstPayouts.Height(picAccount.ScaleHeight() - lstPayouts.Top() - kTableBottomRoom);
}

void frmOptions::FeeKeypad(wdText& Box) {
    // An empty result from the numpad leaves the box as it was. Otherwise the typed text is read
    // with Val and rewritten in the kFee format.
    const std::string typed = modBase::ShowNumpad(*this, Box, true);
    if (typed.empty()) return;
    Box.Text(vb::Format(vb::Val(typed), dialogs::kFee));
}

void frmOptions::FeeLeft(wdText& Box) {
    // On leaving a fee box, text that reads as an amount is reformatted and anything else becomes
    // "0.00". Any exception is swallowed, so leaving the box never raises one.
    try {
        const std::string text = Box.Text();
        Box.Text(dialogs::IsAmount(text) ? vb::Format(dialogs::AmountOf(text), dialogs::kFee) : "0.00");
    } catch (const std::exception&) {}
}

// A fee is stored as its absolute value, so a negative one is taken.
std::string frmOptions::FeeRefusal(const wdText& Box, const char* NotANumber, const char* FieldName) {
    // An empty result means the box's amount is accepted. Otherwise it is the text to show:
    // NotANumber for unreadable text, or a range message naming FieldName.
    switch (dialogs::CheckAmount(Box.Text())) {
        case dialogs::AmountFault::kNotANumber: return NotANumber;
        case dialogs::AmountFault::kOutOfRange: return dialogs::AmountRangeMessage(FieldName);
        default: return {};
    }
}

// Appends one rank row with a centred rank cell and a right-aligned money cell. The row is keyed
// by rowKey(Rank), so later lookups by rank find it.
void frmOptions::AddPayoutRow(int32_t Rank, const std::string& Money) {
    const std::string key = rowKey(Rank);
    lstPayouts.AddRow(key, true);
    lstPayouts.AddCell(vb::Variant(key), kRankWidth);
    lstPayouts.AddCell(vb::Variant(key), lstPayouts.AvailableWidth() - kPayoutWidthLess);
    lstPayouts.FormatCell(vb::Variant(key), 1, vb::Variant(int16_t{wdTable::AlignCenter}), {},
                          vb::Variant(std::to_string(Rank)));
    lstPayouts.FormatCell(vb::Variant(key), 2, vb::Variant(int16_t{wdTable::AlignRight}), {}, vb::Variant(Money));
}

void frmOptions::LoadPayouts() {
    try {
        // The header row goes in first and stays even when no pool is open, so every rank row sits
        // after it.
        lstPayouts.AddRow(kHeader, false);
        const int32_t green = vb::QBColor(kGreen);
        const int32_t white = vb::QBColor(kWhite);
        lstPayouts.AddCell(vb::Variant(kHeader), kRankWidth, green, white);
        lstPayouts.AddCell(vb::Variant(kHeader), lstPayouts.AvailableWidth() - kPayoutWidthLess, green, white);
        for (int32_t cell : {1, 2})
            lstPayouts.FormatCell(vb::Variant(kHeader), cell, vb::Variant(int16_t{wdTable::AlignCenter}), {},
                                  vb::Variant(cell == 1 ? "Rank" : "Payout"), {}, vb::Variant(true));
        // Without an open pool the table holds only its header.
        if (!modBase::PoolOpen) return;
        auto rs = modBase::Pool().OpenRecordset("tblPayouts", dao::dbOpenTable, dao::dbReadOnly);
        // Rows follow the recordset's order, each keyed by its stored Rank. Errors are shown here
        // rather than passed to the caller.
        for (; !rs->Eof(); rs->MoveNext())
            AddPayoutRow(rs->Fields("Rank").Value().ToLong(),
                         vb::Format(rs->Fields("Payout").Value().ToDouble(), dialogs::kMoneyFill));
        rs->Close();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmOptions::cmdAddPayout_Click() {
    // The dialog is set to refuse negative and zero amounts. A false from GetAmount leaves the
    // table unchanged.
    auto dlg = std::make_unique<frmWinnings>();
    dlg->AllowNegatives(false);
    dlg->AllowZero(false);
    double amount = 0;
    if (dlg->GetAmount(amount)) {
        // The new rank is the current row count, header included: with the header and two payouts
        // the count is 3, so the new row is key3.
        const int32_t rank = lstPayouts.RowCount();
        // Refresh is held off while the two cells are added, then turned back on.
        lstPayouts.AutoRefresh(false);
        AddPayoutRow(rank, vb::Format(amount, dialogs::kMoney));
        lstPayouts.AutoRefresh(true);
        lstPayouts.SelectRow(vb::Variant(rowKey(rank)));
    }
    // The dialog is released whether or not an amount was entered.
    forms::Release(dlg);
}

void frmOptions::cmdEditPayout_Click() {
    const std::string key = lstPayouts.CurrentKey();
    // No current row: warn and stop.
    if (key.empty()) {
        modFile::ShowMessage(kSelectRanking, modFile::vbExclamation, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd()));
        return;
    }
    const std::string shown = lstPayouts.CellText(vb::Variant(key), 2);
    // The dialog opens on the row's current amount, or on 0 when the cell text does not read as
    // one. If GetAmount returns false, the cell is left as it was.
    double amount = dialogs::IsAmount(shown) ? dialogs::AmountOf(shown) : 0;
    auto dlg = std::make_unique<frmWinnings>();
    dlg->AllowNegatives(false);
    dlg->AllowZero(false);
    if (dlg->GetAmount(amount))
        lstPayouts.FormatCell(vb::Variant(key), 2, {}, {}, vb::Variant(vb::Format(amount, dialogs::kMoney)));
    forms::Release(dlg);
}

void frmOptions::cmdDeletePayout_Click() {
    const std::string key = lstPayouts.CurrentKey();
    // Only the last row may go, which keeps ranks 1..n without gaps so SavePayouts can reach every
    // row through rowKey. With the header and three payouts, only the row at index 4 passes.
    if (key.empty() || lstPayouts.ReturnIndex(key) != lstPayouts.RowCount()) {
        modFile::ShowMessage(kOnlyLastRanking, modFile::vbExclamation, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd()));
        return;
    }
    // The row is removed only after a Yes answer.
    if (modFile::ShowMessage(kRemoveRanking, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd())) == modFile::vbYes)
        lstPayouts.DeleteRow(vb::Variant(key));
}

// Runs inside the save's transaction: any failing row undoes the whole save.
void frmOptions::SavePayouts() {
    dao::Database& db = modBase::Pool();
    // The table is emptied, then refilled from the list. With dbFailOnError, a failing statement
    // raises an error to the caller instead of being passed over.
    db.Execute("DELETE FROM tblPayouts", dao::dbFailOnError);
    // Starts at 1 and stops before RowCount, so the header row is skipped: with the header and
    // three payouts, ranks 1 to 3 are written.
    for (int32_t rank = 1; rank < lstPayouts.RowCount(); ++rank) {
        // The cell's displayed money text is parsed back to a number by AmountOf before sqlNumber
        // writes it into the statement.
        const double amount = dialogs::AmountOf(lstPayouts.CellText(vb::Variant(rowKey(rank)), 2));
        db.Execute(
            "INSERT INTO tblPayouts (Rank, Payout) VALUES (" + std::to_string(rank) + ", " + sqlNumber(amount) + ");",
            dao::dbFailOnError);
    }
}
