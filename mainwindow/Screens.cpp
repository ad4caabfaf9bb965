/*
 * Holds the action-menu table and the registry of screen factories, and builds screens from them.
 * MakeScreen looks up an entry's screen name in the registry and falls back to a placeholder that
 * shows the menu text. The registry starts with scrPool only, and RegisterScreen adds or replaces
 * names in it. FindMenuScreen searches the table in menu order by key. The placeholder keeps a
 * count of its loads and lays its two labels out again on every resize.
 */
#include "mainwindow/Screens.h"

#include <algorithm>

#include "mainwindow/scrPool.h"
#include "platform/forms/Constants.h"

namespace {

// Placeholder layout, in pixels.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 30;
constexpr int kNoticeTop = 56;
constexpr int kNoticeHeight = 24;
constexpr float kTitlePoints = 16;
constexpr float kNoticePoints = 10;
constexpr int32_t kWhite = 0xFFFFFF;

// Wraps Screen's (container, name) constructor as a ScreenFactory, so any such screen class goes
// into the registry in one line.
template <class Screen>
ScreenFactory factory() {
    return [](forms::ControlContainer& container, const std::string& name) -> std::unique_ptr<ScreenControl> {
        return std::make_unique<Screen>(container, name);
    };
}

}  // namespace

ScreenControl::ScreenControl(forms::ControlContainer& container, std::string name)
    : forms::UserControl(container, std::move(name)) {
    // Pixel scale, so screens place their controls in pixels, as the placeholder's Move calls do.
    ScaleMode(forms::vbPixels);
}

ScreenControl::~ScreenControl() = default;

const std::vector<MenuScreen>& MenuScreens() {
    constexpr MenuPlace Topic = MenuPlace::Topic;
    constexpr MenuPlace SubTopic = MenuPlace::SubTopic;
    constexpr MenuAudience Everyone = MenuAudience::Everyone;
    constexpr MenuAudience Administrator = MenuAudience::AdministratorOnly;
    constexpr MenuGap NoGap = MenuGap::None;
    constexpr MenuGap GapBefore = MenuGap::Before;
    // Built once on first call and never changed, so the pointers FindMenuScreen returns stay
    // valid for the rest of the program.
    static const std::vector<MenuScreen> table = {
        {"keyPool", "Pool Center", "scrPool", false, Topic, Everyone, NoGap},
        {"keyGames", "Game Schedule", "scrGames", true, SubTopic, Everyone, NoGap},
        {"keyEntry", "Entry Form", "scrEntry", true, SubTopic, Everyone, NoGap},
        {"keyPicks", "Enter Picks", "scrPicks", true, SubTopic, Everyone, NoGap},
        {"keyForecast", "Forecast Winners", "scrForecast", true, SubTopic, Everyone, NoGap},
        {"keyPredict", "Possible Winners", "scrPredict", true, SubTopic, Everyone, NoGap},
        {"keyStandings", "Pool Standings", "scrStandings", true, SubTopic, Everyone, NoGap},
        {"keyAccounting", "Pool Accounting", "scrAccounting", true, SubTopic, Administrator, NoGap},
        {"keyMembers", "Members", "scrMembers", true, Topic, Everyone, GapBefore},
        {"keyAnalysis", "Pick Analysis", "scrAnalysis", true, SubTopic, Everyone, NoGap},
        {"keyStatistics", "Season Statistics", "scrStatistics", true, SubTopic, Everyone, NoGap},
        {"keyFinances", "Member Finances", "scrFinances", false, SubTopic, Administrator, NoGap},
        {"keyTeams", "Teams", "scrTeams", true, Topic, Everyone, GapBefore},
        {"keyDivisions", "League Standings", "scrDivisions", true, SubTopic, Everyone, NoGap},
        {"keySchedule", "Team Schedules", "scrSchedule", true, SubTopic, Everyone, NoGap},
    };
    return table;
}

const MenuScreen* FindMenuScreen(const std::string& Key) {
    const auto& table = MenuScreens();
    // Compares the string with each const char* Key by content; the table's keys are all distinct,
    // so at most one entry can match.
    const auto it = std::find_if(table.begin(), table.end(), [&](const MenuScreen& m) { return Key == m.Key; });
    return it == table.end() ? nullptr : &*it;
}

namespace {

// A function-local static is constructed on first use, so registrations made during start-up from
// other files find it ready.
std::map<std::string, ScreenFactory>& registry() {
    static std::map<std::string, ScreenFactory> factories = {
        {"scrPool", factory<scrPool>()},
    };
    return factories;
}

}  // namespace

const std::map<std::string, ScreenFactory>& ScreenFactories() { return registry(); }

void RegisterScreen(const std::string& ScreenName, ScreenFactory Factory) {
    // operator[] creates the entry when the name is new and assigns over it when not, so a later
    // registration of a name replaces the earlier one.
    registry()[ScreenName] = std::move(Factory);
}

std::unique_ptr<ScreenControl> MakeScreen(forms::ControlContainer& container, const MenuScreen& entry) {
    const auto& factories = ScreenFactories();
    // For example, the entry whose ScreenName is "scrGames" gets a placeholder titled "Game
    // Schedule" until that name is registered.
    if (const auto it = factories.find(entry.ScreenName); it != factories.end())
        return it->second(container, entry.ScreenName);
    return std::make_unique<scrPlaceholder>(container, entry.ScreenName, entry.MenuText);
}

// ---- placeholder ----------------------------------------------------------------

scrPlaceholder::scrPlaceholder(forms::ControlContainer& container, std::string name, std::string title)
    : ScreenControl(container, std::move(name)), lblTitle(*this, "lblTitle"), lblNotice(*this, "lblNotice") {
    BackColor(kWhite);
    // Transparent labels let the white background show through behind the text.
    for (forms::Label* label : {&lblTitle, &lblNotice}) label->BackStyle(forms::vbTransparent);
    lblTitle.Caption(title);
    lblTitle.Font().Name("Verdana");
    lblTitle.Font().Size(kTitlePoints);
    lblTitle.Font().Bold(true);
    // NoticeFor("Teams") gives "The Teams screen is not built yet."
    lblNotice.Caption(NoticeFor(title));
    lblNotice.Font().Size(kNoticePoints);
}

scrPlaceholder::~scrPlaceholder() = default;

std::string scrPlaceholder::NoticeFor(const std::string& title) { return "The " + title + " screen is not built yet."; }

void scrPlaceholder::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    // WeekDescription is not kept; only the count and the last week are.
    ++loads_;
    lastWeekID_ = WeekID;
}

void scrPlaceholder::UserControl_Resize() {
    // The labels span the width less both margins, held at 0 when the control is narrower than 32
    // pixels, so Move never gets a negative width.
    const float width = std::max(0.0F, ScaleWidth() - 2 * kMargin);
    lblTitle.Move(kMargin, kMargin, width, kTitleHeight);
    lblNotice.Move(kMargin, kNoticeTop, width, kNoticeHeight);
}
