// Every screen of the action menu opened for the first time in a fresh main
// window, at the default 800 × 600, on the 2023 season pool with six members:
// week 1 completed (its standings compiled), week 2 open with its picks
// locked (the forecast and the possible winners). Each list, table, tree and
// card view of the screen that holds rows must show them: its rows drawn in
// its visible area, not an empty frame, and a table wider than its box gets a
// scroll bar instead of running past the window's edge.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/wdIcons.h"
#include "controls/wdList.h"
#include "controls/wdSelect.h"
#include "controls/wdTable.h"
#include "controls/wdTree.h"
#include "core/modBase.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Host.h"
#include "platform/forms/UserControl.h"
#include "platform/win/Window.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/scoring/WeekLock.h"
#include "tests/screens/SeasonInMainWindow.h"
#include "tests/support/Screenshot.h"
#include "winsupport/Pewterkit.h"

namespace {

constexpr int kMembers = 6;

// A control that holds rows and how many it holds now.
struct Holder {
    forms::UserControl* control;
    std::string kind;
    int32_t rows;
};

std::vector<Holder> RowHolders(const forms::ControlContainer& container) {
    std::vector<Holder> out;
    for (forms::Control* c : container.Children()) {
        if (auto* t = dynamic_cast<wdTable*>(c))
            out.push_back({t, "table", t->RowCount()});
        else if (auto* s = dynamic_cast<wdSelect*>(c))
            out.push_back({s, "grid", s->RowCount()});
        else if (auto* i = dynamic_cast<wdIcons*>(c))
            out.push_back({i, "cards", i->IconCount()});
        else if (auto* l = dynamic_cast<wdList*>(c))
            out.push_back({l, "list", l->ItemCount()});
        else if (auto* n = dynamic_cast<wdTree*>(c))
            out.push_back({n, "tree", n->NodeCount()});
        if (auto* inner = dynamic_cast<const forms::ControlContainer*>(c)) {
            auto more = RowHolders(*inner);
            out.insert(out.end(), more.begin(), more.end());
        }
    }
    return out;
}

// The pixels of the band at the top of the picture (inside its border) that
// differ from the band's most common colour: an empty frame has none.
int DrawnPixels(const QImage& shot, int band) {
    std::map<QRgb, int> counts;
    const int bottom = std::min(shot.height() - 2, 2 + band);
    for (int y = 2; y < bottom; ++y)
        for (int x = 2; x < shot.width() - 2; ++x) ++counts[shot.pixel(x, y)];
    int total = 0, most = 0;
    for (const auto& [rgb, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    return total - most;
}

using Making = frmMain::ScreenMaking;

class FirstOpenShowsRows : public seasonscreens::SeasonInMainWindow, public ::testing::WithParamInterface<Making> {
protected:
    void SetUp() override {
        making.Screens = GetParam();
        SeasonInMainWindow::SetUp();
        if (HasFatalFailure()) return;
        auto& db = *modBase::PoolDatabase;
        {
            auto rs = db.OpenRecordset("SELECT WeekID FROM tblSchedule ORDER BY WeekID", dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) weeks_.push_back(rs->Fields(0).Value().ToLong());
        }
        ASSERT_GE(weeks_.size(), 2U);
        AddMembersWithPicks(db);
        db.Execute("UPDATE tblSchedule SET IsWeekOpen=-1, IsNetworkOpen=-1", dao::dbFailOnError);
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, db, weeks_[0]));
        db.Execute("UPDATE tblSchedule SET IsNetworkOpen=0 WHERE WeekID=" + std::to_string(weeks_[1]),
                   dao::dbFailOnError);
        modBase::WriteIniValue("Settings", "LastMemberSelected", std::to_string(memberIDs_.front()),
                               modBase::PoolIniPath);
        const auto team = modBase::OpenQuery("SELECT TeamID FROM tblTeams WHERE Init='KC';")->Fields(0).Value();
        modBase::WriteIniValue("Settings", "LastTeamSelected", team.ToString(), modBase::PoolIniPath);
    }

    // Members with their rows in every week and a pick sheet for weeks 1 and 2.
    void AddMembersWithPicks(dao::Database& db) {
        auto members = db.OpenRecordset("tblMembers", dao::dbOpenTable);
        for (int m = 0; m < kMembers; ++m) {
            members->AddNew();
            memberIDs_.push_back(members->Fields("MemID").Value().ToLong());
            members->Fields("Member") = vb::Variant("Player " + std::to_string(m + 1));
            members->Fields("SeasonPlayer") = vb::Variant(true);
            members->Update();
        }
        members->Close();
        for (int32_t memID : memberIDs_)
            for (const char* table : modBase::kMemberWeekTables)
                db.Execute(modBase::RowsForEveryWeek(table, memID), dao::dbFailOnError);
        for (int w = 0; w < 2; ++w) {
            std::vector<int32_t> games;
            auto rs = db.OpenRecordset("SELECT GameID FROM tblGames WHERE IsEntry<>0 AND WeekID=" +
                                           std::to_string(weeks_[w]) + " ORDER BY GameID",
                                       dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) games.push_back(rs->Fields(0).Value().ToLong());
            for (size_t m = 0; m < memberIDs_.size(); ++m) {
                std::string picks;
                for (size_t g = 0; g < games.size(); ++g)
                    picks += "[" + std::to_string(games[g]) + "=" + std::to_string(1 + (g + m) % 2) + "," +
                             std::to_string(g + 1) + "]";
                db.Execute("UPDATE tblPicks SET Selections='" + picks +
                               "', NumSelections=" + std::to_string(games.size()) +
                               ", TiePoints=" + std::to_string(30 + m) + " WHERE WeekID=" + std::to_string(weeks_[w]) +
                               " AND MemID=" + std::to_string(memberIDs_[m]),
                           dao::dbFailOnError);
            }
        }
    }

    // Every row holder of the shown screen that has rows shows them.
    void CheckShownScreenShowsItsRows(const std::string& key) {
        ScreenControl* screen = main->ShownScreen();
        ASSERT_NE(screen, nullptr);
        QWidget* window = forms::WidgetOf(*main);
        QWidget* screenWidget = forms::WidgetOf(*screen);
        const QImage whole = screenWidget->grab().toImage();
        const char* making = GetParam() == Making::AtFirstUse ? "firstuse"
                             : GetParam() == Making::AtIdle   ? "idle"
                                                              : "window";
        tktest::SaveScreenshot(whole, std::string("first-open-") + making + "-" + key + ".png");
        int shown = 0;
        for (const Holder& h : RowHolders(*screen)) {
            QWidget* w = forms::WidgetOf(*h.control);
            if (h.rows == 0 || !w || !w->isVisibleTo(window) || w->width() < 8 || w->height() < 8) continue;
            SCOPED_TRACE(h.control->Name() + " (" + h.kind + ", " + std::to_string(h.rows) + " rows)");
            ++shown;
            EXPECT_TRUE(h.control->Sited()) << "never set up: it neither paints nor follows its size";
            // Within the window: what lies past its edge nobody can see.
            const QPoint right = w->mapTo(window, QPoint(w->width() - 1, 0));
            EXPECT_LE(right.x(), window->width()) << "runs past the window's right edge";
            if (auto* t = dynamic_cast<wdTable*>(h.control)) {
                EXPECT_GE(t->AvailableWidth(), 1);
                EXPECT_GE(win::IsWindowVisible(t->hWnd()), 1);
                if (t->TableWidth() > t->AvailableWidth()) {
                    EXPECT_TRUE(t->ScrollBars && t->ScrollBars->Visible(Pewterkit::sbHorz))
                        << "a table " << t->TableWidth() << " px wide in " << t->AvailableWidth()
                        << " px and no scroll bar to reach its last column";
                }
            }
            const QImage shot = w->grab().toImage();
            EXPECT_GT(DrawnPixels(shot, 40), 20) << "its rows are not drawn: an empty frame";
        }
        EXPECT_GE(shown, 1) << "no list, table or card view with rows is shown";
    }

    std::vector<int32_t> weeks_;
    std::vector<int32_t> memberIDs_;
};

// Each screen from the menu, the first time it is asked for in this window,
// with the week it is meant for chosen beforehand (the week changing while
// the screen was not yet made or shown), whichever way the window makes its
// screens: when first asked for, at idle once it has shown (left to finish
// first), or with the window.
TEST_P(FirstOpenShowsRows, EveryScreenShowsItsRowsTheFirstTimeItOpens) {
    if (GetParam() == Making::AtIdle) {
        for (int i = 0; i < 200 && !main->AllScreensMade(); ++i) mwtest::Settle();
        ASSERT_TRUE(main->AllScreensMade());
    }
    struct Case {
        const char* key;
        int week;  // 1 completed, 2 open with its picks locked
    };
    const Case cases[] = {
        {"keyStandings", 1}, {"keyForecast", 2}, {"keyPredict", 2},    {"keyMembers", 2},  {"keyPicks", 2},
        {"keyGames", 2},     {"keyEntry", 2},    {"keyAccounting", 1}, {"keyAnalysis", 1}, {"keyStatistics", 1},
        {"keyFinances", 1},  {"keyTeams", 1},    {"keyDivisions", 1},  {"keySchedule", 1}, {"keyPool", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        messages.clear();
        main->weekSelector.UpdateWeek(weeks_[static_cast<size_t>(c.week - 1)]);
        main->RefreshScreen(c.key);
        mwtest::Settle();
        ASSERT_NE(main->ShownScreen(), nullptr);
        EXPECT_EQ(main->actionMenu.MenuSelected(), c.key);
        CheckShownScreenShowsItsRows(c.key);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Makings, FirstOpenShowsRows,
                         ::testing::Values(Making::AtFirstUse, Making::AtIdle, Making::WithWindow),
                         [](const ::testing::TestParamInfo<Making>& info) {
                             switch (info.param) {
                                 case Making::AtFirstUse: return std::string("AtFirstUse");
                                 case Making::AtIdle: return std::string("AtIdle");
                                 default: return std::string("WithWindow");
                             }
                         });

}  // namespace
