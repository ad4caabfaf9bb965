// The accounting dialog of one ledger row. Sections: loading, the buttons
// and the action menu; the shared frame (title strip, menu, showing); a
// week's or the season's members, their fees and payouts and their write;
// the miscellaneous fees, added, edited, deleted and written.
#include "screens/frmAccounting.h"

#include <exception>
#include <memory>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Errors.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/frmFee.h"
#include "screens/frmFinances.h"
#include "screens/FinancesMoney.h"
#include "winsupport/Pewterkit.h"

using financemoney::MoneyText;
using financemoney::NumberText;
using financemoney::TagNumber;

namespace {

const vb::Variant kCentre{int16_t{wdTable::AlignCenter}};
const vb::Variant kRight{int16_t{wdTable::AlignRight}};

// The table's mode: chooses what a double click opens, and is set by CheckMembers or CheckMiscFees
// before the dialog shows.
constexpr const char* kWeekMode = "WeekFinances";
constexpr const char* kSeasonMode = "SeasonFinances";
constexpr const char* kFeesMode = "MiscFees";
// The header row's key has neither row prefix, so the edit handlers and both write loops pass it
// over.
constexpr const char* kHeaderRow = "keyHeader";
// Member rows are keyed "dbM" plus the MemID and fee rows "fee" plus the FeeID, e.g. "dbM12";
// KeyToID turns a key back into its number.
constexpr const char* kMemberPrefix = "dbM";
constexpr const char* kFeePrefix = "fee";
// picTitle_Paint compares titleImage_ with this key to choose the red warning strip.
constexpr const char* kWarningImage = "sysWarning";
constexpr const char* kOpenWeek = "Caution: This week has not been closed!";
constexpr const char* kEditHelp =
    "Highlight a member in order to add or change their winning amount, or their payment status.";

// Fee states.
constexpr const char* kNotApplicable = "N/A";
// Fee cell tags; WriteMembers stores Paid from the tag, not from the shown text.
constexpr const char* kPaid = "Paid";
constexpr const char* kUnpaid = "Unpaid";
// Fee row states.
constexpr const char* kAdded = "add";
// Fee row tags tell WriteFees what to do; a stored fee left untouched keeps its amount's number
// text as tag and is only added to the total.
constexpr const char* kChanged = "changed";
constexpr const char* kDeleted = "delete";

// Cells are counted from 1, so the width and caption arrays are indexed by cell - 1.
enum MemberCell : int32_t { kRank = 1, kMember = 2, kFee = 3, kPayout = 4 };
enum FeeCell : int32_t { kDescription = 1, kAmount = 2 };
constexpr int32_t kRankWidth = 64;
constexpr int32_t kMoneyWidth = 96;
// A rank of this value is shown as "---".
constexpr int32_t kUnranked = 999999;

constexpr int32_t kHeaderBack = financemoney::kHeaderBack;
constexpr int32_t kHeaderText = financemoney::kHeaderText;
constexpr int32_t kWarningBack = 0x0000C0;  // RGB(192, 0, 0)
constexpr int32_t kWhite = 0xFFFFFF;

// Banner drawing, in pixels.
constexpr int32_t kImageLeft = 2;
constexpr int32_t kImageTop = 2;
constexpr int32_t kTextLeft = 22;
constexpr int32_t kTextTop = 4;
// The help panel sits this far below the menu, in pixels.
constexpr float kHelpGap = 4;

// Null or empty field values read as 0 and as false.
double number(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }
bool flag(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A step whose record is missing is passed over; anything else ends the call.
template <class Step>
void skippingMissingRecord(Step step) {
    // Only the no-current-record error is swallowed; other vb errors and any other exception go on
    // to the caller.
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number() != dao::err::NoCurrentRecord) throw;
    }
}

}  // namespace

frmAccounting::frmAccounting() : forms::Form("frmAccounting") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    mnuAction.MenuClicked.Connect([this](const std::string& Key) { mnuAction_MenuClicked(Key); });
    picTitle.Paint.Connect([this] { picTitle_Paint(); });
    // A double click opens the edit that fits the mode; each edit checks the current row's prefix
    // itself.
    lstTable.RowDblClicked.Connect([this](const std::string&) {
        if (mode_ == kFeesMode) mnuAction_MenuClicked("keyEditMisc");
        if (mode_ == kWeekMode) mnuAction_MenuClicked("keyEditWeekFinances");
        if (mode_ == kSeasonMode) mnuAction_MenuClicked("keyEditSeasonFinances");
    });
}

frmAccounting::~frmAccounting() = default;

// Sizes here are in twips, the form's units (FinishMenu converts pixels with kTwipsPerPixel); only
// picTitle draws in pixels.
void frmAccounting::Form_Load() {
    Icon(nullptr);
    Caption("Accounting...");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    Width(9000);
    Height(6450);

    mnuAction.Move(120, 120, 2175, 1995);
    mnuAction.HeaderText("Action Items");
    mnuAction.HeaderBackColor(0x004000);  // RGB(0, 64, 0)
    mnuAction.HeaderForeColor(0x00FFFF);  // RGB(255, 255, 0)
    mnuAction.SelectBackColor(0x008000);  // RGB(0, 128, 0)
    mnuAction.SelectForeColor(kWhite);
    mnuAction.ShowGapLines(true);
    mnuAction.GapTopColor(0x004000);
    mnuAction.GapBottomColor(0x00C000);  // RGB(0, 192, 0)
    mnuAction.WindowColor(forms::vbButtonFace);
    mnuAction.RoundCorners(true);
    mnuAction.TopBorder(false);
    // AutoHeight lets the menu grow with its items, which is why FinishMenu places the help panel
    // again after they are added.
    mnuAction.AutoHeight(true);
    mnuAction.AllowRepeat(true);

    Help.Move(120, 2280, 2175, 1755);
    Help.RoundedCorners(true);
    Help.AppColor(forms::vbButtonFace);
    dialogs::ColourHelp(Help);

    lblWeek.Caption("Week #");
    lblWeek.Alignment(forms::vbCenter);
    lblWeek.BorderStyle(forms::vbFixedSingle);
    lblWeek.BackColor(forms::vbWindowBackground);
    forms::Font bold = lblWeek.Font();
    bold.Bold(true);
    lblWeek.Font(bold);
    lblWeek.Move(2460, 180, 6375, 315);
    picTitle.BorderStyle(forms::vbBorderNone);
    picTitle.ScaleMode(forms::vbPixels);
    picTitle.Move(2460, 600, 6375, 315);
    lstTable.Move(2460, 1020, 6375, 4755);
    lstTable.ImageClass(modBase::ImageLibrary);

    cmdSave.Caption("&OK");
    cmdSave.Move(6540, 5940, 1125, 405);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(7725, 5940, 1125, 405);
}

// confirmed_ is read by ShowModal once Hide ends the modal show.
void frmAccounting::cmdSave_Click() {
    confirmed_ = true;
    Hide();
}

void frmAccounting::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

// An edit may fail with repainting off, so it is turned back on before the error is shown.
void frmAccounting::mnuAction_MenuClicked(const std::string& Key) {
    try {
        if (Key == "keyAddMisc") {
            AddFee();
        } else if (Key == "keyEditMisc") {
            EditFee();
        } else if (Key == "keyDelMisc") {
            DeleteFee();
        } else if (Key == "keyEditWeekFinances") {
            EditMember(false);
        } else if (Key == "keyEditSeasonFinances") {
            EditMember(true);
        }
    } catch (const std::exception& e) {
        lstTable.AutoRefresh(true);
        modBase::ShowError(vb::FromException(e));
    }
}

// ---- shared frame ------------------------------------------------------------------------------

void frmAccounting::picTitle_Paint() {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(picTitle.ScaleWidth());
    const auto height = static_cast<int32_t>(picTitle.ScaleHeight());
    auto dc = New<_clsDC>();
    // If the device context cannot be set up, nothing is drawn.
    if (!dc->SetupDC(static_cast<int32_t>(picTitle.hDC()), width, height)) return;
    dc->ChangeFont(Font().Name(), Font().Size(), kTrue);
    // The warning image also turns the strip to white text on red.
    const bool warning = titleImage_ == kWarningImage;
    dc->Backcolor(warning ? kWarningBack : forms::vbButtonFace);
    dc->TextColor(warning ? kWhite : forms::vbButtonText);
    if (modBase::ImageLibrary && !titleImage_.empty())
        modBase::ImageLibrary->DrawImage(vb::Variant(titleImage_), static_cast<gdi::HDC>(dc->hDC()), kImageLeft,
                                         kImageTop, modBase::TranslateColor(forms::vbButtonFace),
                                         clsImages::kDrawOverTarget);
    // The text starts at 22 pixels, to the right of the image drawn at 2.
    dc->DrawText(kTextLeft, kTextTop, width, height, titleText_, 0, kTrue);
    dc->Blast(0, 0);
}

// The help panel fills the room between the menu and the table's bottom.
void frmAccounting::FinishMenu() {
    // The 4-pixel gap is converted to twips, and the panel's height runs down to the bottom of
    // lstTable, so this must follow the menu's last item.
    const float top = mnuAction.Top() + mnuAction.Height() + kHelpGap * forms::kTwipsPerPixel;
    Help.Move(Help.Left(), top, mnuAction.Width(), lstTable.Top() + lstTable.Height() - top);
}

bool frmAccounting::ShowModal() {
    // Reset before showing, so that only an OK click during this show returns true.
    confirmed_ = false;
    picTitle.Refresh();
    Show(forms::vbModal, dialogs::MainWindow());
    return confirmed_;
}

// ---- week and season ---------------------------------------------------------------------------

bool frmAccounting::CheckWeekFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid,
                                      int32_t& Unpaid, double& Payout) {
    return CheckMembers(false, WeekID, WeekDescription, Paid, Unpaid, Payout);
}

bool frmAccounting::CheckSeasonFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid,
                                        int32_t& Unpaid, double& Payout) {
    return CheckMembers(true, WeekID, WeekDescription, Paid, Unpaid, Payout);
}

// Loads the form, fills the table for the week or the season and shows it modally. Cancel gives
// false with the out-values untouched; OK writes the table back and fills them. Any exception, in
// loading or in the write, is shown and gives false.
bool frmAccounting::CheckMembers(bool Season, int32_t WeekID, const std::string& WeekDescription, int32_t& Paid,
                                 int32_t& Unpaid, double& Payout) {
    try {
        Load();
        mode_ = Season ? kSeasonMode : kWeekMode;
        weekID_ = WeekID;
        weekDescription_ = WeekDescription;
        lblWeek.Caption(WeekDescription);
        // A missing record leaves the title, the fee or the rows as far as they got, and the
        // dialog still opens.
        skippingMissingRecord([&] { SetTitle(WeekID, Season); });
        skippingMissingRecord([&] { fee_ = number(modBase::GetPoolSetting(Season ? "SeasonMoney" : "WeekMoney")); });
        // Repainting stays off while the header and the rows are added, and is turned on once.
        lstTable.AutoRefresh(false);
        AddMemberHeader();
        skippingMissingRecord([&] { LoadMembers(Season); });
        lstTable.AutoRefresh(true);
        lstTable.Visible(true);

        mnuAction.AddMenu(Season ? "keyEditSeasonFinances" : "keyEditWeekFinances", "Edit Finances", false, "sysMoney");
        FinishMenu();
        Help.AddHelp("Overview",
                     Season ? "When the pool season is completed, the pool administrator can reward the top finishers "
                              "in the pool.  This form can also show which members have not paid the season entry "
                              "fee (if there is one)."
                            : "When the pool week is completed, the pool administrator can reward the top finishers "
                              "in the pool.  This form can also show which members have not paid the weekly entry "
                              "fee (if there is one) for that week.");
        Help.AddHelp("Edit Finances", kEditHelp);

        if (!ShowModal()) {
            Unload();
            return false;
        }
        // WriteMembers adds to its arguments, so it gets zeroed locals; the caller's values change
        // only after the write has committed.
        int32_t paid = 0, unpaid = 0;
        double payout = 0;
        WriteMembers(Season, paid, unpaid, payout);
        Paid = paid;
        Unpaid = unpaid;
        Payout = payout;
        Unload();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

void frmAccounting::SetTitle(int32_t WeekID, bool Season) {
    // An open week warns before anything else; the season view also warns when the week is not the
    // last one.
    if (modBase::IsWeekOpen(WeekID)) {
        titleImage_ = kWarningImage;
        titleText_ = kOpenWeek;
    } else if (!Season) {
        titleImage_ = "sysDate";
        titleText_ = "Week Finances:";
    } else if (clsData().IsThisTheLastWeek(WeekID)) {
        titleImage_ = "sysDate";
        titleText_ = "Season Finances:";
    } else {
        titleImage_ = kWarningImage;
        titleText_ = "Caution: This is not the final week!";
    }
}

void frmAccounting::AddMemberHeader() {
    // The member column takes what the rank, the two money columns and 16 pixels leave: an
    // available width of 425 gives 425 - 272 = 153.
    memberWidth_ = lstTable.AvailableWidth() - (kRankWidth + 2 * kMoneyWidth + 16);
    lstTable.AddRow(kHeaderRow);
    const vb::Variant h(kHeaderRow);
    const int32_t widths[] = {kRankWidth, memberWidth_, kMoneyWidth, kMoneyWidth};
    const char* texts[] = {"Rank", "Member", "Fee", "Payout"};
    for (int32_t cell = kRank; cell <= kPayout; ++cell) {
        lstTable.AddCell(h, widths[cell - 1], kHeaderBack, kHeaderText);
        lstTable.FormatCell(h, cell, kCentre, {}, texts[cell - 1], {}, true);
    }
}

void frmAccounting::LoadMembers(bool Season) {
    auto rs = modBase::OpenQuery(Season ? clsData().qrySeasonFinances(weekID_) : clsData().qryWeekFinances(weekID_));
    const int32_t widths[] = {kRankWidth, memberWidth_, kMoneyWidth, kMoneyWidth};
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string key = kMemberPrefix + vb::Trim(rs->Fields("MemID").Value().ToString());
        const vb::Variant k(key);
        lstTable.AddRow(key, true);
        for (int32_t width : widths) lstTable.AddCell(k, width);
        // A null rank reads as 0.
        const auto rank = static_cast<int32_t>(number(rs->Fields(Season ? "SeasonRank" : "WeekRank").Value()));
        lstTable.FormatCell(k, kRank, kCentre, {}, rank == kUnranked ? "---" : std::to_string(rank));
        lstTable.FormatCell(k, kMember, {},
                            modBase::SecurityImageKey(static_cast<int32_t>(number(rs->Fields("Security").Value()))),
                            vb::Trim(rs->Fields("Member").Value().ToString()));
        // A member counts as paid only while the pool has a positive fee.
        const bool paid = flag(rs->Fields("Paid").Value()) && fee_ > 0;
        if (Season) {
            // Season: not applicable for members who are not season players and for free players;
            // otherwise Paid, or an empty tag, with a bold Unpaid shown only when there is a fee.
            const bool notApplicable =
                !flag(rs->Fields("SeasonPlayer").Value()) || flag(rs->Fields("PlaysFree").Value());
            if (notApplicable) {
                ShowFee(key, kNotApplicable, false);
            } else if (paid) {
                ShowFee(key, kPaid, false);
            } else {
                lstTable.CellTag(k, kFee, "");
                if (fee_ > 0) lstTable.FormatCell(k, kFee, kCentre, {}, kUnpaid, {}, true);
            }
        } else {
            // Week: the row tag keeps the member's selection count, so that EditMember can later
            // tell whether an unpaid member owes the fee; a member with no selections, or a pool
            // with no fee, gets no fee text.
            const double selections = number(rs->Fields("NumSelections").Value());
            lstTable.RowTag(key, NumberText(selections));
            if (flag(rs->Fields("PlaysFree").Value())) {
                ShowFee(key, kNotApplicable, false);
            } else if (paid) {
                ShowFee(key, kPaid, false);
            } else if (selections > 0 && fee_ > 0) {
                ShowFee(key, kUnpaid, true);
            }
        }
        ShowPayout(key, number(rs->Fields("Winnings").Value()));
    }
}

// The tag doubles as the cell's text, so WriteMembers can read the state back; an empty tag clears
// the text.
void frmAccounting::ShowFee(const std::string& Key, const std::string& Tag, bool Bold) {
    const vb::Variant k(Key);
    lstTable.CellTag(k, kFee, Tag);
    if (Tag.empty()) {
        lstTable.FormatCell(k, kFee, {}, {}, std::string());
    } else {
        lstTable.FormatCell(k, kFee, kCentre, {}, Tag, {}, Bold);
    }
}

void frmAccounting::ShowPayout(const std::string& Key, double Amount) {
    const vb::Variant k(Key);
    // The tag keeps the full number that EditMember and WriteMembers read back; the text is the
    // money form, blank for zero.
    lstTable.CellTag(k, kPayout, NumberText(Amount));
    if (Amount != 0) {
        lstTable.FormatCell(k, kPayout, kRight, {}, MoneyText(Amount));
    } else {
        lstTable.FormatCell(k, kPayout, {}, {}, std::string());
    }
}

void frmAccounting::EditMember(bool Season) {
    const std::string key = lstTable.CurrentKey();
    // When no member row is current, for instance the header, only a message is shown.
    if (!startsWith(key, kMemberPrefix)) {
        modFile::ShowMessage(kNoRow, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    const vb::Variant k(key);
    const std::string feeText = lstTable.CellText(k, kFee);
    const std::string feeTag = lstTable.CellTag(k, kFee);
    double amount = TagNumber(lstTable.CellTag(k, kPayout));
    bool paid = false;

    auto dialog = std::make_unique<frmFinances>();
    // With no fee, or a member the fee does not apply to, the payment box is disabled; Paid is
    // preset only when the cell shows Paid.
    if (fee_ == 0 || feeText == kNotApplicable) {
        dialog->DisablePayment();
    } else if (fee_ > 0 && feeText == kPaid) {
        paid = true;
    }
    dialog->AllowNegatives(false);
    dialog->AllowZero(true);
    const bool saved =
        dialog->GetFinances(modBase::KeyToID(key), Season ? "Season Finances" : weekDescription_, paid, amount);
    forms::Release(dialog);
    if (!saved) return;

    lstTable.AutoRefresh(false);
    // A not-applicable fee cell is left as it is. Otherwise the dialog's answer decides: Paid; or,
    // for the season, an empty tag with a bold Unpaid; or, for a week, Unpaid only when the row's
    // selection count is not zero, else a blank cell.
    if (feeTag != kNotApplicable) {
        if (paid) {
            ShowFee(key, kPaid, false);
        } else if (Season) {
            lstTable.CellTag(k, kFee, "");
            lstTable.FormatCell(k, kFee, kCentre, {}, kUnpaid, {}, true);
        } else if (TagNumber(lstTable.RowTag(key)) != 0) {
            ShowFee(key, kUnpaid, true);
        } else {
            ShowFee(key, "", false);
        }
    }
    ShowPayout(key, amount);
    lstTable.AutoRefresh(true);
}

// Clears the week's (or every member's season) figures and writes the
// table's back, all or nothing.
void frmAccounting::WriteMembers(bool Season, int32_t& Paid, int32_t& Unpaid, double& Payout) {
    // Every statement fails with an error and all of them share the transaction, so a failure
    // writes nothing.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    dao::Database& db = modBase::Pool();
    const std::string week = dao::sql::Integer(weekID_);
    // Clearing first makes members without a row end up unpaid with nothing won: every member for
    // the season, the week's rows for a week.
    if (Season) {
        db.Execute("UPDATE tblMembers SET Paid=False, Winnings=0;", dao::dbFailOnError);
    } else {
        db.Execute("UPDATE tblPicks SET Paid=False WHERE WeekID=" + week, dao::dbFailOnError);
        db.Execute("UPDATE tblWeek SET Winnings=0 WHERE WeekID=" + week, dao::dbFailOnError);
    }
    // Rows are counted from 1; the header is skipped by its key.
    for (int32_t row = 1; row <= lstTable.RowCount(); ++row) {
        const std::string key = lstTable.ReturnKey(row);
        if (!startsWith(key, kMemberPrefix)) continue;
        const vb::Variant k(key);
        const std::string member = dao::sql::Integer(modBase::KeyToID(key));
        const std::string tag = lstTable.CellTag(k, kFee);
        const bool paid = tag == kPaid;
        const double amount = TagNumber(lstTable.CellTag(k, kPayout));
        if (Season) {
            db.Execute("UPDATE tblMembers SET Paid=" + dao::sql::Boolean(paid) +
                           ", Winnings=" + dao::sql::Number(amount) + " WHERE MemID=" + member,
                       dao::dbFailOnError);
        } else {
            db.Execute("UPDATE tblPicks SET Paid=" + dao::sql::Boolean(paid) + " WHERE MemID=" + member +
                           " AND WeekID=" + week,
                       dao::dbFailOnError);
            db.Execute("UPDATE tblWeek SET Winnings=" + dao::sql::Number(amount) + " WHERE MemID=" + member +
                           " AND WeekID=" + week,
                       dao::dbFailOnError);
        }
        if (paid) ++Paid;
        // Unpaid counts differ: for the season any empty fee tag counts, even in a pool with no
        // fee; for a week only the Unpaid tag does.
        if (Season ? tag.empty() : tag == kUnpaid) ++Unpaid;
        Payout += amount;
    }
    transaction.Commit();
}

// ---- miscellaneous fees ------------------------------------------------------------------------

bool frmAccounting::CheckMiscFees(int32_t WeekID, const std::string& WeekDescription, double& Amount) {
    // Same flow as CheckMembers for the fee list: Amount is set only after OK, to the total that
    // WriteFees returns.
    try {
        Load();
        mode_ = kFeesMode;
        weekID_ = WeekID;
        weekDescription_ = WeekDescription;
        // The pool's Title setting heads the table; a missing setting leaves lblWeek's caption as
        // laid out.
        skippingMissingRecord([&] { lblWeek.Caption(modBase::GetPoolSetting("Title").ToString()); });
        titleImage_ = "sysMoney";
        titleText_ = "Miscellaneous Fees:";
        lstTable.AutoRefresh(false);
        skippingMissingRecord([&] { LoadFees(); });
        lstTable.AutoRefresh(true);
        lstTable.Visible(true);

        mnuAction.AddMenu("keyAddMisc", "Add Misc Fee", false, "sysNew");
        mnuAction.AddMenu("keyEditMisc", "Edit Misc Fee", false, "sysEdit");
        mnuAction.AddGap(8);
        mnuAction.AddMenu("keyDelMisc", "Delete Misc Fee", false, "sysDelete");
        FinishMenu();
        Help.AddHelp("Overview",
                     "The Pool Administrator can add miscellaneous fees for running the pool, or include the cost "
                     "of the program, etc.");
        Help.AddHelp("Add Misc Fee", "Use this option to add a miscellaneous fee to the pool.");
        Help.AddHelp("Edit Misc Fee", "Highlight an existing fee item in order to highlight it.");
        Help.AddHelp("Delete Misc Fee", "Highlight an existing fee item in order to delete it.");

        if (!ShowModal()) {
            Unload();
            return false;
        }
        Amount = WriteFees();
        Unload();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

void frmAccounting::LoadFees() {
    lstTable.AddRow(kHeaderRow);
    const vb::Variant h(kHeaderRow);
    const int32_t widths[] = {lstTable.AvailableWidth() - kMoneyWidth, kMoneyWidth};
    const char* texts[] = {"Description", "Amount"};
    for (int32_t cell = kDescription; cell <= kAmount; ++cell) {
        lstTable.AddCell(h, widths[cell - 1], kHeaderBack, kHeaderText);
        lstTable.FormatCell(h, cell, kCentre, {}, texts[cell - 1], {}, true);
    }
    auto rs = modBase::OpenQuery(clsData().qryMiscFees());
    for (; !rs->Eof(); rs->MoveNext()) {
        // The amount's number text as row tag marks a stored, unchanged fee.
        const double amount = number(rs->Fields("Amount").Value());
        AddFeeRow(kFeePrefix + vb::Trim(rs->Fields("FeeID").Value().ToString()),
                  vb::Trim(rs->Fields("Description").Value().ToString()), amount, NumberText(amount));
    }
}

void frmAccounting::AddFeeRow(const std::string& Key, const std::string& Description, double Amount,
                              const std::string& Tag) {
    const vb::Variant k(Key);
    lstTable.AddRow(Key, true);
    // Same widths as the header: the description takes all but the amount column.
    lstTable.AddCell(k, lstTable.AvailableWidth() - kMoneyWidth);
    lstTable.AddCell(k, kMoneyWidth);
    ShowFeeRow(Key, Description, Amount, false);
    lstTable.RowTag(Key, Tag);
}

void frmAccounting::ShowFeeRow(const std::string& Key, const std::string& Description, double Amount, bool Deleted) {
    const vb::Variant k(Key);
    lstTable.FormatCell(k, kDescription, {}, Deleted ? "sysDelete" : "sysMoney", Description, {}, true);
    lstTable.FormatCell(k, kAmount, kRight, {}, MoneyText(Amount), {}, true, {}, {}, Deleted);
}

// A fee added here has a key that names no stored fee: "fee" and the time
// of day, with a counter so that two fees added within a second differ.
void frmAccounting::AddFee() {
    double amount = 0;
    std::string description;
    auto dialog = std::make_unique<frmFee>();
    const bool saved = dialog->EditFee(amount, description);
    forms::Release(dialog);
    if (!saved) return;
    lstTable.AutoRefresh(false);
    // Example: the third fee added at 14:05:09 gets "fee14:05:09.3"; the ':' marks it as not
    // stored.
    AddFeeRow(kFeePrefix + vb::Format(vb::Now(), "hh:mm:ss") + "." + std::to_string(++addedFees_), description, amount,
              kAdded);
    lstTable.AutoRefresh(true);
}

void frmAccounting::EditFee() {
    const std::string key = lstTable.CurrentKey();
    // Without a current fee row the menu item does nothing.
    if (!startsWith(key, kFeePrefix)) return;
    const vb::Variant k(key);
    double amount = dialogs::AmountOf(lstTable.CellText(k, kAmount));
    std::string description = vb::Trim(lstTable.CellText(k, kDescription));
    auto dialog = std::make_unique<frmFee>();
    const bool saved = dialog->EditFee(amount, description);
    forms::Release(dialog);
    if (!saved) return;
    lstTable.AutoRefresh(false);
    ShowFeeRow(key, description, amount, false);
    // A stored fee becomes changed; an added one stays add, so it is inserted rather than updated.
    // Editing a row marked for deletion restores it, since its tag is overwritten.
    lstTable.RowTag(key, key.find(':') == std::string::npos ? kChanged : kAdded);
    lstTable.AutoRefresh(true);
}

void frmAccounting::DeleteFee() {
    const std::string key = lstTable.CurrentKey();
    if (!startsWith(key, kFeePrefix)) return;
    if (modFile::ShowMessage(kDeleteQuestion, modFile::vbYesNo | modFile::vbQuestion, modFile::ProductTitle) !=
        modFile::vbYes)
        return;
    // Deleting only marks the row: it stays listed with the delete image until the write.
    const vb::Variant k(key);
    lstTable.AutoRefresh(false);
    ShowFeeRow(key, vb::Trim(lstTable.CellText(k, kDescription)), dialogs::AmountOf(lstTable.CellText(k, kAmount)),
               true);
    lstTable.RowTag(key, kDeleted);
    lstTable.AutoRefresh(true);
}

// Writes every change of the list, all or nothing, and gives the new total.
double frmAccounting::WriteFees() {
    // Example: a stored unchanged fee of 10, an added 5 and a deleted stored 3 give a total of 15,
    // one insert and one delete.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    dao::Database& db = modBase::Pool();
    double total = 0;
    for (int32_t row = 1; row <= lstTable.RowCount(); ++row) {
        const std::string key = lstTable.ReturnKey(row);
        if (!startsWith(key, kFeePrefix)) continue;
        const vb::Variant k(key);
        // Keys made by AddFee contain ':' and name no FeeID; stored keys go through KeyToID, the
        // others get 0, which no statement uses.
        const bool stored = key.find(':') == std::string::npos;
        const std::string state = lstTable.RowTag(key);
        const std::string feeID = dao::sql::Integer(stored ? modBase::KeyToID(key) : 0);
        // A deleted fee that was never stored is simply dropped.
        if (state == kDeleted) {
            if (stored) db.Execute("DELETE FROM tblFees WHERE FeeID=" + feeID, dao::dbFailOnError);
            continue;
        }
        // Amounts are read from the shown text, for unchanged rows too.
        const double amount = dialogs::AmountOf(lstTable.CellText(k, kAmount));
        const std::string description = dao::sql::Text(vb::Trim(lstTable.CellText(k, kDescription)));
        total += amount;
        if (state == kChanged) {
            db.Execute("UPDATE tblFees SET Amount=" + dao::sql::Number(amount) + ", Description=" + description +
                           " WHERE FeeID=" + feeID,
                       dao::dbFailOnError);
        } else if (state == kAdded) {
            db.Execute("INSERT INTO tblFees (Amount, Description) VALUES (" + dao::sql::Number(amount) + ", " +
                           description + ")",
                       dao::dbFailOnError);
        }
    }
    transaction.Commit();
    return total;
}
