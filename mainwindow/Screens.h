#pragma once
// The screens the main window shows right of its action menu, one at a time.
//
// Every screen is a user control named "scr..." behind one contract: the
// main window calls LoadScreen with the week selected in the toolbar, then
// places and shows it. Screens that take no week (the Pool Center and the
// member finances) are called with week 0 and an empty description.
//
// The main window makes one screen per name from ScreenFactories(); a name
// that has no factory yet gets a placeholder that says it is not built yet.
// The Pool Center is built here; the screens of the subsystems above this one
// register themselves at start-up (screens::RegisterScreens), before the main
// window is made.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Label.h"
#include "platform/forms/UserControl.h"

class ScreenControl : public forms::UserControl {
public:
    ScreenControl(forms::ControlContainer& container, std::string name);
    ~ScreenControl() override;

    virtual void LoadScreen(int32_t WeekID, const std::string& WeekDescription) = 0;
};

// Who sees a menu entry.
enum class MenuAudience { Everyone, AdministratorOnly };
// How an entry sits in the menu: a topic of its own, or indented under the
// topic before it; a gap may open above it.
enum class MenuPlace { Topic, SubTopic };
enum class MenuGap { None, Before };

// One action-menu entry and the screen it shows: the one description of a
// screen that the menu and the main window both read.
struct MenuScreen {
    const char* Key;
    const char* MenuText;
    const char* ScreenName;
    bool TakesWeek;
    MenuPlace Place;
    MenuAudience Audience;
    MenuGap Gap;
};

// The screens, in menu order.
const std::vector<MenuScreen>& MenuScreens();
// The entry of a key (exact comparison), nullptr when none.
const MenuScreen* FindMenuScreen(const std::string& Key);

using ScreenFactory = std::function<std::unique_ptr<ScreenControl>(forms::ControlContainer&, const std::string&)>;
// The screens that are built, by screen name.
const std::map<std::string, ScreenFactory>& ScreenFactories();
// Adds or replaces the factory of a screen name.
void RegisterScreen(const std::string& ScreenName, ScreenFactory Factory);
// The screen of a name: its factory's, or a placeholder.
std::unique_ptr<ScreenControl> MakeScreen(forms::ControlContainer& container, const MenuScreen& entry);

// What a screen that is still to come shows: its menu text and a line saying
// it is not built yet. Loading it only counts the loads (tests read them).
class scrPlaceholder : public ScreenControl {
public:
    scrPlaceholder(forms::ControlContainer& container, std::string name, std::string title);
    ~scrPlaceholder() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    int32_t Loads() const { return loads_; }
    int32_t LastWeekID() const { return lastWeekID_; }
    static std::string NoticeFor(const std::string& title);

    forms::Label lblTitle;
    forms::Label lblNotice;

protected:
    void UserControl_Resize() override;

private:
    int32_t loads_ = 0;
    int32_t lastWeekID_ = 0;
};
