#pragma once
// A main window wired as the program wires it (its screens, reports, the
// website dialog and the program setup), whose questions are declined, for
// the tests that open every window of the program.
#include "mainwindow/frmInit.h"
#include "mainwindow/scrPool.h"
#include "platform/win/TestHooks.h"
#include "publish/frmWebsite.h"
#include "reports/RegisterReports.h"
#include "screens/RegisterScreens.h"
#include "screens/frmSelect.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace apptest {

class EveryWindowTest : public mwtest::frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        reports::RegisterReports();
        scrPool::WebsiteDialog = &ShowWebsiteDialog;
        modBase::Startup.ShowProgramSetup = &frmInit::ShowProgramSetup;
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        // Questions are declined: opening a window changes nothing.
        answer = modFile::vbCancel;
        win::testhooks::AnswerMessageBoxes(win::IDCANCEL);
    }
    void TearDown() override {
        win::testhooks::AnswerMessageBoxes(0);
        modBase::Startup.ShowProgramSetup = nullptr;
        frmSelect::ReleaseAll();
        frmMainTest::TearDown();
    }
};

}  // namespace apptest
