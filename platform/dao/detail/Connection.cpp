// Opening a file: the one routine every connection goes through, so that each
// gets the same key, cipher, journal, time-out and foreign-key settings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/dao/CipherFormat.h"
#include "platform/dao/detail/Internal.h"

namespace dao::detail {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultBusyMs = 10000;
// Less the umask: a pool holds every member's password, so others get
// nothing; its group may share it.
constexpr mode_t kNewFileMode = 0660;
constexpr const char* kReverseOrderVariable = "TK_REVERSE_UNORDERED";
// Where this process reaches its open descriptors by path.
constexpr std::string_view kDescriptorFolders = "/proc/self/fd/";

std::atomic<int> g_busyMs{kDefaultBusyMs};

// The longest path the engine opens a file by: its own limit for a name, which
// the journal's name (the file's with this suffix) must fit in as well.
constexpr size_t kEnginePathBytes = 512;
constexpr std::string_view kJournalSuffix = "-journal";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Why a file cannot be opened, before SQLite is asked: SQLite would create a
// missing file, and its CANTOPEN does not say which case it was.
void CheckExisting(const std::string& path, bool readOnly) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        // A folder on the way this account may not enter (one of a group it
        // is not in): the pool may be there, and that is what it is told.
        if (errno == EACCES) Raise(err::FileLocked, PoolOutOfReachText(path));
        fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (errno == ENOTDIR || !fs::is_directory(parent, ec))
            Raise(err::InvalidPath, Quoted(path) +
                                        " is not a valid path.  Make sure that the path "
                                        "name is spelled correctly and that you are "
                                        "connected to the server on which the file resides.");
        Raise(err::FileNotFound, "Could not find file " + Quoted(path) + ".");
    }
    if (S_ISDIR(st.st_mode))
        Raise(err::InvalidPath, Quoted(path) +
                                    " is not a valid path.  Make sure that the path name "
                                    "is spelled correctly and that you are connected to "
                                    "the server on which the file resides.");
    if (::access(path.c_str(), readOnly ? R_OK : (R_OK | W_OK)) != 0) {
        if (errno == EROFS)
            Raise(err::FileLocked, Quoted(path) +
                                       " is on a disk that is mounted read-only, so the pool cannot be changed "
                                       "there.  Copy it to a folder on a disk you may write to and open that copy, "
                                       "or have the disk mounted for writing.");
        if (errno == EACCES && ::access(path.c_str(), R_OK) == 0)
            Raise(err::FileLocked, "This account may read the pool file " + Quoted(path) +
                                       " but not write it, so no change could be saved.  " + PoolHandOverText(path));
        if (errno == EACCES) Raise(err::FileLocked, PoolOutOfReachText(path));
        Raise(err::FileLocked);
    }
}

// Every change goes through the journal beside the pool, which the engine
// keeps (emptied) after each transaction, and which takes the pool's bits
// when the engine makes it. One this account owns is brought to the pool's
// group and bits, as the lock file is, so that a pool handed over to a group
// keeps taking every member's changes. One that this account may not write,
// or none where this account may not make it, is told now, naming the file:
// otherwise the first save would fail with a bare disk error and its change
// be lost.
void KeepJournalInStep(const std::string& path) {
    const std::string journal = path + std::string(kJournalSuffix);
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        MatchPoolFile(fd, path);
        ::close(fd);
    } else if (errno == ENOENT) {
        const std::string folder = fs::path(path).parent_path().string();
        if (::access(folder.c_str(), W_OK | X_OK) != 0 && errno == EACCES)
            Raise(err::FileLocked,
                  FolderNotWritableText(journal, "the journal every change to the pool goes through", path));
        return;
    }
    if (::access(journal.c_str(), R_OK | W_OK) == 0 || errno != EACCES) return;
    Raise(err::FileLocked, JournalNotWritableText(path, "so no change could be saved"));
}

constexpr std::string_view kMovePool = "Move the pool to a folder with a shorter path and open it there.";

// The journal is held to the lock file's rule: a link, a pipe or a folder at
// its name (another account's leftover) would make the engine fail with a
// bare disk error, or write where the link leads. Nothing but a regular file
// (or no file) is taken, and what is there is named.
void CheckJournal(const std::string& path) {
    const std::string journal = path + std::string(kJournalSuffix);
    struct stat st{};
    if (::lstat(journal.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
    if (S_ISLNK(st.st_mode))
        Raise(err::FileLocked, "The journal file " + Quoted(journal) +
                                   " is a symbolic link.  A link at a journal's name is never followed, so the pool "
                                   "cannot be used until that link is removed.");
    Raise(err::FileLocked, "The journal file " + Quoted(journal) +
                               " is not a regular file.  Only a regular file is used as a journal, so the pool "
                               "cannot be used until what is at that name is removed.");
}

// Errors while opening: a busy file here means another copy holds it locked.
[[noreturn]] void RaiseOpen(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) Raise(err::FileLocked);
    if ((rc & 0xff) == SQLITE_CANTOPEN) Raise(err::FileLocked);
    RaiseSqlite(db, rc);
}

void RunOpenStatement(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) RaiseOpen(db, rc);
}

void ApplyKey(sqlite3* db, const std::string& key) {
    if (key.empty()) return;  // no password: a plain file
    int rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) RaiseOpen(db, rc);
    RunOpenStatement(db, CipherFormatSql().c_str());
}

// Rollback journal only: a WAL file's shared memory does not work across
// machines sharing a pool on a network drive.
void ApplyJournal(sqlite3* db, bool readOnly) {
    if (readOnly) return;
    Statement st(db, "PRAGMA journal_mode = TRUNCATE");
    std::string mode;
    if (st.Step()) mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    if (mode == "wal") Raise(err::FileLocked);
}

void ApplySettings(Connection& conn) {
    sqlite3* const db = conn.db;
    const bool readOnly = conn.readOnly;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, WaitForLock, &conn);
    // Reading the schema is the first real read: a wrong key or a file that
    // is no database shows here, and is told with the file's name.
    char* message = nullptr;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    sqlite3_free(message);
    if ((rc & 0xff) == SQLITE_NOTADB) {
        const char* file = sqlite3_db_filename(db, "main");
        Raise(err::UnrecognizedFormat,
              "Unrecognized database format '" + std::string(file ? file : "") +
                  "'.  The file cannot be read with this key: it may come from another program, have been written "
                  "with another key, or be damaged at its start.");
    }
    if (rc != SQLITE_OK) RaiseOpen(db, rc);
    ApplyJournal(db, readOnly);
    RunOpenStatement(db, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    // The tables a screen reads on a pool of thousands of members outgrow
    // SQLite's default 2 MB of cached pages, and every load would decrypt
    // the same pages again: a cache of 32 MB (filled only as pages are read)
    // keeps a season's working set. Another copy's writes still empty it.
    RunOpenStatement(db, "PRAGMA cache_size = -32768;");
    const char* reverse = std::getenv(kReverseOrderVariable);
    if (reverse && std::string_view(reverse) == "1") RunOpenStatement(db, "PRAGMA reverse_unordered_selects = ON");
    jet::RegisterFunctions(db);
}

}  // namespace

void SetBusyTimeoutMs(int ms) { g_busyMs = ms; }

// A path longer than the engine takes would fail there with a bare "cannot
// open", read as a lock; the real cause is named instead.
void CheckPathLength(const std::string& path, std::string_view advice) {
    if (path.size() + kJournalSuffix.size() <= kEnginePathBytes) return;
    Raise(err::FileLocked, Quoted(path) + " is " + std::to_string(path.size()) +
                               " bytes long, and the database engine takes a pool's path of at most " +
                               std::to_string(kEnginePathBytes - kJournalSuffix.size()) + " bytes.  " +
                               std::string(advice));
}

void CreateEmptyFile(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) Raise(err::InvalidPath, Quoted(path) + " is not a valid path.");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
        // A file build's own private temporary file is made for this.
        if (errno == EEXIST && IsEmptyReservedBuild(path)) return;
        if (errno == EEXIST) Raise(err::DatabaseExists);
        if (errno == EROFS)
            Raise(err::FileLocked, Quoted(path) +
                                       " cannot be made: its folder is on a disk that is mounted read-only.  Choose "
                                       "a folder on a disk you may write to.");
        if (errno == EACCES || errno == EPERM) Raise(err::FileLocked);
        Raise(err::DiskError);
    }
    ::close(fd);
}

std::string PasswordOf(std::string_view connect) {
    size_t start = 0;
    while (start <= connect.size()) {
        size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        std::string_view part = connect.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq != std::string_view::npos && SameName(part.substr(0, eq), "pwd"))
            return std::string(part.substr(eq + 1));
        start = end + 1;
    }
    return {};
}

std::string DescriptorPath(int fd) { return std::string(kDescriptorFolders) + std::to_string(fd); }

bool IsDescriptorPath(std::string_view path) { return path.starts_with(kDescriptorFolders); }

std::string AbsolutePath(const std::string& path) {
    // Resolving it would turn it back into a name another account may swap.
    if (IsDescriptorPath(path)) return fs::path(path).lexically_normal().string();
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) p = fs::absolute(fs::path(path), ec).lexically_normal();
    return p.string();
}

Connection::~Connection() {
    // Closing rolls back whatever transaction is still open.
    if (db) {
        ForgetStatements(db);
        sqlite3_close_v2(db);
    }
}

std::shared_ptr<Connection> OpenConnection(const OpenRequest& request) {
    RegisterErrorTexts();
    if (request.path.empty()) Raise(err::InvalidPath, "'' is not a valid path.");
    auto conn = std::make_shared<Connection>();
    conn->path = AbsolutePath(request.path);
    conn->key = request.key;
    conn->readOnly = request.readOnly;

    CheckPathLength(conn->path, kMovePool);
    CheckJournal(conn->path);
    bool created = false;
    if (request.create) {
        CreateEmptyFile(conn->path);
        created = true;
    } else {
        CheckExisting(conn->path, request.readOnly);
        if (!request.readOnly) KeepJournalInStep(conn->path);
    }
    try {
        // A connection is used by one thread at a time (the program's own
        // thread; a test's other thread opens one of its own), so SQLite's
        // lock around every call on it buys nothing and costs each row read.
        // Its statements kept for reuse are finalised only on its own behalf
        // (Sqlite.cpp), never by another connection's thread.
        const int flags = (request.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(conn->path.c_str(), &conn->db, flags, nullptr);
        if (rc != SQLITE_OK) RaiseOpen(conn->db, rc);
        ApplyKey(conn->db, conn->key);
        conn->busyMs = g_busyMs.load();
        conn->waitMs = conn->busyMs;
        ApplySettings(*conn);
        if (created) EnsureBookkeeping(conn->db);
        if (request.presenceLock && !conn->presence.Acquire(conn->path, PresenceLock::Mode::Shared)) {
            // Without the lock nobody could see this copy: refuse rather than open unseen.
            RaiseUnlessHeld(conn->presence, conn->path);
            Raise(err::FileInUse, "Could not use " + Quoted(conn->path) + "; file already in use.");
        }
    } catch (...) {
        if (conn->db) {
            ForgetStatements(conn->db);
            sqlite3_close_v2(conn->db);
        }
        conn->db = nullptr;
        conn->presence.Release();
        if (created) {
            std::error_code ec;
            fs::remove(conn->path, ec);
            fs::remove(conn->path + "-journal", ec);
        }
        throw;
    }
    return conn;
}

namespace {

std::string LevelName(int level) { return "tk_level_" + std::to_string(level); }

// A level's savepoint and its release are a handful of texts that a
// computation writing row by row runs for every row: kept prepared.
void RunLevelStatement(sqlite3* db, const std::string& sql) { Statement(db, sql).Run(); }

// After a disk, memory or lock failure the engine may end a transaction on its
// own; whatever runs after that must not go to the file outside it.
[[noreturn]] void RaiseTransactionLost() {
    Raise(err::NoTransaction,
          "The transaction was ended by the database engine after an earlier error; roll it back and try again.");
}

}  // namespace

void Connection::JoinWorkspaceTransaction() {
    const int depth = workspaceTxn ? workspaceTxn->depth : 0;
    if (depth == 0) return;
    if (txn == TxnOwner::Workspace && sqlite3_get_autocommit(db)) RaiseTransactionLost();
    if (txn == TxnOwner::None) Exec(db, readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    if (txn != TxnOwner::Workspace) {
        txn = TxnOwner::Workspace;  // an AddNew's own transaction is taken over
        levels = 1;
    }
    for (; levels < depth; ++levels) RunLevelStatement(db, "SAVEPOINT " + LevelName(levels + 1));
}

void Connection::BeginImplicit() {
    JoinWorkspaceTransaction();
    if (txn != TxnOwner::None) return;
    Exec(db, "BEGIN IMMEDIATE");
    txn = TxnOwner::Implicit;
}

void Connection::CommitImplicit() {
    if (txn != TxnOwner::Implicit) return;
    Exec(db, "COMMIT");
    txn = TxnOwner::None;
}

void Connection::RollbackImplicit() noexcept {
    if (txn != TxnOwner::Implicit) return;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    txn = TxnOwner::None;
}

void Connection::CommitLevel(int level) {
    if (txn != TxnOwner::Workspace || levels < level) return;
    if (sqlite3_get_autocommit(db)) RaiseTransactionLost();  // the caller's rollback clears it
    if (level > 1) {
        RunLevelStatement(db, "RELEASE " + LevelName(level));
        levels = level - 1;
        return;
    }
    // A failed commit (another copy reading past the time-out) keeps the
    // transaction open, so that it can still be rolled back.
    Exec(db, "COMMIT");
    txn = TxnOwner::None;
    levels = 0;
}

void Connection::RollbackLevel(int level) noexcept {
    if (txn != TxnOwner::Workspace || levels < level) return;
    if (level > 1) {
        // A transaction the engine already ended stays marked until level 1
        // ends, so the statements of the outer levels raise instead of
        // running on their own.
        const std::string name = LevelName(level);
        sqlite3_exec(db, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
        levels = level - 1;
        return;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    txn = TxnOwner::None;
    levels = 0;
}

Savepoint::Savepoint(Connection& conn, std::string name) : conn_(conn), name_(std::move(name)) {
    conn_.JoinWorkspaceTransaction();
    Exec(conn_.db, "SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
    if (released_) return;
    sqlite3_exec(conn_.db, ("ROLLBACK TO " + name_ + "; RELEASE " + name_).c_str(), nullptr, nullptr, nullptr);
}

void Savepoint::Release() {
    Exec(conn_.db, "RELEASE " + name_);
    released_ = true;
}

const jet::SchemaInfo& Connection::Schema() {
    int64_t cookie = QueryInt(db, "PRAGMA schema_version", 0);
    if (cookie == schemaCookie_) return schema_;
    jet::SchemaInfo fresh;
    Statement tables(db,
                     "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (tables.Step()) {
        jet::TableInfo table;
        table.name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        for (const auto& c : TableColumns(db, table.name)) table.columns.push_back({c.name, c.type, c.autoIncrement});
        fresh.AddTable(std::move(table));
    }
    schema_ = std::move(fresh);
    schemaCookie_ = cookie;
    return schema_;
}

}  // namespace dao::detail
