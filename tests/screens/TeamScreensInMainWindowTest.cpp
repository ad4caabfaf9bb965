// The team screens hosted by the real main window on the 2023 season: Show
// Schedule on the league standings switches the window to the team schedule
// for the highlighted team, and a team saved in the team editor gets its
// logo in the image library through the main window's checked reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/RegisterScreens.h"
#include "screens/frmTeam.h"
#include "screens/scrDivisions.h"
#include "screens/scrSchedule.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/SeasonInMainWindow.h"
#include "tests/screens/SeasonScreens.h"

namespace {

class TeamScreensInMainWindow : public seasonscreens::SeasonInMainWindow {
protected:
    int32_t TeamID(const std::string& init) {
        auto rs = modBase::OpenQuery("SELECT TeamID FROM tblTeams WHERE Init='" + init + "';");
        return rs->Fields(0).Value().ToLong();
    }
};
class scrDivisionsInMainWindow : public TeamScreensInMainWindow {};
class frmTeamInMainWindow : public TeamScreensInMainWindow {};

TEST_F(scrDivisionsInMainWindow, ShowScheduleSwitchesToTheHighlightedTeamsSchedule) {
    main->RefreshScreen("keyDivisions");
    auto* divisions = dynamic_cast<scrDivisions*>(main->Screen("scrDivisions"));
    ASSERT_NE(divisions, nullptr);
    ASSERT_EQ(main->ShownScreen(), divisions);
    const int32_t kc = TeamID("KC");
    divisions->lstDivisions.SelectRow(vb::Variant("dbT" + std::to_string(kc)));
    divisions->ShowSchedule();
    auto* schedule = dynamic_cast<scrSchedule*>(main->Screen("scrSchedule"));
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(main->actionMenu.MenuSelected(), "keySchedule");
    EXPECT_EQ(main->ShownScreen(), schedule);
    EXPECT_EQ(schedule->SelectedTeamID(), kc);
    EXPECT_EQ(schedule->lstSchedule.RowCount(), 19);
    EXPECT_EQ(modBase::ReadIniValue("Settings", "LastTeamSelected", "", modBase::PoolIniPath), std::to_string(kc));
}

TEST_F(frmTeamInMainWindow, ASavedTeamsLogoJoinsTheImageLibrary) {
    auto dlg = std::make_unique<frmTeam>();
    dlgtest::WhenShown<frmTeam>(
        *dlg,
        [](frmTeam& d) {
            d.txtCity.Text("Oslo");
            d.txtName.Text("Otters");
            d.txtInit.Text("OTT");
            d.lstDivision.Text("AFC East");
            d.cmdSave_Click();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    int32_t id = 0;
    std::string c, n, i, dv;
    ASSERT_TRUE(dlg->AddTeam(id, c, n, i, dv));
    forms::Release(dlg);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(modBase::ImageLibrary->KeyExist("dbT" + std::to_string(id)));
}

}  // namespace
