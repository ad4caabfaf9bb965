// Taking the members or the teams of another pool file.
//
// Each import first reads what it needs of the source and closes it, then
// writes in one workspace transaction: thousands of statements cost one
// commit, and a failure or a crash leaves the receiving pool as it was. Each
// row keeps its own nested level, so a row a unique index refuses is left
// out alone.
//
// Sections: the source file and its answers, the teams, the members.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// ---- the source file and its answers -----------------------------------------

constexpr double kFirstTeamImportVersion = 5;
constexpr double kLastEarlyMemberVersion = 6;     // versions up to it keep their old numbering
constexpr double kFirstYearMemberVersion = 2003;  // then the season year is the version
constexpr double kFirstSecurityVersion = 4;       // before it the level is kept in Level
constexpr double kFirstMailVersion = 5;

constexpr const char* kTeamVersion =
    "The database you are importing from does not have a version compatible with this new database.";
constexpr const char* kMemberVersion = "Unable to import members from this version.";
constexpr const char* kNoAccess = "Unable to open this file due to system incompatibilities.";
constexpr const char* kMembersProgress = "Importing members";
constexpr const char* kTeamsProgress = "Importing teams";

const char* const kTeamColumns[] = {"City", "Name", "Init", "Division", "Logo"};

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

void refuse(const std::string& text, int32_t icon) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, icon, modFile::ProductTitle);
}

// Where an import was when it failed: the source is judged as a file, a
// failure while writing is the receiving pool's error.
enum class Phase { Reading, Writing };

// The one answer both imports give for a failure.
void reportFailure(const vb::Error& e, Phase phase, const std::string& SourcePath) {
    if (phase == Phase::Writing) return ShowError(e);
    switch (e.Number()) {
        // The file may not be read by this user.
        case dao::err::NoPermission:
        case dao::err::FileLocked: return refuse(kNoAccess, modFile::vbExclamation);
        // Another password's pool, or a file of another kind.
        case dao::err::UnrecognizedFormat: return refuse(UnopenedPoolMessage(SourcePath), modFile::vbCritical);
        // Damaged, or no pool's tables and columns.
        case dao::err::DatabaseCorrupt:
        case dao::err::ObjectNotFound:
        case dao::err::ItemNotFound: return refuse(kNotPoolFormatText, modFile::vbCritical);
        default: return ShowError(e);
    }
}

// Runs an import's two phases, reporting a failure as the phase it came in.
template <class Read, class Write>
bool runImport(const std::string& SourcePath, Read&& read, Write&& write) {
    Phase phase = Phase::Reading;
    try {
        if (!read()) return false;
        phase = Phase::Writing;
        write();
        return true;
    } catch (const std::exception& ex) {
        reportFailure(vb::FromException(ex), phase, SourcePath);
        return false;
    }
}

// Tells the status bar how far an import has come; the last call ends it.
class ProgressReport {
public:
    ProgressReport(const char* what, size_t total) : what_(what), total_(static_cast<int32_t>(total)) { Tell(0); }
    ~ProgressReport() { Tell(total_); }
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;
    void Step() { Tell(++done_); }

private:
    void Tell(int32_t done) const {
        try {
            if (Progress) Progress(what_, done, total_);
        } catch (...) {
            // A display that fails must not stop the import.
        }
    }
    const char* what_;
    int32_t total_;
    int32_t done_ = 0;
};

// ---- the teams ----------------------------------------------------------------

using TeamRow = std::vector<vb::Variant>;  // the values of kTeamColumns

std::vector<TeamRow> readTeams(dao::Database& source) {
    std::vector<TeamRow> teams;
    auto from = source.OpenRecordset("tblTeams", dao::dbOpenTable, dao::dbReadOnly);
    for (; !from->Eof(); from->MoveNext()) {
        TeamRow row;
        for (const char* column : kTeamColumns) row.push_back(from->Fields(column).Value());
        teams.push_back(std::move(row));
    }
    from->Close();
    return teams;
}

// One tblResults row for every week the pool has, as adding a team in the
// editor gives: a team without them would never be scored.
void addResultRows(dao::Database& target, int32_t teamID) {
    try {
        target.Execute(RowsForEveryWeek("tblResults", teamID), dao::dbFailOnError);
    } catch (const vb::Error& e) {
        if (!isDuplicateKey(e)) throw;
    }
}

// The team row in a level of its own, then its per-week rows. A row a unique
// index refuses is left out, and gets no rows.
void copyTeam(const TeamRow& team, dao::Recordset& to, dao::Database& target) {
    int32_t teamID = 0;
    {
        dao::TransactionGuard row(ProgramWorkspace());
        try {
            to.AddNew();
            for (size_t i = 0; i < team.size(); ++i) to.Fields(kTeamColumns[i]) = team[i];
            teamID = to.Fields("TeamID").Value().ToLong();
            to.Update();
        } catch (const vb::Error& e) {
            if (to.EditMode() != dao::dbEditNone) to.CancelUpdate();
            if (isDuplicateKey(e)) return;  // the guard rolls the row back
            throw;
        }
        row.Commit();
    }
    addResultRows(target, teamID);
}

bool importTeams(const std::string& TargetPath, const std::string& SourcePath) {
    forms::Screen.MousePointer(forms::vbHourglass);
    std::vector<TeamRow> teams;
    const auto read = [&] {
        OpenFile source(SourcePath);
        if (sourceVersion(*source) < kFirstTeamImportVersion) {
            refuse(kTeamVersion, modFile::vbCritical);
            return false;
        }
        teams = readTeams(*source);
        return true;
    };
    const auto write = [&] {
        OpenFile target(TargetPath);
        dao::TransactionGuard whole(ProgramWorkspace());
        auto to = target->OpenRecordset("tblTeams", dao::dbOpenTable);
        ProgressReport progress(kTeamsProgress, teams.size());
        for (const TeamRow& team : teams) {
            copyTeam(team, *to, *target);
            progress.Step();
        }
        to->Close();
        whole.Commit();
    };
    return runImport(SourcePath, read, write);
}

// ---- the members ----------------------------------------------------------------

bool memberVersionAccepted(double v) {
    return v <= kLastEarlyMemberVersion || (v >= kFirstYearMemberVersion && v <= SeasonYear);
}

std::string trimmedText(const vb::Variant& v) { return v.IsNull() ? std::string() : vb::Trim(v.Text()); }

// A source member with the columns its version has.
struct MemberRow {
    int32_t MemID = 0;
    vb::Variant Member;
    std::optional<vb::Variant> Mail;  // none before version 5
    vb::Variant Security;
    std::string Password;
    std::string Notes;
};

std::vector<MemberRow> readMembers(dao::Database& source, double version) {
    std::vector<MemberRow> members;
    auto from = source.OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    for (; !from->Eof(); from->MoveNext()) {
        MemberRow row;
        row.MemID = from->Fields("MemID").Value().ToLong();
        row.Member = from->Fields("Member").Value();
        if (version >= kFirstMailVersion) row.Mail = from->Fields("Mail").Value();
        row.Security = from->Fields(version >= kFirstSecurityVersion ? "Security" : "Level").Value();
        row.Password = trimmedText(from->Fields("Password").Value());
        row.Notes = trimmedText(from->Fields("Notes").Value());
        members.push_back(std::move(row));
    }
    from->Close();
    return members;
}

void fillMember(const MemberRow& member, dao::Recordset& to) {
    to.Fields("Member") = member.Member;
    if (member.Mail) to.Fields("Mail") = *member.Mail;
    to.Fields("Security") = member.Security;
    to.Fields("Password") = vb::Variant(member.Password);
    to.Fields("Notes") = vb::Variant(member.Notes);
}

// One row for every existing week in each per-week table. A row the table
// already has is passed over and the next statement runs.
void addWeekRows(int32_t memID) {
    for (const char* table : kMemberWeekTables) {
        try {
            Pool().Execute(RowsForEveryWeek(table, memID), dao::dbFailOnError);
        } catch (const vb::Error& e) {
            if (!isDuplicateKey(e)) throw;
        }
    }
}

// The member row in a level of its own; its per-week rows follow once it is
// saved. A row a unique index refuses is left out, and gets no rows.
void copyMember(const MemberRow& member, dao::Recordset& to) {
    int32_t memID = 0;
    {
        dao::TransactionGuard row(ProgramWorkspace());
        try {
            to.AddNew();
            fillMember(member, to);
            memID = to.Fields("MemID").Value().ToLong();
            to.Update();
        } catch (const vb::Error& e) {
            if (to.EditMode() != dao::dbEditNone) to.CancelUpdate();
            if (isDuplicateKey(e)) return;  // the guard rolls the row back
            throw;
        }
        row.Commit();
    }
    addWeekRows(memID);
}

bool alreadyThere(dao::Recordset& members, const vb::Variant& name) {
    members.Seek("=", name);
    return !members.NoMatch();
}

bool importMembers(const std::string& SourcePath) {
    std::vector<MemberRow> members;
    const auto read = [&] {
        // Closed again before anything is written; the open pool itself may
        // be the source, and then shares its connection.
        OpenFile source(SourcePath);
        const double version = sourceVersion(*source);
        if (!memberVersionAccepted(version)) {
            refuse(kMemberVersion, modFile::vbExclamation);
            return false;
        }
        members = readMembers(*source, version);
        return true;
    };
    const auto write = [&] {
        dao::TransactionGuard whole(ProgramWorkspace());
        auto to = Pool().OpenRecordset("tblMembers", dao::dbOpenTable);
        to->Index("NameKey");
        ProgressReport progress(kMembersProgress, members.size());
        for (const MemberRow& member : members) {
            // The source's own administrator, and names the pool has.
            if (member.MemID > 1 && !alreadyThere(*to, member.Member)) copyMember(member, *to);
            progress.Step();
        }
        to->Close();
        whole.Commit();
    };
    return runImport(SourcePath, read, write);
}

}  // namespace

bool ImportTeamsFromDB(const std::string& TargetPath, const std::string& SourcePath) {
    return importTeams(TargetPath, SourcePath);
}

bool ImportMembersFromDB(const std::string& SourcePath) { return importMembers(SourcePath); }

}  // namespace modBase
