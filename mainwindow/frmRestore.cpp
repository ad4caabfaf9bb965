// The restore dialog. The backup is checked as a pool first, then copied to
// a private file in the target's folder and renamed over the target only
// when the copy is whole: a failure at any point leaves the target as it was.
#include "mainwindow/frmRestore.h"

#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "mainwindow/PoolFileDialogs.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Folders.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

namespace Settings = modBase::PoolIni::Settings;

constexpr const char* kCaption = "Restore Database...";
constexpr const char* kOverview =
    "You can restore a database from a backup copy.\r\n\r\n"
    "After selecting a backup copy, either select a current database, or create a new database name.";
constexpr const char* kNoBackup = "Unable to locate the backup file you want to restore.";
constexpr const char* kNoTarget = "Need a valid filename to restore the database into.";
constexpr const char* kReplace = "Do you want to replace that existing database?";
constexpr const char* kInUse = "The database cannot be restored while it is currently opened.";
constexpr const char* kNotPool = "This file is not in the proper database format.  Operation failed.";
// The Program field of tblVersion must equal this text for the file to count as a pool of this
// program.
constexpr const char* kProgramName = "Tallykeep";
constexpr const char* kBackupTitle = "Backup File...";
constexpr const char* kBackupFilter = "Backup File";
constexpr const char* kBackupExtension = "bak";
constexpr const char* kTargetTitle = "Restore Database As...";
constexpr const char* kTargetFilter = "Football Database";
constexpr const char* kTargetExtension = "fdb";

// The page's fields, in pixels.
constexpr int kLeft = 8;
constexpr int kLabelHeight = 16;
constexpr int kFieldHeight = 21;
constexpr int kBackupTop = 16;
constexpr int kRestoreTop = 72;

// True when any process holds the file open, this one included.
bool heldOpen(const std::string& path) {
    return dao::IsOpenedByAnotherProcess(path) || dao::IsOpenedByThisProcess(path);
}

// The pointer is reset first because these messages can follow an hourglass. warn is owned by the
// dialog and shows an exclamation.
void warn(const std::string& text, win::HWND owner) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, modFile::vbExclamation, modFile::ProductTitle, owner);
}

// Used while checking the backup: a critical message with no owner window.
void refuse(const std::string& text) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, modFile::vbCritical, modFile::ProductTitle);
}

// The main window the dialog is shown over, or the one that is loaded.
frmMain* mainWindowOf(forms::Form* owner) {
    // The owner is preferred. Otherwise the first loaded main window is used, and nullptr when
    // none is loaded, in which case the restored file is not opened.
    if (auto* main = dynamic_cast<frmMain*>(owner)) return main;
    for (forms::Form* f : forms::Forms())
        if (auto* main = dynamic_cast<frmMain*>(f)) return main;
    return nullptr;
}

}  // namespace

// ---- the Pool Center's entry ------------------------------------------------------

namespace poolfiles {

void ShowRestoreDialog(forms::Form* Owner) {
    auto dialog = std::make_unique<frmRestore>(mainWindowOf(Owner));
    dialog->Load();
    dialog->Show(forms::vbModal, Owner);
    dialog->Unload();
    // The dialog is released only after Unload, once the modal Show has returned.
    forms::Release(dialog);
}

}  // namespace poolfiles

// ---- loading ------------------------------------------------------------------------------

frmRestore::frmRestore(frmMain* Main) : forms::Form("frmRestore"), main_(Main) {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtBackup.ButtonClicked.Connect([this] { txtBackup_ButtonClicked(); });
    txtRestore.ButtonClicked.Connect([this] { txtRestore_ButtonClicked(); });
}

frmRestore::~frmRestore() = default;

void frmRestore::Form_Load() {
    // The icon is copied from the active form when there is one; with none, the form keeps its own
    // icon.
    if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyRestore", "&Restore",
                        kOverview);
    cmdSave.Default(true);
    // A restore replaces a pool for everyone who shares it: while a pool is
    // open, only its administrator may.
    cmdSave.Enabled(MayRestore());
    // The fields span the frame's inner width less a kLeft margin on each side.
    const float width = picFrame.ScaleWidth() - 2 * kLeft;
    lblBackup.Caption("Select Backup File...");
    lblRestore.Caption("Restore File As...");
    for (forms::Label* label : {&lblBackup, &lblRestore}) label->BackStyle(forms::vbTransparent);
    lblBackup.Move(kLeft, kBackupTop, width, kLabelHeight);
    txtBackup.Move(kLeft, kBackupTop + kLabelHeight, width, kFieldHeight);
    lblRestore.Move(kLeft, kRestoreTop, width, kLabelHeight);
    txtRestore.Move(kLeft, kRestoreTop + kLabelHeight, width, kFieldHeight);
    txtBackup.Text("");
    txtRestore.Text("");
}

void frmRestore::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

// Restoring is allowed when no pool is open, or when CurrentSecurity is 0.
bool frmRestore::MayRestore() const { return !modBase::PoolOpen || modBase::CurrentSecurity == 0; }

// ---- the browse buttons ---------------------------------------------------------------

void frmRestore::txtBackup_ButtonClicked() {
    // The folder the backup dialog remembers for the pool opened last.
    const std::string start = modBase::PoolIniPath.empty()
                                  ? modBase::DataFolder
                                  : modBase::ReadIniValue(Settings::LastBackupDirectory, modBase::PoolIniPath);
    // An empty result, such as a cancelled dialog, leaves the box as it was.
    const std::string path = modFile::ShowOpenDialog(hWnd(), kBackupTitle, start, kBackupFilter, kBackupExtension);
    if (!path.empty()) txtBackup.Text(path);
}

void frmRestore::txtRestore_ButtonClicked() {
    const std::string path =
        modFile::ShowSaveDialog(hWnd(), kTargetTitle, modBase::DataFolder, kTargetFilter, kTargetExtension);
    // An empty result leaves the target box unchanged.
    if (!path.empty()) txtRestore.Text(path);
}

// ---- OK and Cancel --------------------------------------------------------------------

bool frmRestore::IsRestorablePool(const std::string& Backup) {
    try {
        // The backup is opened directly, not through the open pool, and is closed again before
        // this returns.
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(Backup, false, true, modBase::PoolConnect());
        // Closer closes the database on every way out, return or exception. It swallows its own
        // close error so that error cannot replace the result or the original exception.
        struct Closer {
            std::shared_ptr<dao::Database>& db;
            ~Closer() {
                try {
                    db->Close();
                } catch (...) {}
            }
        } closer{db};
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
        // An empty tblVersion is treated the same as a wrong program name.
        if (rs->Eof() || rs->Fields("Program").Value().Text() != kProgramName) {
            refuse(kNotPool);
            return false;
        }
        const vb::Variant version = rs->Fields("Version").Value();
        // A Null version, or one whose numeric value differs from SeasonYear, marks a pool of
        // another season.
        if (version.IsNull() || vb::Val(version.Text()) != modBase::SeasonYear) {
            refuse("This is an incompatible database to use with the " + std::to_string(modBase::SeasonYear) +
                   " version");
            return false;
        }
        return true;
    } catch (const std::exception& ex) {
        const vb::Error e = vb::FromException(ex);
        // These four errors mean the file cannot be read as a pool and get the plain format
        // message. Any other error goes to the general error display.
        switch (e.Number()) {
            case dao::err::ObjectNotFound:
            case dao::err::ItemNotFound:
            case dao::err::DatabaseCorrupt:
            case dao::err::UnrecognizedFormat: refuse(kNotPool); break;
            default: modBase::ShowError(e);
        }
        return false;
    }
}

void frmRestore::cmdSave_Click() {
    // The rule is checked again on the click, not only through the button's enabled state set at
    // load.
    if (!MayRestore()) return;
    const std::string backup = txtBackup.Text();
    if (!modBase::FileExists(backup)) {
        warn(kNoBackup, hWnd());
        return;
    }
    // The target is trimmed but the backup path is not, so a backup path with stray spaces fails
    // the existence check.
    const std::string target = vb::Trim(txtRestore.Text());
    if (target.empty()) {
        warn(kNoTarget, hWnd());
        return;
    }
    // A file that is no pool of this season never takes the target's place.
    forms::Screen.MousePointer(forms::vbHourglass);
    // Nothing touches the target until the backup has passed this check.
    const bool restorable = IsRestorablePool(backup);
    forms::Screen.MousePointer(forms::vbDefault);
    if (!restorable) return;
    // Only an existing target asks for confirmation and is checked for being open. A new name
    // skips both.
    if (shell::EntryExists(target)) {
        if (modFile::ShowMessage(kReplace, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle, hWnd()) !=
            modFile::vbYes)
            return;
        // The open pool, or one another copy has open, is never replaced under it.
        if (heldOpen(target)) {
            warn(kInUse, hWnd());
            return;
        }
    }
    // A failed copy keeps the dialog open and opens nothing.
    if (!Replace(backup, target)) return;
    // The restored file is opened through the main window's ordinary open when a main window was
    // found.
    if (main_) main_->OpenDB(target);
    Hide();
}

bool frmRestore::Replace(const std::string& Backup, const std::string& Target) {
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        // The copy goes to build.Path(), and Commit puts it in the target's place. If an exception
        // skips Commit, the target is left as it was.
        dao::FileBuild build(Target, dao::FileBuild::Replace::Allowed);
        shell::FileCopy(Backup, build.Path());
        build.Commit();
        return true;
    } catch (const std::exception& ex) {
        const vb::Error e = vb::FromException(ex);
        // A copy that opened the target meanwhile keeps it.
        if (e.Number() == dao::err::AlreadyOpened || e.Number() == dao::err::FileInUse)
            warn(kInUse, hWnd());
        else
            modBase::ShowError(e);
        return false;
    }
}

// Cancel copies nothing and opens nothing.
void frmRestore::cmdCancel_Click() { Hide(); }
