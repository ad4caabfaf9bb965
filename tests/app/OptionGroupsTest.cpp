// Every option group of the program, in the window a user opens it in, on
// every page of that window, worked by keys: Tab and Shift+Tab enter a group
// at its chosen option (at its first only when none is chosen) and leave it
// whole, so arriving never changes the choice; Space on an option Tab stops
// at leaves every choice as it was; the arrows move the choice, and the
// focus with it. A group is the options of one surface, joined with the
// elements of one control array wherever they sit (options heading frames
// of their own). Each group is walked as the window opens and again with its
// last option chosen, so that every group is entered once with a choice that
// is not its first option.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/wdTabs.h"
#include "core/modBasePool.h"
#include "mainwindow/frmInit.h"
#include "mainwindow/scrPool.h"
#include "platform/forms/Host.h"
#include "platform/forms/OptionButton.h"
#include "platform/win/TestHooks.h"
#include "publish/frmWebsite.h"
#include "reports/RegisterReports.h"
#include "screens/RegisterScreens.h"
#include "screens/frmGame.h"
#include "screens/frmSelect.h"
#include "setup/frmOptions.h"
#include "tests/support/FocusKeys.h"
#include "tests/app/EveryWindowHost.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/SeasonScreens.h"

namespace {

using Group = std::vector<QAbstractButton*>;

void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    focuskeys::SendToFocus(key, text, mods);
    mwtest::Settle();
}
void Tab() { Key(Qt::Key_Tab); }
void BackTab() { Key(Qt::Key_Backtab, Qt::ShiftModifier); }

// The option groups a window shows now, as a user takes them: the options
// of one surface, and the elements of one control array wherever they sit,
// with everything that shares a surface with them. Only groups of which an
// option can be chosen.
std::vector<Group> ShownGroups(forms::Form& form) {
    struct Option {
        QAbstractButton* button;
        std::string array;  // empty when in none
    };
    std::vector<std::vector<Option>> sets;
    for (forms::Control* c : form.Controls()) {
        auto* option = dynamic_cast<forms::OptionButton*>(c);
        auto* button = option ? qobject_cast<QAbstractButton*>(forms::WidgetOf(*option)) : nullptr;
        if (!button || !button->isVisible()) continue;
        const Option o{button, option->Index() >= 0 ? option->Name() : ""};
        const auto together = [&o](const Option& p) {
            return p.button->parentWidget() == o.button->parentWidget() || (!o.array.empty() && p.array == o.array);
        };
        // Every set this option joins becomes one, with it.
        std::vector<Option> joined{o};
        for (auto it = sets.begin(); it != sets.end();) {
            if (std::any_of(it->begin(), it->end(), together)) {
                joined.insert(joined.end(), it->begin(), it->end());
                it = sets.erase(it);
            } else {
                ++it;
            }
        }
        sets.push_back(std::move(joined));
    }
    // In the order the window holds them.
    std::vector<Group> groups;
    for (const auto& set : sets) {
        Group group;
        for (const Option& o : set) group.push_back(o.button);
        std::sort(group.begin(), group.end(), [&form](QAbstractButton* a, QAbstractButton* b) {
            const auto controls = form.Controls();
            const auto at = [&controls](QAbstractButton* w) {
                return std::find_if(controls.begin(), controls.end(),
                                    [w](forms::Control* c) { return forms::WidgetOf(*c) == w; });
            };
            return at(a) < at(b);
        });
        if (std::any_of(group.begin(), group.end(), [](QAbstractButton* b) { return b->isEnabled(); }))
            groups.push_back(group);
    }
    return groups;
}

QAbstractButton* Chosen(const Group& group) {
    for (QAbstractButton* b : group)
        if (b->isChecked()) return b;
    return nullptr;
}

bool InGroup(const Group& group, const QWidget* w) { return std::find(group.begin(), group.end(), w) != group.end(); }

// The option Tab must enter the group at: the chosen one, or the first in Tab
// order that can take the focus.
QAbstractButton* Entry(QWidget* top, const Group& group) {
    if (QAbstractButton* chosen = Chosen(group); chosen && chosen->isEnabled()) return chosen;
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain())
        if (InGroup(group, w) && w->isEnabled()) return static_cast<QAbstractButton*>(w);
    return nullptr;
}

class OptionGroups : public apptest::EveryWindowTest {
protected:
    void SetUp() override {
        EveryWindowTest::SetUp();
        const std::string path = (dir_ / "season.fdb").string();
        std::filesystem::copy_file(seasonscreens::SeasonTemplate(), path);
        frmMain::SetupPool = [](frmMain&, int32_t) { return false; };
        Show();
        ASSERT_TRUE(main->OpenDB(path));
        frmMain::SetupPool = &frmOptions::ForMainWindow;
        week = main->weekSelector.WeekID();
        mwtest::Settle();
    }

    // Runs `open`; the first window other than the main window that shows
    // while it runs is checked and closed.
    void Check(const std::string& window, const std::function<void()>& open,
               const std::function<void(forms::Form&)>& prepare) {
        window_ = window;
        prepare_ = prepare;
        checked_ = nullptr;
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this] { CheckShown(); });
        timer->start();
        open();
        CheckShown();
        delete timer;
        EXPECT_NE(checked_, nullptr) << window_ << " did not open";
    }

    void CheckShown() {
        if (checked_) return;
        for (forms::Form* f : forms::Forms()) {
            if (f == main.get() || !f->Visible()) continue;
            checked_ = f;
            if (prepare_) prepare_(*f);
            CheckPages(*f);
            if (f->ShownModal())
                f->Hide();
            else
                f->Unload();
            return;
        }
    }

    // Each page of the window's tab strips in turn (the window as it opens
    // when it has none).
    void CheckPages(forms::Form& form) {
        mwtest::Settle();
        std::vector<wdTabs*> strips;
        for (forms::Control* c : form.Controls())
            if (auto* tabs = dynamic_cast<wdTabs*>(c)) strips.push_back(tabs);
        CheckGroups(form, "");
        for (wdTabs* tabs : strips) {
            for (int32_t i = 1; i <= tabs->TabCount(); ++i) {
                const std::string key = tabs->TabKey(i);
                if (!tabs->TabEnabled(key) || key == tabs->TabSelected()) continue;
                tabs->SelectTab(key);
                tabs->TabClicked(key);
                mwtest::Settle();
                CheckGroups(form, key);
            }
        }
    }

    std::string NameOf(forms::Form& form, const QWidget* w) const {
        for (forms::Control* c : form.Controls())
            if (forms::WidgetOf(*c) == w)
                return c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
        return "an option";
    }

    void CheckGroups(forms::Form& form, const std::string& page) {
        QWidget* top = forms::WidgetOf(form);
        const std::vector<Group> groups = ShownGroups(form);
        for (const Group& g : groups) seen_[window_].insert(NameOf(form, g.front()));
        const std::string where = window_ + (page.empty() ? "" : " page " + page);
        // A window that opens in a group opens on its entry.
        if (page.empty()) {
            for (const Group& g : groups) {
                if (!InGroup(g, QApplication::focusWidget())) continue;
                EXPECT_EQ(QApplication::focusWidget(), Entry(top, g))
                    << where << " opens on " << NameOf(form, QApplication::focusWidget()) << ", not on "
                    << NameOf(form, Entry(top, g));
            }
        }
        // As the window shows them, then each with its last option chosen.
        WalkTheRing(form, groups, where + " as opened");
        for (const Group& g : groups) {
            auto last = std::find_if(g.rbegin(), g.rend(), [](QAbstractButton* b) { return b->isEnabled(); });
            if (last != g.rend() && !(*last)->isChecked()) (*last)->click();
        }
        mwtest::Settle();
        WalkTheRing(form, ShownGroups(form), where + " with the last options chosen");
        for (const Group& g : ShownGroups(form)) CheckKeysInGroup(form, g, where);
    }

    // Tab, then Shift+Tab, round the whole window: each group is entered at
    // its entry option, never stopped in twice in a row, and keeps its
    // choice; Space at each option stopped at changes no choice.
    void WalkTheRing(forms::Form& form, const std::vector<Group>& groups, const std::string& where) {
        QWidget* top = forms::WidgetOf(form);
        std::vector<QAbstractButton*> choices, entries;
        for (const Group& g : groups) {
            choices.push_back(Chosen(g));
            entries.push_back(Entry(top, g));
        }
        const int presses = 2 * static_cast<int>(top->findChildren<QWidget*>().size()) + 2;
        for (bool backwards : {false, true}) {
            std::vector<int> entered(groups.size(), 0);
            QWidget* const start = QApplication::focusWidget();
            QWidget* before = start;
            for (int i = 0; i < presses; ++i) {
                backwards ? BackTab() : Tab();
                if (::testing::Test::HasFatalFailure()) return;
                QWidget* now = QApplication::focusWidget();
                for (size_t k = 0; k < groups.size(); ++k) {
                    if (!InGroup(groups[k], now)) continue;
                    if (InGroup(groups[k], before)) {
                        ADD_FAILURE() << where << ": " << (backwards ? "Shift+Tab" : "Tab") << " moved from "
                                      << NameOf(form, before) << " to " << NameOf(form, now) << " in one group";
                        continue;
                    }
                    ++entered[k];
                    EXPECT_EQ(now, entries[k]) << where << ": " << (backwards ? "Shift+Tab" : "Tab") << " entered "
                                               << NameOf(form, entries[k]) << "'s group at " << NameOf(form, now);
                }
                SpaceKeepsEveryChoice(form, groups, where);
                before = now;
                // Round once: back where the walk began.
                if (now == start) break;
            }
            for (size_t k = 0; k < groups.size(); ++k) {
                EXPECT_GT(entered[k], 0) << where << ": " << NameOf(form, groups[k].front())
                                         << "'s group never reached";
                EXPECT_EQ(Chosen(groups[k]), choices[k])
                    << where << ": walking by " << (backwards ? "Shift+Tab" : "Tab") << " changed the choice of "
                    << NameOf(form, groups[k].front()) << "'s group";
            }
        }
    }

    // Space on the option that has the focus, in a window whose groups each
    // have a choice: no group's choice changes (nor the focus).
    void SpaceKeepsEveryChoice(forms::Form& form, const std::vector<Group>& groups, const std::string& where) {
        QWidget* focus = QApplication::focusWidget();
        if (!qobject_cast<QRadioButton*>(focus) || !focus->isEnabled()) return;
        std::vector<QAbstractButton*> before;
        for (const Group& g : groups) before.push_back(Chosen(g));
        // A group with no choice yet takes one from Space on its entry.
        for (size_t k = 0; k < groups.size(); ++k)
            if (!before[k] && InGroup(groups[k], focus)) return;
        Key(Qt::Key_Space, Qt::NoModifier, " ");
        for (size_t k = 0; k < groups.size(); ++k)
            EXPECT_EQ(Chosen(groups[k]), before[k])
                << where << ": Space on " << NameOf(form, focus) << " changed the choice of "
                << NameOf(form, groups[k].front()) << "'s group";
        EXPECT_EQ(QApplication::focusWidget(), focus)
            << where << ": Space on " << NameOf(form, focus) << " moved the focus";
    }

    // On the group's entry: Space keeps the choice; an arrow moves it to a
    // neighbour with the focus, and the opposite arrow brings it back.
    void CheckKeysInGroup(forms::Form& form, const Group& group, const std::string& where) {
        QWidget* top = forms::WidgetOf(form);
        QAbstractButton* entry = Entry(top, group);
        ASSERT_NE(entry, nullptr);
        const std::string name = where + ": " + NameOf(form, group.front()) + "'s group";
        int presses = 2 * static_cast<int>(top->findChildren<QWidget*>().size()) + 2;
        while (QApplication::focusWidget() != entry && presses-- > 0) Tab();
        ASSERT_EQ(QApplication::focusWidget(), entry) << name << " is not reached by Tab";
        QAbstractButton* chosen = Chosen(group);
        // Space chooses the entry of a group with no choice yet.
        if (!chosen) return;
        Key(Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_EQ(Chosen(group), chosen) << name << ": Space on the entry changed the choice";
        const auto usable =
            std::count_if(group.begin(), group.end(), [](QAbstractButton* b) { return b->isEnabled(); });
        if (usable < 2) return;
        // An arrow towards a neighbour (below, above, right or left of the
        // chosen option, as the options lie) and the opposite one.
        const std::pair<int, int> arrows[] = {{Qt::Key_Down, Qt::Key_Up},
                                              {Qt::Key_Up, Qt::Key_Down},
                                              {Qt::Key_Right, Qt::Key_Left},
                                              {Qt::Key_Left, Qt::Key_Right}};
        for (auto [there, back] : arrows) {
            Key(there);
            QAbstractButton* moved = Chosen(group);
            if (moved == chosen) continue;
            EXPECT_EQ(QApplication::focusWidget(), moved) << name << ": the focus did not follow the choice";
            Key(back);
            EXPECT_EQ(Chosen(group), chosen) << name << ": the opposite arrow did not bring the choice back";
            EXPECT_EQ(QApplication::focusWidget(), chosen) << name << ": the focus did not follow the choice back";
            return;
        }
        ADD_FAILURE() << name << ": no arrow moves the choice";
    }

    int32_t week = 0;
    std::string window_;
    forms::Form* checked_ = nullptr;
    std::function<void(forms::Form&)> prepare_;          // what the user sets first
    std::map<std::string, std::set<std::string>> seen_;  // the groups walked, by window
};

TEST_F(OptionGroups, TabEntersAtTheChoiceSpaceKeepsItTheArrowsMoveIt) {
    const std::string w = std::to_string(week);
    // A completed week: its status and network are closed, the second options.
    modBase::Pool().Execute("UPDATE tblSchedule SET IsWeekOpen=False, IsNetworkOpen=False WHERE WeekID=" + w + ";",
                            dao::dbFailOnError);
    main->weekSelector.UpdateWeek(week);
    // A game whose home team is favoured, the second of the line's options,
    // in a pool that shows the line.
    modBase::Pool().Execute("UPDATE tblVersion SET ShowSpread=True;", dao::dbFailOnError);
    const int32_t game =
        modBase::OpenQuery("SELECT MIN(GameID) FROM tblGames WHERE WeekID=" + w + ";")->Fields(0).Value().ToLong();
    modBase::Pool().Execute("UPDATE tblGames SET FavID=2, Spread=6 WHERE GameID=" + std::to_string(game) + ";",
                            dao::dbFailOnError);
    auto* center = dynamic_cast<scrPool*>(main->Screen("scrPool"));
    ASSERT_TRUE(center);
    auto card = [this, center](const char* key) {
        return [this, center, key] {
            main->RefreshScreen("keyPool");
            center->lstItems.SelectIcon(std::string(key));
            center->mnuAction.MenuClicked(std::string("keyAction"));
        };
    };
    struct Window {
        std::string name;
        std::function<void()> open;
        std::set<std::string> groups;  // the groups it must show, by their first option
        std::function<void(forms::Form&)> prepare = {};
    };
    const std::vector<Window> table = {
        {"frmWeek", [this] { main->usrToolbar_ButtonPressed("keyStatus"); }, {"OptStatus(0)", "optNetwork(0)"}},
        {"frmGame",
         [game] {
             auto dialog = std::make_unique<frmGame>();
             dialog->EditGame(game);
             forms::Release(dialog);
         },
         {"OptLine(1)"}},
        {"frmGame (new game)",
         [this] {
             int32_t weekID = week, gameID = 0;
             auto dialog = std::make_unique<frmGame>();
             dialog->AddGame(weekID, gameID);
             forms::Release(dialog);
         },
         {"OptWeek(0)", "OptLine(1)"}},
        // Its encoding choice is offered for mail sent by its own SMTP route,
        // with the advanced settings ticked.
        {"frmOptions",
         [this] { main->usrToolbar_ButtonPressed("keySetup"); },
         {"optEncode(0)"},
         [](forms::Form& f) {
             auto& options = static_cast<frmOptions&>(f);
             options.lstMail.ListIndex(2);
             options.chkAdvanced.Value(forms::vbChecked);
         }},
        // Each mode heads a frame of its own, with its boxes: one group.
        {"frmWebsite", card("keyWeb"), {"optMode(0)"}},
        {"frmLayout", card("keyLayout"), {"optVertical"}},
        {"frmInit", [] { modBase::RunProgramSetup(true); }, {"optManager"}},
    };
    for (const Window& row : table) {
        Check(row.name, row.open, row.prepare);
        EXPECT_EQ(seen_[row.name], row.groups) << row.name;
        if (HasFatalFailure()) return;
    }
}

}  // namespace
