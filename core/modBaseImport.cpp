// Taking the members or the teams of another pool file.
//
// Sections: the source file and its version, the teams, the members.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

// ---- the source file and its version ----------------------------------------

constexpr double kFirstTeamImportVersion = 5;
constexpr double kLastEarlyMemberVersion = 6;     // versions up to it keep their old numbering
constexpr double kFirstYearMemberVersion = 2003;  // then the season year is the version
constexpr double kFirstSecurityVersion = 4;       // before it the level is kept in Level
constexpr double kFirstMailVersion = 5;

constexpr const char* kTeamVersion =
    "The database you are importing from does not have a version compatible with this new database.";
constexpr const char* kMemberVersion = "Unable to import members from this version.";
constexpr const char* kNoAccess = "Unable to open this file due to system incompatibilities.";
constexpr const char* kNotPool = "This file is not in the proper database format.  Operation failed.";
constexpr const char* kOpenPool =
    "The members of the database that is currently open are already in it.  Select another database to import "
    "from.";

const char* const kTeamColumns[] = {"City", "Name", "Init", "Division", "Logo"};
const char* const kWeekTables[] = {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"};

// Closes a database however the import ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : db_(ProgramWorkspace().OpenDatabase(path, false, false, PoolConnect())) {}
    ~OpenFile() {
        try {
            db_->Close();
        } catch (...) {}
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    dao::Database* operator->() const { return db_.get(); }
    dao::Database& operator*() const { return *db_; }

private:
    std::shared_ptr<dao::Database> db_;
};

// The leading number of the version text; 0 for none, an empty text or no row.
double sourceVersion(dao::Database& source) {
    auto rs = source.OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    const vb::Variant text = rs->Eof() ? vb::Variant::Null() : rs->Fields("Version").Value();
    rs->Close();
    const double version = text.IsNull() ? 0 : vb::Val(text.Text());
    return version;
}

bool isDuplicateKey(const vb::Error& e) { return e.Number() == dao::err::DuplicateKey; }

void refuse(const char* text, int32_t icon) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, icon, modFile::ProductTitle);
}

// ---- the teams ----------------------------------------------------------------

void copyTeam(dao::Recordset& from, dao::Recordset& to) {
    dao::TransactionGuard transaction(ProgramWorkspace());
    to.AddNew();
    for (const char* column : kTeamColumns) to.Fields(column) = from.Fields(column).Value();
    to.Update();
    transaction.Commit();
}

bool importTeams(const std::string& TargetPath, const std::string& SourcePath) {
    forms::Screen.MousePointer(forms::vbHourglass);
    OpenFile source(SourcePath);
    if (sourceVersion(*source) < kFirstTeamImportVersion) {
        refuse(kTeamVersion, modFile::vbCritical);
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
            if (!isDuplicateKey(e)) throw;
        }
    }
    from->Close();
    to->Close();
    return true;
}

// ---- the members ----------------------------------------------------------------

bool memberVersionAccepted(double v) {
    return v <= kLastEarlyMemberVersion || (v >= kFirstYearMemberVersion && v <= SeasonYear);
}

std::string trimmedText(const vb::Variant& v) { return v.IsNull() ? std::string() : vb::Trim(v.Text()); }

void fillMember(const dao::Recordset& source, dao::Recordset& to, double version) {
    to.Fields("Member") = source.Fields("Member").Value();
    if (version >= kFirstMailVersion) to.Fields("Mail") = source.Fields("Mail").Value();
    to.Fields("Security") = source.Fields(version >= kFirstSecurityVersion ? "Security" : "Level").Value();
    to.Fields("Password") = vb::Variant(trimmedText(source.Fields("Password").Value()));
    to.Fields("Notes") = vb::Variant(trimmedText(source.Fields("Notes").Value()));
}

// One row for every existing week in each per-week table. A row the table
// already has is passed over and the next statement runs.
void addWeekRows(int32_t memID) {
    for (const char* table : kWeekTables) {
        try {
            PoolDatabase->Execute(std::string("INSERT INTO ") + table + " (MemID, WeekID) SELECT " +
                                      std::to_string(memID) + ", WeekID FROM tblSchedule;",
                                  dao::dbFailOnError);
        } catch (const vb::Error& e) {
            if (!isDuplicateKey(e)) throw;
        }
    }
}

// The member row in a transaction of its own; its per-week rows follow once
// it is saved. A row a unique index refuses is left out, and gets no rows.
void copyMember(dao::Recordset& from, dao::Recordset& to, double version) {
    int32_t memID = 0;
    {
        dao::TransactionGuard transaction(ProgramWorkspace());
        try {
            to.AddNew();
            fillMember(from, to, version);
            memID = to.Fields("MemID").Value().ToLong();
            to.Update();
        } catch (const vb::Error& e) {
            if (to.EditMode() != dao::dbEditNone) to.CancelUpdate();
            if (isDuplicateKey(e)) return;  // the guard rolls the row back
            throw;
        }
        transaction.Commit();
    }
    addWeekRows(memID);
}

bool alreadyThere(dao::Recordset& members, const vb::Variant& name) {
    members.Seek("=", name);
    return !members.NoMatch();
}

bool isOpenPool(const std::string& SourcePath) {
    std::error_code ec;
    return PoolDatabase && std::filesystem::equivalent(SourcePath, PoolDatabase->Name(), ec);
}

bool importMembers(const std::string& SourcePath) {
    if (isOpenPool(SourcePath)) {
        refuse(kOpenPool, modFile::vbInformation);
        return false;
    }
    OpenFile source(SourcePath);
    const double version = sourceVersion(*source);
    if (!memberVersionAccepted(version)) {
        refuse(kMemberVersion, modFile::vbExclamation);
        return false;
    }
    auto to = PoolDatabase->OpenRecordset("tblMembers", dao::dbOpenTable);
    to->Index("NameKey");
    auto from = source->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    for (; !from->Eof(); from->MoveNext()) {
        if (from->Fields("MemID").Value().ToLong() <= 1) continue;  // the source's own administrator
        if (alreadyThere(*to, from->Fields("Member").Value())) continue;
        copyMember(*from, *to, version);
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

bool ImportMembersFromDB(const std::string& SourcePath) {
    try {
        return importMembers(SourcePath);
    } catch (const std::exception& ex) {
        const vb::Error e = vb::FromException(ex);
        switch (e.Number()) {
            // The file may not be read by this user.
            case dao::err::NoPermission:
            case dao::err::FileLocked: refuse(kNoAccess, modFile::vbExclamation); break;
            // Not a pool file: another kind of file, another key, or no member table.
            case dao::err::UnrecognizedFormat:
            case dao::err::DatabaseCorrupt:
            case dao::err::ObjectNotFound:
            case dao::err::ItemNotFound: refuse(kNotPool, modFile::vbCritical); break;
            default: ShowError(e);
        }
        return false;
    }
}

}  // namespace modBase
