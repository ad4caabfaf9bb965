// The Enter Picks screen. Sections: life and events; loading and the menu;
// the member lists; MoveMember; selection, focus and opening a sheet; layout
// and pages.
#include "screens/scrPicks.h"

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/PickScreenLink.h"
#include "screens/frmSelect.h"

namespace {

constexpr const char* kTitle = "Enter Picks";
constexpr const char* kReportView = "vwAllPicks";
constexpr const char* kOpenCaption = "Open Selections";
constexpr const char* kCompleteCaption = "Completed Selections";
constexpr const char* kNoMember = "A member needs to be selected from the list.";
constexpr const char* kOnlyOwn = "You can only edit your own selections.";
constexpr const char* kCheckImage = "sysCheck";
constexpr const char* kQuestionImage = "sysQuestion";
constexpr const char* kPartialMark = " *";

// The member card: 140 x 18 pixels, a gap of 1, filling columns downwards.
constexpr int32_t kCardWidth = 140;
constexpr int32_t kCardHeight = 18;
constexpr int32_t kCardGap = 1;
constexpr int32_t kFlowColumns = 1;
constexpr int32_t kCaptionHeight = 17;
constexpr int32_t kListGap = 16;  // between the two halves of the frame
constexpr int32_t kUnderCaption = 2;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int16_t kEnter = 13;
constexpr int16_t kPoolAssistant = 1;

constexpr const char* kSheetFont = "MS Sans Serif";
constexpr float kSheetFontSize = 8.25F;

// Each step of the card moves and of the frame's layout stands alone: one
// that fails leaves the rest to run.
template <class Step>
void Ignoring(Step&& step) {
    try {
        step();
    } catch (...) {}
}

std::string CardKey(int32_t MemID) { return "key" + std::to_string(MemID); }

void ShowWarning(const std::string& Text) { modFile::ShowMessage(Text, modFile::vbExclamation, modFile::ProductTitle); }

void GiveFont(forms::Control& c, bool Bold = false) { c.Font(forms::Font(kSheetFont, kSheetFontSize, Bold)); }

}  // namespace

std::function<void(int32_t, int32_t)> scrPicks::OpenSheet = &frmSelect::OpenSheet;

// ---- life and events ------------------------------------------------------------------------------------

scrPicks::scrPicks(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Comment, kTitle, kReportView, "picFrame"),
      picFrame(picContent),
      lblOpen(picContent, "lblOpen"),
      lstOpen(picContent, "lstOpen"),
      lblComplete(picContent, "lblComplete"),
      lstComplete(picContent, "lstComplete"),
      lstPicks(*this, "lstPicks") {
    picklink::MoveMember = [this](int32_t MemberID, int16_t NumSelections, int16_t NumGames) {
        MoveMember(MemberID, NumSelections, NumGames);
    };
}

void scrPicks::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    picFrame.BackColor(forms::vbWindowBackground);
    for (forms::Label* label : {&lblOpen, &lblComplete}) {
        label->Alignment(forms::vbCenter);
        label->BackColor(forms::vbApplicationWorkspace);
        label->ForeColor(kWhite);
        GiveFont(*label, true);
        label->Height(kCaptionHeight);
    }
    lblOpen.Caption(kOpenCaption);
    lblComplete.Caption(kCompleteCaption);
    // The card views sit in a picture box, which does not site what it holds.
    for (wdIcons* list : {&lstOpen, &lstComplete}) {
        list->Site();
        list->AutoRefresh(false);
        list->Font(forms::Font(kSheetFont, kSheetFontSize));
        list->ImageClass(modBase::ImageLibrary);
    }
    GiveFont(lstPicks);
    lstPicks.ImageClass(modBase::ImageLibrary);
    lstPicks.Visible(false);
    // Back to front on the page: the member lists, the help, the table, the comment.
    Help.ZOrder(forms::vbBringToFront);
    lstPicks.ZOrder(forms::vbBringToFront);
    Comment.ZOrder(forms::vbBringToFront);
    ConnectEvents();
}

scrPicks::~scrPicks() { picklink::MoveMember = nullptr; }

void scrPicks::ConnectEvents() {
    picFrame.Resize.Connect([this] { picFrame_Resize(); });
    ConnectList(lstOpen, openListKey_, lstComplete, completeListKey_);
    ConnectList(lstComplete, completeListKey_, lstOpen, openListKey_);
    lstPicks.RowSelected.Connect([this](const std::string& RowKey) { selectedMemberKey_ = RowKey; });
    lstPicks.RowDblClicked.Connect([this](const std::string& RowKey) {
        selectedMemberKey_ = RowKey;
        EnterSelection();
    });
}

void scrPicks::ConnectList(wdIcons& List, std::string& ListKey, wdIcons& Other, std::string& OtherKey) {
    List.IconSelected.Connect([this, &List, &ListKey](const std::string& IconKey) {
        ListKey = IconKey;
        selectedMemberKey_ = IconKey;
        selectStatus_ = List.IconText(IconKey, kMemberCell);
        SetSelectStatus(selectStatus_);
    });
    List.IconDblClicked.Connect([this, &ListKey](const std::string& IconKey) {
        ListKey = IconKey;
        selectedMemberKey_ = IconKey;
        EnterSelection();
    });
    List.KeyPress.Connect([this](int16_t& KeyAscii) {
        if (KeyAscii != kEnter) return;
        KeyAscii = 0;
        EnterSelection();
    });
    List.GotFocus.Connect(
        [this, &List, &ListKey, &Other, &OtherKey] { HandOverFocus(List, ListKey, Other, OtherKey); });
}

// ---- loading and the menu ----------------------------------------------------------------------------------

// Errors of the frame's steps reach the caller; the lists report their own.
void scrPicks::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    KeepWeek(WeekID, WeekDescription);
    selectedMemberKey_.clear();
    openListKey_.clear();
    completeListKey_.clear();
    const bool admin = IsAdministrator();
    std::vector<std::pair<std::string, std::string>> help = {
        {"Overview",
         "The Member Selections view shows which members have their pick sheets completed and which have not."},
        {"Enter Selection", "Select a member to enter their picks."},
        {"Print Selections", "This option is used to print everyone's picks in one report."},
        {"View All Picks",
         "With this item checked, the screen will show everyone's picks.  For network users, this option is only "
         "available after the Pool Administrator closes the network in Week Status."}};
    if (admin) {
        help.emplace_back("Add Comment",
                          "The Pool Administrator can add or change a comment for this screen.  Comments will also "
                          "appear on printed reports.");
        help.emplace_back("Export Data",
                          "The Pool Administrator can export all the pick information into a comma-delimited file.  "
                          "This information can be used by export resources such as spreadsheets or databases to view "
                          "the data outside the program.");
        help.emplace_back("Email Missing",
                          "If the program is setup to use email (see Pool Setup), then this option will open an email "
                          "form to email users in the pool about getting their picks into the system.  Any pool "
                          "members who do not have their picks completed and have an email address on file will "
                          "automatically be placed in the address field.");
    }
    SetHelp(help);
    const MenuItem gap;
    std::vector<MenuItem> menu = {
        gap, {kEnterKey, "&Enter Selection", "sysEdit"}, gap, {kPrintKey, "&Print Selections", "sysPrint"},
        gap, {kViewAllKey, "&View All Picks", "", true}, gap};
    if (admin) {
        menu.insert(menu.end(),
                    {{kCommentKey, "Add &Comment", "sysNote"}, gap, {kExportKey, "E&xport Data", "sysExport"}, gap});
        if (modBase::ProgramIni::Mail::SetUp()) menu.insert(menu.end(), {{kMailKey, "Email Missing", "sysMail"}, gap});
    }
    BuildMenu(menu);
    // Others see everybody's picks only once the week's picks are locked.
    mnuAction.MenuEnabled(kViewAllKey, admin || !modBase::IsNetworkOpen(WeekID));
    LoadMemberLists();
}

void scrPicks::OnMenuClicked(const std::string& Key) {
    if (Key == kEnterKey) {
        EnterSelection();
    } else if (Key == kPrintKey) {
        PrintReport();
    } else if (Key == kViewAllKey) {
        // The click has already flipped the tick.
        if (mnuAction.MenuValue(kViewAllKey)) {
            LoadAllPicks();
        } else {
            LoadMemberLists();
        }
    } else if (Key == kCommentKey) {
        EditComment();  // refuses everybody but the administrator itself
    } else if (Key == kExportKey) {
        ExportData();
    } else if (Key == kMailKey) {
        EmailMissing();
    }
}

// ---- the member lists ------------------------------------------------------------------------------------

void scrPicks::LoadMemberLists() {
    try {
        lstPicks.Visible(false);
        FillMemberLists();
        picFrame.Visible(true);
        CountCards();
        selectStatus_.clear();
        SetStatus(std::to_string(lstOpen.IconCount()) + " remaining", selectStatus_);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrPicks::FillMemberLists() {
    for (wdIcons* list : {&lstOpen, &lstComplete}) {
        list->AutoRefresh(false);
        list->ClearSet();
        list->SetIconFrame(kCardWidth, kCardHeight, kCardGap, kFlowColumns);
        const auto cell = [&](const char* key, int32_t l, int32_t t, int32_t r, int32_t b) {
            list->AddCell(key, l, t, r, b, forms::vbWindowBackground, forms::vbWindowText, 0, true);
        };
        cell(kBorderCell, 0, 0, kCardWidth, kCardHeight);
        cell(kStatusCell, 1, 1, 17, 17);
        cell(kMemberCell, 17, 1, kCardWidth - 1, 17);
    }
    // The rows go straight into the cards: a pool's thousands of members
    // are not kept as a recordset's values first.
    struct Columns {
        int32_t picks, games, complete, member, memID, security;
    };
    std::optional<Columns> at;
    const clsData catalogue;
    modBase::Pool().ReadRows(catalogue.qrySelectionStatus(WeekID()), [&](const dao::QueryRow& row) {
        if (!at)
            at = Columns{row.Ordinal("NumSelections"), row.Ordinal("NumGamesInList"), row.Ordinal("IsComplete"),
                         row.Ordinal("Member"),        row.Ordinal("MemID"),          row.Ordinal("Security")};
        const bool complete = row.Whole(at->complete) != 0;
        const bool partial = !row.IsNull(at->picks) && !row.IsNull(at->games) && row.Whole(at->picks) > 0 &&
                             row.Whole(at->picks) < row.Whole(at->games);
        const std::string name = vb::Trim(row.Text(at->member));
        const std::string key = CardKey(row.Whole(at->memID));
        wdIcons& list = complete ? lstComplete : lstOpen;
        list.AddIcon(key);
        list.IconTag(key, name);
        list.FormatCell(key, kStatusCell, std::string(), complete ? kCheckImage : kQuestionImage);
        list.FormatCell(key, kMemberCell, partial ? name + kPartialMark : name,
                        modBase::SecurityImageKey(row.Whole(at->security)));
    });
    lstOpen.AutoRefresh(true);
    lstComplete.AutoRefresh(true);
}

void scrPicks::CountCards() {
    lblOpen.Caption(std::string(kOpenCaption) + " (" + std::to_string(lstOpen.IconCount()) + ")");
    lblComplete.Caption(std::string(kCompleteCaption) + " (" + std::to_string(lstComplete.IconCount()) + ")");
}

// ---- MoveMember ----------------------------------------------------------------------------------------------

void scrPicks::MoveMember(int32_t MemberID, int16_t NumSelections, int16_t NumGames) {
    const std::string key = CardKey(MemberID);
    const bool partial = NumSelections > 0 && NumSelections < NumGames;
    // The card's text loses its mark, and gets it again in the open list
    // while the sheet is partial; the card stays where it is.
    Ignoring([&] {
        wdIcons* list = lstOpen.KeyExist(key) ? &lstOpen : lstComplete.KeyExist(key) ? &lstComplete : nullptr;
        if (!list) return;
        std::string text = list->IconText(key, kMemberCell);
        if (text.empty()) return;
        if (text.size() > 1 && text.back() == '*') text = vb::Trim(text.substr(0, text.size() - 1));
        if (list == &lstOpen && partial) text += kPartialMark;
        list->FormatCell(key, kMemberCell, text);
        list->Refresh();
    });
    if (NumSelections > 0 && NumSelections == NumGames && lstOpen.KeyExist(key)) {
        Ignoring([&] { MoveCard(lstOpen, lstComplete, key, kCheckImage, lstOpen.IconText(key, kMemberCell)); });
    } else if (NumSelections < NumGames && NumGames > 0 && lstComplete.KeyExist(key)) {
        Ignoring([&] {
            std::string text = lstComplete.IconText(key, kMemberCell);
            if (partial) text += kPartialMark;
            MoveCard(lstComplete, lstOpen, key, kQuestionImage, text);
        });
    }
    Ignoring([&] { CountCards(); });
    Ignoring([&] { SetStatus(std::to_string(lstOpen.IconCount()) + " remaining", selectStatus_); });
}

// The card goes into the other list at its place by name, selected there,
// and leaves the list it was in last. When it was that list's current card
// (the member just opened from it), its neighbour becomes current there and
// is the member opened next: that list keeps the focus with the neighbour
// marked, so a user entering sheet after sheet never reopens the one just
// saved. Otherwise the other list takes the focus on the moved card.
void scrPicks::MoveCard(wdIcons& From, wdIcons& To, const std::string& Key, const std::string& StatusImage,
                        const std::string& Text) {
    bool wasCurrent = false;
    Ignoring([&] { wasCurrent = From.IconKey(From.IconIndex()) == Key; });
    Ignoring([&] {
        To.AutoRefresh(false);
        To.AddIcon(Key);
        To.IconTag(Key, From.IconTag(Key));
    });
    Ignoring([&] {
        To.FormatCell(Key, kStatusCell, {}, StatusImage);
        To.FormatCell(Key, kMemberCell, Text, From.IconImage(Key, kMemberCell));
    });
    Ignoring([&] { To.SortIcons(kMemberCell); });
    Ignoring([&] { To.SelectIcon(Key); });
    Ignoring([&] { To.AutoRefresh(true); });
    Ignoring([&] { From.DeleteIcon(Key); });
    bool neighbour = false;
    Ignoring([&] { neighbour = wasCurrent && From.IconIndex() > 0; });
    if (!neighbour) {
        Ignoring([&] { To.SetFocus(); });
        return;
    }
    // The moved card is remembered as that list's card; only one list shows
    // a selection, the one with the focus.
    Ignoring([&] { To.SelectIcon(std::string()); });
    Ignoring([&] { From.SetFocus(); });
}

// ---- selection, focus and opening a sheet ---------------------------------------------------------------------

// The list that gets the focus takes back the card it had and the selection
// away from the other list, which remembers its own for later.
void scrPicks::HandOverFocus(wdIcons& List, const std::string& ListKey, wdIcons& Other, std::string& OtherKey) {
    // A list that had no card of its own takes its first one: the card the
    // focus marks is then the member that Enter opens.
    const std::string key = ListKey.empty() && List.IconIndex() == 0 ? List.IconKey(1) : ListKey;
    if (key.empty()) return;
    List.SelectIcon(key);
    // The card may have stayed current in this list, which raises nothing:
    // the member to open is still the one shown selected.
    if (List.KeyExist(key) && selectedMemberKey_ != key) {
        selectedMemberKey_ = key;
        selectStatus_ = List.IconText(key, kMemberCell);
        SetSelectStatus(selectStatus_);
    }
    const std::string otherSelected = Other.IconKey(Other.IconIndex());
    if (otherSelected.empty()) return;
    OtherKey = otherSelected;
    Other.SelectIcon(std::string());
}

void scrPicks::EnterSelection() {
    if (selectedMemberKey_.empty()) {
        forms::Screen.MousePointer(forms::vbDefault);
        ShowWarning(kNoMember);
        return;
    }
    const int32_t memID = modBase::KeyToID(selectedMemberKey_);
    if (modBase::CurrentSecurity > kPoolAssistant && memID != modBase::CurrentMemID) {
        ShowWarning(kOnlyOwn);
        return;
    }
    forms::Screen.MousePointer(forms::vbHourglass);
    if (OpenSheet) OpenSheet(memID, WeekID());
}

// ---- layout and pages ------------------------------------------------------------------------------------------

void scrPicks::PlaceContent(const Rect& Area) {
    (void)Area;
    Ignoring([&] { lstPicks.Move(picFrame.Left(), picFrame.Top(), picFrame.Width(), picFrame.Height()); });
}

void scrPicks::picFrame_Resize() {
    const int32_t half = static_cast<int32_t>(std::lround(picFrame.ScaleWidth() - kListGap)) / 2;
    const float listTop = lblOpen.Top() + lblOpen.Height() + kUnderCaption;
    const float listHeight = picFrame.ScaleHeight() - lblOpen.Height();
    Ignoring([&] { lblOpen.Move(0, 0, static_cast<float>(half)); });
    Ignoring([&] { lstOpen.Move(0, listTop, static_cast<float>(half), listHeight); });
    Ignoring([&] { lblComplete.Move(lblOpen.Left() + lblOpen.Width() + kListGap, 0, static_cast<float>(half)); });
    Ignoring([&] { lstComplete.Move(lblComplete.Left(), lstOpen.Top(), static_cast<float>(half), lstOpen.Height()); });
}

// The frame shows and hides the member lists' box; on the Form page the
// all-picks table takes its place while "View All Picks" is ticked. Nothing
// is filled again.
void scrPicks::ShowContent(bool Visible) {
    const bool table = Visible && mnuAction.MenuValue(kViewAllKey);
    lstPicks.Visible(table);
    if (table) picFrame.Visible(false);
}
