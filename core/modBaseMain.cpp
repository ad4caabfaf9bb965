// The program's start-up, the data folder and the first-run setup.
#include <exception>
#include <string>
#include <string_view>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/LockWait.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Folders.h"
#include "platform/vb/Error.h"

namespace modBase {
namespace {

constexpr std::string_view kMakerLevel = "Vantrel";
constexpr std::string_view kProductLevel = "Pickwarden";
constexpr std::string_view kPoolLevelPrefix = "Pool";
constexpr std::string_view kProgramIniName = "pkw.ini";
constexpr std::string_view kImagePackName = "pkwTools.img";
constexpr std::string_view kSeasonPackName = "pkwPack.dat";
constexpr std::string_view kAdminSwitch = "/ADMIN";
constexpr std::string_view kYes = "Yes";
constexpr std::string_view kNo = "No";
constexpr const char* kSource = "modBase.Main";

// Names the file that is missing or unreadable beside the program, and what
// puts it back there: the build that made the program.
std::string missingFileMessage(const std::string& path) {
    return "The program is missing a required file: " + path +
           "\r\n\r\nBuild the program again with the README's command (scripts/run.sh), which puts the files it "
           "needs beside it.";
}

std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string programFolder() {
    return withTrailingSlash(ProgramFolderOverride.empty() ? forms::App.Path() : ProgramFolderOverride);
}

// An empty setting would open pool files without any key at all, so it
// counts as no setting.
std::string databasePassword() {
    std::string password = ReadIniValue(ProgramIni::Settings::DatabasePassword, ProgramIniPath);
    return password.empty() ? std::string(DefaultDatabasePassword()) : password;
}

// Steps that only set globals; the data folder levels are created here.
void setProgramGlobals() {
    SeasonYear = 2023;
    LineBreak = "\r\n";
    DoubleLineBreak = LineBreak + LineBreak;
    DataFolder = modFile::GetAppDataFolder(kProductLevel, std::string(kPoolLevelPrefix) + std::to_string(SeasonYear));
    ProgramFolder = programFolder();
    ProgramIniPath = DataFolder + std::string(kProgramIniName);
    DatabasePassword = databasePassword();
    AdminSwitch = CommandLine.find(kAdminSwitch) != std::string::npos;
}

// False (with the library released) when the pack cannot be read.
bool loadImageLibrary() {
    ImageLibrary = std::make_shared<clsImages>();
    if (ImageLibrary->OpenFile(ProgramFolder + std::string(kImagePackName))) return true;
    ImageLibrary.reset();
    return false;
}

void showMainWindow() {
    if (!Startup.ShowMainWindow)
        throw vb::Error(vb::err::ObjectVariableNotSet, kSource, "The main window is not available.");
    Startup.ShowMainWindow();
}

bool showWizard(bool& IsManager, bool& Unpack, std::string& FileName) {
    if (!Startup.ShowProgramSetup)
        throw vb::Error(vb::err::ObjectVariableNotSet, "modBase.RunProgramSetup",
                        "The first-run wizard is not available.");
    return Startup.ShowProgramSetup(IsManager, Unpack, FileName);
}

// The pack ships keyed with the built-in password; an installation with a
// password of its own gets its pools keyed with that one.
void keyWithInstallationPassword(const std::string& path) {
    const std::string builtIn(DefaultDatabasePassword());
    if (DatabasePassword == builtIn) return;
    auto db = ProgramWorkspace().OpenDatabase(path, false, false, ";pwd=" + builtIn);
    db->NewPassword(builtIn, DatabasePassword);
    db->Close();
}

// The season pack becomes the new pool under a private temporary name beside
// FileName and takes that name only when copied and keyed, so an interrupted
// setup leaves FileName as it was.
void unpackSeasonPack(const std::string& FileName) {
    // A pack missing beside the program is named before anything is made.
    const std::string pack = ProgramFolder + std::string(kSeasonPackName);
    if (!shell::FileReadable(pack))
        throw vb::Error(vb::err::FileNotFound, "modBase.RunProgramSetup", missingFileMessage(pack));
    dao::FileBuild build(FileName, dao::FileBuild::Replace::Allowed);
    shell::FileCopy(pack, build.Path());
    keyWithInstallationPassword(build.Path());
    build.Commit();
}

// Records a confirmed setup. RunSetup is written last, so a setup that
// failed half-way is offered again at the next start.
void applySetup(bool IsManager, bool Unpack, const std::string& FileName) {
    std::string_view client = kYes;
    if (IsManager) {
        if (Unpack) {
            unpackSeasonPack(FileName);
            AddRecentFile(FileName, true);
        }
        client = kNo;
    }
    WriteIniValue(ProgramIni::Settings::Client, client, ProgramIniPath);
    WriteIniValue(ProgramIni::Settings::RunSetup, kNo, ProgramIniPath);
}

bool runProgramSetup(bool Force) {
    bool result = true;
    if (ReadIniValue(ProgramIni::Settings::RunSetup, ProgramIniPath) == kYes || Force) {
        bool isManager = false;
        bool unpack = false;
        std::string fileName;
        // A disk with no room for the new pool is told, and the wizard comes
        // again with the path that had none, so another folder can be chosen.
        while ((result = showWizard(isManager, unpack, fileName))) {
            try {
                applySetup(isManager, unpack, fileName);
                break;
            } catch (const vb::Error& e) {
                if (e.Number() != vb::err::DiskFull) throw;
                ShowError(e);
            }
        }
    }
    if (ReadIniValue(ProgramIni::Settings::Client, ProgramIniPath) == kYes) NetworkClient = true;
    return result;
}

bool start() {
    setProgramGlobals();
    // Read as no file, a folder or a pipe at the settings file's name would
    // send the user through the first-run wizard with nothing kept.
    if (const std::string refusal = SettingsFileRefusal(ProgramIniPath); !refusal.empty()) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(refusal, modFile::vbCritical, modFile::ProductTitle);
        return false;
    }
    if (!loadImageLibrary()) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(missingFileMessage(ProgramFolder + std::string(kImagePackName)), modFile::vbCritical,
                             modFile::ProductTitle);
        return false;
    }
    const bool setUp = RunProgramSetup(false);
    if (setUp)
        showMainWindow();
    else
        ImageLibrary.reset();
    forms::Screen.MousePointer(forms::vbDefault);
    return setUp;
}

void failStart(const std::exception& e) {
    // No window is left open after a failed start, so nothing may keep the library.
    ImageLibrary.reset();
    ShowError(vb::FromException(e), modFile::vbCritical);
}

// Procedures that trap their own errors and hand them to ReportError (the
// recent-file list) show them in the message box from here on.
void reportTrappedError(const vb::Error& e) { ShowError(e); }

}  // namespace

void ShowError(const vb::Error& e, int32_t icon, const std::string& title) {
    // One action that met another copy's lock says so once, however many of
    // its parts gave up on it.
    if (e.Number() == dao::err::CurrentlyLocked && !dao::FirstLockedMessageOfAction()) return;
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(vb::ErrorMessage(e), icon, title);
}

bool Main() {
    ReportError = reportTrappedError;
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        return start();
    } catch (const std::exception& e) {
        failStart(e);
    }
    return false;
}

void EndProgram() noexcept {
    if (PoolDatabase) {
        try {
            PoolDatabase->Close();
        } catch (...) {
            // Closing can only give back reservations; the connection goes below.
        }
        PoolDatabase.reset();
    }
    PoolOpen = false;
    QueryCatalogue.reset();
    ImageLibrary.reset();
    PoolWorkspace.reset();
}

bool RunProgramSetup(bool Force) {
    try {
        return runProgramSetup(Force);
    } catch (const std::exception& e) {
        ShowError(vb::FromException(e), modFile::vbExclamation);
    }
    return false;
}

}  // namespace modBase

namespace modFile {

std::string GetAppDataFolder(std::string_view Product, std::string_view SubFolder) {
    std::string path;
    if (!shell::SHGetSpecialFolderPathA(0, path, shell::CSIDL_COMMON_APPDATA, false))
        throw vb::Error(vb::err::PathNotFound, "modFile.GetAppDataFolder", "The application-data folder is not known.");
    if (path.empty() || path.back() != '/') path += '/';
    path += modBase::kMakerLevel;
    if (!Product.empty()) {
        path += '/' + std::string(Product);
        if (!SubFolder.empty()) path += '/' + std::string(SubFolder);
    }
    // Only the missing levels are made; a level that cannot be (a file at its
    // name, a read-only disk, another account's folder) is named, with what
    // decides where the folder lies.
    if (const std::string why = shell::MakeWritableFolder(path); !why.empty()) {
        const std::string account = shell::AccountHomeTaken();
        const std::string home = account.empty()
                                     ? std::string()
                                     : "HOME is not set, so the account's home folder '" + account + "' was taken.  ";
        throw vb::Error(vb::err::PathFileAccess, "modFile.GetAppDataFolder",
                        "The program cannot keep its files in '" + path + "': " + why + ".  " + home +
                            "Set XDG_DATA_HOME (or HOME) to a folder you may write to, or have that folder put "
                            "right, and start the program again.");
    }
    return path + '/';
}

}  // namespace modFile
