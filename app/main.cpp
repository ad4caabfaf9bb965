// The program's entry: hands the first-run wizard and the main window to the
// start-up, runs it, and then lets the windows' events run until the last
// window has unloaded.
#include <cstddef>
#include <memory>
#include <string>

#include "core/modBase.h"
#include "mainwindow/frmInit.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/scrPool.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Program.h"
#include "platform/win/WarmMemory.h"
#include "publish/frmWebsite.h"
#include "reports/RegisterReports.h"
#include "reports/WrapBox.h"
#include "screens/RegisterScreens.h"
#include "screens/frmSelect.h"
#include "setup/frmOptions.h"

namespace {

// The exit status of a run whose start did not get as far as the main window.
constexpr int kStartFailed = 1;

// About what the start adds to the heap until the main window has painted
// on a pool of a thousand members (6.6 MB), put in place in one step.
constexpr size_t kStartHeap = size_t{7} << 20;

// The arguments after the program's name, joined by spaces.
std::string commandLine(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    win::PopulateHeap(kStartHeap);
    modBase::CommandLine = commandLine(argc, argv);
    std::unique_ptr<frmMain> mainWindow;
    modBase::Startup.ShowProgramSetup = &frmInit::ShowProgramSetup;
    frmMain::SetupPool = &frmOptions::ForMainWindow;
    scrPool::WebsiteDialog = &ShowWebsiteDialog;
    screens::RegisterScreens();
    reports::RegisterReports();
    modBase::Startup.ShowMainWindow = [&mainWindow] {
        mainWindow = std::make_unique<frmMain>();
        reports::UseWrapBox([&mainWindow]() -> forms::TextBox& { return mainWindow->txtWrap(); });
        mainWindow->Show(forms::vbModeless);
    };

    bool started = false;
    const int status = forms::RunProgram(
        argc, argv, [&started] { started = modBase::Main(); },
        [&mainWindow] {
            reports::UseWrapBox(nullptr);
            frmSelect::ReleaseAll();
            forms::Release(mainWindow);
            // The pool and the program-wide objects use the window and database
            // layers: close and release them while those still exist.
            modBase::EndProgram();
        });
    // A start that ended before the main window (a file missing beside the
    // program, a cancelled setup) is a failed run, whatever the window layer saw.
    return started || status != 0 ? status : kStartFailed;
}
