// The new-database dialog. A new pool is built whole in a private folder
// beside the chosen path and renamed over that path only when it is
// complete, so a failure (or a crash) never leaves a broken file there and
// never costs the file that was there before.
#include "mainwindow/frmNewDialog.h"

#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "mainwindow/frmNew.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Folders.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kCaption = "Create New Database...";
constexpr const char* kOverview =
    "To create a new database, enter in a new file name with its path.\r\n\r\n"
    "Since this would create a blank database, you can import teams from an existing database.";
constexpr const char* kMissingName = "Missing a valid filename.";
constexpr const char* kMissingScript =
    "Unable to create a new database because a required file is missing.  Backup any databases and rerun setup.";
constexpr const char* kOverwrite = "That file already exists.  Do you want to overwrite it with this new file?";
constexpr const char* kInUse = "Unable to replace the file.  It seems to be in use.";
constexpr const char* kCreationFailed =
    "An error occurred that prevented the successful creation of the new database.  Consult with tech support in "
    "resolving this issue.";
constexpr const char* kSaveTitle = "Create New Database...";
constexpr const char* kOpenTitle = "Open Existing Database...";
constexpr const char* kFilterName = "Football Database";
constexpr const char* kFilterExtension = "fdb";
constexpr const char* kDefaultExtension = ".fdb";
// TargetPath looks at this many trailing characters: "C:\data.dir\pool" ends in "\pool", which has
// no dot, so ".fdb" is added; "pool.old" ends in "l.old" and stays as typed.
constexpr int kExtensionWindow = 5;

// The page's fields, in pixels.
constexpr int kFieldLeft = 8;
constexpr int kLabelHeight = 16;
constexpr int kFieldHeight = 21;
constexpr int kFileLabelTop = 12;
constexpr int kTeamsLabelTop = 68;

// Character codes for carriage return and line feed, as they arrive in KeyPress.
constexpr int16_t kEnter = 13;
constexpr int16_t kLineFeed = 10;

// A file counts as busy whether another process or this one has it open.
bool inUse(const std::string& path) { return dao::IsOpenedByAnotherProcess(path) || dao::IsOpenedByThisProcess(path); }

}  // namespace

bool frmNew::CreateNewDB() {
    // The dialog is modal, so Show returns only after OK or Cancel hides it. The results are read
    // before Release, and FileName_ keeps its old value when nothing was created.
    auto dialog = std::make_unique<frmNewDialog>(*this);
    const forms::Form* owner = forms::Screen.ActiveForm();
    dialog->Show(forms::vbModal, owner);
    const bool created = dialog->Created();
    if (created) FileName_ = dialog->CreatedPath();
    forms::Release(dialog);
    return created;
}

frmNewDialog::frmNewDialog(frmNew& owner) : forms::Form("frmNew"), owner_(owner) {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtFile.ButtonClicked.Connect([this] { txtFile_ButtonClicked(); });
    txtTeams.ButtonClicked.Connect([this] { txtTeams_ButtonClicked(); });
    // Both boxes move on with Enter before OK, the default button, hears it.
    txtFile.EnterBeforeDefault(true);
    txtTeams.EnterBeforeDefault(true);
    txtFile.KeyPress.Connect([this](int16_t& key) {
        if (key != kEnter && key != kLineFeed) return;
        // Zeroing the key stops it going any further once focus has moved to the next control.
        key = 0;
        txtTeams.SetFocus();
    });
    txtTeams.KeyPress.Connect([this](int16_t& key) {
        if (key != kEnter && key != kLineFeed) return;
        key = 0;
        cmdSave.SetFocus();
    });
}

frmNewDialog::~frmNewDialog() = default;

void frmNewDialog::Form_Load() {
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyNew", "&New Database",
                        kOverview);
    cmdSave.Default(true);
    // The fields leave a kFieldLeft margin on both sides of the frame.
    const float width = picFrame.ScaleWidth() - 2 * kFieldLeft;
    lblFile.Caption("File Name:");
    lblTeams.Caption("Import Teams:");
    for (forms::Label* label : {&lblFile, &lblTeams}) label->BackStyle(forms::vbTransparent);
    lblFile.Move(kFieldLeft, kFileLabelTop, width, kLabelHeight);
    txtFile.Move(kFieldLeft, kFileLabelTop + kLabelHeight, width, kFieldHeight);
    lblTeams.Move(kFieldLeft, kTeamsLabelTop, width, kLabelHeight);
    txtTeams.Move(kFieldLeft, kTeamsLabelTop + kLabelHeight, width, kFieldHeight);
    // The icon is taken from whichever form is active when the dialog loads.
    if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
}

// Clears the hourglass that cmdSave_Click leaves set after a successful build whenever the dialog
// comes forward.
void frmNewDialog::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

std::string frmNewDialog::TargetPath(const std::string& typed) {
    const std::string tail = vb::Right(typed, kExtensionWindow);
    return tail.find('.') == std::string::npos ? typed + kDefaultExtension : typed;
}

void frmNewDialog::txtFile_ButtonClicked() {
    const std::string path =
        modFile::ShowSaveDialog(hWnd(), kSaveTitle, modBase::DataFolder, kFilterName, kFilterExtension);
    // An empty path means the file dialog was cancelled, so the typed text stays.
    if (!path.empty()) txtFile.Text(path);
}

void frmNewDialog::txtTeams_ButtonClicked() {
    const std::string path =
        modFile::ShowOpenDialog(hWnd(), kOpenTitle, modBase::DataFolder, kFilterName, kFilterExtension);
    if (!path.empty()) txtTeams.Text(path);
}

void frmNewDialog::cmdSave_Click() {
    // The checks run in order: a name is given, the schema script exists, and overwriting an
    // existing file is confirmed and allowed; each failure shows a message and keeps the dialog
    // open.
    if (txtFile.Text().empty()) {
        modFile::ShowMessage(kMissingName, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    // The existence check and the build both use the extended name, not the raw text.
    const std::string target = TargetPath(txtFile.Text());
    if (!modBase::FileExists(owner_.SchemaScript())) {
        modFile::ShowMessage(kMissingScript, modFile::vbCritical, modFile::ProductTitle, hWnd());
        return;
    }
    if (shell::EntryExists(target)) {
        if (modFile::ShowMessage(kOverwrite, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle, hWnd()) !=
            modFile::vbYes)
            return;
        // The old file goes only when the new one takes its place; one that
        // another copy of the program (or this one) has open stays.
        if (inUse(target)) {
            modFile::ShowMessage(kInUse, modFile::vbInformation, modFile::ProductTitle, hWnd());
            return;
        }
    }
    // On success the hourglass is left on for the caller and is cleared only on failure.
    forms::Screen.MousePointer(forms::vbHourglass);
    if (Build(target)) {
        createdPath_ = target;
        created_ = true;
        // Passes true where frmOpen passes the state of its Auto Open box.
        modBase::AddRecentFile(target, true);
    } else {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kCreationFailed, modFile::vbExclamation, modFile::ProductTitle, hWnd());
    }
    // The dialog hides on both success and failure; CreateNewDB then reads created_.
    Hide();
}

bool frmNewDialog::Build(const std::string& target) {
    try {
        // The schema's own build goes on inside this one, which takes the
        // chosen name only once the teams are in.
        dao::FileBuild build(target, dao::FileBuild::Replace::Allowed);
        // CreateSchema and InitializeDatabase both receive the outer build's path, so their own
        // build commits into that path. Only the outer Commit puts the finished file at target. A
        // false return leaves the outer build uncommitted.
        if (!owner_.CreateSchema(build.Path()) || !owner_.InitializeDatabase(build.Path())) return false;
        const std::string teams = txtTeams.Text();
        // A team file that is not given, or that does not exist, is skipped without a message.
        if (!teams.empty() && modBase::FileExists(teams)) modBase::ImportTeamsFromDB(build.Path(), teams);
        build.Commit();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbCritical);
        return false;
    }
}

// created_ stays false, so CreateNewDB returns false.
void frmNewDialog::cmdCancel_Click() { Hide(); }
