// Taking the teams of another pool file.
#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"

namespace modBase {
namespace {

constexpr double kFirstTeamImportVersion = 5;
constexpr int32_t kErrDuplicateKey = 3022;
constexpr const char* kTeamVersion =
    "The database you are importing from does not have a version compatible with this new database.";
const char* const kTeamColumns[] = {"City", "Name", "Init", "Division", "Logo"};

dao::Workspace& workspace() {
    if (!PoolWorkspace) PoolWorkspace = dao::DBEngine::Workspaces(0);
    return *PoolWorkspace;
}

// Closes a database however the import ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : db_(workspace().OpenDatabase(path, false, false, ";pwd=" + DatabasePassword)) {}
    ~OpenFile() {
        try {
            db_->Close();
        } catch (...) {}
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    dao::Database* operator->() const { return db_.get(); }

private:
    std::shared_ptr<dao::Database> db_;
};

double sourceVersion(dao::Database& source) {
    auto rs = source.OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    const double version = rs->Eof() ? 0 : vb::Val(rs->Fields("Version").Value().Text());
    rs->Close();
    return version;
}

void copyTeam(dao::Recordset& from, dao::Recordset& to) {
    dao::TransactionGuard transaction(workspace());
    to.AddNew();
    for (const char* column : kTeamColumns) to.Fields(column) = from.Fields(column).Value();
    to.Update();
    transaction.Commit();
}

bool importTeams(const std::string& TargetPath, const std::string& SourcePath) {
    forms::Screen.MousePointer(forms::vbHourglass);
    OpenFile source(SourcePath);
    if (sourceVersion(*source.operator->()) < kFirstTeamImportVersion) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kTeamVersion, modFile::vbCritical, modFile::ProductTitle);
        return false;
    }
    OpenFile target(TargetPath);
    auto to = target->OpenRecordset("tblTeams", dao::dbOpenTable);
    auto from = source->OpenRecordset("tblTeams", dao::dbOpenTable, dao::dbReadOnly);
    for (; !from->Eof(); from->MoveNext()) {
        try {
            copyTeam(*from, *to);
        } catch (const vb::Error& e) {
            // A team the receiving pool already has is left out.
            if (e.Number() != kErrDuplicateKey) throw;
        }
    }
    from->Close();
    to->Close();
    return true;
}

}  // namespace

bool ImportTeamsFromDB(const std::string& TargetPath, const std::string& SourcePath) {
    try {
        return importTeams(TargetPath, SourcePath);
    } catch (const std::exception& e) {
        ShowError(vb::FromException(e));
        return false;
    }
}

}  // namespace modBase
