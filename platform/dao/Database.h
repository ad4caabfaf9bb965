#pragma once
// The engine, its workspace and databases over SQLCipher files.
//
// A pool file is a SQLCipher database keyed with the password of the connect
// text (";pwd=secret"): `sqlcipher file` + `PRAGMA key='secret';` opens it.
// Every connection runs in rollback-journal mode with a busy time-out and
// foreign keys on. Databases opened on one file within the workspace share one
// connection, so the workspace transaction covers them all and they never wait
// for each other.
//
// Presence lock: while a file is open, this process holds a shared POSIX
// (fcntl) read lock on "<file>.lck" beside it, so that another copy can tell
// the file is in use (IsOpenedByAnotherProcess) before it backs up, compacts,
// repairs or replaces it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/dao/jet/JetSql.h"
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Constants.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Objects.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"

namespace dao {

namespace detail {
struct Connection;
class Statement;
}  // namespace detail

// One row of a query's result as ReadRows hands it over: its values read
// straight from the engine by column number, with no Field or Variant made
// for them. Each reading gives what the same column of a recordset would
// give (Null reads as 0 or ""); a column number out of range raises 3265.
class QueryRow {
public:
    // The column's number in the result (names without regard to case);
    // raises 3265 when the result has no such column.
    int32_t Ordinal(std::string_view name) const;
    bool IsNull(int32_t column) const;
    // The value as Fields(column).Value().ToLong() / ToDouble() / Text().
    int32_t Whole(int32_t column) const;
    double Number(int32_t column) const;
    std::string Text(int32_t column) const;

private:
    friend class Database;
    struct Column {
        std::string name;
        jet::JetType type;
    };
    QueryRow(const detail::Statement& statement, const std::vector<Column>& columns)
        : st_(statement), columns_(columns) {}
    void Check(int32_t column) const;
    vb::Variant Value(int32_t column) const;

    const detail::Statement& st_;
    const std::vector<Column>& columns_;
};

class Database {
public:
    explicit Database(std::shared_ptr<detail::Connection> connection);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The full (absolute) path of the file.
    std::string Name() const;

    // The tables and columns the SQL translator sees for this file (for
    // measuring translation on its own).
    const jet::SchemaInfo& TranslatorSchema();

    // A table name opens a table recordset (default type dbOpenTable; 3011 if
    // the table does not exist); any other text is Jet SQL, translated and read
    // completely as a dynaset or snapshot (default dbOpenDynaset).
    // options: dbReadOnly.
    std::shared_ptr<Recordset> OpenRecordset(std::string_view source, int32_t type = 0, int32_t options = 0);
    // Runs a Jet SELECT and hands its rows to `visit` one by one, in the
    // result's order, without keeping them: for a screen that turns
    // thousands of rows into its own texts, where a recordset would make a
    // Variant of every value first. The statement stays open while `visit`
    // runs, so `visit` must not write to the file. Raises as OpenRecordset.
    void ReadRows(std::string_view jetSql, const std::function<void(const QueryRow&)>& visit);
    // ReadRows for a text made for one read, its values written into it:
    // its statement is finalised after the read instead of kept for reuse,
    // so it pushes out none of the statements the program runs again.
    void ReadRowsOnce(std::string_view jetSql, const std::function<void(const QueryRow&)>& visit);

    // Runs a Jet action statement. With dbFailOnError any failing row raises
    // and the whole statement is undone; without it rows that cannot be
    // changed (duplicate key, field rules, a lock past the time-out) are passed
    // over silently. A missing related record undoes the whole statement even
    // then, and is passed over too. Syntax and file errors always raise.
    void Execute(std::string_view sql, int32_t options = 0);
    // Rows changed by the last Execute.
    int32_t RecordsAffected() const;

    // Schema objects.
    std::shared_ptr<TableDef> CreateTableDef(std::string name);
    std::shared_ptr<Relation> CreateRelation(std::string name, std::string table = {}, std::string foreignTable = {},
                                             int32_t attributes = 0);
    // Stores a named query (kept with the file; the program never opens it).
    // The text must translate and prepare, else its error is raised.
    void CreateQueryDef(std::string name, std::string_view sql);
    // A temporary query (not stored) of a Jet action statement with "?"
    // parameters, for running it many times with other values (QueryDef.h).
    // Raises as Execute would for a text that does not translate; a SELECT
    // raises 3065. Closed with the database.
    std::shared_ptr<QueryDef> CreateQueryDef(std::string_view sql);
    // The stored text of a named query (3265 when there is none).
    std::string QueryDefSQL(std::string_view name) const;

    // Re-encrypts the whole file with newPassword (3031 when oldPassword is
    // not the one it was opened with; an empty new password is refused).
    // Other copies must not have the file open: they keep the old key.
    void NewPassword(const std::string& oldPassword, const std::string& newPassword);

    // Closes the database and every recordset opened from it.
    void Close();

    // While one lives, a statement on the database that finds another copy
    // holding the file's lock fails at once (3260) instead of waiting the busy
    // time-out: for reads nobody asked for, such as rows read ahead at idle,
    // which are better put off than waited for with the window held.
    class NoWait {
    public:
        explicit NoWait(Database& db);
        ~NoWait();
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;

    private:
        std::shared_ptr<detail::Connection> connection_;
    };

    TableDefCollection TableDefs{*this};
    RelationCollection Relations{*this};

private:
    friend class TableDefCollection;
    friend class RelationCollection;
    friend class Workspace;
    detail::Connection& Conn() const;
    // Whether a read's statement is kept for the next read of its text.
    enum class Reuse { Kept, Once };
    void ReadRows(std::string_view jetSql, Reuse use, const std::function<void(const QueryRow&)>& visit);
    void AppendTable(TableDef& table);
    void AppendRelation(const Relation& relation);
    void Track(const std::shared_ptr<Recordset>& recordset);

    std::shared_ptr<detail::Connection> connection_;
    std::vector<std::weak_ptr<Recordset>> recordsets_;
    std::vector<std::weak_ptr<QueryDef>> queries_;
    int32_t recordsAffected_ = 0;
};

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens an existing file; never creates one. Errors leave the file as it
    // was: missing file 3024, bad path or a folder 3044, no permission or
    // locked 3051, wrong password or not a database 3343, damaged 3049.
    // connect: ";pwd=<password>". exclusive is not offered (3251 when asked).
    std::shared_ptr<Database> OpenDatabase(const std::string& name, bool exclusive = false, bool readOnly = false,
                                           std::string_view connect = {});

    // Creates a new file keyed with the password of `locale`
    // (";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=<password>"). An existing file
    // raises 3204 and is left alone.
    std::shared_ptr<Database> CreateDatabase(const std::string& name, std::string_view locale, int32_t options = 0);

    // One transaction over every database open in the workspace: each
    // connection takes the write lock (BEGIN IMMEDIATE) at its first statement
    // inside it. BeginTrans inside a transaction opens a level nested in it
    // (up to five levels; a sixth raises 3003): CommitTrans of an inner level
    // hands its work to the level around it, Rollback of an inner level undoes
    // only that level, and nothing reaches the file before the outermost
    // CommitTrans. CommitTrans / Rollback without BeginTrans raise 3034.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;
    // How many levels are open (0: no transaction).
    int32_t TransactionLevel() const;
    // Which BeginTrans opened the level open at this depth: a number the
    // workspace never gives twice, so a level ended and another begun at the
    // same depth read differently (0 when no level is open there).
    uint64_t LevelBegun(int32_t level) const;

private:
    friend class Database;
    struct State;
    std::unique_ptr<State> s_;
};

class DBEngine {
public:
    // The default workspace (index 0; any other index raises 3265).
    static std::shared_ptr<Workspace> Workspaces(int32_t index);
    static std::shared_ptr<Workspace> DefaultWorkspace();

    // Nothing to release: recordsets never hold statements or read locks.
    static void Idle(int32_t action = 0) {}

    // Copies `source` into a new compacted file `destination`. The source
    // password comes from srcLocale (";pwd=..."); the destination's from
    // dstLocale, or the source's when dstLocale names none. Fails with 3356
    // when the source is open (in this or another process), 3204 when the
    // destination exists, and the open errors of OpenDatabase for the source.
    static void CompactDatabase(const std::string& source, const std::string& destination,
                                std::string_view dstLocale = {}, int32_t options = 0, std::string_view srcLocale = {});
};

// True when another process has the file open through this layer.
bool IsOpenedByAnotherProcess(const std::string& path);
// True when a database of this process has the file open.
bool IsOpenedByThisProcess(const std::string& path);

// How long a statement waits for another copy's lock before raising 3260
// (10 seconds unless changed; tests shorten it). Applies to files opened afterwards.
void SetBusyTimeout(std::chrono::milliseconds timeout);

}  // namespace dao
