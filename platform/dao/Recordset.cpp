// Recordsets. Sections: opening and reading rows; moving; index and Seek;
// FindFirst; editing (AddNew / Edit / Update / Delete); fields.
#include "platform/dao/Recordset.h"

#include <algorithm>
#include <string>

#include "platform/dao/detail/RecordsetState.h"

namespace dao {

using detail::Bracket;
using detail::ImplicitTransaction;
using detail::JetType;
using detail::RecordsetState;
using detail::RsColumn;
using detail::Statement;

namespace {

// Types with no DAO code, Unknown among them, give 0. That is the same type a Field built without
// one has.
int32_t TypeCode(JetType type) {
    switch (type) {
        case JetType::Boolean: return dbBoolean;
        case JetType::Byte: return dbByte;
        case JetType::Integer: return dbInteger;
        case JetType::Long: return dbLong;
        case JetType::Double: return dbDouble;
        case JetType::Date: return dbDate;
        case JetType::Text: return dbText;
        case JetType::Memo: return dbMemo;
        default: return 0;
    }
}

// The direction follows every column, e.g. {A, B} with " DESC" gives each column bracketed and
// followed by " DESC", separated by ", ".
std::string JoinColumns(const std::vector<std::string>& columns, std::string_view direction) {
    std::string out;
    for (const auto& c : columns) {
        if (!out.empty()) out += ", ";
        out += Bracket(c);
        out += direction;
    }
    return out;
}

// first skips leading result columns. It is 1 where the query selects rowid before *, so result
// column first+i feeds columns[i].
std::vector<vb::Variant> ReadRow(sqlite3_stmt* st, const std::vector<RsColumn>& columns, int first) {
    std::vector<vb::Variant> row;
    row.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        row.push_back(detail::ColumnValue(st, first + static_cast<int>(i), columns[i].type));
    return row;
}

// Prepares a fresh statement on each call and reads the stored row by row id. nullopt means the
// row is gone.
std::optional<std::vector<vb::Variant>> ReadTableRow(RecordsetState& s, int64_t rowid) {
    Statement st(s.conn->db, "SELECT * FROM " + Bracket(s.table) + " WHERE rowid = ?1");
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (!st.Step()) return std::nullopt;
    return ReadRow(st.get(), s.columns, 0);
}

// ---- The window of a table recordset --------------------------------------

// Most table recordsets are opened for one look-up, so the first read takes
// one row; each later read of the window doubles, up to a limit.
constexpr size_t kFirstFetch = 1;
// After any window replacement the next extension reads 64 rows, then 128, 256 and so on.
// ReadLastWindow reads 64 at once.
constexpr size_t kSecondFetch = 64;
// The cap keeps one extension from reading more than this many rows.
constexpr size_t kLargestFetch = 4096;
// Bound as the SQLite LIMIT, where a negative limit means no limit.
constexpr int64_t kNoLimit = -1;

// Table recordsets read in the order of the current index, else of the
// primary key, else of storage (row id): the order the program relies on for
// "the member table's order" and the payouts' order of insertion. The row id
// ends every order, so no two rows tie.
void SetOrder(RecordsetState& s) {
    // An index chosen through Recordset::Index comes first, then the primary key. PrimaryIndex may
    // find none, leaving rowid as the only order.
    std::optional<detail::IndexInfo> order = s.index;
    if (!order) order = detail::PrimaryIndex(s.conn->db, s.table);
    s.orderColumns = order ? order->columns : std::vector<std::string>{};
    s.orderOrdinals.clear();
    for (const auto& name : s.orderColumns) {
        auto column = std::find_if(s.columns.begin(), s.columns.end(),
                                   [&](const RsColumn& c) { return detail::SameName(c.name, name); });
        // Each order column is mapped to its ordinal in the recordset's columns, so Beyond can
        // take the key values from a cached row.
        if (column == s.columns.end()) Raise(err::Reserved, "The index of '" + s.table + "' names a missing field.");
        s.orderOrdinals.push_back(static_cast<size_t>(column - s.columns.begin()));
    }
}

// E.g. order columns A and B, descending, gives "[A] DESC, [B] DESC, rowid DESC". With no order
// columns it is just "rowid".
std::string OrderBy(const RecordsetState& s, bool descending) {
    const std::string direction = descending ? " DESC" : "";
    std::string out = JoinColumns(s.orderColumns, direction);
    return out + (out.empty() ? "" : ", ") + "rowid" + direction;
}

// A condition on the rows after (or before) one row of the window in the
// order, and the values it binds.
struct KeyCondition {
    std::string sql;
    std::vector<vb::Variant> values;
};

// After a key without Nulls, a row value, (c1, c2, rowid) > (?, ?, ?), which
// the index serves directly: rows with a Null key all sort before it. Other
// keys, and every key going backwards (where those rows count), need the
// spelled-out form, Null sorting first:
// c1 > v1 OR (c1 IS v1 AND (c2 > v2 OR (c2 IS v2 AND rowid > r))).
KeyCondition Beyond(const RecordsetState& s, size_t row, bool after) {
    KeyCondition out;
    // The bound values are the row's order-column values, then its row id, so ?i+1 is order column
    // i and the last parameter is the row id.
    for (size_t ordinal : s.orderOrdinals) out.values.push_back(s.rows[row][ordinal]);
    out.values.push_back(vb::Variant(s.rowids[row]));
    const std::string op = after ? " > " : " < ";
    const bool anyNull =
        std::any_of(out.values.begin(), out.values.end(), [](const vb::Variant& v) { return v.IsNull(); });
    auto param = [](size_t i) { return "?" + std::to_string(i + 1); };
    // E.g. order column A, row A=5 with rowid 9, going forward: ([A], rowid) > (?1, ?2).
    if (after && !anyNull) {
        std::string names, params;
        for (size_t i = 0; i < out.values.size(); ++i) {
            names += (i ? ", " : "") + (i < s.orderColumns.size() ? Bracket(s.orderColumns[i]) : "rowid");
            params += (i ? ", " : "") + param(i);
        }
        out.sql = "(" + names + ")" + op + "(" + params + ")";
        return out;
    }
    // Built from the innermost term outward. It starts with the row-id test, and each order
    // column, last to first, wraps what is built so far.
    out.sql = "rowid" + op + param(s.orderColumns.size());
    for (size_t i = s.orderColumns.size(); i-- > 0;) {
        const std::string column = Bracket(s.orderColumns[i]);
        std::string strict;
        // With Nulls sorting first, everything non-Null comes after a Null key value. Nothing
        // comes strictly before it, hence "0".
        if (out.values[i].IsNull()) {
            strict = after ? column + " IS NOT NULL" : "0";
        } else {
            // Going backwards from a non-Null value, Nulls count as smaller. E.g. A=5 gives (([A]
            // < ?1 OR [A] IS NULL) OR ([A] IS ?1 AND rowid < ?2)).
            strict = after ? column + op + param(i) : "(" + column + op + param(i) + " OR " + column + " IS NULL)";
        }
        out.sql = "(" + strict + " OR (" + column + " IS " + param(i) + " AND " + out.sql + "))";
    }
    return out;
}

struct Fetched {
    std::vector<std::vector<vb::Variant>> rows;
    std::vector<int64_t> rowids;
};

// Up to `limit` rows of the table in its order (kNoLimit: all), optionally
// only those beyond a key; descending reads come back in table order.
Fetched Fetch(RecordsetState& s, const KeyCondition* beyond, bool descending, int64_t limit) {
    s.conn->JoinWorkspaceTransaction();
    std::string sql = "SELECT rowid, * FROM " + Bracket(s.table);
    const size_t bound = beyond ? beyond->values.size() : 0;
    if (beyond) sql += " WHERE " + beyond->sql;
    // The limit parameter is numbered after the key values, e.g. with two key values it is ?3.
    sql += " ORDER BY " + OrderBy(s, descending) + " LIMIT ?" + std::to_string(bound + 1);
    Statement st(s.conn->db, sql);
    for (size_t i = 0; i < bound; ++i) detail::BindValue(st.get(), static_cast<int>(i + 1), beyond->values[i]);
    sqlite3_bind_int64(st.get(), static_cast<int>(bound + 1), limit);
    Fetched out;
    while (st.Step()) {
        out.rowids.push_back(sqlite3_column_int64(st.get(), 0));
        out.rows.push_back(ReadRow(st.get(), s.columns, 1));
    }
    // A descending read gets the rows nearest a key from below. Reversing it puts them back in
    // ascending order, as the window holds them.
    if (descending) {
        std::reverse(out.rows.begin(), out.rows.end());
        std::reverse(out.rowids.begin(), out.rowids.end());
    }
    return out;
}

// Returns the current size and doubles the next one up to the cap: 64, 128, 256, …, 4096.
int64_t GrowFetch(RecordsetState& s) {
    const size_t now = s.nextFetch;
    s.nextFetch = std::min(now * 2, kLargestFetch);
    return static_cast<int64_t>(now);
}

// Growth restarts at kSecondFetch after every replacement. pos and the BOF/EOF flags are left for
// the caller to set.
void ReplaceWindow(RecordsetState& s, Fetched fetched, bool atFirst, bool atLast) {
    s.rows = std::move(fetched.rows);
    s.rowids = std::move(fetched.rowids);
    s.windowAtFirst = atFirst;
    s.windowAtLast = atLast;
    s.nextFetch = kSecondFetch;
}

void ReadFirstWindow(RecordsetState& s) {
    Fetched f = Fetch(s, nullptr, false, kFirstFetch);
    // Fewer rows than asked for means an empty table. A single row read leaves atLast false even
    // if it is the only one, and the next ExtendAfter finds nothing and sets it.
    const bool atLast = f.rows.size() < kFirstFetch;
    ReplaceWindow(s, std::move(f), true, atLast);
}

void ReadLastWindow(RecordsetState& s) {
    // Fewer than 64 rows back means the whole table is in the window, so the front is reached too.
    Fetched f = Fetch(s, nullptr, true, static_cast<int64_t>(kSecondFetch));
    const bool atFirst = f.rows.size() < kSecondFetch;
    ReplaceWindow(s, std::move(f), atFirst, true);
}

// Reads the rows after the window's last one onto its end.
void ExtendAfter(RecordsetState& s) {
    // An empty window has no key to continue from, so it reads the start instead.
    if (s.rows.empty()) return ReadFirstWindow(s);
    const KeyCondition beyond = Beyond(s, s.rows.size() - 1, true);
    const int64_t limit = GrowFetch(s);
    Fetched f = Fetch(s, &beyond, false, limit);
    // A short read means no rows remain after the new end.
    s.windowAtLast = static_cast<int64_t>(f.rows.size()) < limit;
    std::move(f.rows.begin(), f.rows.end(), std::back_inserter(s.rows));
    s.rowids.insert(s.rowids.end(), f.rowids.begin(), f.rowids.end());
}

// Reads the rows before the window's first one onto its front; returns how
// many, by which the positions in the window moved.
size_t ExtendBefore(RecordsetState& s) {
    if (s.rows.empty()) {
        ReadLastWindow(s);
        // pos is put past the end so that the caller's decrement lands on the last row. The whole
        // window counts as the shift.
        s.pos = s.rows.size();
        return s.rows.size();
    }
    const KeyCondition beyond = Beyond(s, 0, false);
    const int64_t limit = GrowFetch(s);
    Fetched f = Fetch(s, &beyond, true, limit);
    // A short read means the window now starts at the table's first row.
    s.windowAtFirst = static_cast<int64_t>(f.rows.size()) < limit;
    const size_t count = f.rows.size();
    s.rows.insert(s.rows.begin(), std::make_move_iterator(f.rows.begin()), std::make_move_iterator(f.rows.end()));
    s.rowids.insert(s.rowids.begin(), f.rowids.begin(), f.rowids.end());
    // pos moves by the number of rows inserted in front, so it still names the same row.
    s.pos += count;
    return count;
}

// Reads the whole table into the window (FindFirst searches every row),
// keeping the position on the row it was on.
void ReadWholeTable(RecordsetState& s) {
    // The window already holds every row, so there is nothing to read.
    if (s.windowAtFirst && s.windowAtLast) return;
    std::optional<int64_t> anchor;
    if (s.pos < s.rowids.size()) anchor = s.rowids[s.pos];
    ReplaceWindow(s, Fetch(s, nullptr, false, kNoLimit), true, true);
    // If the anchored row is no longer in the table, or there was none, pos becomes rows.size(),
    // past the end.
    auto it = anchor ? std::find(s.rowids.begin(), s.rowids.end(), *anchor) : s.rowids.end();
    s.pos = static_cast<size_t>(it - s.rowids.begin());
}

void PositionAtStart(RecordsetState& s) {
    s.pos = 0;
    s.lost = false;
    // An empty window is both BOF and EOF. Otherwise the first row is current.
    s.bof = s.eof = s.rows.empty();
}

// lost marks the slot of a deleted row. It is not a current record even when pos indexes the row
// that followed it.
bool HasCurrent(const RecordsetState& s) { return !s.bof && !s.eof && !s.lost && s.pos < s.rows.size(); }

}  // namespace

// ---- Opening --------------------------------------------------------------

namespace detail {

std::shared_ptr<Recordset> OpenTableRecordset(std::shared_ptr<Connection> conn, const std::string& table,
                                              bool readOnly) {
    auto s = std::make_unique<RecordsetState>();
    s->conn = std::move(conn);
    s->type = dbOpenTable;
    // A read-only connection forces a read-only recordset whatever the caller asked.
    s->readOnly = readOnly || s->conn->readOnly;
    s->table = table;
    for (auto& c : TableColumns(s->conn->db, table))
        s->columns.push_back({c.name, table, c.type, c.autoIncrement, c.defaultValue});
    // The order must be set before the first read, because Fetch orders by orderColumns.
    SetOrder(*s);
    ReadFirstWindow(*s);
    PositionAtStart(*s);
    return std::make_shared<Recordset>(std::move(s));
}

// Names and types come from the translation where it lists the column, else from SQLite's name and
// declared type. table is SQLite's origin table, left empty when SQLite gives none.
std::vector<RsColumn> QueryColumns(sqlite3_stmt* st, const jet::Translation& t) {
    std::vector<RsColumn> columns;
    const int count = sqlite3_column_count(st);
    for (int i = 0; i < count; ++i) {
        RsColumn c;
        const char* name = sqlite3_column_name(st, i);
        c.name = i < static_cast<int>(t.columns.size()) ? t.columns[static_cast<size_t>(i)].name
                                                        : std::string(name ? name : "");
        if (i < static_cast<int>(t.columns.size())) c.type = t.columns[static_cast<size_t>(i)].type;
        if (c.type == JetType::Unknown) {
            const char* decl = sqlite3_column_decltype(st, i);
            if (decl) c.type = TypeFromDecl(decl);
        }
        const char* origin = sqlite3_column_table_name(st, i);
        if (origin) c.table = origin;
        columns.push_back(std::move(c));
    }
    return columns;
}

jet::Translation TranslateSelect(Connection& conn, std::string_view jetSql) {
    jet::Translation t = jet::Translate(jetSql, conn.Schema());
    // Action statements raise here, before any statement is prepared.
    if (!t.isSelect)
        Raise(err::InvalidOperation, "Invalid operation: an action query cannot be opened as a recordset.");
    jet::RefuseParameters(t);
    return t;
}

std::shared_ptr<Recordset> OpenQueryRecordset(std::shared_ptr<Connection> conn, std::string_view jetSql, int32_t type) {
    jet::Translation t = TranslateSelect(*conn, jetSql);
    auto s = std::make_unique<RecordsetState>();
    s->conn = std::move(conn);
    s->type = type;
    // A query recordset is read-only, so CheckUpdatable stops AddNew, Edit and Delete. Its rowids
    // stay empty.
    s->readOnly = true;
    s->conn->JoinWorkspaceTransaction();
    Statement st(s->conn->db, t.sql);
    s->columns = QueryColumns(st.get(), t);
    while (st.Step()) s->rows.push_back(ReadRow(st.get(), s->columns, 0));
    PositionAtStart(*s);
    return std::make_shared<Recordset>(std::move(s));
}

}  // namespace detail

// Each field keeps a raw pointer back to this recordset and its column ordinal, so Field::Value
// reaches ReadField and WriteField. The pointer is valid only while this recordset lives.
Recordset::Recordset(std::unique_ptr<RecordsetState> state) : s_(std::move(state)) {
    for (size_t i = 0; i < s_->columns.size(); ++i) {
        auto field = std::make_shared<Field>(s_->columns[i].name, TypeCode(s_->columns[i].type));
        field->recordset_ = this;
        field->ordinal_ = static_cast<int32_t>(i);
        field->Attributes(s_->columns[i].autoIncrement ? dbAutoIncrField : 0);
        Fields.items_.push_back(std::move(field));
    }
}

Recordset::~Recordset() {
    try {
        Close();
    } catch (...) {
        // Closing only gives back an AddNew's reservation; nothing to report here.
    }
}

namespace {

void CheckOpen(const RecordsetState& s) {
    if (s.closed) Raise(err::ObjectInvalid);
}

void CheckCurrent(const RecordsetState& s) {
    CheckOpen(s);
    if (!HasCurrent(s)) Raise(err::NoCurrentRecord);
}

// Only table recordsets that are neither opened read-only nor on a read-only connection pass.
void CheckUpdatable(const RecordsetState& s) {
    CheckOpen(s);
    if (s.type != dbOpenTable || s.readOnly) Raise(err::ReadOnly);
}

// Index and Seek need a table recordset.
void CheckTable(const RecordsetState& s) {
    CheckOpen(s);
    if (s.type != dbOpenTable) Raise(err::NotSupported);
}

}  // namespace

int32_t Recordset::Type() const {
    CheckOpen(*s_);
    return s_->type;
}

void Recordset::Close() {
    if (s_->closed) return;
    // An AddNew in progress holds the implicit transaction that reserved its identity, and closing
    // rolls it back.
    if (s_->editMode == dbEditAdd) s_->conn->RollbackImplicit();
    s_->editMode = dbEditNone;
    s_->closed = true;
    s_->rows.clear();
    s_->rowids.clear();
    // The kept Seek statement is released before the connection.
    s_->seekStatement.reset();
    s_->conn.reset();
}

// ---- Moving ---------------------------------------------------------------

bool Recordset::Eof() const {
    CheckOpen(*s_);
    return s_->eof;
}

bool Recordset::Bof() const {
    CheckOpen(*s_);
    return s_->bof;
}

int32_t Recordset::RecordCount() const {
    CheckOpen(*s_);
    const auto& s = *s_;
    // A window that holds the whole table gives the count directly, including rows added through
    // this recordset. Otherwise count(*) reads the table.
    if (s.windowAtFirst && s.windowAtLast) return static_cast<int32_t>(s.rows.size());
    s.conn->JoinWorkspaceTransaction();
    return static_cast<int32_t>(detail::QueryInt(s.conn->db, "SELECT count(*) FROM " + Bracket(s.table)));
}

void Recordset::MoveFirst() {
    CheckOpen(*s_);
    auto& s = *s_;
    // The start is read again only when the window doesn't reach it. An empty table then raises
    // NoCurrentRecord.
    if (!s.windowAtFirst) ReadFirstWindow(s);
    if (s.rows.empty()) Raise(err::NoCurrentRecord);
    s.pos = 0;
    s.bof = s.eof = s.lost = false;
}

void Recordset::MoveLast() {
    CheckOpen(*s_);
    auto& s = *s_;
    // Reads the last rows again only when the window doesn't reach the table's end.
    if (!s.windowAtLast) ReadLastWindow(s);
    if (s.rows.empty()) Raise(err::NoCurrentRecord);
    s.pos = s.rows.size() - 1;
    s.bof = s.eof = s.lost = false;
}

void Recordset::MoveNext() {
    CheckOpen(*s_);
    auto& s = *s_;
    if (s.eof) Raise(err::NoCurrentRecord);
    // From BOF the window must begin at the first row before position 0 means it.
    if (s.bof && !s.windowAtFirst) ReadFirstWindow(s);
    // After a Delete the next row has moved into the current slot.
    size_t next = s.bof ? 0 : (s.lost ? s.pos : s.pos + 1);
    // Running past the window's end reads more rows by key. If none remain, pos becomes
    // rows.size() and EOF is set. E.g. pos 3 moves to 4, but after a Delete at 3 it stays at 3.
    if (next >= s.rows.size() && !s.windowAtLast) ExtendAfter(s);
    s.bof = s.lost = false;
    s.pos = std::min(next, s.rows.size());
    s.eof = s.pos == s.rows.size();
}

void Recordset::MovePrevious() {
    CheckOpen(*s_);
    auto& s = *s_;
    if (s.bof) Raise(err::NoCurrentRecord);
    // From EOF the last rows are read unless the window already ends at the table's end, and the
    // position starts one past the last row.
    if (s.eof && !s.windowAtLast) ReadLastWindow(s);
    if (s.eof) s.pos = s.rows.size();
    s.eof = s.lost = false;
    s.pos = std::min(s.pos, s.rows.size());
    // At the window's front, rows before it are read and pos shifts by their count. If there are
    // none, BOF is set and pos stays 0.
    if (s.pos == 0 && !s.windowAtFirst) ExtendBefore(s);
    if (s.pos == 0) {
        s.bof = true;
        return;
    }
    // After a Delete, pos names the row that followed, so the decrement lands on the row before
    // the deleted one.
    --s.pos;
}

// ---- Index and Seek -------------------------------------------------------

const std::string& Recordset::Index() const {
    CheckOpen(*s_);
    return s_->indexName;
}

void Recordset::Index(std::string_view name) {
    CheckTable(*s_);
    auto info = detail::FindIndex(s_->conn->db, s_->table, name);
    // An unknown name raises before anything changes, so the current index and position stay.
    if (!info) Raise(err::NotAnIndex, "'" + std::string(name) + "' is not an index in this table.");
    s_->index = std::move(info);
    s_->indexName = s_->index->name;
    // A new index reorders the recordset. It reads again from the start and makes the first row
    // current.
    SetOrder(*s_);
    ReadFirstWindow(*s_);
    PositionAtStart(*s_);
}

namespace {

struct SeekPlan {
    std::string comparison;
    std::string direction;
};

// Resets a kept statement however the call leaves, so no read lock stays.
class StatementReset {
public:
    explicit StatementReset(Statement& statement) : statement_(statement) {}
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;
    ~StatementReset() { statement_.Reset(); }

private:
    Statement& statement_;
};

SeekPlan PlanFor(std::string_view comparison) {
    // "<" and "<=" read downward, so LIMIT 1 takes the nearest key below. The others read upward.
    // Any other text raises.
    if (comparison == "=") return {"=", ""};
    if (comparison == ">=") return {">=", ""};
    if (comparison == ">") return {">", ""};
    if (comparison == "<=") return {"<=", " DESC"};
    if (comparison == "<") return {"<", " DESC"};
    Raise(err::InvalidArgument, "Invalid argument: '" + std::string(comparison) + "' is no Seek comparison.");
}

JetType ColumnType(const RecordsetState& s, const std::string& name) {
    for (const auto& c : s.columns)
        if (detail::SameName(c.name, name)) return c.type;
    // Unknown for a name no column has.
    return JetType::Unknown;
}

std::string SeekSql(const RecordsetState& s, const SeekPlan& plan, size_t keyCount) {
    // Only the first keyCount index columns take part, but the ORDER BY uses every index column.
    std::vector<std::string> cols(s.index->columns.begin(), s.index->columns.begin() + static_cast<long>(keyCount));
    std::string where;
    // E.g. index (A, B) with ">=" and two keys gives WHERE ([A], [B]) >= (?1, ?2) ORDER BY [A],
    // [B], rowid LIMIT 1. With "=" or one key, each column is compared on its own, joined by AND.
    if (plan.comparison == "=" || keyCount == 1) {
        for (size_t i = 0; i < keyCount; ++i) {
            if (!where.empty()) where += " AND ";
            where += Bracket(cols[i]) + " " + plan.comparison + " ?" + std::to_string(i + 1);
        }
    } else {
        std::string params;
        for (size_t i = 0; i < keyCount; ++i) params += (i ? ", ?" : "?") + std::to_string(i + 1);
        where = "(" + JoinColumns(cols, "") + ") " + plan.comparison + " (" + params + ")";
    }
    return "SELECT rowid, * FROM " + Bracket(s.table) + " WHERE " + where + " ORDER BY " +
           JoinColumns(s.index->columns, plan.direction) + ", rowid" + plan.direction + " LIMIT 1";
}

}  // namespace

void Recordset::Seek(std::string_view comparison, const std::vector<vb::Variant>& keys) {
    CheckTable(*s_);
    auto& s = *s_;
    if (!s.index) Raise(err::NoCurrentIndex);
    // Fewer keys than index columns seek on a prefix. No keys, or more keys than columns, raise.
    if (keys.empty() || keys.size() > s.index->columns.size()) Raise(err::InvalidArgument);
    SeekPlan plan = PlanFor(comparison);
    // A pending AddNew or Edit is cancelled, which gives back an AddNew's reserved identity.
    if (s.editMode != dbEditNone) CancelUpdate();

    s.conn->JoinWorkspaceTransaction();
    std::string sql = SeekSql(s, plan, keys.size());
    // The prepared statement is kept across Seeks. It is rebuilt only when the text changes, that
    // is for another comparison, key count or index.
    if (!s.seekStatement || sql != s.seekSql) {
        s.seekStatement = std::make_unique<Statement>(s.conn->db, sql);
        s.seekSql = std::move(sql);
    }
    Statement& st = *s.seekStatement;
    const StatementReset reset(st);
    for (size_t i = 0; i < keys.size(); ++i)
        detail::BindValue(st.get(), static_cast<int>(i + 1),
                          detail::CoerceForColumn(keys[i], ColumnType(s, s.index->columns[i])));
    s.bof = s.eof = false;
    // With no match, lost is set, so there is no current record, and the window stays as it was.
    s.noMatch = !st.Step();
    s.lost = s.noMatch;
    if (s.noMatch) return;
    // The window becomes the found row alone; moving on reads its neighbours
    // by key, so the index order continues from it.
    Fetched found;
    found.rowids.push_back(sqlite3_column_int64(st.get(), 0));
    found.rows.push_back(ReadRow(st.get(), s.columns, 1));
    // The window reaches neither end, so MoveNext and MovePrevious read the neighbours by key from
    // this row.
    ReplaceWindow(s, std::move(found), false, false);
    s.pos = 0;
}

bool Recordset::NoMatch() const {
    CheckOpen(*s_);
    return s_->noMatch;
}

// ---- FindFirst ------------------------------------------------------------

namespace {

std::optional<size_t> FindFrom(RecordsetState& s, std::string_view criteria, size_t start) {
    std::vector<jet::ResultColumn> columns;
    for (const auto& c : s.columns) columns.push_back({c.name, c.type});
    // The criterion is translated against the recordset's own column names and types.
    std::string expression = jet::TranslateCriterion(criteria, columns);
    std::string from;
    for (size_t i = 0; i < s.columns.size(); ++i)
        from += (i ? ", ?" : "?") + std::to_string(i + 1) + " AS " + Bracket(s.columns[i].name);
    // SQLite evaluates the criterion over one row at a time. Each cached row is bound as named
    // columns of a one-row subquery, e.g. SELECT (expr) FROM (SELECT ?1 AS [A], ?2 AS [B]).
    Statement st(s.conn->db, "SELECT (" + expression + ") FROM (SELECT " + from + ")");
    for (size_t r = start; r < s.rows.size(); ++r) {
        // Resetting before each rebind lets one prepared statement serve every row.
        st.Reset();
        for (size_t i = 0; i < s.columns.size(); ++i)
            detail::BindValue(st.get(), static_cast<int>(i + 1), s.rows[r][i]);
        // A row matches when the result is non-Null and nonzero as a double, so False or 0 does
        // not match.
        if (st.Step() && sqlite3_column_type(st.get(), 0) != SQLITE_NULL && sqlite3_column_double(st.get(), 0) != 0.0)
            return r;
    }
    return std::nullopt;
}

void FindAndPosition(RecordsetState& s, std::string_view criteria, size_t start) {
    auto found = FindFrom(s, criteria, start);
    s.noMatch = !found;
    if (!found) return;  // the current record stays where it was
    s.pos = *found;
    s.bof = s.eof = s.lost = false;
}

}  // namespace

void Recordset::FindFirst(std::string_view criteria) {
    CheckOpen(*s_);
    // The search runs over the cached window, so the whole table is read into it first, in the
    // recordset's order.
    ReadWholeTable(*s_);
    FindAndPosition(*s_, criteria, 0);
}

void Recordset::FindNext(std::string_view criteria) {
    CheckOpen(*s_);
    ReadWholeTable(*s_);
    // The search starts after the current row. After a Delete the current slot already holds the
    // next row, and from BOF it starts at the first row.
    size_t start = s_->bof ? 0 : (s_->lost ? s_->pos : s_->pos + 1);
    FindAndPosition(*s_, criteria, start);
}

// ---- Editing --------------------------------------------------------------

int32_t Recordset::EditMode() const {
    CheckOpen(*s_);
    return s_->editMode;
}

void Recordset::AddNew() {
    const detail::ChangeUnderWay change;
    CheckUpdatable(*s_);
    auto& s = *s_;
    if (s.editMode != dbEditNone) CancelUpdate();
    s.buffer.clear();
    // The buffer starts from each column's default value, or Null where there is none. changed
    // stays false, so unchanged columns are left to the table's defaults.
    for (const auto& c : s.columns) s.buffer.push_back(c.defaultValue.value_or(vb::Variant::Null()));
    s.changed.assign(s.columns.size(), false);
    auto autoColumn =
        std::find_if(s.columns.begin(), s.columns.end(), [](const RsColumn& c) { return c.autoIncrement; });
    if (autoColumn != s.columns.end()) {
        // The identity is reserved now, under the write lock, so the caller can
        // read it before Update; the lock is held until Update or CancelUpdate.
        ImplicitTransaction reservation(*s.conn, ImplicitTransaction::Start::Begin);
        // The next identity is one more than the larger of the sqlite_sequence counter and the
        // largest row id, each 0 when absent. E.g. seq 10 and max rowid 7 give 11.
        Statement st(s.conn->db,
                     "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                     "coalesce((SELECT max(rowid) FROM " +
                         Bracket(s.table) + "), 0)) + 1");
        sqlite3_bind_text(st.get(), 1, s.table.c_str(), -1, SQLITE_TRANSIENT);
        st.Step();
        s.buffer[static_cast<size_t>(autoColumn - s.columns.begin())] =
            vb::Variant(static_cast<int64_t>(sqlite3_column_int64(st.get(), 0)));
        // Keep leaves the transaction open. Update adopts it, and CancelUpdate or Close roll it
        // back.
        reservation.Keep();
    }
    s.editMode = dbEditAdd;
}

void Recordset::Edit() {
    const detail::ChangeUnderWay change;
    CheckUpdatable(*s_);
    CheckCurrent(*s_);
    auto& s = *s_;
    if (s.editMode != dbEditNone) CancelUpdate();
    s.conn->JoinWorkspaceTransaction();
    // Edits start from the stored row, not from what was read at open.
    auto row = ReadTableRow(s, s.rowids[s.pos]);
    // A row deleted since it was read raises RecordDeleted, and the edit does not begin.
    if (!row) Raise(err::RecordDeleted);
    s.rows[s.pos] = *row;
    s.buffer = *row;
    s.changed.assign(s.columns.size(), false);
    // The row id is kept apart from pos, because UpdateBuffer writes by row id.
    s.editRowid = s.rowids[s.pos];
    s.editMode = dbEditInProgress;
}

void Recordset::CancelUpdate() {
    CheckOpen(*s_);
    auto& s = *s_;
    if (s.editMode == dbEditNone) Raise(err::UpdateWithoutEdit);
    // Only an AddNew holds a transaction to roll back. An Edit just drops its buffer.
    if (s.editMode == dbEditAdd) s.conn->RollbackImplicit();
    s.editMode = dbEditNone;
    s.buffer.clear();
    s.changed.clear();
}

namespace {

int64_t InsertBuffer(RecordsetState& s) {
    std::string names;
    std::string params;
    std::vector<size_t> bound;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        // Only changed columns and the identity column, with its reserved value, are inserted.
        // E.g. a changed Name with an ID identity gives INSERT INTO [T] ([ID], [Name]) VALUES (?1,
        // ?2).
        if (!s.changed[i] && !s.columns[i].autoIncrement) continue;
        if (!names.empty()) {
            names += ", ";
            params += ", ";
        }
        names += Bracket(s.columns[i].name);
        params += "?" + std::to_string(bound.size() + 1);
        bound.push_back(i);
    }
    std::string sql = "INSERT INTO " + Bracket(s.table) +
                      (names.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + params + ")");
    Statement st(s.conn->db, sql);
    for (size_t k = 0; k < bound.size(); ++k) detail::BindValue(st.get(), static_cast<int>(k + 1), s.buffer[bound[k]]);
    st.Run();
    return sqlite3_last_insert_rowid(s.conn->db);
}

void UpdateBuffer(RecordsetState& s) {
    std::string sets;
    std::vector<size_t> bound;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        if (!s.changed[i]) continue;
        if (!sets.empty()) sets += ", ";
        sets += Bracket(s.columns[i].name) + " = ?" + std::to_string(bound.size() + 1);
        bound.push_back(i);
    }
    // An edit that changed nothing writes nothing.
    if (bound.empty()) return;
    Statement st(s.conn->db,
                 "UPDATE " + Bracket(s.table) + " SET " + sets + " WHERE rowid = ?" + std::to_string(bound.size() + 1));
    for (size_t k = 0; k < bound.size(); ++k) detail::BindValue(st.get(), static_cast<int>(k + 1), s.buffer[bound[k]]);
    sqlite3_bind_int64(st.get(), static_cast<int>(bound.size() + 1), s.editRowid);
    st.Run();
    // No row changed means the row id no longer exists.
    if (sqlite3_changes(s.conn->db) == 0) Raise(err::RecordDeleted);
}

// A window that reaches the table's end shows the added row last, as it was
// read at open; any other window reads it in its place when it gets there.
void StoreAdded(RecordsetState& s, int64_t rowid) {
    if (!s.windowAtLast) return;
    auto row = ReadTableRow(s, rowid);
    if (!row) return;
    bool wasEof = s.eof;
    s.rows.push_back(std::move(*row));
    s.rowids.push_back(rowid);
    // A recordset at EOF stays at EOF, past the new last row. Otherwise pos is unchanged.
    if (wasEof && !s.bof) s.pos = s.rows.size();
}

void StoreEdited(RecordsetState& s) {
    // A changed key column that is the row id moves the row to that id.
    int64_t rowid = s.editRowid;
    for (size_t i = 0; i < s.columns.size(); ++i)
        if (s.changed[i] && s.columns[i].autoIncrement) rowid = s.buffer[i].ToLong();
    auto row = ReadTableRow(s, rowid);
    // The slot at pos is refreshed from the stored row. If the row can't be read, the window stays
    // as it was.
    if (!row || s.pos >= s.rows.size()) return;
    s.rows[s.pos] = std::move(*row);
    s.rowids[s.pos] = rowid;
}

}  // namespace

void Recordset::Update() {
    const detail::ChangeUnderWay change;
    CheckOpen(*s_);
    auto& s = *s_;
    if (s.editMode == dbEditNone) Raise(err::UpdateWithoutEdit);
    int32_t mode = s.editMode;
    // A failed write leaves nothing written and no lock kept waiting for a retry.
    s.editMode = dbEditNone;
    if (mode == dbEditAdd) {
        // Adopts the transaction AddNew began for the reserved identity, and commits it only after
        // the insert returns.
        ImplicitTransaction reservation(*s.conn, ImplicitTransaction::Start::Adopt);
        s.conn->JoinWorkspaceTransaction();
        int64_t rowid = InsertBuffer(s);
        reservation.Commit();
        StoreAdded(s, rowid);
    } else {
        s.conn->JoinWorkspaceTransaction();
        UpdateBuffer(s);
        StoreEdited(s);
    }
    s.buffer.clear();
    s.changed.clear();
}

void Recordset::Delete() {
    const detail::ChangeUnderWay change;
    CheckUpdatable(*s_);
    CheckCurrent(*s_);
    auto& s = *s_;
    if (s.editMode != dbEditNone) CancelUpdate();
    s.conn->JoinWorkspaceTransaction();
    // The window keeps a row on each side of the gap, so moving on from it
    // reads on by key.
    if (s.pos + 1 == s.rows.size() && !s.windowAtLast) ExtendAfter(s);
    // ExtendBefore shifts pos, which still names the row to delete afterwards.
    if (s.pos == 0 && !s.windowAtFirst) ExtendBefore(s);
    Statement st(s.conn->db, "DELETE FROM " + Bracket(s.table) + " WHERE rowid = ?1");
    sqlite3_bind_int64(st.get(), 1, s.rowids[s.pos]);
    st.Run();
    s.rows.erase(s.rows.begin() + static_cast<long>(s.pos));
    s.rowids.erase(s.rowids.begin() + static_cast<long>(s.pos));
    // The slot at pos now holds the following row. lost marks that it is not current, so MoveNext
    // stays on it and MovePrevious steps back from it.
    s.lost = true;
}

// ---- Fields ---------------------------------------------------------------

vb::Variant Recordset::ReadField(int32_t ordinal) const {
    CheckOpen(*s_);
    auto i = static_cast<size_t>(ordinal);
    // During AddNew or Edit, reads come from the buffer even with no current row, so a reserved
    // identity is readable before Update.
    if (s_->editMode != dbEditNone) return s_->buffer[i];
    CheckCurrent(*s_);
    return s_->rows[s_->pos][i];
}

void Recordset::WriteField(int32_t ordinal, const vb::Variant& value) {
    CheckOpen(*s_);
    auto& s = *s_;
    if (s.editMode == dbEditNone) Raise(err::UpdateWithoutEdit);
    auto i = static_cast<size_t>(ordinal);
    // The identity column can't be assigned.
    if (s.columns[i].autoIncrement) Raise(err::FieldNotUpdatable);
    // The value is converted to the column's type when it is buffered, and marked changed so that
    // Update writes it.
    s.buffer[i] = detail::CoerceForColumn(value, s.columns[i].type);
    s.changed[i] = true;
}

}  // namespace dao
