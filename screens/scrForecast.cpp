// Sections: creation and loading; the forecast's access and fill; the
// warning; the menu and the page.
#include "screens/scrForecast.h"

#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "scoring/clsResults.h"
#include "screens/MemberSheet.h"
#include "screens/StandingsTables.h"

namespace {

constexpr const char* kOverview =
    "The Forecast Winners view shows the possible outcome of the member standings based on the away team or the "
    "home team winning the last game in the schedule.";
constexpr const char* kViewHelp = "Use this option to view the member's picks.";
constexpr const char* kCommentHelp =
    "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on printed "
    "reports.";
constexpr const char* kPrintHelp = "Use this option to print the results of the forecast calculations.";
constexpr const char* kNotLocked =
    "The pool administrator needs to lock the picks in order to view them from this screen.";

}  // namespace

// ---- creation and loading ----

scrForecast::scrForecast(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Comment, "Forecast Winners", "vwRunning"),
      lblAway(picContent, "lblAway"),
      lstAway(picContent, "lstAway"),
      lblHome(picContent, "lblHome"),
      lstHome(picContent, "lstHome"),
      tables_(lblAway, lstAway, lblHome, lstHome, [this] { ViewSelections(); }) {}

scrForecast::~scrForecast() = default;

// After the frame's set-up, which gives the content box its pixel scale.
void scrForecast::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    standingstables::StyleCaption(lblAway, "If Away Team Wins...");
    standingstables::StyleCaption(lblHome, "If Home Team Wins...");
    standingstables::StyleTable(lstAway);
    standingstables::StyleTable(lstHome);
}

void scrForecast::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        tables_.Reset();
        KeepWeek(WeekID, WeekDescription);
        std::vector<std::pair<std::string, std::string>> help{{"Overview", kOverview}, {"View Selections", kViewHelp}};
        if (IsAdministrator()) help.emplace_back("Add Comment", kCommentHelp);
        help.emplace_back("Print Forecast", kPrintHelp);
        SetHelp(help);
        std::vector<MenuItem> menu{{}, {"keyPicks", "&View Selections", "sysEdit"}, {}};
        if (IsAdministrator()) menu.insert(menu.end(), {{"keyComment", "Add &Comment", "sysNote"}, {}});
        menu.insert(menu.end(), {{"keyPrint", "&Print Forecast", "sysPrint"}, {}});
        BuildMenu(menu);
        FillForecast();
        SetStatus("", "");
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// ---- the forecast's access and fill ----

// Stores both outcomes' standings and marks them current, in one
// transaction: a computation that reports an error leaves the week's forecast
// as it was, not current, so nobody is shown half a forecast.
bool scrForecast::CalculateForecast(int32_t WeekID) {
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        if (!clsResults().CalculateRunners(WeekID)) {
            forms::Screen.MousePointer(forms::vbDefault);
            return false;
        }
        modBase::PoolDatabase->Execute("UPDATE tblSchedule SET RunningOK=-1 WHERE WeekID=" + std::to_string(WeekID),
                                       dao::dbFailOnError);
        transaction.Commit();
        forms::Screen.MousePointer(forms::vbDefault);
        return true;
    } catch (const vb::Error& e) {
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    return false;
}

// The administrator computes a forecast that is not current; other users
// only see a current forecast of locked picks.
bool scrForecast::MayShowForecast() {
    if (IsAdministrator()) {
        if (modBase::IsRunningOK(WeekID()) || CalculateForecast(WeekID())) return true;
        ShowWarning(kUnableText);
        return false;
    }
    if (!modBase::IsNetworkOpen(WeekID()) && modBase::IsRunningOK(WeekID())) return true;
    ShowWarning(kNotAvailableText);
    return false;
}

void scrForecast::FillForecast() {
    if (!MayShowForecast()) return;
    ShowWarning("");
    const bool useRanking = standingstables::PoolOption("UseRanking");
    using standingstables::FillForecastTable;
    using standingstables::RunStep;
    const clsData catalogue;
    if (!RunStep(
            [&] { FillForecastTable(lstAway, catalogue.qryRunAway(WeekID(), clsData::Rows::Unsorted), useRanking); }))
        return;
    if (!RunStep(
            [&] { FillForecastTable(lstHome, catalogue.qryRunHome(WeekID(), clsData::Rows::Unsorted), useRanking); }))
        return;
    RunStep([&] { SetCaptions(); });
}

void scrForecast::SetCaptions() {
    auto rs = modBase::OpenQuery(modBase::ForecastGameSql(WeekID()));
    if (rs->Eof()) return;  // a week without entry games keeps the captions it had
    lblAway.Caption("If " + modBase::GetTeamName(rs->Fields("AwayID").Value().ToLong(), true) + " Wins...");
    lblHome.Caption("If " + modBase::GetTeamName(rs->Fields("HomeID").Value().ToLong(), true) + " Wins...");
}

// ---- the warning ----

void scrForecast::ShowWarning(const std::string& Text) {
    warningText_ = Text;
    lblAway.Visible(true);
    if (!Text.empty()) lblAway.Caption(Text);
    ShowTables(Text.empty());
}

void scrForecast::ShowTables(bool Visible) {
    lstAway.Visible(Visible);
    lblHome.Visible(Visible);
    lstHome.Visible(Visible);
}

// ---- the menu and the page ----

void scrForecast::OnMenuClicked(const std::string& Key) {
    if (Key == "keyPicks")
        ViewSelections();
    else if (Key == "keyComment")
        EditComment();
    else if (Key == "keyPrint")
        PrintReport();
}

void scrForecast::ViewSelections() { membersheet::ViewSelections(SelectedKey(), WeekID(), kNotLocked); }

void scrForecast::PlaceContent(const Rect& Area) {
    tables_.Place(static_cast<int32_t>(Area.Width), static_cast<int32_t>(Area.Height));
}

// The Form page shows the tables only while no warning stands in their place.
void scrForecast::ShowContent(bool Visible) {
    if (Visible) ShowTables(warningText_.empty());
}
