// The backup dialog. The copy is compacted into a private file beside the
// backup path and renamed over it only when whole, so an earlier backup of
// that name stays as it was until the new one takes its place, and no copy of
// the pool is ever parked anywhere else.
#include "mainwindow/frmBackup.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "mainwindow/PoolFileDialogs.h"
#include "mainwindow/modPathBox.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace {

namespace fs = std::filesystem;
namespace Settings = modBase::PoolIni::Settings;

constexpr const char* kCaption = "Backup Database...";
constexpr const char* kOverview =
    "Only the Pool Administrator can backup the database.\r\n\r\n"
    "In order to make a backup, all network users must be logged off the database.\r\n\r\n"
    "Use the options to perform the backup without any message boxes popping up.";
constexpr const char* kMissingName = "Missing a valid backup file name.";
constexpr const char* kReplace = "That file already exists.  Do you want to replace that file with this current file?";
constexpr const char* kSuccess = "The file has been successfully backed up.";
constexpr const char* kIsThePool =
    "The backup file cannot be the database itself.  Select another path and file name for the backup file.";
constexpr const char* kBackupInUse =
    "Another user on the network is currently active on the database.  That user needs to close the database "
    "before a backup can be performed.";
constexpr const char* kNotReady = "The drive you have selected is not ready.";
constexpr const char* kPathGone =
    "That path can no longer be found.  Select a valid path and file name for the backup file.";
constexpr const char* kPoolInUse =
    "It looks like the database is still opened by a network user.  The database can only be backed up while only "
    "the Administrator has exclusive use of the database.";
constexpr const char* kSaveTitle = "Backup Database...";
constexpr const char* kFilterName = "Backup File";
constexpr const char* kFilterExtension = "bak";
constexpr const char* kLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";
constexpr const char* kDateFormat = "mm/dd/yyyy hh:mm am/pm";

// The page's fields, in pixels.
constexpr int kLeft = 8;
constexpr int kLabelHeight = 16;
constexpr int kFieldHeight = 21;
constexpr int kFileTop = 8;
constexpr int kLastTop = 54;
constexpr int kDateWidth = 160;
constexpr int kBackTop = 100;
constexpr int kOverwriteTop = 148;
constexpr int kSuccessTop = 170;

// Turns a checkbox into the "1" or "0" text the settings file stores. Only vbChecked counts as
// set, so any other state is saved as "0".
const char* flagText(const forms::CheckBox& box) { return box.Value() == forms::vbChecked ? "1" : "0"; }
// Does the reverse of flagText when loading: a true setting checks the box and false clears it.
int16_t checkOf(bool setting) { return setting ? forms::vbChecked : forms::vbUnchecked; }

bool heldOpen(const std::string& path) {
    // True when the file is open either in another process or through this process's own engine.
    return dao::IsOpenedByAnotherProcess(path) || dao::IsOpenedByThisProcess(path);
}

// The backup's folder before anything is written: a removable drive without
// its medium, or a folder that is gone.
void CheckFolder(const std::string& backup) {
    std::error_code ec;
    // Only the folder is tested, because the backup file need not exist yet. A relative
    // "backups/pool.bak" is made absolute first, which gives the current directory's backups
    // folder. Errors go into ec instead of throwing.
    const fs::path folder = fs::absolute(fs::path(backup), ec).parent_path();
    const bool isFolder = fs::is_directory(folder, ec);
#ifdef ENOMEDIUM
    // A missing medium can be told apart only where the platform defines ENOMEDIUM. Elsewhere the
    // same case falls to the path check below.
    if (ec.value() == ENOMEDIUM) vb::Raise(vb::err::DiskNotReady);
#endif
    // A folder that does not exist, or that could not be examined, raises PathNotFound before any
    // build file is made.
    if (!isFolder) vb::Raise(vb::err::PathNotFound);
}

// Runs a step of the build and gives its condition the number the messages know it by.
template <class Step>
void Renumbered(Step&& step, int32_t from, int32_t to) {
    // Only a vb::Error whose number equals from is renumbered. Every other exception, including a
    // vb::Error with another number, passes on unchanged.
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number() == from) vb::Raise(to);
        throw;
    }
}

}  // namespace

// ---- the Pool Center's entry ------------------------------------------------------

namespace poolfiles {

void ShowBackupDialog(forms::Form* Owner) {
    // The hourglass covers the dialog's loading. Form_Activate puts the normal pointer back once
    // the dialog shows, and the last line restores it again after the dialog closes.
    forms::Screen.MousePointer(forms::vbHourglass);
    auto dialog = std::make_unique<frmBackup>();
    dialog->Show(forms::vbModal, Owner);
    // Show is modal, so the release happens only after the dialog has unloaded and Form_Unload has
    // saved the checkbox settings.
    forms::Release(dialog);
    forms::Screen.MousePointer(forms::vbDefault);
}

}  // namespace poolfiles

// ---- loading and unloading ------------------------------------------------------------

frmBackup::frmBackup() : forms::Form("frmBackup") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtBack.ButtonClicked.Connect([this] { txtBack_ButtonClicked(); });
    txtFile.GotFocus.Connect([this] { modBase::SelectAllText(txtFile); });
}

frmBackup::~frmBackup() = default;

// Each step stands on its own: one that fails is passed over.
void frmBackup::Form_Load() {
    // Swallows std::exception only. For example, when no pool is open poolFile_ stays empty, and
    // the later steps still lay out and fill the page.
    const auto step = [](auto&& action) {
        try {
            action();
        } catch (const std::exception&) {}
    };
    step([&] {
        if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
    });
    step([&] {
        dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyBack", "&Backup Database",
                            kOverview);
    });
    step([&] { LayOutPage(); });
    step([&] {
        cmdSave.Default(true);
        // Backup is offered only when a pool is open and CurrentSecurity is 0. cmdSave_Click
        // checks Enabled again, so a click that reaches it while the button is disabled does
        // nothing.
        cmdSave.Enabled(modBase::PoolOpen && modBase::CurrentSecurity == 0);
    });
    step([&] {
        const vb::Variant last = modBase::GetPoolSetting("LastBackup");
        // Null, Empty and blank values all leave the date label empty instead of formatting a
        // missing date.
        if (!last.IsNull() && !last.IsEmpty() && !last.Text().empty())
            lblDate.Caption(vb::Format(last.ToDate(), kDateFormat));
    });
    step([&] {
        // The path is kept whole here because ShowPath may fit a shortened form into txtFile. Both
        // the compaction and the reopen use poolFile_.
        poolFile_ = modBase::PoolDatabase ? modBase::PoolDatabase->Name() : std::string();
        modPathBox::ShowPath(txtFile, picFrame, poolFile_, modPathBox::kPlainAllowance);
    });
    step([&] { FillFromSettings(); });
}

void frmBackup::LayOutPage() {
    // Every field shares the panel width less an 8-pixel margin on each side.
    const float width = picFrame.ScaleWidth() - 2 * kLeft;
    lblFile.Caption("Current Database:");
    lblLast.Caption("Last Backup:");
    lblBack.Caption("Backup File:");
    for (forms::Label* label : {&lblFile, &lblLast, &lblBack}) label->BackStyle(forms::vbTransparent);
    lblFile.Move(kLeft, kFileTop, width, kLabelHeight);
    txtFile.Locked(true);
    txtFile.BackColor(forms::vbButtonFace);
    txtFile.Move(kLeft, kFileTop + kLabelHeight, width, kFieldHeight);
    lblLast.Move(kLeft, kLastTop, width, kLabelHeight);
    lblDate.BorderStyle(forms::vbFixedSingle);
    lblDate.Alignment(forms::vbCenter);
    lblDate.BackColor(forms::vbWindowBackground);
    lblDate.Font().Bold(true);
    lblDate.Move(kLeft, kLastTop + kLabelHeight, kDateWidth, kFieldHeight);
    lblBack.Move(kLeft, kBackTop, width, kLabelHeight);
    txtBack.Move(kLeft, kBackTop + kLabelHeight, width, kFieldHeight);
    chkOverwrite.Caption("Overwrite existing backup file if it exists.");
    chkSuccess.Caption("Don't show successful backup message.");
    for (forms::CheckBox* box : {&chkOverwrite, &chkSuccess}) box->BackColor(forms::vbButtonFace);
    chkOverwrite.Move(kLeft, kOverwriteTop, width, kFieldHeight);
    chkSuccess.Move(kLeft, kSuccessTop, width, kFieldHeight);
}

void frmBackup::FillFromSettings() {
    const std::string& ini = modBase::PoolIniPath;
    txtBack.Text(modBase::ReadIniValue(Settings::BackupFile, ini));
    chkOverwrite.Value(checkOf(modBase::ReadIniFlag(Settings::OverwriteBackup, ini)));
    chkSuccess.Value(checkOf(modBase::ReadIniFlag(Settings::HideBackupSuccess, ini)));
}

void frmBackup::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmBackup::Form_Unload(int16_t& Cancel) {
    // Only the two checkboxes are saved here, on every unload including Cancel. The backup file
    // name is saved only after a successful copy, in cmdSave_Click.
    const std::string& ini = modBase::PoolIniPath;
    modBase::WriteIniValue(Settings::OverwriteBackup, flagText(chkOverwrite), ini);
    modBase::WriteIniValue(Settings::HideBackupSuccess, flagText(chkSuccess), ini);
}

// ---- the browse button --------------------------------------------------------------

void frmBackup::txtBack_ButtonClicked() {
    const std::string& ini = modBase::PoolIniPath;
    const std::string start = modBase::ReadIniValue(Settings::LastBackupDirectory, ini);
    // The dialog opens in the folder last browsed to. An empty result means it was cancelled and
    // nothing changes.
    const std::string path = modFile::ShowSaveDialog(hWnd(), kSaveTitle, start, kFilterName, kFilterExtension);
    if (path.empty()) return;
    // Remembers the chosen file's folder, not the file itself, as the next starting point.
    modBase::WriteIniValue(Settings::LastBackupDirectory, fs::path(path).parent_path().string(), ini);
    txtBack.Text(path);
}

// ---- OK and Cancel --------------------------------------------------------------------

bool frmBackup::NamesThePool(const std::string& Backup) const {
    std::error_code ec;
    // equivalent catches the same file reached through another name, such as a link. It fails into
    // ec when the backup does not exist yet, and the lexical comparison of absolute paths covers
    // that case, for example "./pool.mdb" against "pool.mdb".
    if (fs::equivalent(Backup, poolFile_, ec)) return true;
    return fs::absolute(Backup, ec).lexically_normal() == fs::absolute(poolFile_, ec).lexically_normal();
}

void frmBackup::cmdSave_Click() {
    if (!cmdSave.Enabled()) return;
    const std::string backup = vb::Trim(txtBack.Text());
    if (backup.empty()) {
        modFile::ShowMessage(kMissingName, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    // Compacting the pool onto its own name would put the copy in the pool's place.
    if (NamesThePool(backup)) {
        modFile::ShowMessage(kIsThePool, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    // A folder at the name is never replaced (the backup refuses it by name): nothing to ask.
    std::error_code ec;
    // symlink_status looks at the name itself, so a link that points at a folder is not counted as
    // a folder here.
    const bool aFolder = fs::is_directory(fs::symlink_status(backup, ec));
    // The replace question is asked only when something already exists at the name, it is not a
    // folder, and overwrite is not ticked. Any answer other than Yes leaves before the pool is
    // closed.
    if (modBase::FolderExists(backup) && !aFolder && chkOverwrite.Value() != forms::vbChecked &&
        modFile::ShowMessage(kReplace, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle, hWnd()) !=
            modFile::vbYes)
        return;
    bool closed = false;
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        // The program's own connection is let go before compacting. closed is set right after, so
        // the catch reopens the pool only once it has actually been released.
        if (modBase::PoolDatabase) modBase::PoolDatabase->Close();
        closed = true;
        // CompactToBackup shows its own failure message and returns false, so a failed copy still
        // falls through to the reopen below.
        const bool copied = CompactToBackup();
        if (copied) {
            // The file name is remembered only once a copy exists under it.
            modBase::WriteIniValue(Settings::BackupFile, backup, modBase::PoolIniPath);
            if (chkSuccess.Value() != forms::vbChecked) {
                forms::Screen.MousePointer(forms::vbDefault);
                modFile::ShowMessage(kSuccess, modFile::vbInformation, modFile::ProductTitle, hWnd());
            }
        }
        // The reopen has to come before StampLastBackup, which writes into the reopened pool.
        // closed is cleared only after the reopen succeeds.
        ReopenPool();
        closed = false;
        if (copied) StampLastBackup();
    } catch (const std::exception& ex) {
        const vb::Error e = vb::FromException(ex);
        // If the reopen inside the try was what threw, closed is still true, and the reopen is
        // tried once more here.
        if (closed) {
            try {
                ReopenPool();
            } catch (const std::exception&) {
                // Shown below: the pool file itself could not be opened again.
            }
        }
        modBase::ShowError(e);
        return;
    }
    forms::Screen.MousePointer(forms::vbDefault);
    // Only a finished run closes the dialog, whether the copy succeeded or its failure has already
    // been shown. The error path above leaves the dialog open.
    Unload();
}

void frmBackup::cmdCancel_Click() { Unload(); }

void frmBackup::ReopenPool() {
    // Replaces the shared PoolDatabase handle with a fresh connection to the whole poolFile_ path,
    // so the rest of the program sees the reopened pool.
    modBase::PoolDatabase = modBase::ProgramWorkspace().OpenDatabase(poolFile_, false, false, modBase::PoolConnect());
}

void frmBackup::StampLastBackup() {
    try {
        // Edits whichever record the table recordset is positioned on when it opens, setting its
        // LastBackup field to the current time.
        auto rs = modBase::PoolDatabase->OpenRecordset("tblVersion", dao::dbOpenTable);
        rs->Edit();
        rs->Fields("LastBackup") = vb::Variant(vb::Now());
        rs->Update();
        rs->Close();
    } catch (const std::exception&) {
        // The backup is made; only its date is not shown next time.
    }
}

// ---- the compaction ----------------------------------------------------------------------

void frmBackup::Compact(const std::string& Backup) {
    // The folder is checked first, then whether an existing backup is held open, all before any
    // build file is created.
    CheckFolder(Backup);
    // Another copy with the backup file open would go on with a file replaced under it.
    if (modBase::FileExists(Backup) && heldOpen(Backup)) vb::Raise(vb::err::PermissionDenied);
    std::unique_ptr<dao::FileBuild> build;
    // The build is the private file beside Backup. An InvalidPath from creating it is reported as
    // PathNotFound, so it shows the path-gone message.
    Renumbered([&] { build = std::make_unique<dao::FileBuild>(Backup, dao::FileBuild::Replace::Allowed); },
               dao::err::InvalidPath, vb::err::PathNotFound);
    // The same connect string, with the locale settings in front, is passed for both the source
    // and the destination.
    const std::string connect = std::string(kLocale) + modBase::PoolConnect();
    // Compacts into the build's path, never straight onto Backup, so an earlier backup stays
    // untouched until Commit.
    dao::DBEngine::CompactDatabase(poolFile_, build->Path(), connect, 0, connect);
    // Commit puts the build in place of Backup. AlreadyOpened here means something holds the
    // backup file, so it becomes PermissionDenied, while AlreadyOpened from the compaction itself
    // still means the pool is held.
    Renumbered([&] { build->Commit(); }, dao::err::AlreadyOpened, vb::err::PermissionDenied);
}

bool frmBackup::CompactToBackup() {
    try {
        // Reads and trims txtBack again; this is the same text cmdSave_Click checked.
        Compact(vb::Trim(txtBack.Text()));
        return true;
    } catch (const std::exception& ex) {
        const Message m = FailureMessage(vb::FromException(ex));
        forms::Screen.MousePointer(forms::vbDefault);
        // The pointer is reset first so the message box does not appear under an hourglass.
        modFile::ShowMessage(m.Text, m.Icon, m.Title, hWnd());
        return false;
    }
}

frmBackup::Message frmBackup::FailureMessage(const vb::Error& e) {
    // For example, a commit renamed to PermissionDenied gives the critical backup-in-use box.
    // AlreadyOpened left from the compaction gives the exclamation pool-in-use box.
    switch (e.Number()) {
        case vb::err::PermissionDenied: return {kBackupInUse, modFile::vbCritical, modFile::ProductTitle};
        case vb::err::DiskNotReady: return {kNotReady, modFile::vbCritical, modFile::ProductTitle};
        case vb::err::PathNotFound: return {kPathGone, modFile::vbCritical, modFile::ProductTitle};
        case dao::err::AlreadyOpened: return {kPoolInUse, modFile::vbExclamation, modFile::ProductTitle};
        // Anything else (a full disk, a folder that may not be written, a name
        // the engine could not open) is told as on every other write path,
        // naming the backup file, under the program's title like every box.
        default: return {vb::ErrorMessage(e), modFile::vbExclamation, modFile::ProductTitle};
    }
}
