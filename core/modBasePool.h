#pragma once
// Small read-only look-ups over the open pool (modBase::PoolDatabase): a week's
// flags and comment columns, one pool option, a member's name and notes, a
// team's name and initials, and the pool options read whole. Each look-up opens
// its table, reads one row and closes it again; nothing is kept open between
// calls, so the flags are always read afresh from the file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

namespace dao {
class Database;
class Recordset;
class Workspace;
}  // namespace dao

namespace modBase {

// The open pool; error 91 when none is open.
dao::Database& Pool();
// The workspace pools are opened and written in (PoolWorkspace), made on
// first use.
dao::Workspace& ProgramWorkspace();
// The workspace of the open pool, for its transactions; error 91 when there
// is none.
dao::Workspace& OpenPoolWorkspace();
// The connect text that opens a pool file with the pool key.
std::string PoolConnect();
// A read-only dynaset over a select text of the pool, read completely.
std::shared_ptr<dao::Recordset> OpenQuery(const std::string& sql);

// The single tblVersion row. A column that is empty (Null) reads as "", 0 or false.
struct PoolOptions {
    std::string Program;
    std::string Version;  // the pool's season year, as text
    vb::Date LastBackup;  // the zero date until the first backup
    std::string Title;    // trimmed
    bool SaveAllSelections = false;
    std::string PoolID;
    int16_t TimeZone = 0;
    double WeekMoney = 0.0;
    double SeasonMoney = 0.0;
    int16_t TieOption = 0;
    bool UseSecurity = false;
    bool UseRanking = false;
    bool ShowSpread = false;
    bool UseSpread = false;
    bool AllowDuplicate = false;
    bool AllowHighRanking = false;
    int16_t PushOption = 0;
    std::string WeekStandings;
    std::string SeasonStandings;
};

// Week flags of tblSchedule: false for a week that does not exist; an error is
// shown ("Error #n: ...") and gives false.
bool IsWeekOpen(int32_t WeekID);
bool IsNetworkOpen(int32_t WeekID);
bool IsRunningOK(int32_t WeekID);

// One tblVersion column, of the column's own type; Empty (with a message) when
// the row or the column is missing or no pool is open.
vb::Variant GetPoolSetting(std::string_view ColumnName);

// These give "" without a message when the row or column is missing.
std::string GetWeekField(std::string_view FieldName, int32_t WeekID);
std::string GetMemberNotes(int32_t MemID);
// Sets ImageKey from the member's security level; leaves it as it was when the
// member does not exist.
std::string GetMemberName(int32_t MemID, std::string& ImageKey);
// "City Name" (each trimmed, one space between) with WithCity, else "Name".
std::string GetTeamName(int32_t TeamID, bool WithCity);
std::string GetTeamInitials(int32_t TeamID);

// The select text of the game a week's forecast is about, for the forecast
// screen and the published page alike: the week's tie-breaker game among its
// entry-form games, whose two outcomes the forecast holds, else the latest
// entry-form game by date and time. No row when the week has no entry game.
std::string ForecastGameSql(int32_t WeekID);

// "sysAdmin", "sysAssist", "sysNetuser", and "sysGeneric" for any other level.
std::string SecurityImageKey(int32_t Level);

// What opening a pool file reads before the pool is loaded.
struct PoolFileCheck {
    std::string Program;
    int32_t Version = 0;
    bool UseSecurity = false;
    std::string PoolID;  // trimmed; "" for a pool never opened yet
};

// Opens FileName with the database password (shared, writable), reads its
// options row and closes it again, changing nothing. Raises the database
// layer's errors: those of the open (3024, 3044, 3051, 3343, ...), 3011 when
// there is no tblVersion table (an empty file), and 3265 for a pool left half
// built: no options row, or no member 1 (the Pool Administrator, whom the
// open makes the user of a pool without security). Judging Program and
// Version is the caller's.
PoolFileCheck CheckPoolFile(const std::string& FileName);

// The messages for a file that does not open as a pool under the database
// password. A pool's first page holds the salt its key is made with, so a
// pool made with another password and a pool whose first page is damaged
// look the same to the database engine: the message names both.
inline constexpr const char* kNotPoolFormatText = "This file is not in the proper database format.  Operation failed.";
// UnopenedPoolMessage names the file before it.
inline constexpr const char* kAnotherPasswordText =
    "This pool was made with another database password ([Settings] DatabasePassword in pkw.ini) or by another "
    "program, or the beginning of the file is damaged; these cannot be told apart.  Open it with the database "
    "password of the installation that made it, or restore the pool from its backup copy (Restore Database in the "
    "Pool Center).  Operation failed.";
// The same for a network client, whose Pool Center has no restore: the pool
// manager restores the pool.
inline constexpr const char* kAnotherPasswordClientText =
    "This pool was made with another database password ([Settings] DatabasePassword in pkw.ini) or by another "
    "program, or the beginning of the file is damaged; these cannot be told apart.  Open it with the database "
    "password of the installation that made it, or ask your pool manager to restore the pool from its backup copy.  "
    "Operation failed.";

// True when FileName looks like an encrypted pool the database password does
// not open: a whole number of encrypted pages without the header of a plain
// database file (keyed with another password, or its first page damaged).
// Only meaningful for a file the database password failed to open.
bool MadeWithAnotherPassword(const std::string& FileName);

// The one message for a file the database password does not open (error
// 3343 at the open): kAnotherPasswordText (kAnotherPasswordClientText on a
// network client) or kNotPoolFormatText.
std::string UnopenedPoolMessage(const std::string& FileName);

// The whole options record. After an error (shown) the fields read before the
// failing column keep their values and the rest their zero values.
PoolOptions ReadPoolOptions();

}  // namespace modBase
