#include "platform/dao/detail/Sqlite.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dao/Errors.h"
#include "platform/dao/detail/PresenceLock.h"
#include "platform/vb/Error.h"
#include "platform/vb/WriteFailure.h"

namespace dao::detail {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text after the last ": " of a SQLite message ("NOT NULL constraint failed: t.c").
std::string_view Subject(std::string_view message) {
    auto at = message.rfind(": ");
    return at == std::string_view::npos ? std::string_view{} : message.substr(at + 2);
}

int32_t ConstraintNumber(int extendedCode, std::string_view message) {
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID: return err::DuplicateKey;
        case SQLITE_CONSTRAINT_FOREIGNKEY: return err::RelatedRecordRequired;
        case SQLITE_CONSTRAINT_NOTNULL: return err::NullNotAllowed;
        case SQLITE_CONSTRAINT_CHECK:
            // Our CHECK constraints are named after the rule they stand for.
            if (Contains(message, "AZL_")) return err::ZeroLengthNotAllowed;
            if (Contains(message, "SIZE_")) return err::FieldTooSmall;
            return err::ValidationRule;
        default: return err::ValidationRule;
    }
}

int32_t GeneralErrorNumber(std::string_view message) {
    if (Contains(message, "no such table")) return err::InputTableNotFound;
    if (Contains(message, "no such column")) return err::TooFewParameters;
    if (Contains(message, "syntax error")) return err::SyntaxError;
    if (Contains(message, "index") && Contains(message, "already exists")) return err::IndexExists;
    if (Contains(message, "already exists")) return err::TableExists;
    return err::Reserved;
}

std::string Describe(int32_t number, std::string_view message) {
    RegisterErrorTexts();
    std::string text = vb::ErrorText(number);
    switch (number) {
        case err::Reserved: return "Database engine error: " + std::string(message);
        case err::NullNotAllowed:
            return "The field '" + std::string(Subject(message)) +
                   "' cannot contain a Null value because the Required property for this field is "
                   "set to True.  Enter a value in this field.";
        case err::InputTableNotFound:
            return "The database engine cannot find the input table or query '" + std::string(Subject(message)) +
                   "'.  Make sure it exists and that its name is "
                   "spelled correctly.";
        default: return text;
    }
}

// Whether the file's schema can be read, by the result code of reading it.
// A generic error is told by its message's words (a query's syntax, a table
// that is not there) only while it can: a schema page the cipher finds
// damaged fails every statement with that same generic code and the words of
// the garbled text ("malformed database schema (...) - near ...: syntax
// error"), which are no mistake of the statement's.
bool SchemaReads(sqlite3* db) {
    if (!db) return true;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    return rc != SQLITE_ERROR && rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB;
}

// A full disk, or a file or folder that may not be written, as every write
// path tells it; returns for any other failure.
void RaiseWriteFailure(sqlite3* db, int extended, int32_t number) {
    const int primary = extended & 0xff;
    if (!db || (primary != SQLITE_FULL && primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)) return;
    const vb::WriteCause cause =
        primary == SQLITE_FULL ? vb::WriteCause::DiskFull : vb::WriteCauseOf(sqlite3_system_errno(db));
    if (cause == vb::WriteCause::Other) return;
    const char* file = sqlite3_db_filename(db, "main");
    const std::string text = vb::WriteFailureText(cause, file ? file : "");
    Raise(vb::WriteFailureNumber(cause, number), text);
}

// A change the engine could not put through the journal beside the pool:
// another account made the journal while this one had the pool open (in a
// folder whose new files keep their maker's group), and this account may not
// write it. The journal is named, with whose it is, as the opening names it;
// the pool itself, which this account may write, is not at fault.
void RaiseIfJournalRefused(sqlite3* db, int extended) {
    const int primary = extended & 0xff;
    if (!db ||
        (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_PERM))
        return;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file || sqlite3_db_readonly(db, "main") != 0) return;
    const std::string pool = file;
    const std::string journal = pool + "-journal";
    if (::access(journal.c_str(), W_OK) == 0 || errno != EACCES || ::access(pool.c_str(), W_OK) != 0) return;
    Raise(err::FileLocked, JournalNotWritableText(pool, "so this change was not saved; what was saved before stays"));
}

// Another copy's lock met by a statement that changes nothing, outside any
// change of this connection's: the standard text speaks of an update there
// was none of.
constexpr const char* kLockedWhileReading =
    "Another copy of the program is writing to the pool; try again in a moment.";

thread_local int t_changes = 0;

bool ReadsOnly(sqlite3* db, sqlite3_stmt* stmt) {
    return t_changes == 0 && sqlite3_stmt_readonly(stmt) != 0 && sqlite3_get_autocommit(db) != 0;
}

}  // namespace

ChangeUnderWay::ChangeUnderWay() { ++t_changes; }

ChangeUnderWay::~ChangeUnderWay() { --t_changes; }

int32_t JetNumberFor(int extendedCode, std::string_view message) {
    switch (extendedCode & 0xff) {
        case SQLITE_CONSTRAINT: return ConstraintNumber(extendedCode, message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return err::CurrentlyLocked;
        case SQLITE_NOTADB: return err::UnrecognizedFormat;
        case SQLITE_CORRUPT: return err::DatabaseCorrupt;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return err::FileLocked;
        case SQLITE_READONLY: return err::ReadOnly;
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PROTOCOL: return err::DiskError;
        case SQLITE_MISMATCH: return err::DataTypeConversion;
        case SQLITE_TOOBIG: return err::FieldTooSmall;
        case SQLITE_ERROR: return GeneralErrorNumber(message);
        default: return err::Reserved;
    }
}

bool IsRowFailure(int32_t number) {
    switch (number) {
        case err::DuplicateKey:
        case err::RelatedRecordRequired:
        case err::NullNotAllowed:
        case err::ZeroLengthNotAllowed:
        case err::FieldTooSmall:
        case err::ValidationRule:
        case err::CurrentlyLocked:
        case err::NumericOverflow: return true;
        default: return false;
    }
}

void RaiseSqlite(sqlite3* db, int rc) {
    int extended = db ? sqlite3_extended_errcode(db) : rc;
    if ((extended & 0xff) != (rc & 0xff)) extended = rc;
    // The open file is no longer the one at its name (its folder was removed,
    // or another file put in its place): whatever is written now would be
    // lost with the old file, so nothing is, until the pool is opened again
    // from the file that is there now.
    if (extended == SQLITE_READONLY_DBMOVED) {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        Raise(err::ReadOnly, "The pool file '" + std::string(file ? file : "") +
                                 "' was removed or replaced while it was open, so this change was not saved.  "
                                 "Close the pool and open it again.");
    }
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int32_t number = JetNumberFor(extended, message);
    if ((extended & 0xff) == SQLITE_ERROR && !SchemaReads(db)) number = err::DatabaseCorrupt;
    RaiseIfJournalRefused(db, extended);
    RaiseWriteFailure(db, extended, number);
    Raise(number, Describe(number, message));
}

namespace {

// A failure inside a SQL function (sqlcipher_export's own writes) reaches its
// caller as a plain error that carries only SQLite's fixed text for the
// failure's result code; the code is that text's. Any other text leaves rc.
int CodeOfFixedText(sqlite3* db, int rc) {
    if (!db || (rc & 0xff) != SQLITE_ERROR) return rc;
    const std::string_view message = sqlite3_errmsg(db);
    for (const int code : {SQLITE_FULL, SQLITE_IOERR, SQLITE_CANTOPEN, SQLITE_READONLY})
        if (message == sqlite3_errstr(code)) return code;
    return rc;
}

}  // namespace

void RaiseWritingInto(sqlite3* db, int rc, const std::string& file) {
    const int code = CodeOfFixedText(db, rc);
    vb::WriteCause cause = vb::WriteCause::Other;
    switch (code & 0xff) {
        case SQLITE_FULL: cause = vb::WriteCause::DiskFull; break;
        case SQLITE_READONLY: cause = vb::WriteCause::NoWriting; break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: cause = db ? vb::WriteCauseOf(sqlite3_system_errno(db)) : cause; break;
        default: break;
    }
    if (cause == vb::WriteCause::Other) RaiseSqlite(db, rc);
    Raise(vb::WriteFailureNumber(cause, JetNumberFor(code, {})), vb::WriteFailureText(cause, file));
}

namespace {

// Prepared statements kept for reuse after their owner is done: the program
// runs the same few texts again and again (a lookup for every sheet, a row
// for every save), and preparing one costs more than running it. Kept ones
// are reset, so they hold no lock; a connection's go before it closes.
struct KeptStatement {
    sqlite3* db;
    std::string sql;
    sqlite3_stmt* stmt;
};

constexpr size_t kKeptStatements = 64;  // per connection

// Never destroyed: a pool still held by a global when the program's statics
// go closes its connection after this list would otherwise be gone, and its
// statements must still be found and finalised before the connection.
std::mutex& KeptLock() {
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

std::vector<KeptStatement>& Kept() {
    static std::vector<KeptStatement>* const kept = new std::vector<KeptStatement>;
    return *kept;
}

sqlite3_stmt* TakeKept(sqlite3* db, std::string_view sql) {
    std::lock_guard guard(KeptLock());
    auto& kept = Kept();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (it->db != db || it->sql != sql) continue;
        sqlite3_stmt* stmt = it->stmt;
        kept.erase(std::next(it).base());
        return stmt;
    }
    return nullptr;
}

void Keep(sqlite3* db, std::string sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_stmt* dropped = nullptr;
    {
        std::lock_guard guard(KeptLock());
        auto& kept = Kept();
        kept.push_back({db, std::move(sql), stmt});
        // Each connection's oldest goes, never another connection's: a
        // statement is finalised only by the thread using its connection.
        const auto ofThis = [db](const KeptStatement& k) { return k.db == db; };
        if (static_cast<size_t>(std::count_if(kept.begin(), kept.end(), ofThis)) > kKeptStatements) {
            const auto oldest = std::find_if(kept.begin(), kept.end(), ofThis);
            dropped = oldest->stmt;
            kept.erase(oldest);
        }
    }
    sqlite3_finalize(dropped);
}

}  // namespace

void ForgetStatements(sqlite3* db) {
    std::vector<sqlite3_stmt*> dropped;
    {
        std::lock_guard guard(KeptLock());
        std::erase_if(Kept(), [&](const KeptStatement& k) {
            if (k.db != db) return false;
            dropped.push_back(k.stmt);
            return true;
        });
    }
    for (sqlite3_stmt* stmt : dropped) sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, std::string_view sql, Reuse reuse) : db_(db) {
    if (sql.size() > static_cast<size_t>(INT_MAX)) Raise(err::InvalidArgument);
    const bool keep = reuse == Reuse::Kept;
    if (keep && (stmt_ = TakeKept(db, sql))) {
        sql_ = sql;
        return;
    }
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        RaiseSqlite(db, rc);
    }
    // Only a text that is one whole statement can be handed out again as it is.
    if (keep && stmt_ && tail == sql.data() + sql.size()) sql_ = sql;
}

Statement::~Statement() {
    if (!stmt_) return;
    if (sql_.empty())
        sqlite3_finalize(stmt_);
    else
        Keep(db_, std::move(sql_), stmt_);
}

bool Statement::Step() {
    if (!stmt_) return false;  // an empty text (comment only) has no statement
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Reset gives the statement's own error code and message.
    int code = sqlite3_reset(stmt_);
    const int failure = code != SQLITE_OK ? code : rc;
    if (JetNumberFor(failure, {}) == err::CurrentlyLocked && ReadsOnly(db_, stmt_))
        Raise(err::CurrentlyLocked, kLockedWhileReading);
    RaiseSqlite(db_, failure);
}

void Statement::Run() {
    while (Step()) {}
}

void Statement::Reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Exec(sqlite3* db, std::string_view sql) {
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) RaiseSqlite(db, rc);
}

int64_t QueryInt(sqlite3* db, std::string_view sql, int64_t fallback) {
    Statement st(db, sql);
    if (!st.Step() || sqlite3_column_type(st.get(), 0) == SQLITE_NULL) return fallback;
    return sqlite3_column_int64(st.get(), 0);
}

}  // namespace dao::detail
