/*
 * Builds a new pool database in two calls. CreateSchema creates an encrypted database through a
 * dao::FileBuild, runs the schema script into it, and keeps the build in Building_ together with
 * the path it was made for. InitializeDatabase takes that build back only when it is called with
 * the same path, writes the options row to tblVersion and the administrator row to tblMembers, and
 * then commits the build. DatabaseCloser closes each database before the build is kept or
 * committed, including when a step throws. Every failure is caught, shown and returned as false.
 */
#include "mainwindow/frmNew.h"

#include <string>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace {

constexpr const char* kSchemaScriptName = "pkwData.tkb";
constexpr const char* kProgramName = "Tallykeep";
constexpr const char* kTitleSuffix = " Office Pool";
constexpr const char* kAdministratorName = "Pool Administrator";
constexpr int16_t kAdministratorLevel = 0;

// Closes the database when the scope ends, however it ends.
class DatabaseCloser {
public:
    // Holds a reference to the caller's pointer, not a copy, so it closes whatever database is
    // assigned after the closer was built.
    explicit DatabaseCloser(std::shared_ptr<dao::Database>& db) : db_(db) {}
    ~DatabaseCloser() {
        if (!db_) return;
        try {
            // An exception from Close is swallowed because this destructor may run while another
            // exception is unwinding the stack.
            db_->Close();
        } catch (...) {}
        // Resetting drops the caller's pointer too, so the database object is released before the
        // code after the scope runs.
        db_.reset();
    }
    DatabaseCloser(const DatabaseCloser&) = delete;
    DatabaseCloser& operator=(const DatabaseCloser&) = delete;

private:
    std::shared_ptr<dao::Database>& db_;
};

void addOptionsRow(dao::Database& db) {
    auto rs = db.OpenRecordset("tblVersion", dao::dbOpenTable);
    rs->AddNew();
    rs->Fields("Program") = vb::Variant(kProgramName);
    rs->Fields("Version") = vb::Variant(modBase::SeasonYear);
    // The title joins the number and the suffix, so a SeasonYear of N gives "N Office Pool".
    rs->Fields("Title") = vb::Variant(std::to_string(modBase::SeasonYear) + kTitleSuffix);
    rs->Fields("WeekStandings") = vb::Variant(std::string(modBase::DefaultWeekStandings));
    rs->Fields("SeasonStandings") = vb::Variant(std::string(modBase::DefaultSeasonStandings));
    rs->Update();
    rs->Close();
}

void addAdministrator(dao::Database& db) {
    auto rs = db.OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->AddNew();
    rs->Fields("Member") = vb::Variant(kAdministratorName);
    rs->Fields("Security") = vb::Variant(kAdministratorLevel);
    rs->Update();
    rs->Close();
}

}  // namespace

frmNew::frmNew() = default;
frmNew::~frmNew() = default;

std::string frmNew::SchemaScript() const {
    // An empty SchemaScript_ means the script is looked for in the program folder.
    return SchemaScript_.empty() ? modBase::ProgramFolder + kSchemaScriptName : SchemaScript_;
}

bool frmNew::CreateSchema(const std::string& Path) {
    Building_.reset();  // an earlier build never initialised is abandoned
    BuildingFor_.clear();
    try {
        // The database is created at build->Path(), not at Path.
        auto build = std::make_unique<dao::FileBuild>(Path, dao::FileBuild::Replace::Allowed);
        {
            std::shared_ptr<dao::Database> db;
            DatabaseCloser closer(db);
            db = modBase::ProgramWorkspace().CreateDatabase(
                build->Path(), std::string(dao::dbLangGeneral) + modBase::PoolConnect(), dao::dbEncrypt);
            RunScript(*db);
        }
        // The build is stored only after the whole script has run; if anything throws, the local
        // build is destroyed instead.
        Building_ = std::move(build);
        BuildingFor_ = Path;
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbCritical);
    }
    return false;
}

bool frmNew::InitializeDatabase(const std::string& Path) {
    std::unique_ptr<dao::FileBuild> build;
    // A build is reused only for the exact same path; any other Path is opened and written in
    // place.
    if (Building_ && BuildingFor_ == Path) {
        build = std::move(Building_);
        // The build now lives in the local variable, so a failure here also discards it, and a
        // later call for the same Path opens Path directly.
        BuildingFor_.clear();
    }
    try {
        {
            std::shared_ptr<dao::Database> db;
            DatabaseCloser closer(db);
            // The file is opened with the same PoolConnect string it was created with.
            db = modBase::ProgramWorkspace().OpenDatabase(build ? build->Path() : Path, false, false,
                                                          modBase::PoolConnect());
            addOptionsRow(*db);
            addAdministrator(*db);
        }
        if (build) build->Commit();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation);
    }
    return false;
}
