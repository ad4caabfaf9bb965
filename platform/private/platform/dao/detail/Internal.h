#pragma once
// Shared internals of the database layer: the connection behind every
// Database, statement helpers and value conversions between vb::Variant and
// SQLite.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/detail/PresenceLock.h"
#include "platform/dao/detail/Sqlite.h"
#include "platform/dao/jet/JetSql.h"
#include "platform/vb/Variant.h"

namespace dao::detail {

using jet::JetType;

// How deep BeginTrans may nest, as on the platform the program was written for.
inline constexpr int kMaxTransactionLevels = 5;

// The workspace transaction, shared by the workspace and its connections: how
// many BeginTrans levels are open (0: none), and which BeginTrans opened each
// (a number never given twice), so that a level begun at the depth of one
// already ended is told apart from it.
struct TransactionFlag {
    int depth = 0;
    uint64_t lastBegun = 0;
    std::array<uint64_t, kMaxTransactionLevels + 1> begun{};  // by level; [0] unused
};

// Who opened the transaction a connection is in.
enum class TxnOwner { None, Implicit, Workspace };

// Names of our bookkeeping tables inside every file.
inline constexpr const char* kIndexTable = "tk_index";
inline constexpr const char* kQueryTable = "tk_query";
inline constexpr const char* kRelationTable = "tk_relation";

struct Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    sqlite3* db = nullptr;
    std::string path;  // absolute, canonical
    std::string key;
    bool readOnly = false;
    // How long a statement waits for another copy's lock, as it was opened,
    // and for now (0 while a Database::NoWait lives).
    int busyMs = 0;
    int waitMs = 0;
    PresenceLock presence;
    std::shared_ptr<TransactionFlag> workspaceTxn;
    TxnOwner txn = TxnOwner::None;
    // The workspace levels this connection has joined: the first is its
    // transaction, each deeper one a savepoint inside it.
    int levels = 0;

    // Takes the write lock when the workspace has a transaction open and this
    // connection has not joined it yet, and opens a savepoint for each level
    // begun since. Raises when the engine dropped the transaction after an
    // earlier error, so that nothing is written outside it.
    void JoinWorkspaceTransaction();
    // Starts a transaction of our own (AddNew's reservation) unless one is open.
    void BeginImplicit();
    void CommitImplicit();
    void RollbackImplicit() noexcept;
    // Ends a workspace level this connection joined (nothing when it did not):
    // level 1 commits or rolls back the transaction, a deeper level releases
    // its savepoint or rolls back to it.
    void CommitLevel(int level);
    void RollbackLevel(int level) noexcept;

    // The translator's view of the tables, read again when the schema changed.
    const jet::SchemaInfo& Schema();
    void SchemaChanged() { schemaCookie_ = -1; }

private:
    jet::SchemaInfo schema_;
    int64_t schemaCookie_ = -1;
};

// Opens (or creates) and sets up a connection: key, cipher settings, journal,
// busy time-out, foreign keys, translator functions. Raises the open errors.
struct OpenRequest {
    std::string path;
    std::string key;
    bool readOnly = false;
    bool create = false;
    bool presenceLock = true;
};
std::shared_ptr<Connection> OpenConnection(const OpenRequest& request);

// AddNew's own transaction (see Connection::BeginImplicit), rolled back when
// the guard goes unless it was committed or kept open for Update.
class ImplicitTransaction {
public:
    enum class Start { Begin, Adopt };  // Adopt: the one AddNew left open
    ImplicitTransaction(Connection& conn, Start start) : conn_(conn) {
        if (start == Start::Begin) conn_.BeginImplicit();
    }
    ~ImplicitTransaction() {
        if (!done_) conn_.RollbackImplicit();
    }
    ImplicitTransaction(const ImplicitTransaction&) = delete;
    ImplicitTransaction& operator=(const ImplicitTransaction&) = delete;
    void Commit() {
        conn_.CommitImplicit();
        done_ = true;
    }
    void Keep() { done_ = true; }

private:
    Connection& conn_;
    bool done_ = false;
};

// A savepoint on one connection (inside the workspace transaction when one is
// open), rolled back to when the guard goes unless it was released.
class Savepoint {
public:
    Savepoint(Connection& conn, std::string name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release();

private:
    Connection& conn_;
    std::string name_;
    bool released_ = false;
};
void SetBusyTimeoutMs(int ms);
// The busy handler of every connection (the connection is its argument):
// whether a statement that found the file locked by another copy looks
// again (platform/dao/LockWait.h).
int WaitForLock(void* connection, int looks);
// Raises 3051 for a path longer than the engine opens a pool by (its
// journal's name must fit as well), saying so with its length and the
// limit, and then `advice`: what the user does instead.
void CheckPathLength(const std::string& path, std::string_view advice);
// Creates a new empty file exclusively, so an existing one is never touched
// (3204 when it exists, 3044 for a missing folder). The still empty temporary
// file of a FileBuild of this process counts as new.
void CreateEmptyFile(const std::string& path);

// The temporary files FileBuild has reserved in this process (absolute paths).
void ReserveBuild(const std::string& path);
void UnreserveBuild(const std::string& path);
bool IsReservedBuild(const std::string& path);
bool IsEmptyReservedBuild(const std::string& path);

// A path that reaches an open folder through its descriptor
// ("/proc/self/fd/<fd>"), valid in this process only. Such a path always
// leads into that very folder, whatever is done to the folder's name, so it
// is used as it is and never resolved back into a name.
std::string DescriptorPath(int fd);
bool IsDescriptorPath(std::string_view path);

// The password of a connect text (";pwd=secret;..."), empty when none.
std::string PasswordOf(std::string_view connect);
// Absolute, normalised form of a path (what Database.Name reports).
std::string AbsolutePath(const std::string& path);

// One column of a table as declared.
struct TableColumn {
    std::string name;
    JetType type = JetType::Unknown;
    bool autoIncrement = false;  // the INTEGER PRIMARY KEY AUTOINCREMENT column
    bool rowidAlias = false;
    std::optional<vb::Variant> defaultValue;
};
// The real name (as stored) of a table, looked up without regard to case.
std::optional<std::string> FindTable(sqlite3* db, std::string_view name);
std::vector<TableColumn> TableColumns(sqlite3* db, const std::string& table);
JetType TypeFromDecl(std::string_view declaredType);

// The columns of a named index (our bookkeeping table), empty when unknown.
struct IndexInfo {
    std::string name;
    std::vector<std::string> columns;
    bool primary = false;
    bool unique = false;
};
std::optional<IndexInfo> FindIndex(sqlite3* db, const std::string& table, std::string_view name);
std::optional<IndexInfo> PrimaryIndex(sqlite3* db, const std::string& table);

// Values.
vb::Variant ColumnValue(sqlite3_stmt* stmt, int column, JetType type);
// Converts a value for storing in a column of the given type (3421 when it
// cannot be converted).
vb::Variant CoerceForColumn(const vb::Variant& value, JetType type);
void BindValue(sqlite3_stmt* stmt, int index, const vb::Variant& value);

// Creates our bookkeeping tables (index names, stored queries, relations) when missing.
void EnsureBookkeeping(sqlite3* db);
// Schema changes (the schema script's tables, indexes, relations, queries).
void CreateTableIn(Connection& conn, const TableDef& table);
void CreateIndexIn(Connection& conn, const std::string& table, const Index& index);
void CreateRelationIn(Connection& conn, const Relation& relation);
void CreateQueryIn(Connection& conn, const std::string& name, std::string_view jetSql);

// "[name]" with any "]" doubled.
std::string Bracket(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

}  // namespace dao::detail
