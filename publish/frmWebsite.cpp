/*
 * Runs the publishing dialog. ShowWebsiteDialog builds it for the main window's week, and
 * Form_Load lays out the controls, decides which pages may be chosen and fills the boxes from the
 * pool's ini settings. The two option buttons go through optMode_Click, which enables only that
 * mode's boxes. Every edit of the folder, address or FTP directory recomputes the read-only home
 * page address through ShowAddress and HomeAddress. Test only tries the FTP settings; OK opens the
 * chosen place, stores its settings, writes the ticked pages through clsWeb and may then open the
 * browser on the address shown.
 */
#include "publish/frmWebsite.h"

#include <exception>
#include <initializer_list>
#include <memory>

#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Launcher.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "publish/clsFTP.h"
#include "publish/clsWeb.h"

namespace {

namespace Settings = modBase::PoolIni::Settings;

constexpr const char* kCaption = "Pool Website...";
constexpr const char* kTitle = "Pickwarden";
// The file name joined to the folder or the web address to form the home page address.
constexpr const char* kHomePage = "pkwHome.htm";
constexpr const char* kOverview =
    "This program can create a website of static HTML pages to a local or network directory, or to your web server "
    "via the File Transfer Protocal (FTP)\r\n\r\nIf you have access to your web server, you can move the files to "
    "that server for Internet publishing of the data.";
constexpr const char* kNotes =
    "Members CANNOT enter their selections through the web pages.\r\n\r\nSelect the available web pages to create in "
    "the selected folder.  Some pages are not available depending upon the status of the week, whether it is open or "
    "not.  The Pool Forecast isn't available until the Pool Administrator views the Pool Forecast pages on the main "
    "screen.";
constexpr const char* kTestPassed = "Successfully tested the FTP settings.";
constexpr const char* kTestFailed =
    "The FTP Settings did not work.  Please try to adjust your settings or check your FTP Server for the correct user "
    "name and password and the corresponding permissions.";
constexpr const char* kCannotOpen =
    "Unable to open the current directory path.  Make sure it is valid and accessible with read and write "
    "capabilities.";
// Shown when OK is pressed in FTP mode with an empty address box.
constexpr const char* kNoAddress = "No FTP was listed.";

// Colours (0x00BBGGRR).
constexpr int32_t kHelpBack = 0xE0FFFF;
constexpr int32_t kHelpBorder = 0x00C0C0;
constexpr int32_t kHelpTopic = 0x008000;

// Places, in twips.
struct Place {
    float left, top, width, height;
};
// Every Place is left, top, width and height in twips and is applied through place(); kOption is
// relative to its own group frame, which is why both option buttons, in different frames, share
// it.
constexpr Place kForm{0, 0, 11490, 6855};
constexpr Place kHelp{120, 120, 2955, 6015};
constexpr Place kTabs{3180, 120, 8175, 6015};
constexpr Place kWeek{120, 180, 7815, 315};
constexpr Place kPageLabel{180, 660, 1680, 255};
constexpr Place kPageBox{1860, 600, 6075, 315};
constexpr Place kFolderGroup{180, 1080, 3855, 1215};
constexpr Place kFtpGroup{180, 2400, 3855, 3075};
constexpr Place kPagesGroup{4140, 1080, 3795, 4395};
constexpr Place kOption{120, 0, 3500, 285};
// The five page boxes stack down grpPages from kBoxTop in steps of kBoxStep: box i sits at 600 +
// 360·i, so the last box (i = 4) is at 2040 and chkLaunch follows at kLaunchTop, 2400.
constexpr float kBoxTop = 600;
constexpr float kBoxStep = 360;
constexpr float kBoxWidth = 3500;
constexpr float kBoxHeight = 285;
constexpr float kLaunchTop = 2400;
constexpr float kSaveLeft = 9240;
constexpr float kCancelLeft = 10320;
constexpr float kButtonTop = 6300;
constexpr float kButtonWidth = 1035;
constexpr float kButtonHeight = 405;

void place(forms::Control& c, const Place& p) { c.Move(p.left, p.top, p.width, p.height); }

// Any state other than unchecked counts as ticked.
bool ticked(const forms::CheckBox& box) { return box.Value() != forms::vbUnchecked; }

// A box that may not be chosen is never ticked either.
void offer(forms::CheckBox& box, bool enabled, bool tick) {
    box.Enabled(enabled);
    // Only enabled and tick together check the box; offer(box, false, true) leaves it disabled and
    // unchecked.
    box.Value(enabled && tick ? forms::vbChecked : forms::vbUnchecked);
}

// Every warning shares the dialog's title and the exclamation style.
void warn(const std::string& text) { modFile::ShowMessage(text, modFile::vbExclamation, kTitle); }

}  // namespace

// The hourglass stays up while the dialog is built and loaded; Form_Activate restores the pointer
// once the dialog shows, and it is reset again after the modal call returns. A week is taken only
// from a frmMain owner; any other owner leaves WeekID at 0 and the description empty.
void ShowWebsiteDialog(forms::Form* Owner) {
    forms::Screen.MousePointer(forms::vbHourglass);
    auto dialog = std::make_unique<frmWebsite>();
    if (auto* main = dynamic_cast<frmMain*>(Owner)) {
        dialog->WeekID = main->weekSelector.WeekID();
        dialog->WeekDescription = main->weekSelector.WeekDescription().ToString();
    }
    // Modal, so this returns only once the dialog has been closed through OK or Cancel.
    dialog->Show(forms::vbModal, Owner);
    forms::Release(dialog);
    forms::Screen.MousePointer(forms::vbDefault);
}

// Every handler is connected here, before Form_Load, so the loading steps that set texts and
// option values already raise these handlers.
frmWebsite::frmWebsite() : forms::Form("frmWebsite") {
    // Both option buttons share optMode_Click, told apart by index 0 for the folder and 1 for FTP.
    optFolder.Click.Connect([this] { optMode_Click(0); });
    optFTP.Click.Connect([this] { optMode_Click(1); });
    cmdTest.Click.Connect([this] { cmdTest_Click(); });
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtHome.ButtonClicked.Connect([this] { txtHome_ButtonClicked(); });
    // Writing the text back only when trimming changed it keeps the write from retriggering
    // TextChanged without end; the address is refreshed either way.
    txtHome.TextChanged.Connect([this] {
        const std::string trimmed = vb::Trim(txtHome.Text());
        if (trimmed != txtHome.Text()) txtHome.Text(trimmed);
        ShowAddress();
    });
    txtAddress.Change.Connect([this] { ShowAddress(); });
    txtPath.Change.Connect([this] { ShowAddress(); });
    // Each of these boxes selects all its text on focus, so typing replaces the old value.
    for (forms::TextBox* box : {&txtAddress, &txtUser, &txtPass, &txtPath, &txtPage})
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
    // These boxes move on with Enter before OK, the default button, hears it.
    for (forms::Control* box :
         std::initializer_list<forms::Control*>{&txtAddress, &txtUser, &txtPass, &txtPath, &txtHome})
        box->EnterBeforeDefault(true);
    // Enter walks address, user, password, FTP directory and then OK; the folder box also jumps to
    // OK.
    txtAddress.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtUser); });
    txtUser.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtPass); });
    txtPass.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtPath); });
    txtPath.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, cmdSave); });
    txtHome.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, cmdSave); });
}

frmWebsite::~frmWebsite() = default;

// ---- loading ----------------------------------------------------------------------------

void frmWebsite::Form_Load() {
    // Each step catches and shows its own error, so one failing step does not stop the later ones:
    // if SetPageBoxes throws, the settings are still read into the boxes.
    const auto step = [](auto&& action) {
        try {
            action();
        } catch (const std::exception& e) {
            modBase::ShowError(vb::FromException(e));
        }
    };
    step([&] {
        // Takes the icon of the form that is active during loading, when there is one.
        if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
    });
    step([&] { LayOut(); });
    // LayOut has just disabled OK; this step runs after it and enables OK only when
    // CurrentSecurity is 0, so the order of the two steps matters.
    step([&] { cmdSave.Enabled(modBase::CurrentSecurity == 0); });
    step([&] { WeekLbl.Caption(WeekDescription); });
    step([&] { SetPageBoxes(); });
    // Settings come last, after the page boxes, and end by selecting the stored mode, which also
    // fills the address box.
    step([&] { FillFromSettings(); });
}

void frmWebsite::LayOut() {
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    // Placed when shown: over the window it was opened from.
    Width(kForm.width);
    Height(kForm.height);
    StartUpPosition(forms::vbStartUpOwner);
    place(Help, kHelp);
    Help.BackColor(kHelpBack);
    Help.BorderColor(kHelpBorder);
    Help.TextColor(0);
    Help.TopicColor(kHelpTopic);
    Help.AddHelp("Overview", kOverview);
    Help.AddHelp("Notes", kNotes);
    // Raising the height by one and lowering it back leaves the size unchanged but puts the help
    // control through two resizes after its topics were added.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);

    place(Tabs, kTabs);
    Tabs.AddTab("keyPage", "&Website");
    Tabs.SelectTab("keyPage");
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    // picFrame covers the tab's client area and is brought to the front, so every page control,
    // all being its children, sits on the Website tab.
    picFrame.Move(Tabs.Left() + Tabs.ClientLeft(), Tabs.Top() + Tabs.ClientTop(), Tabs.ClientWidth(),
                  Tabs.ClientHeight());
    picFrame.ZOrder(forms::vbBringToFront);

    WeekLbl.Font().Bold(true);
    WeekLbl.Alignment(forms::vbCenter);
    WeekLbl.BorderStyle(forms::vbFixedSingle);
    WeekLbl.BackColor(forms::vbApplicationWorkspace);
    place(WeekLbl, kWeek);
    lblPage.Caption("Website Home Page:");
    place(lblPage, kPageLabel);
    txtPage.Locked(true);
    txtPage.BackColor(forms::vbButtonFace);
    place(txtPage, kPageBox);

    for (forms::Frame* group : {&grpFolder, &grpFTP, &grpPages}) group->BackColor(forms::vbButtonFace);
    place(grpFolder, kFolderGroup);
    optFolder.Caption("Transmit Via Network Directory");
    optFTP.Caption("Transmit Via FTP Directory");
    for (forms::OptionButton* option : {&optFolder, &optFTP}) {
        option->Font().Bold(true);
        option->BackColor(forms::vbButtonFace);
        place(*option, kOption);
    }
    lblHome.Caption("Website Directory:");
    lblHome.Move(120, 420, 3615, 240);
    txtHome.Locked(true);
    txtHome.Move(120, 660, 3615, 315);

    place(grpFTP, kFtpGroup);
    lblAddress.Caption("FTP Address:");
    lblAddress.Move(120, 420, 3615, 240);
    txtAddress.Move(120, 660, 3615, 285);
    lblUser.Caption("User Name:");
    lblUser.Move(120, 1080, 1755, 240);
    txtUser.Move(120, 1320, 1755, 285);
    lblPass.Caption("Password:");
    lblPass.Move(2040, 1080, 1695, 240);
    // Typed characters are shown masked with the given character.
    txtPass.PasswordChar("*");
    txtPass.Font().Bold(true);
    txtPass.Move(1980, 1320, 1755, 285);
    lblPath.Caption("Use FTP Directory...");
    lblPath.Move(120, 1680, 3615, 240);
    txtPath.Move(120, 1920, 3615, 285);
    cmdTest.Caption("Test FTP Settings");
    cmdTest.Move(720, 2340, 2355, 375);

    place(grpPages, kPagesGroup);
    lblPages.Caption("Available Web Pages:");
    lblPages.Move(120, 240, 3500, 240);
    // Captions and boxes are paired by position, and that order is also the top-to-bottom order of
    // the boxes.
    const char* captions[] = {"Create Entry Page", "Create All-Selections Page", "Create Pool Forecast Page",
                              "Create Week Standings Page", "Create Season Standings Page"};
    forms::CheckBox* boxes[] = {&chkEntry, &chkPicks, &chkRunning, &chkWeek, &chkSeason};
    for (int i = 0; i < 5; ++i) {
        boxes[i]->Caption(captions[i]);
        boxes[i]->BackColor(forms::vbButtonFace);
        boxes[i]->Move(120, kBoxTop + kBoxStep * static_cast<float>(i), kBoxWidth, kBoxHeight);
    }
    chkLaunch.Caption(" &Launch Browser After Publishing Week");
    chkLaunch.BackColor(forms::vbButtonFace);
    chkLaunch.Move(120, kLaunchTop, kBoxWidth, kBoxHeight);
    for (forms::Label* label : {&lblPage, &lblHome, &lblAddress, &lblUser, &lblPass, &lblPath, &lblPages})
        label->BackStyle(forms::vbTransparent);

    cmdSave.Caption("&OK");
    cmdSave.Default(true);
    // Stays disabled until Form_Load's security step decides.
    cmdSave.Enabled(false);
    cmdSave.Move(kSaveLeft, kButtonTop, kButtonWidth, kButtonHeight);
    cmdCancel.Caption("&Cancel");
    // Escape presses Cancel, while Enter presses OK from any box not set to move on with Enter.
    cmdCancel.Cancel(true);
    cmdCancel.Move(kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
}

void frmWebsite::SetPageBoxes() {
    // Open week: the entry page is offered and ticked, all-selections only while the network is
    // not open, the forecast only when IsRunningOK allows it, and both standings pages are off.
    // Closed week: entry and forecast are off, all-selections is offered unticked, and both
    // standings pages are offered and ticked.
    if (modBase::IsWeekOpen(WeekID)) {
        offer(chkEntry, true, true);
        // Everyone's picks go public only once they are locked: before that a
        // member could read the others' picks and still change his own.
        offer(chkPicks, !modBase::IsNetworkOpen(WeekID), true);
        offer(chkRunning, modBase::IsRunningOK(WeekID), true);
        offer(chkWeek, false, false);
        offer(chkSeason, false, false);
    } else {
        offer(chkEntry, false, false);
        offer(chkRunning, false, false);
        offer(chkPicks, true, false);
        offer(chkWeek, true, true);
        offer(chkSeason, true, true);
    }
}

void frmWebsite::FillFromSettings() {
    const std::string& ini = modBase::PoolIniPath;
    // The stored flag sets the launch box, ticked when the flag reads true.
    chkLaunch.Value(modBase::ReadIniFlag(Settings::AutoLaunchBrowser, ini) ? forms::vbChecked : forms::vbUnchecked);
    // Writing the folder, address and directory boxes raises their change handlers, so the home
    // address is recomputed from partial values until optMode_Click below settles it.
    txtHome.Text(modBase::ReadIniValue(Settings::Intranet, ini));
    txtAddress.Text(modBase::ReadIniValue(Settings::FTP, ini));
    txtUser.Text(modBase::ReadIniValue(Settings::FTPUser, ini));
    // The stored password is the Pool Administrator's; anyone else types one to test with.
    try {
        // For anyone else the password box stays empty.
        if (modBase::CurrentSecurity == 0)
            txtPass.Text(vb::Trim(modBase::DecodeText(modBase::ReadIniValue(Settings::FTPPass, ini))));
    } catch (const vb::Error&) {
        txtPass.Text("");  // a damaged entry is typed again
    }
    txtPath.Text(modBase::ReadIniValue(Settings::FTPPath, ini));
    // A stored mode of 0 selects the folder and any other number selects FTP; the call sets both
    // buttons, enables the mode's boxes and shows the address.
    optMode_Click(modBase::ReadIniLong(Settings::PublishWebMode, ini) == 0 ? 0 : 1);
}

// Restores the pointer from the hourglass ShowWebsiteDialog raised before the dialog appeared.
void frmWebsite::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

// ---- mode and address -------------------------------------------------------------------

void frmWebsite::optMode_Click(int16_t Index) {
    // Any index but 0 means FTP.
    const bool ftp = Index != 0;
    // Each button is written only when it differs from the wanted state, so both agree whichever
    // was clicked: for Index 1, optFolder is cleared and optFTP set.
    if (optFolder.Value() == ftp) optFolder.Value(!ftp);
    if (optFTP.Value() != ftp) optFTP.Value(ftp);
    // The inactive mode's boxes are disabled and greyed with the button face colour; the active
    // mode's boxes use the window background.
    txtHome.Enabled(!ftp);
    txtHome.BackColor(ftp ? forms::vbButtonFace : forms::vbWindowBackground);
    for (forms::TextBox* box : {&txtAddress, &txtUser, &txtPass, &txtPath}) {
        box->Enabled(ftp);
        box->BackColor(ftp ? forms::vbWindowBackground : forms::vbButtonFace);
    }
    cmdTest.Enabled(ftp);
    ShowAddress();
}

std::string frmWebsite::HomeAddress() const {
    // Folder example: "C:/pool" gives "C:/pool/pkwHome.htm", and "C:/pool/" gives the same without
    // doubling the slash.
    if (FolderMode()) {
        const std::string& folder = txtHome.Text();
        return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + kHomePage;
    }
    std::string address = vb::Trim(txtAddress.Text());
    // The pages are read over the web, not on the FTP server's port.
    clsFTP::Address ftp;
    // The port is cut only when ParseAddress succeeds and found one; otherwise the address is kept
    // whole.
    if (clsFTP::ParseAddress(address, ftp) && ftp.PortAt != std::string::npos) address.erase(ftp.PortAt);
    // Every occurrence of "ftp." in the address is replaced, not only a leading one.
    address = vb::Replace(address, "ftp.", "www.");
    const std::string directory = vb::Trim(txtPath.Text());
    if (!directory.empty()) {
        // A slash is added only when neither side supplies one, so "host" and "site" join as
        // "host/site".
        if (directory.front() != '/' && (address.empty() || address.back() != '/')) address += "/";
        address += directory;
    }
    return "http://" + address + (!address.empty() && address.back() == '/' ? "" : "/") + kHomePage;
}

// Called from mode changes and from edits of the folder, address and directory boxes; user and
// password never affect the address.
void frmWebsite::ShowAddress() { txtPage.Text(HomeAddress()); }

void frmWebsite::txtHome_ButtonClicked() {
    const std::string folder = modFile::BrowseForFolder(hWnd(), "Select a directory", txtHome.Text());
    // An empty result leaves the folder as it was.
    if (!folder.empty()) txtHome.Text(folder);
}

// ---- test, OK and Cancel ----------------------------------------------------------------

void frmWebsite::cmdTest_Click() {
    // Tests the trimmed address, user, password and directory as they stand in the boxes, and
    // stores nothing.
    try {
        clsWeb web;
        const bool ok = web.TestFTP(vb::Trim(txtAddress.Text()), vb::Trim(txtUser.Text()), vb::Trim(txtPass.Text()),
                                    vb::Trim(txtPath.Text()));
        // One message for the test, with the reason inside when it failed.
        if (ok)
            modFile::ShowMessage(kTestPassed, modFile::vbInformation, kTitle);
        else if (web.FailureExplained())
            warn(web.TestFailure());
        else
            warn(std::string(kTestFailed) + "\r\n\r\n" + web.TestFailure());
    } catch (const std::exception& e) {
        // An exception from the test is shown as an error rather than as a test result.
        modBase::ShowError(vb::FromException(e));
    }
}

void frmWebsite::cmdSave_Click() {
    // The dialog's own check, whatever opened it.
    if (modBase::CurrentSecurity != 0 || !cmdSave.Enabled()) return;
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        const std::string& ini = modBase::PoolIniPath;
        // The launch preference is stored first, so it is kept even when the place below cannot be
        // opened and OK returns early; "-1" marks it ticked.
        modBase::WriteIniValue(Settings::AutoLaunchBrowser, ticked(chkLaunch) ? "-1" : "0", ini);
        auto web = std::make_unique<clsWeb>();
        if (FolderMode()) {
            // The folder is opened before anything of this mode is stored, so a folder that cannot
            // be opened leaves the stored mode and folder unchanged.
            if (!web->OpenDirectory(txtHome.Text())) {
                // The pointer is reset before each warning so the message does not appear under
                // the hourglass.
                forms::Screen.MousePointer(forms::vbDefault);
                warn(kCannotOpen);
                return;
            }
            modBase::WriteIniValue(Settings::PublishWebMode, "0", ini);
            modBase::WriteIniValue(Settings::Intranet, vb::Trim(txtHome.Text()), ini);
        } else {
            const std::string address = vb::Trim(txtAddress.Text());
            // An empty address is refused before any connection is tried.
            if (address.empty()) {
                forms::Screen.MousePointer(forms::vbDefault);
                warn(kNoAddress);
                return;
            }
            const std::string user = vb::Trim(txtUser.Text());
            const std::string password = vb::Trim(txtPass.Text());
            const std::string directory = vb::Trim(txtPath.Text());
            // A failed opening has told why in its own one message.
            if (!web->OpenFTP(address, user, password, directory)) {
                forms::Screen.MousePointer(forms::vbDefault);
                return;
            }
            // Mode, address, user, encoded password and directory are written only after the
            // connection opened with exactly these values.
            modBase::WriteIniValue(Settings::PublishWebMode, "1", ini);
            modBase::WriteIniValue(Settings::FTP, address, ini);
            modBase::WriteIniValue(Settings::FTPUser, user, ini);
            modBase::WriteIniValue(Settings::FTPPass, modBase::EncodeText(password), ini);
            modBase::WriteIniValue(Settings::FTPPath, directory, ini);
        }
        // The pages follow the boxes' states; a disabled box was also left unchecked by offer, so
        // it never asks for its page.
        web->WebHomePage(WeekID, {.Entry = ticked(chkEntry),
                                  .Selections = ticked(chkPicks),
                                  .Forecast = ticked(chkRunning),
                                  .WeekStandings = ticked(chkWeek),
                                  .SeasonStandings = ticked(chkSeason)});
        // The publishing object is released before the dialog unloads and the browser starts.
        web.reset();
        // The address and the launch choice are copied into locals before Unload, so nothing is
        // read from the controls once the dialog is gone.
        const std::string address = txtPage.Text();
        const bool launch = ticked(chkLaunch);
        Unload();
        // The shell opens the home address shown in txtPage with its default handler.
        if (launch) shell::ShellExecuteA(0, "", address, "", "", shell::SW_SHOWNORMAL);
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        // The title names the save routine, telling its errors apart from the dialog's others.
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, "Sub: Save_Error");
    }
}

// Cancel only unloads; no setting is written, so the stored mode and places stay as they were.
void frmWebsite::cmdCancel_Click() { Unload(); }
