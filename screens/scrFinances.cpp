// The member finances screen: loading, the member chooser in both layouts,
// the banner and the actions. The table itself is built in scrFinancesTable.cpp.
#include "screens/scrFinances.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/frmFinances.h"
#include "screens/FinancesMoney.h"
#include "winsupport/Pewterkit.h"

namespace {

// Help texts handed to SetHelp in UserControl_Initialize, one per topic: the screen overview and
// one for each action that LoadMember puts in the menu.
constexpr const char* kOverview =
    "Select a member from the list to view their financial status in the pool.  The form will show the entire "
    "schedule and whether or not the member has any unpaid weeks.  Highlight an item in order to edit that item.  "
    "The last item will show their season status.  The weekly payouts can be automatically configured in Pool "
    "Setup, but if not, or those values need to be over-written, then this form would be used to make those "
    "changes.";
constexpr const char* kEditHelp =
    "When an item is highlighted from the list, this item will edit that item.  You can also double-click on that "
    "item to do the same thing.";
constexpr const char* kPayHelp =
    "This option makes it easy for the Pool Administrator to mark off all the weeks as paid in cases where the "
    "member pays for the entire schedule in advance.  This option will not change the season status if there is an "
    "entry fee for the season.";
constexpr const char* kPrintHelp = "Use this option to print out the finances report for the selected member.";

// Fills the member chooser in name order; each item key is kMemberPrefix plus MemID, the same form
// LoadMember and OpenDropDown build when they select a member again.
constexpr const char* kMembers = "SELECT * FROM tblMembers ORDER BY Member;";
constexpr const char* kMemberPrefix = "dbM";
constexpr const char* kPlaysFreeSuffix = " (Plays For Free)";
constexpr const char* kNoMemberText = "No Member Selected";

// mnuAction layout value that shows the chooser as a strip: the selMembers button with lstMembers
// floated below it on demand; any other layout shows lstMembers as a fixed panel and hides
// selMembers.
constexpr int32_t kStripLayout = 1;
constexpr int32_t kStripSlot = 182;
constexpr int32_t kPanelSlot = 32;
// Enter and Esc arrive as character codes in KeyPress, Down as a key code in KeyDown.
constexpr int16_t kEnterKey = 13;
constexpr int16_t kEscKey = 27;
constexpr int16_t kDownKey = 40;
// Drop-down: rows of the list, its frame, and the room it leaves at the screen's bottom.
constexpr int32_t kListRow = 18;
// Added once to the list height, so 10 members give 10 * 18 + 4 = 184 pixels before any clipping.
constexpr int32_t kListFrame = 4;
constexpr int32_t kListInset = 3;
// Banner drawing, in pixels.
constexpr int32_t kImageAt = 2;
// Text starts right of the image drawn at kImageAt, so the name never overlaps it.
constexpr int32_t kTextLeft = 22;
constexpr int32_t kTextTop = 4;

void warn(const char* text) { modFile::ShowMessage(text, modFile::vbExclamation, modFile::ProductTitle); }

// Null or Empty counts as 0, so a pool with no fee setting behaves as one with no fee.
double number(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }

}  // namespace

scrFinances::scrFinances(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::MemberView, "Member Finances", ""),
      lstPayouts(*this, "lstPayouts") {
    UseMainList(lstPayouts);
}

scrFinances::~scrFinances() = default;

void scrFinances::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    lstPayouts.Font().Name("MS Sans Serif");
    lstPayouts.Font().Size(8.25F);
    lstPayouts.ImageClass(modBase::ImageLibrary);
    lstMembers.Font().Name("MS Sans Serif");
    lstMembers.Font().Size(8.25F);
    SetHelp({{"Overview", kOverview},
             {"Edit Highlight", kEditHelp},
             {"Pay All Weeks", kPayHelp},
             {"Print Finances", kPrintHelp}});

    picMember.Paint.Connect([this] { picMember_Paint(); });
    lstPayouts.RowDblClicked.Connect([this](const std::string&) { EditSelectedItem(); });
    // Enter in the table is swallowed (set to 0) and opens the edit only when a row is
    // highlighted.
    lstPayouts.KeyPress.Connect([this](int16_t& KeyAscii) {
        if (KeyAscii != kEnterKey) return;
        KeyAscii = 0;
        if (!lstPayouts.CurrentKey().empty()) EditSelectedItem();
    });
    lstMembers.ItemSelected.Connect([this](const std::string& key) { lstMembers_ItemSelected(key); });
    selMembers.ButtonClicked.Connect([this] { OpenDropDown(); });
    selMembers.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) {
        if (KeyCode == kDownKey) OpenDropDown();
    });
    lstMembers.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) {
        // Esc closes the floating list only in strip layout; in panel layout the list is always
        // shown.
        if (StripLayout() && KeyCode == kEscKey) CloseDropDown();
    });
    lstMembers.KeyPress.Connect([this](int16_t& KeyAscii) {
        if (!StripLayout() || KeyAscii != kEnterKey) return;
        KeyAscii = 0;
        PickFromDropDown();
    });
    lstMembers.MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) {
        if (StripLayout()) PickFromDropDown();
    });
    // Leaving the floating list closes it; the Visible check keeps CloseDropDown from pulling
    // focus back to selMembers once the list is already hidden.
    lstMembers.LostFocus.Connect([this] {
        if (StripLayout() && lstMembers.Visible()) CloseDropDown();
    });
}

bool scrFinances::StripLayout() const { return mnuAction.Layout() == kStripLayout; }

// True only for a nonzero member chosen in the pool that is still the open PoolDatabase; after
// another pool is opened this turns false, which blocks edit, pay and print.
bool scrFinances::HasMember() const {
    return selectedMemberID_ != 0 && !pool_.expired() && pool_.lock() == modBase::PoolDatabase;
}

// ---- loading -----------------------------------------------------------------------------------

void scrFinances::LoadScreen(int32_t, const std::string&) { LoadMember(0); }

// Order: drop a member left from another pool, reread the fees, rebuild the menu and chooser for
// the current layout, refill the member list, then choose the member from the argument or the
// saved setting.
void scrFinances::LoadMember(int32_t UseMemberID) {
    try {
        ForgetOtherPool();
        KeepWeek(0, "");
        // Fees are read on every load so the edit dialog, PayAllWeeks and the table's Unpaid marks
        // follow the current pool setup.
        weekMoney_ = number(modBase::GetPoolSetting("WeekMoney"));
        seasonMoney_ = number(modBase::GetPoolSetting("SeasonMoney"));
        BuildMenu({{},
                   {"keyEdit", "&Edit Highlight", "sysEdit"},
                   {"keyPay", "Pay All &Weeks", "sysMoney"},
                   {},
                   {"keyPrint", "&Print Finances", "sysPrint"},
                   {}});
        const bool strip = StripLayout();
        // Refresh stays off while the chooser slot and gap are added, so the menu is laid out once
        // at the end.
        mnuAction.AutoRefresh(false);
        mnuAction.AddControl(kChooserSlot, strip ? kStripSlot : kPanelSlot);
        mnuAction.AddGap(kMenuGap);
        selMembers.Visible(strip);
        lstMembers.Border(strip ? wdList::BorderFlat : wdList::BorderSunken);
        lstMembers.Visible(!strip);
        Layout();
        mnuAction.AutoRefresh(true);
        LoadMemberList();

        int32_t memberID = UseMemberID;
        if (memberID != 0) {
            modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(memberID),
                                   modBase::PoolIniPath);
        } else {
            memberID = modBase::ReadIniLong(modBase::PoolIni::Settings::LastMemberSelected, modBase::PoolIniPath);
        }
        // Any ID below 1 leaves the screen without a member and the table as it was.
        if (memberID < 1) return;
        selectedMemberID_ = memberID;
        pool_ = modBase::PoolDatabase;
        memberName_ = modBase::GetMemberName(memberID, memberImageKey_);
        picMember.Refresh();
        const std::string key = kMemberPrefix + std::to_string(memberID);
        lstMembers.SelectItem(key);
        // In strip layout lstMembers_ItemSelected ignores selections, so the button and the table
        // are filled here directly.
        if (strip) {
            selMembers.Image(memberImageKey_);
            selMembers.Text(memberName_);
            LoadMemberFinances(memberID);
        }
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// A member chosen in another pool is dropped with its table.
void scrFinances::ForgetOtherPool() {
    // Nothing to do when no member is chosen or the member still belongs to the open pool;
    // otherwise every piece of member state, the table and the chooser are cleared and the banner
    // repainted.
    if (selectedMemberID_ == 0 || HasMember()) return;
    selectedMemberID_ = 0;
    memberName_.clear();
    memberImageKey_.clear();
    memberPlaysFree_ = false;
    pool_.reset();
    lstPayouts.Clear();
    selMembers.Text("");
    selMembers.Image("");
    picMember.Refresh();
}

void scrFinances::LoadMemberList() {
    lstMembers.AutoRefresh(false);
    lstMembers.Clear();
    try {
        auto rs = modBase::OpenQuery(kMembers);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A Null security level takes the image key of level 0.
            const vb::Variant level = rs->Fields("Security").Value();
            lstMembers.AddItem(kMemberPrefix + vb::Trim(rs->Fields("MemID").Value().ToString()),
                               vb::Trim(rs->Fields("Member").Value().Text()),
                               modBase::SecurityImageKey(level.IsNull() ? 0 : level.ToLong()));
        }
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
    const int32_t count = lstMembers.ItemCount();
    // Counts what reached the list even if the query failed part way: 1 gives "1 member", 3 gives
    // "3 members".
    SetStatus(count == 1 ? "1 member" : std::to_string(count) + " members", "");
    lstMembers.AutoRefresh(true);
}

// ---- the member chooser ------------------------------------------------------------------------

void scrFinances::ChooseMember(const std::string& ItemKey, const std::string& Name, const std::string& Image) {
    // Ties the member to the pool open now; loading the table and saving the choice are left to
    // the callers.
    selectedMemberID_ = modBase::KeyToID(ItemKey);
    pool_ = modBase::PoolDatabase;
    memberName_ = Name;
    memberImageKey_ = Image;
    selMembers.Image(memberImageKey_);
    selMembers.Text(memberName_);
}

void scrFinances::ShowFormTab() {
    if (tabScreen.TabSelected() != kFormTab) tabScreen.SelectTab(kFormTab);
}

void scrFinances::lstMembers_ItemSelected(const std::string& ItemKey) {
    // In strip layout moving through the floating list only highlights; the choice is made by
    // Enter or a click in PickFromDropDown.
    if (StripLayout()) return;
    ChooseMember(ItemKey, lstMembers.ItemText(ItemKey), lstMembers.ItemImage(ItemKey));
    LoadMemberFinances(selectedMemberID_);
    picMember.Refresh();
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(selectedMemberID_),
                           modBase::PoolIniPath);
    ShowFormTab();
    SetSelectStatus(memberName_);
}

void scrFinances::OpenDropDown() {
    if (!StripLayout() || lstMembers.Visible()) return;
    try {
        const float top = selMembers.Top() + selMembers.Height();
        // The list sits under the button at one row per member; if it would pass the screen's
        // bottom it is cut to end kMargin above it, e.g. top 100 and ScaleHeight 500 give 500 -
        // (100 + kMargin).
        float height = static_cast<float>(lstMembers.ItemCount() * kListRow + kListFrame);
        if (top + height > ScaleHeight()) height = ScaleHeight() - (top + kMargin);
        // Shifted right by kListInset and narrowed by the same amount, so its right edge lines up
        // with the button.
        lstMembers.Move(selMembers.Left() + kListInset, top, selMembers.Width() - kListInset, height);
        // Highlights the current member, so Enter without moving keeps the same choice.
        lstMembers.SelectItem(kMemberPrefix + std::to_string(selectedMemberID_));
        lstMembers.Visible(true);
        lstMembers.ZOrder();
        lstMembers.SetFocus();
    } catch (const std::exception&) {
        // The drop-down stays closed.
    }
}

void scrFinances::CloseDropDown() {
    try {
        lstMembers.Visible(false);
        // Focus goes back to the button so Down can reopen the list.
        selMembers.SetFocus();
    } catch (const std::exception&) {
        // Nothing to undo.
    }
}

void scrFinances::PickFromDropDown() {
    const std::string key = lstMembers.CurrentItem();
    // Enter or a click with nothing highlighted just closes the list.
    if (key.empty()) {
        CloseDropDown();
        return;
    }
    try {
        // The button is updated before the list closes, then the table, the banner, the saved
        // choice and the tab follow, as in panel layout.
        ChooseMember(key, lstMembers.ItemText(key), lstMembers.ItemImage(key));
        CloseDropDown();
        LoadMemberFinances(selectedMemberID_);
        picMember.Refresh();
        modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(selectedMemberID_),
                               modBase::PoolIniPath);
        ShowFormTab();
    } catch (const std::exception&) {
        // What was picked stays picked.
    }
}

// ---- the member banner -------------------------------------------------------------------------

std::string scrFinances::BannerText() const {
    if (memberName_.empty()) return kNoMemberText;
    return memberPlaysFree_ ? memberName_ + kPlaysFreeSuffix : memberName_;
}

void scrFinances::picMember_Paint() {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(picMember.ScaleWidth());
    const auto height = static_cast<int32_t>(picMember.ScaleHeight());
    auto dc = New<_clsDC>();
    // Drawing goes to an off-screen context sized to the picture and is copied to it at the end by
    // Blast; if that context cannot be set up nothing is painted.
    if (!dc->SetupDC(static_cast<int32_t>(picMember.hDC()), width, height)) return;
    dc->ChangeFont(Font().Name(), Font().Size(), kTrue);
    dc->Backcolor(forms::vbWindowBackground);
    // With no member the "sysBlocked" image is shown beside kNoMemberText.
    const std::string image = memberName_.empty() ? "sysBlocked" : memberImageKey_;
    if (modBase::ImageLibrary && !image.empty())
        modBase::ImageLibrary->DrawImage(vb::Variant(image), static_cast<gdi::HDC>(dc->hDC()), kImageAt, kImageAt,
                                         modBase::TranslateColor(forms::vbWindowBackground),
                                         clsImages::kDrawOnBackground);
    dc->DrawText(kTextLeft, kTextTop, width, height, BannerText(), 0, kTrue);
    dc->Blast(0, 0);
}

// ---- actions -----------------------------------------------------------------------------------

void scrFinances::OnMenuClicked(const std::string& Key) {
    // Keys match those given to BuildMenu in LoadMember; any other key is ignored.
    if (Key == "keyEdit") {
        EditSelectedItem();
    } else if (Key == "keyPay") {
        PayAllWeeks();
    } else if (Key == "keyPrint") {
        PrintFinances();
    }
}

void scrFinances::PrintFinances() {
    if (!HasMember()) {
        warn(kNoMember);
        return;
    }
    // The report is chosen by the member's list key and titled with the banner text, so a free
    // player's report carries the suffix.
    PrintReportOf("vwMembers", "keyFinances", kMemberPrefix + std::to_string(selectedMemberID_), BannerText());
}

void scrFinances::EditSelectedItem() {
    if (!HasMember()) {
        warn(kNoMember);
        return;
    }
    // Only the administrator reaches this screen; the check keeps any other way in closed too.
    if (!IsAdministrator()) {
        warn(kNoAuthority);
        return;
    }
    try {
        // Reads the current total from the total row's winnings cell; the edited row's old amount
        // is taken out here and its new amount added back at the end, e.g. total 50, row 20, new
        // 35 gives 30 + 35 = 65, without reloading the table.
        const std::string totalText = lstPayouts.CellText(vb::Variant(std::string(kTotalRow)), 3);
        double total = totalText.empty() ? 0 : dialogs::AmountOf(totalText);
        const std::string key = lstPayouts.CurrentKey();
        if (key.empty()) {
            warn(kNoRow);
            return;
        }
        // The season row has no week, so weekID 0; its paid flag and winnings live on the member's
        // record.
        const bool season = key == kSeasonRow;
        const int32_t weekID = season ? 0 : modBase::KeyToID(key);
        const std::string description = season ? "Season" : clsData().GetWeekDescription(weekID);
        bool paid = lstPayouts.CellText(vb::Variant(key), 2) == "Paid";
        double amount = CellAmount(key);
        total -= amount;

        auto dialog = std::make_unique<frmFinances>();
        // Payment is disabled for a free player, or when the pool charges nothing for that kind of
        // row (season fee for the season row, weekly fee otherwise).
        if (memberPlaysFree_ || (season ? seasonMoney_ : weekMoney_) == 0) dialog->DisablePayment();
        dialog->AllowNegatives(false);
        dialog->AllowZero(true);
        const bool saved = dialog->GetFinances(selectedMemberID_, description, paid, amount);
        forms::Release(dialog);
        // Nothing is written unless GetFinances reports a save.
        if (!saved) return;
        // The database is written first: if it throws, the catch reports it and the table keeps
        // its old values.
        WriteEdit(key, weekID, paid, amount);
        // A row left unpaid reads "Unpaid" only if its fee tag is nonzero: the week's pick count,
        // or "1" on the season row.
        WriteFee(key, paid, !paid && financemoney::TagNumber(lstPayouts.CellTag(vb::Variant(key), 2)) != 0);
        WriteWinnings(key, amount);
        WriteTotal(total + amount);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// One row's paid flag and winnings, both or neither.
void scrFinances::WriteEdit(const std::string& Key, int32_t WeekID, bool Paid, double Amount) {
    const std::string member = dao::sql::Integer(selectedMemberID_);
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    dao::Database& db = modBase::Pool();
    // Season row: paid flag and winnings go to tblMembers; a week row splits them between tblPicks
    // and tblWeek, so both statements must succeed before Commit is reached.
    if (Key == kSeasonRow) {
        db.Execute("UPDATE tblMembers SET Paid=" + dao::sql::Boolean(Paid) + ", Winnings=" + dao::sql::Number(Amount) +
                       " WHERE MemID=" + member,
                   dao::dbFailOnError);
    } else {
        const std::string week = dao::sql::Integer(WeekID);
        db.Execute(
            "UPDATE tblPicks SET Paid=" + dao::sql::Boolean(Paid) + " WHERE WeekID=" + week + " AND MemID=" + member,
            dao::dbFailOnError);
        db.Execute("UPDATE tblWeek SET Winnings=" + dao::sql::Number(Amount) + " WHERE WeekID=" + week +
                       " AND MemID=" + member,
                   dao::dbFailOnError);
    }
    transaction.Commit();
}

void scrFinances::PayAllWeeks() {
    // Checks in order; the first that fails gives the only message shown.
    const char* refusal = !HasMember()         ? kNoMember
                          : !IsAdministrator() ? kNoAuthority
                          : memberPlaysFree_   ? kPlaysFree
                          : weekMoney_ == 0    ? kNoWeekFee
                                               : nullptr;
    if (refusal) {
        warn(refusal);
        return;
    }
    if (modFile::ShowMessage(kPayAllQuestion, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle) !=
        modFile::vbYes)
        return;
    try {
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        // Only the week rows are marked paid; the season's paid flag in tblMembers is left as it
        // was.
        modBase::Pool().Execute("UPDATE tblPicks SET Paid=True WHERE MemID=" + dao::sql::Integer(selectedMemberID_),
                                dao::dbFailOnError);
        transaction.Commit();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
    // The table shows what is stored, whether the update went through or not.
    LoadMemberFinances(selectedMemberID_);
}
