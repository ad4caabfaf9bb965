#include "mainwindow/frmInit.h"

#include <ctime>
#include <initializer_list>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace {

// Window and layout, in pixels.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 330;
constexpr int kCaptionAllowance = 30;  // title bar and border, for the outer size in twips
constexpr int kBorderAllowance = 6;
constexpr int kMargin = 16;
constexpr int kIndent = 32;
constexpr int kTitleTop = 10;
constexpr int kTitleHeight = 26;
constexpr int kWelcomeTop = 40;
constexpr int kPanelTop = 96;
constexpr int kManagerTop = 14;
constexpr int kUnpackTop = 44;
constexpr int kFileTop = 72;
constexpr int kNetworkTop = 112;
constexpr int kRowHeight = 22;
constexpr int kBrowseWidth = 26;
constexpr int kBrowseGap = 4;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr float kTitlePoints = 13.5F;

// Colours (0x00BBGGRR).
constexpr int32_t kGreen = 0x008000;
constexpr int32_t kWhite = 0xFFFFFF;

constexpr const char* kCaption = "Vantrel";
constexpr const char* kWelcome =
    "This welcome screen will guide you through the initial setup of Pickwarden.\r\n\r\n"
    "Use the options below to select the type of installation you want to run on this computer.  "
    "This wizard can be rerun later if you want to change your decision.";
constexpr const char* kFileExists = "The file already exists.  You must select a non-existing file name.";
constexpr const char* kSaveTitle = "Save Database Location";
constexpr const char* kFilterName = "Football Pool Database";
constexpr const char* kFilterExtension = "fdb";
constexpr int kYearBase = 1900;

float twips(int pixels) { return static_cast<float>(pixels * forms::kTwipsPerPixel); }

}  // namespace

frmInit::frmInit() : forms::Form("frmInit") {
    optManager.Click.Connect([this] { optManager_Click(); });
    optNetwork.Click.Connect([this] { optNetwork_Click(); });
    chkFile.Click.Connect([this] { chkFile_Click(); });
    cmdBrowse.Click.Connect([this] { cmdBrowse_Click(); });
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
    wizard->Icon(nullptr);
    wizard->Show(forms::vbModal);
    const bool confirmed = wizard->Confirmed_;
    if (confirmed && wizard->optManager.Value()) {
        IsManager = true;
        if (wizard->chkFile.Value() == forms::vbChecked) {
            Unpack = true;
            FileName = wizard->txtFile.Text();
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
    Move((forms::Screen.Width() - width) / 2, (forms::Screen.Height() - height) / 2, width, height);
    LayOut();
    lblTitle.Caption("Pickwarden");
    lblWelcome.Caption(kWelcome);
    txtFile.Text(DefaultPoolPath());
    optManager.Value(true);
}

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
    chkFile.Move(kIndent, kUnpackTop, kClientWidth - kIndent - kMargin, kRowHeight);
    // The path changes only through the browse button.
    txtFile.Locked(true);
    txtFile.Move(kIndent, kFileTop, kClientWidth - kIndent - kMargin - kBrowseWidth - kBrowseGap, kRowHeight);
    cmdBrowse.Caption("...");
    cmdBrowse.Move(kClientWidth - kMargin - kBrowseWidth, kFileTop, kBrowseWidth, kRowHeight);
    optNetwork.Move(kMargin, kNetworkTop, inner, kRowHeight);

    const float buttonTop = picFrame.ScaleHeight() - kMargin - kButtonHeight;
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    cmdOK.Caption("&OK");
    cmdOK.Default(true);
    cmdOK.Move(kClientWidth - kMargin - 2 * kButtonWidth - kButtonGap, buttonTop, kButtonWidth, kButtonHeight);
}

void frmInit::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmInit::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    // Only OK and Cancel end the wizard.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

void frmInit::optManager_Click() {
    chkFile.Enabled(true);
    chkFile.Value(forms::vbChecked);
}

void frmInit::optNetwork_Click() {
    chkFile.Value(forms::vbUnchecked);
    chkFile.Enabled(false);
}

void frmInit::chkFile_Click() {
    const bool ticked = chkFile.Value() == forms::vbChecked;
    txtFile.Visible(ticked);
    cmdBrowse.Visible(ticked);
}

void frmInit::cmdBrowse_Click() {
    const std::string path =
        modFile::ShowSaveDialog(hWnd(), kSaveTitle, modBase::DataFolder, kFilterName, kFilterExtension);
    if (!path.empty()) txtFile.Text(path);
}

void frmInit::cmdOK_Click() {
    // Anything already at the path (also a folder, or a file this user may
    // not read) is refused: the season pack would be copied over it.
    const bool unpack = optManager.Value() && chkFile.Value() == forms::vbChecked;
    if (unpack && modBase::FolderExists(txtFile.Text())) {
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
