#include "platform/dao/Database.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/dao/detail/Internal.h"
#include "platform/dao/detail/RecordsetState.h"
#include "platform/vb/Error.h"
#include "platform/vb/WriteFailure.h"

namespace dao {

namespace {

// What a connection of its own finds when it opens the file at `path` with
// `key` now, through the one routine every connection takes (key, format,
// first read): the key opens it, another key is on it, or the file could not
// be opened or read at all (a lock held past the busy time, no descriptors
// left), which says nothing of its key.
enum class KeyCheck { Opens, OtherKey, NotOpened };

KeyCheck CheckKey(const std::string& path, const std::string& key, std::optional<vb::Error>& why) {
    try {
        detail::OpenConnection({.path = path, .key = key, .readOnly = true, .presenceLock = false});
        return KeyCheck::Opens;
    } catch (const vb::Error& e) {
        if (e.Number() == err::UnrecognizedFormat) return KeyCheck::OtherKey;
        why = e;
        return KeyCheck::NotOpened;
    }
}

// Whether the file's disk has less room left than a change of every page
// needs: the engine writes the old pages to the journal beside the file
// before the new ones go into it.
bool NoRoomToRewrite(const std::string& path) {
    struct stat st{};
    struct statvfs disk{};
    if (::stat(path.c_str(), &st) != 0 || ::statvfs(path.c_str(), &disk) != 0) return false;
    const auto room = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    return room < static_cast<unsigned long long>(st.st_size);
}

bool LooksLikeName(std::string_view source) {
    return !source.empty() && source.find_first_of(" \t\r\n(") == std::string_view::npos;
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

Database::~Database() {
    try {
        Close();
    } catch (...) {
        // Closing gives back reservations only; nothing left to report.
    }
}

detail::Connection& Database::Conn() const {
    if (!connection_) Raise(err::ObjectInvalid);
    return *connection_;
}

std::string Database::Name() const { return Conn().path; }

Database::NoWait::NoWait(Database& db) : connection_(db.connection_) {
    if (connection_) connection_->waitMs = 0;
}

Database::NoWait::~NoWait() {
    if (connection_) connection_->waitMs = connection_->busyMs;
}

const jet::SchemaInfo& Database::TranslatorSchema() { return Conn().Schema(); }

void Database::Track(const std::shared_ptr<Recordset>& recordset) {
    std::erase_if(recordsets_, [](const std::weak_ptr<Recordset>& r) { return r.expired(); });
    recordsets_.push_back(recordset);
}

// ---- rows read straight from the engine ----

void QueryRow::Check(int32_t column) const {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size()) Raise(err::ItemNotFound);
}

int32_t QueryRow::Ordinal(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (detail::SameName(columns_[i].name, name)) return static_cast<int32_t>(i);
    Raise(err::ItemNotFound);
}

vb::Variant QueryRow::Value(int32_t column) const {
    return detail::ColumnValue(st_.get(), column, columns_[column].type);
}

bool QueryRow::IsNull(int32_t column) const {
    Check(column);
    return sqlite3_column_type(st_.get(), column) == SQLITE_NULL;
}

namespace {

// Whether a stored number of this column's type reads as the plain number
// (a Boolean or Date column makes another kind of value of it).
bool PlainNumber(jet::JetType type) { return type != jet::JetType::Boolean && type != jet::JetType::Date; }

}  // namespace

int32_t QueryRow::Whole(int32_t column) const {
    Check(column);
    const int kind = sqlite3_column_type(st_.get(), column);
    if (kind == SQLITE_NULL) return 0;
    if (kind == SQLITE_INTEGER && PlainNumber(columns_[column].type)) {
        const int64_t v = sqlite3_column_int64(st_.get(), column);
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    return Value(column).ToLong();
}

double QueryRow::Number(int32_t column) const {
    Check(column);
    const int kind = sqlite3_column_type(st_.get(), column);
    if (kind == SQLITE_NULL) return 0.0;
    if ((kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) && PlainNumber(columns_[column].type))
        return sqlite3_column_double(st_.get(), column);
    return Value(column).ToDouble();
}

std::string QueryRow::Text(int32_t column) const {
    Check(column);
    if (sqlite3_column_type(st_.get(), column) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_.get(), column));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st_.get(), column)));
    }
    return Value(column).Text();
}

void Database::ReadRows(std::string_view jetSql, const std::function<void(const QueryRow&)>& visit) {
    ReadRows(jetSql, Reuse::Kept, visit);
}

void Database::ReadRowsOnce(std::string_view jetSql, const std::function<void(const QueryRow&)>& visit) {
    ReadRows(jetSql, Reuse::Once, visit);
}

void Database::ReadRows(std::string_view jetSql, Reuse use, const std::function<void(const QueryRow&)>& visit) {
    auto& conn = Conn();
    const jet::Translation t = detail::TranslateSelect(conn, jetSql);
    conn.JoinWorkspaceTransaction();
    detail::Statement st(conn.db, t.sql,
                         use == Reuse::Kept ? detail::Statement::Reuse::Kept : detail::Statement::Reuse::Once);
    std::vector<QueryRow::Column> columns;
    for (auto& c : detail::QueryColumns(st.get(), t)) columns.push_back({std::move(c.name), c.type});
    const QueryRow row(st, columns);
    while (st.Step()) visit(row);
}

std::shared_ptr<Recordset> Database::OpenRecordset(std::string_view source, int32_t type, int32_t options) {
    auto& conn = Conn();
    bool readOnly = (options & dbReadOnly) != 0;
    std::shared_ptr<Recordset> rs;
    if (auto table = detail::FindTable(conn.db, source)) {
        if (type == 0 || type == dbOpenTable) {
            rs = detail::OpenTableRecordset(connection_, *table, readOnly);
        } else {
            rs = detail::OpenQueryRecordset(connection_, "SELECT * FROM " + detail::Bracket(*table), type);
        }
    } else {
        if (type == dbOpenTable) {
            if (LooksLikeName(source))
                Raise(err::ObjectNotFound,
                      "The database engine could not find the object '" + std::string(source) + "'.");
            Raise(err::InvalidOperation, "Invalid operation: a query cannot be opened as a table.");
        }
        if (LooksLikeName(source))
            Raise(err::InputTableNotFound,
                  "The database engine cannot find the input table or query '" + std::string(source) + "'.");
        rs = detail::OpenQueryRecordset(connection_, source, type == 0 ? dbOpenDynaset : type);
    }
    Track(rs);
    return rs;
}

void Database::Execute(std::string_view sql, int32_t options) {
    const detail::ChangeUnderWay change;
    auto& conn = Conn();
    jet::Translation t = jet::Translate(sql, conn.Schema());
    if (t.isSelect) Raise(err::CannotExecuteSelect);
    jet::RefuseParameters(t);
    bool failOnError = (options & dbFailOnError) != 0;
    recordsAffected_ = 0;
    conn.JoinWorkspaceTransaction();
    detail::Statement st(conn.db, failOnError ? t.sql : t.sqlOrIgnore);
    try {
        // One SQLite statement is atomic: on an error nothing of it stays.
        st.Run();
    } catch (const vb::Error& e) {
        if (failOnError || !detail::IsRowFailure(e.Number())) throw;
        return;
    }
    recordsAffected_ = sqlite3_changes(conn.db);
}

int32_t Database::RecordsAffected() const { return recordsAffected_; }

std::shared_ptr<TableDef> Database::CreateTableDef(std::string name) {
    Conn();
    return std::make_shared<TableDef>(std::move(name));
}

std::shared_ptr<Relation> Database::CreateRelation(std::string name, std::string table, std::string foreignTable,
                                                   int32_t attributes) {
    Conn();
    return std::make_shared<Relation>(std::move(name), std::move(table), std::move(foreignTable), attributes);
}

void Database::CreateQueryDef(std::string name, std::string_view sql) { detail::CreateQueryIn(Conn(), name, sql); }

std::shared_ptr<QueryDef> Database::CreateQueryDef(std::string_view sql) {
    auto& conn = Conn();
    jet::Translation t = jet::Translate(sql, conn.Schema());
    if (t.isSelect) Raise(err::CannotExecuteSelect);
    auto query = std::make_shared<QueryDef>(connection_, std::string(sql), std::move(t));
    std::erase_if(queries_, [](const std::weak_ptr<QueryDef>& q) { return q.expired(); });
    queries_.push_back(query);
    return query;
}

std::string Database::QueryDefSQL(std::string_view name) const {
    auto& conn = Conn();
    if (!detail::FindTable(conn.db, detail::kQueryTable)) Raise(err::ItemNotFound);
    detail::Statement st(conn.db, std::string("SELECT sql FROM ") + detail::kQueryTable + " WHERE name=?1");
    sqlite3_bind_text(st.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (!st.Step()) Raise(err::ItemNotFound);
    return reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
}

void Database::AppendTable(TableDef& table) {
    detail::CreateTableIn(Conn(), table);
    table.file_ = connection_;
}

void Database::AppendRelation(const Relation& relation) { detail::CreateRelationIn(Conn(), relation); }

void Database::NewPassword(const std::string& oldPassword, const std::string& newPassword) {
    constexpr int32_t kNotAValidPassword = 3031;
    detail::Connection& conn = Conn();
    if (conn.readOnly) Raise(err::ReadOnly);
    if (oldPassword != conn.key) Raise(kNotAValidPassword, "Not a valid password.");
    // An empty key would write the file in the clear.
    if (newPassword.empty()) Raise(err::InvalidArgument);
    if (conn.txn != detail::TxnOwner::None)
        Raise(err::NotSupported, "The password cannot change inside a transaction.");
    int rc = sqlite3_rekey(conn.db, newPassword.data(), static_cast<int>(newPassword.size()));
    if (rc != SQLITE_OK) detail::RaiseSqlite(conn.db, rc);
    // SQLCipher 4 answers OK even where it could not write a page of the
    // rekeyed file (it rolls the change back and only logs it): the new
    // password counts only once the file opens with it. The file is named as
    // the user knows it (a file build's through its target).
    const std::string file = vb::ShownFileName(conn.path);
    std::optional<vb::Error> reopen;
    switch (CheckKey(conn.path, newPassword, reopen)) {
        case KeyCheck::Opens: conn.key = newPassword; return;
        case KeyCheck::OtherKey:
            if (NoRoomToRewrite(conn.path))
                Raise(vb::err::DiskFull, vb::WriteFailureText(vb::WriteCause::DiskFull, conn.path));
            Raise(err::DiskError,
                  "The new password could not be written to the file '" + file + "', which keeps its old password.");
        case KeyCheck::NotOpened:
            Raise(reopen->Number(), "The database engine took the new password for the file '" + file +
                                        "', but the file could not be opened again to check that it was written: " +
                                        reopen->Description());
    }
}

void Database::Close() {
    for (auto& weak : recordsets_)
        if (auto rs = weak.lock()) rs->Close();
    recordsets_.clear();
    for (auto& weak : queries_)
        if (auto query = weak.lock()) query->Close();
    queries_.clear();
    connection_.reset();
}

}  // namespace dao
