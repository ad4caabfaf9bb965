/*
 * Builds the first-run wizard in code: a green header with the title and welcome text, and a white
 * panel holding the two choices, their descriptions, the unpack box with its path box, and the OK
 * and Cancel buttons. ShowProgramSetup makes a fresh wizard, seeds proposed_ when the caller
 * passes an earlier path, and shows it modal. Form_Load lays out the controls and shows the
 * proposed or default path through ShowPoolPath, which keeps poolPath_. The option handlers tick
 * or clear the unpack box and grey the other description. OK or Cancel set Confirmed_ and hide the
 * form, and only then does ShowProgramSetup read the choice and release the wizard.
 */
#include "mainwindow/frmInit.h"

#include <ctime>
#include <initializer_list>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/modPathBox.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace {

// Window and layout, in pixels.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 480;
constexpr int kCaptionAllowance = 30;  // title bar and border, for the outer size in twips
constexpr int kBorderAllowance = 6;
constexpr int kMargin = 16;
constexpr int kIndent = 32;
constexpr int kTitleTop = 10;
constexpr int kTitleHeight = 26;
constexpr int kWelcomeTop = 40;
// The white panel starts here, so the welcome text gets the band from kWelcomeTop down to it: 112
// - 40 = 72 pixels.
constexpr int kPanelTop = 112;
constexpr int kManagerTop = 12;
constexpr int kManagerHelpTop = 36;
constexpr int kManagerHelpHeight = 84;
constexpr int kUnpackTop = 124;
constexpr int kFileTop = 150;
constexpr int kNetworkTop = 186;
constexpr int kNetworkHelpTop = 210;
constexpr int kNetworkHelpHeight = 60;
constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr float kTitlePoints = 13.5F;

// Colours (0x00BBGGRR).
constexpr int32_t kGreen = 0x008000;
constexpr int32_t kWhite = 0xFFFFFF;

constexpr int16_t kManagerHelp = 0;
constexpr int16_t kNetworkHelp = 1;

constexpr const char* kCaption = "Vantrel";
constexpr const char* kWelcome =
    "This welcome screen will guide you through the initial setup of Pickwarden.\r\n\r\n"
    "Use the options below to select the type of installation you want to run on this computer.  "
    "This wizard can be rerun later if you want to change your decision.";
constexpr const char* kManagerText =
    "Run this program as the Pool Manager.  With this default setup, the program will have the full "
    "administrative functions available, such as web publishing, database backup, etc.\r\n\r\n"
    "If unpacking the schedule, then you need to select the location.  If setting up a network database, then "
    "this would be the location of the shared network directory.";
constexpr const char* kNetworkText =
    "A network client is an installation that will have access to the database via a direct network "
    "connection.\r\n\r\nUsing this option will require that the database is already available on the network.";
constexpr const char* kFileExists = "The file already exists.  You must select a non-existing file name.";
constexpr const char* kSaveTitle = "Save Database Location";
constexpr const char* kFilterName = "Football Pool Database";
constexpr const char* kFilterExtension = "fdb";
// tm_year counts years since 1900, so adding this base gives the calendar year.
constexpr int kYearBase = 1900;

// A form's outer position and size, like Screen.Width and Height, are in twips whatever its
// ScaleMode, so pixel sizes are converted before the form's Move.
float twips(int pixels) { return static_cast<float>(pixels * forms::kTwipsPerPixel); }

}  // namespace

// Both description labels go into lblHelp inside picFrame before any handler can index them;
// nothing is laid out until Form_Load.
frmInit::frmInit() : forms::Form("frmInit") {
    for (int16_t index : {kManagerHelp, kNetworkHelp})
        lblHelp.Add(std::make_unique<forms::Label>(picFrame, "lblHelp", index));
    optManager.Click.Connect([this] { optManager_Click(); });
    optNetwork.Click.Connect([this] { optNetwork_Click(); });
    chkFile.Click.Connect([this] { chkFile_Click(); });
    txtFile.ButtonClicked.Connect([this] { txtFile_ButtonClicked(); });
    cmdOK.Click.Connect([this] { cmdOK_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
}

frmInit::~frmInit() = default;

std::string frmInit::DefaultPoolPath() {
    const std::time_t now = std::time(nullptr);
    const int year = std::localtime(&now)->tm_year + kYearBase;
    return modBase::DataFolder + "pool" + std::to_string(year) + ".fdb";
}

bool frmInit::ShowProgramSetup(bool& IsManager, bool& Unpack, std::string& FileName) {
    auto wizard = std::make_unique<frmInit>();
    // An earlier answer is only a proposal. IsManager and Unpack are cleared so a Cancel or a
    // network-client choice does not hand the old unpack back. For example, Unpack true with path
    // P shows P, and choosing network client then returns true with both flags false.
    if (Unpack && !FileName.empty()) {
        wizard->proposed_ = FileName;
        IsManager = false;
        Unpack = false;
    }
    wizard->Icon(nullptr);
    // This returns only once cmdOK_Click or cmdCancel_Click hides the wizard; Form_QueryUnload
    // refuses the window's close command.
    wizard->Show(forms::vbModal);
    // The answers are read while the hidden wizard still exists, and it is released only after
    // they are taken.
    const bool confirmed = wizard->Confirmed_;
    if (confirmed && wizard->optManager.Value()) {
        IsManager = true;
        if (wizard->chkFile.Value() == forms::vbChecked) {
            Unpack = true;
            FileName = wizard->poolPath_;
        }
    }
    forms::Release(wizard);
    return confirmed;
}

void frmInit::Form_Load() {
    Caption(kCaption);
    BorderStyle(forms::vbFixedSingle);
    ControlBox(false);
    MinButton(false);
    MaxButton(false);
    BackColor(kGreen);
    ScaleMode(forms::vbPixels);
    // Sizing counts as placing, so the wizard centres itself on the screen.
    const float width = twips(kClientWidth + kBorderAllowance);
    const float height = twips(kClientHeight + kCaptionAllowance);
    // The window is centred: each offset is half of what the screen leaves beside the outer size,
    // which is the pixel size plus the border and caption allowances.
    Move((forms::Screen.Width() - width) / 2, (forms::Screen.Height() - height) / 2, width, height);
    LayOut();
    lblTitle.Caption("Pickwarden");
    lblWelcome.Caption(kWelcome);
    lblHelp(kManagerHelp).Caption(kManagerText);
    lblHelp(kNetworkHelp).Caption(kNetworkText);
    // proposed_ is set by ShowProgramSetup before Show loads the form, so it is already known
    // here.
    ShowPoolPath(proposed_.empty() ? DefaultPoolPath() : proposed_);
    optManager.Value(true);
}

// Title and welcome are drawn straight on the green form in white. picFrame needs its pixel scale
// before LayOutPanel reads its ScaleHeight.
void frmInit::LayOut() {
    const int inner = kClientWidth - 2 * kMargin;
    for (forms::Label* label : {&lblTitle, &lblWelcome}) {
        label->BackStyle(forms::vbTransparent);
        label->ForeColor(kWhite);
    }
    lblTitle.Font().Size(kTitlePoints);
    lblTitle.Font().Bold(true);
    lblTitle.Move(kMargin, kTitleTop, inner, kTitleHeight);
    lblWelcome.WordWrap(true);
    lblWelcome.Move(kMargin, kWelcomeTop, inner, kPanelTop - kWelcomeTop);

    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(kWhite);
    picFrame.ScaleMode(forms::vbPixels);
    picFrame.Move(0, kPanelTop, ScaleWidth(), ScaleHeight() - kPanelTop);
    LayOutPanel();
}

void frmInit::LayOutPanel() {
    const int inner = kClientWidth - 2 * kMargin;
    // The descriptions, the unpack box and the path box start 32 pixels in and end at the right
    // margin: 460 - 32 - 16 = 412 pixels wide.
    const int indented = kClientWidth - kIndent - kMargin;
    optManager.Caption("Setup As &Pool Manager");
    optNetwork.Caption("Setup As &Network Client");
    chkFile.Caption("Unpack the included schedule (and select location):");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&optManager, &optNetwork, &chkFile})
        c->BackColor(kWhite);
    for (forms::OptionButton* option : {&optManager, &optNetwork}) {
        option->ForeColor(kGreen);
        option->Font().Bold(true);
    }
    optManager.Move(kMargin, kManagerTop, inner, kRowHeight);
    optNetwork.Move(kMargin, kNetworkTop, inner, kRowHeight);
    for (int16_t index : {kManagerHelp, kNetworkHelp}) {
        lblHelp(index).BackStyle(forms::vbTransparent);
        lblHelp(index).WordWrap(true);
    }
    lblHelp(kManagerHelp).Move(kIndent, kManagerHelpTop, indented, kManagerHelpHeight);
    lblHelp(kNetworkHelp).Move(kIndent, kNetworkHelpTop, indented, kNetworkHelpHeight);
    chkFile.Move(kIndent, kUnpackTop, indented, kRowHeight);
    // The path changes only through the button.
    txtFile.Locked(true);
    txtFile.Move(kIndent, kFileTop, indented, kRowHeight);

    // The buttons sit at the panel's bottom right: Cancel's left is 460 - 16 - 84 = 360, and OK's
    // left is 460 - 16 - 168 - 10 = 266.
    const float buttonTop = picFrame.ScaleHeight() - kMargin - kButtonHeight;
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    cmdOK.Caption("&OK");
    cmdOK.Default(true);
    cmdOK.Move(kClientWidth - kMargin - 2 * kButtonWidth - kButtonGap, buttonTop, kButtonWidth, kButtonHeight);
}

// Resets the screen's pointer once the wizard is active, so a busy pointer set earlier does not
// stay over it.
void frmInit::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmInit::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    // Only OK and Cancel end the wizard.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

// Each switch to the manager ticks the unpack box afresh, so an untick made before choosing
// network client is not kept.
void frmInit::optManager_Click() {
    chkFile.Value(forms::vbChecked);
    chkFile.Enabled(true);
    lblHelp(kManagerHelp).ForeColor(kChosenHelpColor);
    lblHelp(kNetworkHelp).ForeColor(kOtherHelpColor);
}

// With the box unticked and disabled, cmdOK_Click sees no unpack and skips the existing-path
// check.
void frmInit::optNetwork_Click() {
    chkFile.Value(forms::vbUnchecked);
    chkFile.Enabled(false);
    lblHelp(kNetworkHelp).ForeColor(kChosenHelpColor);
    lblHelp(kManagerHelp).ForeColor(kOtherHelpColor);
}

void frmInit::chkFile_Click() { txtFile.Visible(chkFile.Value() == forms::vbChecked); }

// An empty answer from the save dialog leaves the current path in place.
void frmInit::txtFile_ButtonClicked() {
    const std::string path =
        modFile::ShowSaveDialog(hWnd(), kSaveTitle, modBase::DataFolder, kFilterName, kFilterExtension);
    if (!path.empty()) ShowPoolPath(path);
}

// poolPath_ is what ShowProgramSetup hands back; the box only displays the path, possibly
// shortened, and its text is never read back.
void frmInit::ShowPoolPath(const std::string& path) {
    poolPath_ = path;
    modPathBox::ShowPath(txtFile, picFrame, path, modPathBox::kButtonAllowance);
}

void frmInit::cmdOK_Click() {
    // Anything already at the path (also a folder, or a file this user may
    // not read) is refused: the season pack would be copied over it.
    const bool unpack = optManager.Value() && chkFile.Value() == forms::vbChecked;
    if (unpack && modBase::FolderExists(poolPath_)) {
        modFile::ShowMessage(kFileExists, modFile::vbCritical, modFile::ProductTitle, hWnd());
        return;
    }
    Confirmed_ = true;
    Hide();
}

void frmInit::cmdCancel_Click() {
    Confirmed_ = false;
    Hide();
}
