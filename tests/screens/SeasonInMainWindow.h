#pragma once
// The real main window with every screen registered, holding a fresh copy of
// the 2023 season pool opened by the Pool Administrator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "screens/RegisterScreens.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/SeasonScreens.h"

namespace seasonscreens {

class SeasonInMainWindow : public mwtest::frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        const std::string path = (dir_ / "season.fdb").string();
        std::filesystem::copy_file(SeasonTemplate(), path);
        Show();
        ASSERT_TRUE(main->OpenDB(path));
    }
};

}  // namespace seasonscreens
