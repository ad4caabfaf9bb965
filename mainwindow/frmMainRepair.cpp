// Repairing a pool file the database engine reports as damaged. The file is
// compacted from a copy inside a private folder beside it; the damaged
// original is kept under a dated name, and only a whole repaired copy is
// renamed over the pool, in one step. Nothing is deleted that is not our own
// scratch copy, so a failure at any point leaves the original where it was.
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Folders.h"
#include "platform/vb/Error.h"

namespace {

constexpr const char* kRepairFailed =
    "This database was corrupt, and an attempt to repair it failed.  Please restore a backup copy of the "
    "database in order to continue.";
constexpr const char* kInUse = "The file is open in another copy of the program.";

// "<pool>.damaged-YYYYMMDD-HHMMSS", with a counter when that name is taken.
std::string datedName(const std::string& FileName) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name = FileName + ".damaged-" + stamp;
    for (int n = 2; shell::EntryExists(name); ++n) name = FileName + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

// The repair's copies are made in the pool's folder and go when it fails, so
// a full disk is told by that folder: the file a copy was being written to
// is never there for the user to find.
std::string noRoomText(const std::string& FileName) {
    std::error_code ec;
    return "There is no room left on the disk that holds the folder '" +
           std::filesystem::absolute(FileName, ec).parent_path().string() +
           "' for the repair's copies of the pool.  Make room on that disk, and open the pool again.";
}

void repair(const std::string& FileName) {
    // Another copy would keep writing to the file we replace.
    if (dao::IsOpenedByAnotherProcess(FileName)) throw vb::Error(vb::err::PermissionDenied, "frmMain", kInUse);
    try {
        // The damaged file is compacted from a copy in the build's private folder.
        dao::FileBuild build(FileName, dao::FileBuild::Replace::Allowed);
        const std::string copy = build.Scratch("damaged.fdb");
        shell::FileCopy(FileName, copy);
        dao::DBEngine::CompactDatabase(copy, build.Path(), {}, 0, modBase::PoolConnect());
        // The kept original holds every member's password: the owner's alone.
        shell::FileCopyPrivate(FileName, datedName(FileName));
        build.Commit();
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::DiskFull) throw vb::Error(vb::err::DiskFull, "frmMain", noRoomText(FileName));
        throw;
    }
}

}  // namespace

bool frmMain::RepairDatabase(const std::string& FileName) {
    try {
        repair(FileName);
        return true;
    } catch (const std::exception& ex) {
        const vb::Error e = vb::FromException(ex);
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(std::string(kRepairFailed) + modBase::DoubleLineBreak + vb::ErrorMessage(e),
                             modFile::vbCritical, modFile::ProductTitle);
        return false;
    }
}
