/*
 * Lists the pool's members as one-row cards in name order, each with an icon for the member's
 * security level, or a blocked icon for an inactive member. LoadScreen keeps the week, builds help
 * and menu by the user's level, then fills the cards straight from a query. Add and edit change
 * one card and re-sort rather than reload. Cards are keyed by kMemberPrefix plus the member ID,
 * and KeyToID turns the selected key back into the ID used by the editor, the delete and the
 * password change.
 */
#include "screens/scrMembers.h"

#include <exception>
#include <memory>
#include <optional>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/MemberLinks.h"
#include "screens/PoolWrites.h"
#include "screens/frmMember.h"

namespace {

// Prefix of every card key, so MemID 12 gives the key "dbM12"; ShowCard, AddMember and EditMember
// all build keys this way and must agree.
constexpr const char* kMemberPrefix = "dbM";
// Card frame in pixels, used as one row per card; the cells in LoadMembers are laid out inside
// this 200 by 20 box.
constexpr int32_t kCardWidth = 200;
constexpr int32_t kCardHeight = 20;
constexpr int32_t kCardGap = 2;
constexpr int32_t kRowsDownwards = 0;
constexpr int16_t kAlignLeft = 0;
// The member ID that DeleteMember refuses to delete.
constexpr int32_t kAdministratorID = 1;

// Ordering by Member makes the cards arrive alphabetically, so LoadMembers needs no sort after the
// fill.
constexpr const char* kMembersQuery =
    "SELECT tblMembers.MemID, tblMembers.Member, tblMembers.Security, tblMembers.Active, tblMembers.Notes FROM "
    "tblMembers ORDER BY tblMembers.Member;";

constexpr const char* kOverviewFull =
    "Shows the current membership list for the pool.  The Pool Administrator can add, edit, or delete members from "
    "the pool.  Members have different security levels assigned to them: A Pool Administrator level has full access "
    "to everything, a Pool Assistant can enter and view other member's selections, a Network User can enter only "
    "their own selections, and a Generic User does not have network accessibility.  The security levels are only an "
    "issue if members will be connecting to the database themselves, otherwise, they should all be entered as "
    "Generic Members with the exception of the Pool Administrator themselves.";

}  // namespace

// The selection handler copies the chosen card's keyUser text, the member's name, into the status
// bar.
scrMembers::scrMembers(forms::ControlContainer& container, const std::string& name)
    : ScreenFrame(container, name, Kind::Cards, "Members", "vwAllMembers") {
    lstMembers.ImageClass(modBase::ImageLibrary);
    lstMembers.AutoRefresh(false);
    HandleCardKeys(lstMembers);
    UseMainList(lstMembers);
    lstMembers.IconSelected.Connect(
        [this](const std::string& Key) { SetSelectStatus(lstMembers.IconText(vb::Variant(Key), "keyUser")); });
}

scrMembers::~scrMembers() = default;

// ---- loading ----------------------------------------------------------------

void scrMembers::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    // KeepWeek runs first so the frame holds the week before anything else; any exception is
    // reported here rather than passed to the caller.
    try {
        KeepWeek(WeekID, WeekDescription);
        SetUpHelp();
        SetUpMenu();
        LoadMembers();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// An administrator gets five topics, others two; both then get Print Members, and only an
// administrator on a non-network client gets Import Members, the same rule SetUpMenu and
// ImportMembers apply.
void scrMembers::SetUpHelp() {
    const bool admin = IsAdministrator();
    std::vector<std::pair<std::string, std::string>> topics;
    if (admin) {
        topics = {
            {"Overview", kOverviewFull},
            {"Add Member", "Use this option to add a member to the database."},
            {"Edit Member", "Highlight a member in order to edit their profile."},
            {"Delete Member",
             "Highlight a member in order to delete them.  If they participated in some weeks, those weeks would have "
             "to be 'reclosed' in order to compile the statistics correctly."},
            {"Add Comment",
             "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on "
             "printed reports."},
        };
    } else {
        topics = {{"Overview", "Shows the current membership list for the pool."},
                  {"Change Password",
                   "Network users can change their own password (and only their own password), by using this "
                   "function."}};
    }
    topics.push_back({"Print Members", "Use this option to print a listing of the members in the pool."});
    // Same condition as the Import menu item, so the help never describes an option the menu
    // lacks.
    if (admin && !modBase::NetworkClient)
        topics.push_back({"Import Members",
                          "If creating a new database, members can be imported from another Pickwarden database."});
    SetHelp(topics);
}

// Gap entries separate groups. Non-administrators get only Change Password and Print; every list
// ends with a gap.
void scrMembers::SetUpMenu() {
    const MenuItem gap;
    std::vector<MenuItem> items;
    if (IsAdministrator()) {
        items = {gap,
                 {"keyAdd", "&Add Member", "sysMembers"},
                 {"keyEdit", "&Edit Member", "sysEdit"},
                 gap,
                 {"keyDelete", "&Delete Member", "sysDelete"},
                 gap,
                 {"keyComment", "Add &Comment", "sysNote"},
                 gap,
                 {"keyPrint", "&Print Members", "sysPrint"}};
        if (!modBase::NetworkClient) {
            items.push_back(gap);
            items.push_back({"keyImport", "&Import Members", "sysImport"});
        }
    } else {
        items = {gap, {"keyChange", "&Change Password", "sysKey"}, gap, {"keyPrint", "&Print Members", "sysPrint"}};
    }
    items.push_back(gap);
    BuildMenu(items);
}

// Clears the set and rebuilds the template on each load: a frame cell, a fill cell inset by one
// pixel, a 16-pixel logo at (2,2) and the name from x 18. Redraw stays off during the fill.
void scrMembers::LoadMembers() {
    lstMembers.AutoRefresh(false);
    lstMembers.ClearSet();
    lstMembers.SetIconFrame(kCardWidth, kCardHeight, kCardGap, kRowsDownwards);
    lstMembers.AddCell("keyFrame", 0, 0, 200, 20, forms::vbButtonFace, forms::vbWindowText, kAlignLeft, true);
    lstMembers.AddCell("keyFill", 1, 1, 199, 19, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    lstMembers.AddCell("keyLogo", 2, 2, 18, 18, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    lstMembers.AddCell("keyUser", 18, 3, 199, 18, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    // The rows go straight into the cards: a pool's thousands of members
    // are not kept as a recordset's values first.
    struct Columns {
        int32_t memID, member, security, active;
    };
    // Column ordinals are looked up once, from the first row, and reused for every later row. An
    // empty result never runs the callback, so no cards are added and the count shows zero.
    std::optional<Columns> at;
    try {
        modBase::Pool().ReadRows(kMembersQuery, [&](const dao::QueryRow& row) {
            if (!at)
                at = Columns{row.Ordinal("MemID"), row.Ordinal("Member"), row.Ordinal("Security"),
                             row.Ordinal("Active")};
            // A non-Null Active of 0 shows "sysBlocked". A Null Active counts as active and gets
            // the security icon instead.
            const std::string image = !row.IsNull(at->active) && row.Whole(at->active) == 0
                                          ? std::string("sysBlocked")
                                          : modBase::SecurityImageKey(row.Whole(at->security));
            ShowCard(row.Whole(at->memID), vb::Trim(row.Text(at->member)), image);
        });
    } catch (...) {
        lstMembers.AutoRefresh(true);
        throw;
    }
    lstMembers.AutoRefresh(true);
    // The cards were just rebuilt, so no selection is shown in the status bar.
    SetSelectStatus("");
    ShowCount();
}

void scrMembers::ShowCount() { SetCountStatus(lstMembers.IconCount(), "member", "members"); }

// Appends without sorting; the query order covers a full load, and AddMember and EditMember call
// SortIcons afterwards.
void scrMembers::ShowCard(int32_t MemID, const std::string& Member, const std::string& ImageKey) {
    const std::string key = kMemberPrefix + std::to_string(MemID);
    lstMembers.AddIcon(key);
    lstMembers.FormatCell(key, "keyLogo", std::nullopt, ImageKey);
    lstMembers.FormatCell(key, "keyUser", Member);
}

// ---- actions ------------------------------------------------------------------

void scrMembers::OnMenuClicked(const std::string& Key) {
    if (Key == "keyAdd")
        AddMember();
    else if (Key == "keyEdit")
        EditMember();
    else if (Key == "keyDelete")
        DeleteMember();
    else if (Key == "keyComment")
        EditComment();
    else if (Key == "keyChange")
        ChangePassword();
    else if (Key == "keyPrint")
        PrintReport();
    else if (Key == "keyImport")
        ImportMembers();
}

// The editor returns the new ID, name and icon key through its reference arguments. Only on
// success is one card appended, re-sorted by name, selected and counted, so the full list is never
// reloaded.
void scrMembers::AddMember() {
    if (!IsAdministrator()) return;
    forms::Screen.MousePointer(forms::vbHourglass);
    auto editor = std::make_unique<frmMember>();
    int32_t memID = 0;
    std::string name, image;
    if (editor->AddMember(memID, name, image)) {
        const std::string key = kMemberPrefix + std::to_string(memID);
        ShowCard(memID, name, image);
        lstMembers.SortIcons("keyUser", true);
        lstMembers.SelectIcon(vb::Variant(key));
        ShowCount();
    }
    forms::Release(editor);
    forms::Screen.MousePointer(forms::vbDefault);
}

// The selected key is turned into an ID before the editor opens. On success only the logo and name
// cells change, then the cards are re-sorted so a renamed member moves to their place in name
// order.
void scrMembers::EditMember() {
    if (!IsAdministrator()) return;
    const std::string selected = lstMembers.IconSelected();
    if (selected.empty()) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kNoMember, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    int32_t memID = modBase::KeyToID(selected);
    forms::Screen.MousePointer(forms::vbHourglass);
    auto editor = std::make_unique<frmMember>();
    std::string name, image;
    if (editor->EditMember(memID, name, image)) {
        const std::string key = kMemberPrefix + std::to_string(memID);
        lstMembers.FormatCell(key, "keyLogo", std::nullopt, image);
        lstMembers.FormatCell(key, "keyUser", name);
        lstMembers.SortIcons("keyUser", true);
        lstMembers.SelectIcon(vb::Variant(key));
        // Selecting the card that was selected raises nothing: the status
        // bar takes the new name here.
        SetSelectStatus(lstMembers.IconText(vb::Variant(key), "keyUser"));
    }
    forms::Release(editor);
    forms::Screen.MousePointer(forms::vbDefault);
}

// Checks run in this order: a selection, not the administrator's ID, then the user's confirmation.
// The card and the count change only after Commit, so a failed delete is reported and the card
// stays.
void scrMembers::DeleteMember() {
    if (!IsAdministrator()) return;
    const std::string selected = lstMembers.IconSelected();
    if (selected.empty()) {
        modFile::ShowMessage(kNoMemberToDelete, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    const int32_t memID = modBase::KeyToID(selected);
    if (memID == kAdministratorID) {
        modFile::ShowMessage(kAdministratorStays, modFile::vbCritical, modFile::ProductTitle);
        return;
    }
    if (modFile::ShowMessage(kDeleteQuestion, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle) !=
        modFile::vbYes)
        return;
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        modBase::Pool().Execute(
            "DELETE DISTINCTROW tblMembers.MemID From tblMembers WHERE tblMembers.MemID=" + dao::sql::Integer(memID),
            dao::dbFailOnError);
        transaction.Commit();
        lstMembers.DeleteIcon(vb::Variant(selected));
        ShowCount();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
    forms::Screen.MousePointer(forms::vbDefault);
}

// There is no level check here, so any user may reach it. The selected card must be the signed-in
// member's own (CurrentMemID); otherwise it warns and changes nothing.
void scrMembers::ChangePassword() {
    const std::string selected = lstMembers.IconSelected();
    if (selected.empty()) {
        modFile::ShowMessage(kNoMember, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    if (modBase::KeyToID(selected) != modBase::CurrentMemID) {
        modFile::ShowMessage(kOwnPasswordOnly, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    if (memberlinks::ChangePassword(modBase::CurrentMemID))
        modFile::ShowMessage(kPasswordChanged, modFile::vbInformation, modFile::ProductTitle);
}

// A cancelled dialog returns an empty path and nothing happens. The open pool's name is taken
// before the import, and after a successful import the main window reopens that pool, when it is a
// frmMain. The pointer is reset on every path.
void scrMembers::ImportMembers() {
    if (!IsAdministrator() || modBase::NetworkClient) return;
    forms::Form* main = dialogs::MainWindow();
    // The dialog is owned by the main window's handle, or by 0 when there is no main window.
    const std::string source =
        modFile::ShowOpenDialog(main ? static_cast<int32_t>(main->hWnd()) : 0, "Select Existing Database...",
                                modBase::DataFolder, "Football Database", "fdb");
    if (!source.empty()) {
        const std::string pool = modBase::Pool().Name();
        if (memberlinks::ImportMembersFromDB(source))
            if (auto* window = dynamic_cast<frmMain*>(main)) window->OpenDB(pool);
    }
    forms::Screen.MousePointer(forms::vbDefault);
}
