/*
 * Shows every team as a card in a wdIcons list and carries out the administrator's add, edit,
 * delete and import actions. Cards are keyed "dbT" plus the team ID, and KeyToID turns a selected
 * key back into the ID. Add and edit change the one card and re-sort by team text instead of
 * reloading. LoadScreen keeps the week, builds help and menu by user level and network mode, and
 * then loads the cards. Selecting a card puts its team text in the status bar.
 */
#include "screens/scrTeams.h"

#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/TeamDelete.h"
#include "screens/frmTeam.h"

namespace {

// Card key prefix: TeamID 12 gives "dbT12".
constexpr const char* kTeamPrefix = "dbT";
// A card's frame in pixels; LoadTeams lays the cells out inside these 200 by 20.
constexpr int32_t kCardWidth = 200;
constexpr int32_t kCardHeight = 20;
constexpr int32_t kCardGap = 2;
constexpr int32_t kRowsDownwards = 0;
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignCentre = 2;

// Sorted by trimmed city and name joined by a space, the same text teamText puts on the card and
// SortIcons orders by after an add or edit.
constexpr const char* kTeamsQuery = "SELECT * FROM tblTeams ORDER BY TRIM([City]) & ' ' & TRIM([Name]);";

std::string columnText(dao::Recordset& rs, const char* column) {
    const vb::Variant v = rs.Fields(column).Value();
    // A null or empty field reads as "", and any other value is trimmed.
    return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.Text());
}

std::string teamText(const std::string& City, const std::string& Team) {
    // The outer Trim drops the joining blank when one part is empty: "" and "Bears" give "Bears".
    return vb::Trim(vb::Trim(City) + " " + vb::Trim(Team));
}

}  // namespace

scrTeams::scrTeams(forms::ControlContainer& container, const std::string& name)
    : ScreenFrame(container, name, Kind::Cards, "Teams", "vwAllTeams") {
    // Redraw stays off from construction; LoadTeams turns it on once the cards are in.
    lstTeams.ImageClass(modBase::ImageLibrary);
    lstTeams.AutoRefresh(false);
    HandleCardKeys(lstTeams);
    UseMainList(lstTeams);
    // The handler gets the selected card's key and shows that card's team text.
    lstTeams.IconSelected.Connect(
        [this](const std::string& Key) { SetSelectStatus(lstTeams.IconText(vb::Variant(Key), "keyTeam")); });
}

scrTeams::~scrTeams() = default;

// ---- loading ----------------------------------------------------------------

void scrTeams::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        KeepWeek(WeekID, WeekDescription);
        SetUpHelp();
        SetUpMenu();
        LoadTeams();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrTeams::SetUpHelp() {
    std::vector<std::pair<std::string, std::string>> topics;
    // An administrator gets the edit topics, and other users only a short overview; the print
    // topic follows for everyone.
    if (IsAdministrator()) {
        topics = {
            {"Overview",
             "Shows the current teams used in the pool.  The Pool Administrator can add, edit, delete or import "
             "teams."},
            {"Add Team", "Use this option to add a team to the database."},
            {"Edit Team", "Highlight a team in order to edit their profile."},
            {"Delete Team",
             "Once a team is deleted, it cannot be recovered.  It is not recommended that a team gets deleted unless "
             "it "
             "is absolutely required."},
            {"Add Comment",
             "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on "
             "printed reports."},
        };
    } else {
        topics = {{"Overview", "Shows the current teams used in the pool."}};
    }
    topics.push_back({"Print Teams", "Use this option to print a listing of the teams in the database."});
    // Import is offered only to an administrator who is not a network client, the same test
    // ImportTeams applies itself.
    if (IsAdministrator() && !modBase::NetworkClient)
        topics.push_back(
            {"Import Teams", "If creating a new database, teams can be imported from another Pickwarden database."});
    SetHelp(topics);
}

void scrTeams::SetUpMenu() {
    const MenuItem gap;
    std::vector<MenuItem> items;
    // The administrator's entries come first, and every user then gets Print.
    if (IsAdministrator())
        items = {gap,
                 {"keyAdd", "&Add Team", "sysTeam"},
                 {"keyEdit", "&Edit Team", "sysEdit"},
                 gap,
                 {"keyDelete", "&Delete Team", "sysDelete"},
                 gap,
                 {"keyComment", "Add &Comment", "sysNote"}};
    items.push_back(gap);
    items.push_back({"keyPrint", "&Print Teams", "sysPrint"});
    if (IsAdministrator() && !modBase::NetworkClient) {
        items.push_back(gap);
        items.push_back({"keyImport", "&Import Teams", "sysImport"});
    }
    items.push_back(gap);
    BuildMenu(items);
}

void scrTeams::LoadTeams() {
    lstTeams.AutoRefresh(false);
    // The set and its cell layout are rebuilt on each load, so loading again does not add the
    // cards twice.
    lstTeams.ClearSet();
    lstTeams.SetIconFrame(kCardWidth, kCardHeight, kCardGap, kRowsDownwards);
    // The cell layout of every card inside the 200 by 20 frame: an outer frame cell, a fill cell
    // inset by one pixel, then the logo, the centred initials and the left-aligned team text.
    lstTeams.AddCell("keyFrame", 0, 0, 200, 20, forms::vbButtonFace, forms::vbWindowText, kAlignLeft, true);
    lstTeams.AddCell("keyFill", 1, 1, 199, 19, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    lstTeams.AddCell("keyLogo", 2, 2, 18, 18, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    lstTeams.AddCell("keyInit", 18, 3, 50, 18, forms::vbWindowBackground, forms::vbWindowText, kAlignCentre, true);
    lstTeams.AddCell("keyTeam", 50, 3, 199, 18, forms::vbWindowBackground, forms::vbWindowText, kAlignLeft, true);
    auto rs = modBase::OpenQuery(kTeamsQuery);
    try {
        for (; !rs->Eof(); rs->MoveNext())
            ShowCard(rs->Fields("TeamID").Value().ToLong(), columnText(*rs, "City"), columnText(*rs, "Name"),
                     columnText(*rs, "Init"));
    } catch (...) {
        // Redraw is restored before the error goes on to LoadScreen's handler, so the cards added
        // so far are drawn.
        lstTeams.AutoRefresh(true);
        throw;
    }
    lstTeams.AutoRefresh(true);
    // No card is selected after a rebuild, so the selection status is cleared and the count is
    // shown.
    SetSelectStatus("");
    ShowCount();
    rs->Close();
}

void scrTeams::ShowCount() { SetCountStatus(lstTeams.IconCount(), "team", "teams"); }

void scrTeams::ShowCard(int32_t TeamID, const std::string& City, const std::string& Team, const std::string& Initials) {
    // The key is also used as the logo cell's picture key; e.g. TeamID 7 gives "dbT7" for both.
    const std::string key = kTeamPrefix + std::to_string(TeamID);
    lstTeams.AddIcon(key);
    lstTeams.FormatCell(key, "keyLogo", std::nullopt, key);
    lstTeams.FormatCell(key, "keyInit", vb::Trim(Initials));
    lstTeams.FormatCell(key, "keyTeam", teamText(City, Team));
}

// ---- actions ------------------------------------------------------------------

void scrTeams::OnMenuClicked(const std::string& Key) {
    if (Key == "keyAdd")
        AddTeam();
    else if (Key == "keyEdit")
        EditTeam();
    else if (Key == "keyDelete")
        DeleteTeam();
    else if (Key == "keyComment")
        EditComment();
    else if (Key == "keyPrint")
        PrintReport();
    else if (Key == "keyImport")
        ImportTeams();
}

void scrTeams::AddTeam() {
    // The level is checked here too, because AddAction reaches this without the menu.
    if (!IsAdministrator()) return;
    auto editor = std::make_unique<frmTeam>();
    int32_t teamID = 0;
    std::string city, team, initials, division;
    // On true the out-parameters describe the new team; its card is added, the cards are re-sorted
    // by team text and the new card is selected.
    if (editor->AddTeam(teamID, city, team, initials, division)) {
        ShowCard(teamID, city, team, initials);
        lstTeams.SortIcons("keyTeam", true);
        lstTeams.SelectIcon(vb::Variant(kTeamPrefix + std::to_string(teamID)));
        ShowCount();
    }
    // The editor is released whether or not a team was added.
    forms::Release(editor);
}

void scrTeams::EditTeam() {
    if (!IsAdministrator()) return;
    const std::string selected = lstTeams.IconSelected();
    if (selected.empty()) {
        // The pointer is set back to the default before the message box.
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kNoTeam, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    // The card key goes back to its ID, e.g. "dbT12" gives 12.
    int32_t teamID = modBase::KeyToID(selected);
    forms::Screen.MousePointer(forms::vbHourglass);
    auto editor = std::make_unique<frmTeam>();
    std::string city, team, initials, division;
    if (editor->EditTeam(teamID, city, team, initials, division)) {
        const std::string key = kTeamPrefix + std::to_string(teamID);
        lstTeams.FormatCell(key, "keyLogo", std::nullopt, key);
        lstTeams.FormatCell(key, "keyInit", vb::Trim(initials));
        lstTeams.FormatCell(key, "keyTeam", teamText(city, team));
        // A changed city or name can move the card, so the cards are sorted again before it is
        // selected.
        lstTeams.SortIcons("keyTeam", true);
        lstTeams.SelectIcon(vb::Variant(key));
        // Selecting the card that was selected raises nothing: the status
        // bar takes the new name here.
        SetSelectStatus(lstTeams.IconText(vb::Variant(key), "keyTeam"));
    }
    forms::Release(editor);
    forms::Screen.MousePointer(forms::vbDefault);
}

void scrTeams::DeleteTeam() {
    if (!IsAdministrator()) return;
    const std::string selected = lstTeams.IconSelected();
    if (selected.empty()) {
        modFile::ShowMessage(kNoTeam, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    const int32_t teamID = modBase::KeyToID(selected);
    // Nothing is deleted unless the user answers Yes; the question warns that the team's games go
    // too.
    if (modFile::ShowMessage(kDeleteQuestion, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle) !=
        modFile::vbYes)
        return;
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        teamdelete::DeleteTeam(teamID);
        // The card is removed only after teamdelete::DeleteTeam returns without throwing, and the
        // count is then shown again.
        lstTeams.DeleteIcon(vb::Variant(selected));
        ShowCount();
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrTeams::ImportTeams() {
    if (!IsAdministrator() || modBase::NetworkClient) return;
    forms::Form* main = dialogs::MainWindow();
    // The owner handle is 0 when there is no main window; the dialog opens in DataFolder and
    // filters on the fdb extension.
    const std::string source =
        modFile::ShowOpenDialog(main ? static_cast<int32_t>(main->hWnd()) : 0, "Select Existing Database...",
                                modBase::DataFolder, "Football Database", "fdb");
    // An empty path means the dialog was cancelled, and nothing is imported.
    if (!source.empty()) {
        // The open pool is the target; after a successful import the main window, when it is a
        // frmMain, reopens that same database.
        const std::string target = modBase::Pool().Name();
        if (modBase::ImportTeamsFromDB(target, source))
            if (auto* window = dynamic_cast<frmMain*>(main)) window->OpenDB(target);
    }
    // The pointer goes back to the default whether or not an import ran.
    forms::Screen.MousePointer(forms::vbDefault);
}
