// The engine and its workspace: opening and creating files, the workspace
// transaction, compaction, and the presence queries.
#include <filesystem>
#include <map>
#include <optional>

#include "platform/dao/CipherFormat.h"
#include "platform/dao/Database.h"
#include "platform/dao/FileBuild.h"
#include "platform/dao/detail/Internal.h"
#include "platform/vb/Ascii.h"

namespace dao {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompactAlias = "tk_compact";

std::string ShareKey(const std::string& path, bool readOnly) { return readOnly ? path + "\n(read-only)" : path; }

// The password of a connect text, or nothing when it names none.
std::optional<std::string> PasswordIfGiven(std::string_view connect) {
    if (vb::AsciiLower(connect).find("pwd=") == std::string::npos) return std::nullopt;
    return detail::PasswordOf(connect);
}

}  // namespace

struct Workspace::State {
    std::shared_ptr<detail::TransactionFlag> txn = std::make_shared<detail::TransactionFlag>();
    std::map<std::string, std::weak_ptr<detail::Connection>> open;

    std::vector<std::shared_ptr<detail::Connection>> Live() {
        std::vector<std::shared_ptr<detail::Connection>> live;
        for (auto it = open.begin(); it != open.end();) {
            if (auto c = it->second.lock()) {
                live.push_back(std::move(c));
                ++it;
            } else {
                it = open.erase(it);
            }
        }
        return live;
    }
};

Workspace::Workspace() : s_(std::make_unique<State>()) {}
Workspace::~Workspace() = default;

std::shared_ptr<Database> Workspace::OpenDatabase(const std::string& name, bool exclusive, bool readOnly,
                                                  std::string_view connect) {
    RegisterErrorTexts();
    if (exclusive) Raise(err::NotSupported, "Opening a database for exclusive use is not supported.");
    if (name.empty()) Raise(err::InvalidPath, "'' is not a valid path.");
    std::string key = detail::PasswordOf(connect);
    std::string path = detail::AbsolutePath(name);
    s_->Live();
    auto shared = s_->open.find(ShareKey(path, readOnly));
    if (shared != s_->open.end()) {
        if (auto conn = shared->second.lock()) {
            // Sharing the connection must not let a wrong password in.
            if (conn->key != key) Raise(err::UnrecognizedFormat, "Unrecognized database format '" + path + "'.");
            return std::make_shared<Database>(conn);
        }
    }
    auto conn = detail::OpenConnection({.path = path, .key = key, .readOnly = readOnly});
    conn->workspaceTxn = s_->txn;
    s_->open[ShareKey(path, readOnly)] = conn;
    return std::make_shared<Database>(conn);
}

std::shared_ptr<Database> Workspace::CreateDatabase(const std::string& name, std::string_view locale, int32_t options) {
    RegisterErrorTexts();
    std::string key = (options & dbDecrypt) ? std::string() : detail::PasswordOf(locale);
    auto conn = detail::OpenConnection({.path = name, .key = key, .create = true});
    conn->workspaceTxn = s_->txn;
    s_->open[ShareKey(conn->path, false)] = conn;
    return std::make_shared<Database>(conn);
}

void Workspace::BeginTrans() {
    RegisterErrorTexts();
    auto& txn = *s_->txn;
    if (txn.depth >= detail::kMaxTransactionLevels) Raise(err::TooManyTransactions);
    ++txn.depth;
    txn.begun[txn.depth] = ++txn.lastBegun;
}

void Workspace::CommitTrans() {
    const int level = s_->txn->depth;
    if (level == 0) Raise(err::NoTransaction);
    // A failed commit keeps the level open, so the caller can still roll it back.
    for (auto& conn : s_->Live()) conn->CommitLevel(level);
    --s_->txn->depth;
}

void Workspace::Rollback() {
    const int level = s_->txn->depth;
    if (level == 0) Raise(err::NoTransaction);
    for (auto& conn : s_->Live()) conn->RollbackLevel(level);
    --s_->txn->depth;
}

bool Workspace::InTransaction() const { return s_->txn->depth > 0; }

int32_t Workspace::TransactionLevel() const { return s_->txn->depth; }

uint64_t Workspace::LevelBegun(int32_t level) const {
    const auto& txn = *s_->txn;
    return level >= 1 && level <= txn.depth ? txn.begun[level] : 0;
}

std::shared_ptr<Workspace> DBEngine::Workspaces(int32_t index) {
    if (index != 0) Raise(err::ItemNotFound);
    return DefaultWorkspace();
}

std::shared_ptr<Workspace> DBEngine::DefaultWorkspace() {
    static const std::shared_ptr<Workspace> workspace = std::make_shared<Workspace>();
    return workspace;
}

namespace {

void ExportInto(detail::Connection& src, const std::string& destination, const std::string& key) {
    sqlite3* db = src.db;
    // The copy goes table by table in no particular order.
    detail::Exec(db, "PRAGMA foreign_keys = OFF");
    {
        detail::Statement attach(db, std::string("ATTACH DATABASE ?1 AS ") + kCompactAlias + " KEY ?2");
        sqlite3_bind_text(attach.get(), 1, destination.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(attach.get(), 2, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        attach.Run();
    }
    // What fails while the copy is written (a full disk) is told naming the copy.
    const auto write = [&](const std::string& sql) {
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) detail::RaiseWritingInto(db, rc, destination);
    };
    try {
        // The copy is written in the pool's own format, not the library's default.
        if (!key.empty()) detail::Exec(db, CipherFormatSql(kCompactAlias));
        write(std::string("SELECT sqlcipher_export('") + kCompactAlias + "')");
        // sqlcipher_export leaves the user version behind.
        int64_t version = detail::QueryInt(db, "PRAGMA main.user_version");
        write(std::string("PRAGMA ") + kCompactAlias + ".user_version = " + std::to_string(version));
    } catch (...) {
        sqlite3_exec(db, (std::string("DETACH DATABASE ") + kCompactAlias).c_str(), nullptr, nullptr, nullptr);
        throw;
    }
    detail::Exec(db, std::string("DETACH DATABASE ") + kCompactAlias);
}

}  // namespace

void DBEngine::CompactDatabase(const std::string& source, const std::string& destination, std::string_view dstLocale,
                               int32_t options, std::string_view srcLocale) {
    RegisterErrorTexts();
    if (source.empty()) Raise(err::InvalidPath, "'' is not a valid path.");
    if (destination.empty()) Raise(err::InvalidPath, "'' is not a valid path.");
    std::string srcPath = detail::AbsolutePath(source);
    std::string dstPath = detail::AbsolutePath(destination);
    std::error_code ec;
    // The destination may be the caller's own file build, which it commits.
    const bool intoCallersBuild = detail::IsReservedBuild(dstPath);
    if (fs::exists(dstPath, ec) && !intoCallersBuild) Raise(err::DatabaseExists);
    if (!fs::is_directory(fs::path(dstPath).parent_path(), ec))
        Raise(err::InvalidPath, "'" + dstPath + "' is not a valid path.");

    // Nobody else may have the file open while it is copied.
    detail::PresenceLock exclusive;
    if (fs::exists(srcPath, ec) && !exclusive.Acquire(srcPath, detail::PresenceLock::Mode::Exclusive)) {
        detail::RaiseUnlessHeld(exclusive, srcPath);
        Raise(err::AlreadyOpened);
    }

    std::string srcKey = detail::PasswordOf(srcLocale);
    std::string dstKey = PasswordIfGiven(dstLocale).value_or(srcKey);  // encryption follows the source
    if (options & dbDecrypt) dstKey.clear();
    auto conn = detail::OpenConnection({.path = srcPath, .key = srcKey, .presenceLock = false});
    // The copy is made whole under a private temporary name (which exists,
    // empty: the source connection may not create files, and an attached
    // file opens with its flags) and only then takes the destination's name.
    std::optional<FileBuild> build;
    if (!intoCallersBuild) build.emplace(dstPath, FileBuild::Replace::Never);
    ExportInto(*conn, build ? build->Path() : dstPath, dstKey);
    conn.reset();
    if (build) build->Commit();
}

bool IsOpenedByAnotherProcess(const std::string& path) {
    return detail::HeldByAnotherProcess(detail::AbsolutePath(path));
}

bool IsOpenedByThisProcess(const std::string& path) { return detail::HeldByThisProcess(detail::AbsolutePath(path)); }

void SetBusyTimeout(std::chrono::milliseconds timeout) { detail::SetBusyTimeoutMs(static_cast<int>(timeout.count())); }

}  // namespace dao
