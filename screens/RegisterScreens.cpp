#include "screens/RegisterScreens.h"

#include <memory>
#include <string>

#include "mainwindow/Screens.h"
#include "screens/scrDivisions.h"
#include "screens/scrMembers.h"
#include "screens/scrSchedule.h"
#include "screens/scrTeams.h"

namespace screens {

namespace {

template <class Screen>
void add(const char* ScreenName) {
    RegisterScreen(ScreenName, [](forms::ControlContainer& container, const std::string& name) {
        return std::unique_ptr<ScreenControl>(std::make_unique<Screen>(container, name));
    });
}

}  // namespace

void RegisterScreens() {
    // One line per screen, as each is built: add<scrX>("scrX");
    add<scrTeams>("scrTeams");
    add<scrSchedule>("scrSchedule");
    add<scrDivisions>("scrDivisions");
    add<scrMembers>("scrMembers");
}

}  // namespace screens
