#include "mainwindow/scrPool.h"

#include <memory>

#include "core/modBase.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmNew.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace {

// Layout, in pixels.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 30;
constexpr int kHelpTop = 56;
constexpr int kHelpHeight = 40;
constexpr int kButtonTop = 104;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 12;
constexpr float kTitlePoints = 16;
constexpr int32_t kWhite = 0xFFFFFF;

constexpr const char* kHelp =
    "Open an existing pool file, or create a new one.  The other pool actions of this screen are not built yet.";

}  // namespace

scrPool::scrPool(forms::ControlContainer& container, std::string name)
    : ScreenControl(container, std::move(name)),
      lblTitle(*this, "lblTitle"),
      lblHelp(*this, "lblHelp"),
      cmdOpen(*this, "cmdOpen"),
      cmdNew(*this, "cmdNew") {
    BackColor(kWhite);
    for (forms::Label* label : {&lblTitle, &lblHelp}) label->BackStyle(forms::vbTransparent);
    lblTitle.Caption("Pool Center");
    lblTitle.Font().Name("Verdana");
    lblTitle.Font().Size(kTitlePoints);
    lblTitle.Font().Bold(true);
    lblHelp.Caption(kHelp);
    lblHelp.WordWrap(true);
    cmdOpen.Caption("&Open Database...");
    cmdNew.Caption("&New Database...");
    cmdOpen.Click.Connect([this] { cmdOpen_Click(); });
    cmdNew.Click.Connect([this] { cmdNew_Click(); });
}

scrPool::~scrPool() = default;

frmMain* scrPool::MainWindow() const { return dynamic_cast<frmMain*>(Parent()); }

void scrPool::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    // A network client uses a pool that lies on the network; while a pool is
    // open only its administrator may put another file in its place.
    const bool mayCreate = !modBase::NetworkClient && (!modBase::PoolOpen || modBase::CurrentSecurity == 0);
    cmdNew.Visible(mayCreate);
}

void scrPool::UserControl_Resize() {
    const float width = ScaleWidth() > 2 * kMargin ? ScaleWidth() - 2 * kMargin : 0;
    lblTitle.Move(kMargin, kMargin, width, kTitleHeight);
    lblHelp.Move(kMargin, kHelpTop, width, kHelpHeight);
    cmdOpen.Move(kMargin, kButtonTop, kButtonWidth, kButtonHeight);
    cmdNew.Move(kMargin + kButtonWidth + kButtonGap, kButtonTop, kButtonWidth, kButtonHeight);
}

void scrPool::cmdOpen_Click() {
    if (frmMain* main = MainWindow()) main->OpenDB("");
}

void scrPool::cmdNew_Click() {
    forms::Screen.MousePointer(forms::vbHourglass);
    std::string path;
    {
        frmNew dialog;
        if (dialog.CreateNewDB()) path = dialog.FileName();
    }
    forms::Screen.MousePointer(forms::vbDefault);
    if (frmMain* main = MainWindow(); main && !path.empty()) main->OpenDB(path);
}
