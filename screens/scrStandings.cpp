/*
 * Runs the Pool Standings screen: two captioned tables held by a TablePair, whose row callback
 * leads to ViewSelections. LoadScreen resets the pair and keeps the week. It then builds help and
 * menu by the user's level and fills both tables for that week. UserControl_Initialize must run
 * the frame's set-up first, because captions and tables are styled against the content box it
 * prepares. PlaceContent later passes the content area's size to the pair for layout, and menu
 * keys reach their actions through OnMenuClicked.
 */
#include "screens/scrStandings.h"

#include <utility>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "screens/MemberSheet.h"
#include "screens/StandingsTables.h"

namespace {

// Text shown under the "Overview" help topic built in LoadScreen.
constexpr const char* kOverview =
    "This form shows the current standings for the current selected week and season.  If the current week is not "
    "closed, then the week standings are not available and the season standings are from the previous closed "
    "week.  If the pool is not configured to use confidence rankings, then Points and Games are the same value.";
constexpr const char* kViewHelp =
    "Highlight a member and select this option to view that member's picks.  Double-clicking on a member does the "
    "same thing.";
constexpr const char* kCommentHelp =
    "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on printed "
    "reports.";
constexpr const char* kPrintHelp = "Select this option to print out the current standings.";
// Passed on to membersheet::ViewSelections, which decides when it is shown.
constexpr const char* kNotLocked = "The pool administrator needs to lock the picks in order to view them.";

}  // namespace

// The four controls are declared in the header before tables_, so they are built before the pair
// that takes references to them; reordering those declarations would hand the pair controls not
// yet constructed.
scrStandings::scrStandings(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Comment, "Pool Standings", "vwStandings"),
      lblWeek(picContent, "lblWeek"),
      lstWeek(picContent, "lstWeek"),
      lblSeason(picContent, "lblSeason"),
      lstSeason(picContent, "lstSeason"),
      tables_(lblWeek, lstWeek, lblSeason, lstSeason, [this] { ViewSelections(); }) {}

scrStandings::~scrStandings() = default;

// After the frame's set-up, which gives the content box its pixel scale.
void scrStandings::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    standingstables::StyleCaption(lblWeek, "Week Standings:");
    standingstables::StyleCaption(lblSeason, "Season Standings:");
    standingstables::StyleTable(lstWeek);
    standingstables::StyleTable(lstSeason);
}

void scrStandings::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        // The pair is reset before the week is kept and the tables are filled, so each load starts
        // from the pair's reset state.
        tables_.Reset();
        KeepWeek(WeekID, WeekDescription);
        std::vector<std::pair<std::string, std::string>> help{{"Overview", kOverview}, {"View Selections", kViewHelp}};
        // The comment topic and its menu entry use the same administrator test, so help and menu
        // stay in step.
        if (IsAdministrator()) help.emplace_back("Add Comment", kCommentHelp);
        help.emplace_back("Print Standings", kPrintHelp);
        SetHelp(help);
        // Default-built items are the gaps; an administrator gets gap, View, gap, Comment, gap,
        // Print, gap, and other users get gap, View, gap, Print, gap.
        std::vector<MenuItem> menu{{}, {"keyPicks", "&View Selections", "sysEdit"}, {}};
        if (IsAdministrator()) menu.insert(menu.end(), {{"keyComment", "Add &Comment", "sysNote"}, {}});
        menu.insert(menu.end(), {{"keyPrint", "&Print Standings", "sysPrint"}, {}});
        BuildMenu(menu);
        LoadStandings();
        // Both status texts are blanked once the tables are loaded.
        SetStatus("", "");
    } catch (const std::exception& e) {
        // Any std::exception from the steps above goes to the frame's error report instead of
        // leaving LoadScreen; the steps after the one that threw are skipped.
        ReportError(vb::FromException(e));
    }
}

void scrStandings::LoadStandings() {
    // WeekID() is the week kept by KeepWeek in LoadScreen, so this needs that call to have run.
    standingstables::LoadStandings({lstWeek, lstSeason, lblWeek, lblSeason}, WeekID());
}

// Keys match those given to BuildMenu; an unknown key does nothing.
void scrStandings::OnMenuClicked(const std::string& Key) {
    if (Key == "keyComment")
        EditComment();
    else if (Key == "keyPrint")
        PrintReport();
    else if (Key == "keyPicks")
        ViewSelections();
}

// Always the sheet of the shown week, also for a row of the season table,
// whose standings may be an earlier week's.
void scrStandings::ViewSelections() { membersheet::ViewSelections(SelectedKey(), WeekID(), kNotLocked); }

void scrStandings::PlaceContent(const Rect& Area) {
    // The area's width and height are truncated to whole pixels for the pair.
    tables_.Place(static_cast<int32_t>(Area.Width), static_cast<int32_t>(Area.Height));
}
