/*
 * Fills the main window's screen table: each screen class is entered under its own class name with
 * a factory that builds it in a given container under a given name. The accounting screen is also
 * given the maker of the finance dialog it uses.
 */
#include "screens/RegisterScreens.h"

#include <memory>
#include <string>

#include "mainwindow/Screens.h"
#include "screens/scrGames.h"
#include "screens/scrForecast.h"
#include "screens/scrPredict.h"
#include "screens/scrStandings.h"
#include "screens/scrEntry.h"
#include "screens/scrPicks.h"
#include "screens/scrDivisions.h"
#include "screens/scrMembers.h"
#include "screens/scrSchedule.h"
#include "screens/scrTeams.h"
#include "screens/scrStatistics.h"
#include "screens/scrAnalysis.h"
#include "screens/scrAccounting.h"
#include "screens/scrFinances.h"
#include "screens/frmAccounting.h"

namespace screens {

namespace {

// Enters Screen under ScreenName. The factory holds no state, makes a new Screen each time it is
// called and returns it as an owned ScreenControl, which requires Screen to derive from it.
template <class Screen>
void add(const char* ScreenName) {
    RegisterScreen(ScreenName, [](forms::ControlContainer& container, const std::string& name) {
        return std::unique_ptr<ScreenControl>(std::make_unique<Screen>(container, name));
    });
}

}  // namespace

void RegisterScreens() {
    // One line per screen, as each is built: add<scrX>("scrX");
    add<scrGames>("scrGames");
    add<scrForecast>("scrForecast");
    add<scrPredict>("scrPredict");
    add<scrStandings>("scrStandings");
    add<scrEntry>("scrEntry");
    add<scrPicks>("scrPicks");
    add<scrTeams>("scrTeams");
    add<scrSchedule>("scrSchedule");
    add<scrDivisions>("scrDivisions");
    add<scrMembers>("scrMembers");
    add<scrStatistics>("scrStatistics");
    add<scrAnalysis>("scrAnalysis");
    add<scrAccounting>("scrAccounting");
    add<scrFinances>("scrFinances");
    scrAccounting::UseFinanceDialogs([] { return std::make_unique<frmAccounting>(); });
}

}  // namespace screens
