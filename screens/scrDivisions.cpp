/*
 * Builds the division standings table from one query over the shown week and lets the user open a
 * team's schedule. LoadScreen keeps the week first, then sets up help and menu, then fills the
 * table. LoadStandings walks the query rows in order and starts a new blue header whenever the
 * division text changes, with a spacer row before every header but the first. Team rows are keyed
 * by "dbT" and the team ID, and that prefix is how selection, the status line and the schedule
 * switch tell team rows from header and spacer rows.
 */
#include "screens/scrDivisions.h"

#include <exception>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/scrSchedule.h"

namespace {

// Team row keys begin with this prefix; the same key also names the team's logo in the image
// library.
constexpr const char* kTeamPrefix = "dbT";
constexpr int32_t kBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kSpacerWidth = 172;
// The header's "Record" cell spans the team row's record and percentage cells, and "PS-PA" sits
// over the points cell, so header rows have six cells and team rows seven.
constexpr int32_t kHeaderWidths[] = {166, 86, 86, 64, 64, 64};
constexpr const char* kHeaderTitles[] = {"", "Record", "PS-PA", "Home", "Away", "Division"};
constexpr int32_t kTeamWidths[] = {166, 42, 42, 86, 64, 64, 64};
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignRight = 1;
constexpr int16_t kAlignCentre = 2;
constexpr int16_t kTeamAlignments[] = {kAlignLeft,   kAlignCentre, kAlignRight, kAlignCentre,
                                       kAlignCentre, kAlignCentre, kAlignCentre};

std::string text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.Text()); }

}  // namespace

scrDivisions::scrDivisions(forms::ControlContainer& container, const std::string& name)
    : ScreenFrame(container, name, Kind::Table, "League Standings", "vwDivisions") {
    UseMainList(lstDivisions);
    lstDivisions.ImageClass(modBase::ImageLibrary);
    lstDivisions.RowSelected.Connect([this](const std::string& Key) { lstDivisions_RowSelected(Key); });
    lstDivisions.RowDblClicked.Connect([this](const std::string&) { ShowSchedule(); });
}

scrDivisions::~scrDivisions() = default;

std::string scrDivisions::PercentText(double RecPerc) { return vb::Format(RecPerc / 100, "0.000%"); }

// ---- loading ----------------------------------------------------------------

void scrDivisions::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        // The week is kept before anything else because LoadStandings reads it back through
        // WeekID() for its query.
        KeepWeek(WeekID, WeekDescription);
        SetUpHelp();
        SetUpMenu();
        LoadStandings();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrDivisions::SetUpHelp() {
    std::vector<std::pair<std::string, std::string>> topics = {
        {"Overview", "This form shows the current division standings of the teams in the league."}};
    if (IsAdministrator())
        topics.push_back({"Add Comment",
                          "The Pool Administrator can add or change a comment for this screen.  Comments will also "
                          "appear on printed reports."});
    topics.push_back({"Print Standings", "Use this option to print the divisions report."});
    topics.push_back({"Show Schedule", "Highlight a team to view their schedule, or simply double-click on a team."});
    SetHelp(topics);
}

void scrDivisions::SetUpMenu() {
    const MenuItem gap;
    std::vector<MenuItem> items;
    // Only the administrator gets the comment item and its leading gap; print and schedule follow
    // for everybody.
    if (IsAdministrator()) items = {gap, {"keyComment", "Add &Comment", "sysNote"}};
    for (const MenuItem& item : {gap, MenuItem{"keyPrint", "&Print Standings", "sysPrint"}, gap,
                                 MenuItem{"keySelect", "&Show Schedule", "sysDivision"}, gap})
        items.push_back(item);
    BuildMenu(items);
}

void scrDivisions::AddHeader(int32_t Division, const std::string& Name) {
    // Division is the running count of headers, not a division ID, so keys run "div1", "div2" and
    // so on in the order the divisions appear.
    const std::string key = "div" + std::to_string(Division);
    const vb::Variant row(key);
    lstDivisions.AddRow(key, false);
    for (size_t c = 0; c < std::size(kHeaderWidths); ++c) {
        lstDivisions.AddCell(row, kHeaderWidths[c], kBlue, kWhite);
        lstDivisions.FormatCell(row, static_cast<int32_t>(c + 1), vb::Variant(c == 0 ? kAlignLeft : kAlignCentre),
                                std::nullopt, vb::Variant(c == 0 ? Name : std::string(kHeaderTitles[c])), std::nullopt,
                                true);
    }
}

void scrDivisions::LoadStandings() {
    lstDivisions.AutoRefresh(false);
    try {
        lstDivisions.Clear();
        const clsData localCatalogue;
        // An installed shared catalogue takes precedence; otherwise a default-built local one
        // supplies the query.
        const clsData& catalogue = modBase::QueryCatalogue ? *modBase::QueryCatalogue : localCatalogue;
        auto rs = modBase::OpenQuery(catalogue.qryDivisions(WeekID()));
        std::string current;
        int32_t divisions = 0, teams = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++teams;
            const vb::Variant division = rs->Fields("Division").Value();
            // A null division starts no header, so that team is listed under the previous
            // division. For rows in divisions A, A, B, the third row starts header "div2" after a
            // spacer keyed "gap3".
            if (!division.IsNull() && text(division) != current) {
                ++divisions;
                current = text(division);
                // The teams count is never 1 again once passed, so no spacer goes above the first
                // header, and keying spacers by the team count keeps their keys unique.
                if (teams > 1) {
                    const std::string gap = "gap" + std::to_string(teams);
                    lstDivisions.AddRow(gap, false);
                    lstDivisions.AddCell(vb::Variant(gap), kSpacerWidth);
                }
                AddHeader(divisions, current);
            }
            const std::string id = text(rs->Fields("TeamID").Value());
            const std::string key = kTeamPrefix + id;
            const vb::Variant row(key);
            lstDivisions.AddRow(key, true);
            for (int32_t w : kTeamWidths) lstDivisions.AddCell(row, w);
            const vb::Variant perc = rs->Fields("RecPerc").Value();
            // A null win percentage is shown as zero rather than left blank.
            const std::string texts[] = {text(rs->Fields("Team").Value()),
                                         text(rs->Fields("Record").Value()),
                                         PercentText(perc.IsNull() ? 0.0 : perc.ToDouble()),
                                         text(rs->Fields("Points").Value()),
                                         text(rs->Fields("HomeRecord").Value()),
                                         text(rs->Fields("AwayRecord").Value()),
                                         text(rs->Fields("DivRecord").Value())};
            // Only the first cell gets an image, the team's logo named by the row key itself.
            for (int32_t c = 0; c < 7; ++c)
                lstDivisions.FormatCell(row, c + 1, vb::Variant(kTeamAlignments[c]),
                                        c == 0 ? std::optional<vb::Variant>(vb::Variant(key)) : std::nullopt,
                                        vb::Variant(texts[c]));
        }
        rs->Close();
        lstDivisions.AutoRefresh(true);
        SetStatus(teams == 1 ? "1 team" : std::to_string(teams) + " teams", "");
    } catch (...) {
        lstDivisions.AutoRefresh(true);
        throw;
    }
}

// ---- actions ------------------------------------------------------------------

void scrDivisions::lstDivisions_RowSelected(const std::string& RowKey) {
    // Only rows whose key starts with the team prefix update the selection status; header and
    // spacer rows leave it as it was.
    if (RowKey.rfind(kTeamPrefix, 0) == 0) SetSelectStatus(lstDivisions.CellText(vb::Variant(RowKey), 1));
}

void scrDivisions::OnMenuClicked(const std::string& Key) {
    if (Key == "keyComment") {
        EditComment();
    } else if (Key == "keyPrint") {
        PrintReport();
    } else if (Key == "keySelect") {
        // The menu path warns when no row is highlighted, whereas a double-click goes straight to
        // ShowSchedule, which just returns on an empty key.
        if (lstDivisions.CurrentKey().empty()) {
            modFile::ShowMessage(kNoTeam, modFile::vbExclamation, modFile::ProductTitle);
            return;
        }
        ShowSchedule();
    }
}

void scrDivisions::ShowSchedule() {
    const std::string key = lstDivisions.CurrentKey();
    if (key.empty()) return;
    const int32_t teamID = modBase::KeyToID(key);
    frmMain* main = MainWindow();
    if (!main) return;
    // The main window is switched to the schedule screen first; that screen is then loaded with
    // this screen's week and the chosen team, and nothing is loaded when the screen found is not a
    // scrSchedule.
    main->actionMenu.MenuSelected("keySchedule");
    if (auto* schedule = dynamic_cast<scrSchedule*>(main->Screen("scrSchedule")))
        schedule->LoadScreen(WeekID(), WeekDescription(), teamID);
}
