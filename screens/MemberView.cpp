// The member screens' chooser, banner, loading and print.
//
// Sections: set-up; loading; the member list and the choice; the drop-down;
// the banner; print.
#include "screens/MemberView.h"

#include <charconv>
#include <exception>
#include <utility>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "winsupport/Pewterkit.h"

namespace {

constexpr int32_t kStripLayout = 1;
constexpr int32_t kStripSlotWidth = 182;  // the chooser box in the menu strip
constexpr int32_t kPanelSlotHeight = 32;  // the list in the menu panel, grown to the menu's foot by the frame
constexpr int16_t kFlatBorder = 3;
constexpr int16_t kSunkenBorder = 1;

// The drop-down list under the chooser box, in pixels.
constexpr int32_t kDropDownInset = 3;
constexpr int32_t kItemHeight = 18;
constexpr int32_t kDropDownBorder = 4;
constexpr int32_t kScreenFootGap = 8;

constexpr int16_t kKeyEscape = 27;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kKeyEnter = 13;

// The banner, in pixels.
constexpr int32_t kImageLeft = 2;
constexpr int32_t kImageTop = 2;
constexpr int32_t kTextLeft = 22;
constexpr int32_t kTextTop = 4;
constexpr const char* kNoMemberImage = "sysBlocked";

constexpr const char* kMembersQuery = "SELECT * FROM tblMembers ORDER BY Member;";
constexpr const char* kFontName = "MS Sans Serif";
constexpr float kFontSize = 8.25F;

std::string trimmedText(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.Text()); }

// One step of the drop-down's handlers: a step that fails is passed over
// and the next one runs.
template <class Step>
void guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // Passed over.
    }
}

void setFont(forms::Font& font) {
    font.Name(kFontName);
    font.Size(kFontSize);
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

MemberView::MemberView(forms::ControlContainer& container, std::string name, const Texts& texts,
                       const std::string& TableName)
    : ScreenFrame(container, std::move(name), Kind::MemberView, texts.Title, ""),
      table_(*this, TableName),
      texts_(texts) {
    lstMembers.ItemSelected.Connect([this](const std::string& Key) { lstMembers_ItemSelected(Key); });
    lstMembers.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) { lstMembers_KeyDown(KeyCode); });
    lstMembers.KeyPress.Connect([this](int16_t& KeyAscii) { lstMembers_KeyPress(KeyAscii); });
    lstMembers.LostFocus.Connect([this] { lstMembers_LostFocus(); });
    lstMembers.MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) { lstMembers_MouseDown(); });
    selMembers.ButtonClicked.Connect([this] { selMembers_ButtonClicked(); });
    selMembers.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) { selMembers_KeyDown(KeyCode); });
    picMember.Paint.Connect([this] { picMember_Paint(); });
}

MemberView::~MemberView() = default;

// After the frame's set-up, which hands the chooser the image library.
void MemberView::UserControl_Initialize() {
    setFont(lstMembers.Font());
    setFont(table_.Font());
    table_.ImageClass(modBase::ImageLibrary);
    ScreenFrame::UserControl_Initialize();
    // The help stays for the screen's life: loading never rebuilds it.
    SetHelp({{"Overview", texts_.Overview}, {texts_.PrintCaption, texts_.PrintHelp}});
}

bool MemberView::StripLayout() const { return mnuAction.Layout() == kStripLayout; }

// The banner lies where the frame put it; the table takes the rest of the page.
void MemberView::PlaceContent(const Rect& Area) { table_.Move(Area.Left, Area.Top, Area.Width, Area.Height); }

void MemberView::ShowContent(bool Visible) { table_.Visible(Visible); }

// ---- loading ------------------------------------------------------------------------------------

void MemberView::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    LoadScreen(WeekID, WeekDescription, 0);
}

void MemberView::LoadScreen(int32_t WeekID, const std::string& WeekDescription, int32_t UseMemberID) {
    try {
        KeepWeek(WeekID, WeekDescription);
        SetUpMenu();
        FillMembers();
        ShowMember(UseMemberID);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// The member given, else the one remembered.
void MemberView::ShowMember(int32_t UseMemberID) {
    int32_t member = UseMemberID;
    if (member != 0)
        RememberMember(member);
    else
        member = RememberedMember();
    if (member < 1) return;  // nobody chosen anew: the banner and the table stay
    memID_ = member;
    memberName_ = modBase::GetMemberName(memID_, memberImage_);
    picMember_Paint();
    // Down the menu panel the list's choice completes it (when the member is listed).
    lstMembers.SelectItem(kMemberPrefix + std::to_string(memID_));
    if (!StripLayout()) return;
    selMembers.Image(memberImage_);
    selMembers.Text(memberName_);
    FillTable(memID_);
}

// The print item, then the chooser's slot: a box in the strip, a list down
// the panel. The frame puts the chooser onto the slot.
void MemberView::SetUpMenu() {
    const MenuItem gap;
    BuildMenu({gap, {kPrintKey, texts_.PrintCaption, "sysPrint"}, gap});
    mnuAction.AutoRefresh(false);
    if (StripLayout()) {
        mnuAction.AddControl(kChooserSlot, kStripSlotWidth);
        selMembers.Visible(true);
        lstMembers.Border(kFlatBorder);
        lstMembers.Visible(false);
    } else {
        mnuAction.AddControl(kChooserSlot, kPanelSlotHeight);
        lstMembers.Border(kSunkenBorder);
        lstMembers.Visible(true);
        lstMembers.ZOrder(forms::vbBringToFront);
        selMembers.Visible(false);
    }
    mnuAction.AddGap(kMenuGap);
    // The slot is measured once the menu has laid its items out.
    mnuAction.AutoRefresh(true);
    Layout();
}

// A remembered member that is not a whole number counts as none.
int32_t MemberView::RememberedMember() {
    if (modBase::PoolIniPath.empty()) return 0;
    const std::string stored =
        vb::Trim(modBase::ReadIniValue(modBase::PoolIni::Settings::LastMemberSelected, modBase::PoolIniPath));
    int32_t id = 0;
    const char* end = stored.data() + stored.size();
    const auto [last, error] = std::from_chars(stored.data(), end, id);
    if (error != std::errc() || last != end) return 0;
    return id;
}

void MemberView::RememberMember(int32_t MemID) {
    if (modBase::PoolIniPath.empty()) return;
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(MemID), modBase::PoolIniPath);
}

// ---- the member list and the choice -------------------------------------------------------------

// Every member, active or not, by name. An error ends the fill: the members
// listed so far stay.
void MemberView::FillMembers() {
    try {
        lstMembers.AutoRefresh(false);
        lstMembers.Clear();
        auto rs = modBase::OpenQuery(kMembersQuery);
        for (; !rs->Eof(); rs->MoveNext()) {
            const vb::Variant security = rs->Fields("Security").Value();
            lstMembers.AddItem(kMemberPrefix + trimmedText(rs->Fields("MemID").Value()),
                               vb::Variant(trimmedText(rs->Fields("Member").Value())),
                               modBase::SecurityImageKey(security.IsNull() ? 0 : security.ToLong()));
        }
        rs->Close();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    const int32_t count = lstMembers.ItemCount();
    SetStatus(count == 1 ? "1 member" : std::to_string(count) + " members", "");
    lstMembers.AutoRefresh(true);
}

// Down the menu panel a member is chosen as soon as it becomes current.
void MemberView::lstMembers_ItemSelected(const std::string& ItemKey) {
    if (StripLayout()) return;
    Choose(ItemKey);
    SelectFormTab();
    selMembers.Image(memberImage_);
    selMembers.Text(memberName_);
    SetSelectStatus(memberName_);
}

// The member of a list item: the table, the banner and the setting follow.
void MemberView::Choose(const std::string& ItemKey) {
    memID_ = modBase::KeyToID(ItemKey);
    memberName_ = lstMembers.ItemText(ItemKey);
    memberImage_ = lstMembers.ItemImage(ItemKey);
    FillTable(memID_);
    picMember_Paint();
    RememberMember(memID_);
}

void MemberView::SelectFormTab() {
    if (tabScreen.TabSelected() != kFormTab) tabScreen.SelectTab(kFormTab);
}

// ---- the drop-down ------------------------------------------------------------------------------

// Opens the list under the chooser box, cut to end 8 pixels above the
// screen's foot, with the chosen member highlighted.
void MemberView::selMembers_ButtonClicked() {
    if (!StripLayout() || lstMembers.Visible()) return;
    guarded([&] {
        const auto left = static_cast<int32_t>(selMembers.Left()) + kDropDownInset;
        const auto top = static_cast<int32_t>(selMembers.Top() + selMembers.Height());
        const int32_t width = static_cast<int32_t>(selMembers.Width()) - kDropDownInset;
        int32_t height = kItemHeight * lstMembers.ItemCount() + kDropDownBorder;
        const auto inner = static_cast<int32_t>(ScaleHeight());
        if (inner < top + height) height = inner - (top + kScreenFootGap);
        lstMembers.Move(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                        static_cast<float>(height));
    });
    guarded([&] { lstMembers.SelectItem(memID_ == 0 ? std::string() : kMemberPrefix + std::to_string(memID_)); });
    guarded([&] { lstMembers.Visible(true); });
    guarded([&] { lstMembers.ZOrder(forms::vbBringToFront); });
    guarded([&] { lstMembers.SetFocus(); });
}

void MemberView::selMembers_KeyDown(int16_t& KeyCode) {
    if (KeyCode == kKeyDown) selMembers_ButtonClicked();
}

void MemberView::CloseDropDown() {
    guarded([&] { lstMembers.Visible(false); });
    guarded([&] { selMembers.SetFocus(); });
}

// A click that made an item current, or Enter: the current item is chosen.
void MemberView::TakeDropDownItem() {
    const std::string key = lstMembers.CurrentItem();
    if (key.empty()) {
        CloseDropDown();
        return;
    }
    guarded([&] {
        memID_ = modBase::KeyToID(key);
        memberName_ = lstMembers.ItemText(key);
        memberImage_ = lstMembers.ItemImage(key);
    });
    guarded([&] { selMembers.Image(memberImage_); });
    guarded([&] { selMembers.Text(memberName_); });
    CloseDropDown();
    guarded([&] { FillTable(memID_); });
    guarded([&] { picMember_Paint(); });
    guarded([&] { RememberMember(memID_); });
    guarded([&] { SelectFormTab(); });
}

void MemberView::lstMembers_MouseDown() {
    if (StripLayout()) TakeDropDownItem();
}

void MemberView::lstMembers_KeyDown(int16_t& KeyCode) {
    if (StripLayout() && KeyCode == kKeyEscape) CloseDropDown();
}

void MemberView::lstMembers_KeyPress(int16_t& KeyAscii) {
    if (!StripLayout() || KeyAscii != kKeyEnter) return;
    KeyAscii = 0;
    lstMembers_MouseDown();
}

void MemberView::lstMembers_LostFocus() {
    if (StripLayout() && lstMembers.Visible()) CloseDropDown();
}

// ---- the banner ---------------------------------------------------------------------------------

// The chosen member's security image and name, drawn off-screen and copied
// at once; "No Member Selected" under the blocked sign when there is none.
void MemberView::picMember_Paint() {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(picMember.ScaleWidth());
    const auto height = static_cast<int32_t>(picMember.ScaleHeight());
    if (width <= 0 || height <= 0) return;
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(static_cast<int32_t>(picMember.hDC()), width, height)) return;
    dc->ChangeFont(Font().Name(), Font().Size(), kTrue);
    dc->Backcolor(forms::vbWindowBackground);
    const bool named = !memberName_.empty();
    if (modBase::ImageLibrary)
        modBase::ImageLibrary->DrawImage(
            vb::Variant(named ? memberImage_ : std::string(kNoMemberImage)), static_cast<gdi::HDC>(dc->hDC()),
            kImageLeft, kImageTop, modBase::TranslateColor(forms::vbWindowBackground), clsImages::kDrawOnBackground);
    dc->DrawText(kTextLeft, kTextTop, width, height, named ? memberName_ : kNoMemberBanner, 0, kTrue);
    dc->Blast(0, 0);
}

// ---- print --------------------------------------------------------------------------------------

void MemberView::OnMenuClicked(const std::string& Key) {
    if (Key == kPrintKey) PrintMember();
}

// Any member chosen may be printed by every user; a member deleted since it
// was remembered goes with an empty name.
void MemberView::PrintMember() {
    if (PrintRefused()) return;
    if (memID_ == 0) {
        modFile::ShowMessage(kNoMember, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    PrintReportOf("vwMembers", texts_.ReportSubType, kMemberPrefix + std::to_string(memID_), memberName_);
}
