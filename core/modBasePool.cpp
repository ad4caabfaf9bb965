// Pool look-ups: each opens its table read-only, reads one row and closes it.
#include "core/modBasePool.h"

#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

constexpr const char* kPrimaryKey = "PrimaryKey";

// Closes a recordset when the look-up leaves, whichever way it leaves.
class RecordsetCloser {
public:
    explicit RecordsetCloser(std::shared_ptr<dao::Recordset> rs) : rs_(std::move(rs)) {}
    ~RecordsetCloser() {
        try {
            if (rs_) rs_->Close();
        } catch (...) {
            // Closing an in-memory recordset cannot lose anything.
        }
    }
    RecordsetCloser(RecordsetCloser&& other) noexcept : rs_(std::move(other.rs_)) {}
    RecordsetCloser(const RecordsetCloser&) = delete;
    RecordsetCloser& operator=(const RecordsetCloser&) = delete;
    RecordsetCloser& operator=(RecordsetCloser&&) = delete;
    dao::Recordset& operator*() const { return *rs_; }
    dao::Recordset* operator->() const { return rs_.get(); }

private:
    std::shared_ptr<dao::Recordset> rs_;
};

RecordsetCloser OpenTable(std::string_view table) {
    return RecordsetCloser(Pool().OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly));
}

// The table positioned on the row of a key of its "PrimaryKey" index (NoMatch when none).
RecordsetCloser SeekRow(std::string_view table, int32_t key) {
    auto rs = OpenTable(table);
    rs->Index(kPrimaryKey);
    rs->Seek("=", key);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    return rs;
}

vb::Variant Read(const dao::Recordset& rs, std::string_view column) { return rs.Fields(column).Value(); }

// Text columns read Null as "" and lose their surrounding blanks.
std::string TrimmedText(const dao::Recordset& rs, std::string_view column) { return vb::Trim(Read(rs, column).Text()); }

// A Null number or flag reads as 0 / false, as every reader of the pool treats it.
bool Flag(const vb::Variant& v) { return !v.IsNull() && v.ToBool(); }
int16_t Small(const vb::Variant& v) { return v.IsNull() ? int16_t{0} : v.ToInteger(); }
double Money(const vb::Variant& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

// Runs a look-up; an error is shown and gives `fallback`.
template <class T, class Body>
T Reported(T fallback, Body&& body) {
    try {
        return body();
    } catch (const vb::Error& e) {
        ShowError(e);
    } catch (const std::exception& e) {
        ShowError(vb::FromException(e));
    }
    return fallback;
}

// Runs a look-up; any error quietly gives `fallback`.
template <class T, class Body>
T Quiet(T fallback, Body&& body) {
    try {
        return body();
    } catch (const std::exception&) {
        return fallback;
    }
}

bool WeekFlag(int32_t WeekID, std::string_view column) {
    return Reported(false, [&] {
        auto rs = SeekRow("tblSchedule", WeekID);
        return !rs->NoMatch() && Flag(Read(*rs, column));
    });
}

// One trimmed text column of a keyed row; "" for a missing row or column.
std::string KeyedText(std::string_view table, int32_t key, std::string_view column) {
    return Quiet(std::string(), [&] {
        auto rs = SeekRow(table, key);
        return rs->NoMatch() ? std::string() : TrimmedText(*rs, column);
    });
}

}  // namespace

dao::Database& Pool() {
    if (!PoolDatabase) throw vb::Error(vb::err::ObjectVariableNotSet);
    return *PoolDatabase;
}

dao::Workspace& ProgramWorkspace() {
    if (!PoolWorkspace) PoolWorkspace = dao::DBEngine::Workspaces(0);
    return *PoolWorkspace;
}

dao::Workspace& OpenPoolWorkspace() {
    if (!PoolWorkspace) throw vb::Error(vb::err::ObjectVariableNotSet);
    return *PoolWorkspace;
}

std::string PoolConnect() { return ";pwd=" + DatabasePassword; }

std::shared_ptr<dao::Recordset> OpenQuery(const std::string& sql) {
    auto rs = Pool().OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    return rs;
}

bool IsWeekOpen(int32_t WeekID) { return WeekFlag(WeekID, "IsWeekOpen"); }
bool IsNetworkOpen(int32_t WeekID) { return WeekFlag(WeekID, "IsNetworkOpen"); }
bool IsRunningOK(int32_t WeekID) { return WeekFlag(WeekID, "RunningOK"); }

vb::Variant GetPoolSetting(std::string_view ColumnName) {
    return Reported(vb::Variant(), [&] {
        auto rs = OpenTable("tblVersion");
        return Read(*rs, ColumnName);
    });
}

std::string GetWeekField(std::string_view FieldName, int32_t WeekID) {
    return KeyedText("tblSchedule", WeekID, FieldName);
}

std::string GetMemberNotes(int32_t MemID) { return KeyedText("tblMembers", MemID, "Notes"); }

std::string GetMemberName(int32_t MemID, std::string& ImageKey) {
    return Quiet(std::string(), [&] {
        auto rs = SeekRow("tblMembers", MemID);
        if (rs->NoMatch()) return std::string();
        ImageKey = SecurityImageKey(Small(Read(*rs, "Security")));
        return TrimmedText(*rs, "Member");
    });
}

std::string GetTeamName(int32_t TeamID, bool WithCity) {
    return Quiet(std::string(), [&] {
        auto rs = SeekRow("tblTeams", TeamID);
        if (rs->NoMatch()) return std::string();
        const std::string name = TrimmedText(*rs, "Name");
        return WithCity ? TrimmedText(*rs, "City") + " " + name : name;
    });
}

std::string GetTeamInitials(int32_t TeamID) { return KeyedText("tblTeams", TeamID, "Init"); }

std::string SecurityImageKey(int32_t Level) {
    switch (Level) {
        case 0: return "sysAdmin";
        case 1: return "sysAssist";
        case 2: return "sysNetuser";
        default: return "sysGeneric";
    }
}

PoolOptions ReadPoolOptions() {
    PoolOptions o;
    try {
        auto rs = OpenTable("tblVersion");
        auto at = [&](std::string_view column) { return Read(*rs, column); };
        // Read column by column in this order, so that after an error the
        // fields already read keep their values.
        o.AllowDuplicate = Flag(at("AllowDuplicate"));
        o.AllowHighRanking = Flag(at("AllowHighRanking"));
        if (const auto backup = at("LastBackup"); !backup.IsNull() && !backup.IsEmpty()) {
            o.LastBackup = backup.ToDate();
        }
        o.SaveAllSelections = Flag(at("SaveAllSelections"));
        o.PoolID = at("PoolID").Text();
        o.Program = at("Program").Text();
        o.PushOption = Small(at("PushOption"));
        o.SeasonMoney = Money(at("SeasonMoney"));
        o.SeasonStandings = at("SeasonStandings").Text();
        o.TieOption = Small(at("TieOption"));
        o.TimeZone = Small(at("TimeZone"));
        o.Title = vb::Trim(at("Title").Text());
        o.UseRanking = Flag(at("UseRanking"));
        o.UseSecurity = Flag(at("UseSecurity"));
        o.ShowSpread = Flag(at("ShowSpread"));
        o.UseSpread = Flag(at("UseSpread"));
        o.Version = at("Version").Text();
        o.WeekMoney = Money(at("WeekMoney"));
        o.WeekStandings = at("WeekStandings").Text();
    } catch (const vb::Error& e) {
        ShowError(e);
    } catch (const std::exception& e) {
        ShowError(vb::FromException(e));
    }
    return o;
}

std::string ForecastGameSql(int32_t WeekID) {
    // TieGame is -1 when set, so it sorts first.
    return "SELECT * FROM tblGames WHERE WeekID = " + std::to_string(WeekID) +
           " AND IsEntry=-1 ORDER BY tblGames.TieGame, tblGames.Date DESC, tblGames.Time DESC;";
}

namespace {
// tblResults holds a row per team and week; the other per-week tables a row per member and week.
bool teamRows(std::string_view Table) { return Table == "tblResults"; }
}  // namespace

std::string RowsForEveryWeek(const char* Table, int32_t OwnerID) {
    return std::string("INSERT INTO ") + Table + (teamRows(Table) ? " (TeamID" : " (MemID") + ", WeekID) SELECT " +
           std::to_string(OwnerID) + ", WeekID FROM tblSchedule;";
}

std::string RowsForNewWeek(const char* Table, int32_t WeekID) {
    return std::string("INSERT INTO ") + Table +
           (teamRows(Table) ? " (TeamID, WeekID) SELECT TeamID, " : " (MemID, WeekID) SELECT MemID, ") +
           std::to_string(WeekID) + (teamRows(Table) ? " FROM tblTeams;" : " FROM tblMembers;");
}

}  // namespace modBase
