// Schema changes: tables from TableDefs, indexes, relations as foreign keys,
// stored queries. Every change runs inside a savepoint, so a failing step
// leaves the file as it was.
//
// Column declarations give SQLite the affinity Jet's types need: BOOLEAN
// (-1/0, never Null), TINYINT/SMALLINT/INTEGER, DOUBLE, "DATETIME DOUBLE"
// (REAL affinity: an OLE serial stays a REAL even for whole days), TEXT(n) and
// LONGTEXT (TEXT affinity; a plain MEMO type name would get NUMERIC affinity),
// texts compared without regard to case.
#include <algorithm>
#include <charconv>
#include <functional>

#include "platform/dao/SqlLiteral.h"
#include "platform/dao/detail/Internal.h"

namespace dao::detail {

namespace {

// Used when a Text field's Size is zero or less, which gives TEXT(255); ColumnDefinition adds the
// SIZE check only for a Size above zero, so such a field gets no length check.
constexpr int32_t kDefaultTextSize = 255;

// Strips spaces and tabs only, from both ends: "  12 " gives "12". All-blank text gives an empty
// string, which DefaultLiteral reads as no default at all.
std::string Trimmed(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}

// True only when from_chars takes the whole text as a double: "1e3" and "-2.5" pass, while "12abc"
// fails. Text with a leading '+' or inner spaces also fails, since from_chars reads neither.
bool IsNumber(const std::string& text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size();
}

// Three words for each value, matched with SameName; nullopt when none matches, so DefaultLiteral
// goes on to try a number.
std::optional<bool> BooleanWord(const std::string& text) {
    for (const char* w : {"True", "Yes", "On"})
        if (SameName(text, w)) return true;
    for (const char* w : {"False", "No", "Off"})
        if (SameName(text, w)) return false;
    return std::nullopt;
}

// A Jet default-value expression as a SQLite constant: numbers, True/False
// words and quoted texts; anything else is refused (SQLite needs a constant).
std::string DefaultLiteral(const Field& f) {
    std::string text = Trimmed(f.DefaultValue());
    if (text.empty()) return {};
    // Words are tried before numbers, so "Yes" becomes sql::Boolean(true) whatever the field's
    // type, not only for a Yes/No field.
    if (auto b = BooleanWord(text)) return sql::Boolean(*b);
    if (IsNumber(text)) {
        // A number on a Yes/No field is folded to the two stored values: "5" or "-1" gives true
        // and "0" gives false. For any other type the digits pass through as written.
        if (f.Type() == dbBoolean) {
            double v = 0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            return sql::Boolean(v != 0);
        }
        return text;
    }
    // A quoted text needs the same quote at both ends. A doubled quote inside is kept once:
    // 'it''s' becomes it's, because the loop appends the first quote and then steps over the
    // second. The closing quote is never copied, since i + 1 stays below the size.
    char q = text.front();
    if (text.size() >= 2 && (q == '"' || q == '\'') && text.back() == q) {
        std::string inner;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            inner += text[i];
            if (text[i] == q && text[i + 1] == q) ++i;
        }
        return sql::Text(inner);
    }
    // Anything else is refused, an unquoted word or a call such as Date() alike.
    Raise(err::InvalidArgument, "Invalid default value '" + text + "' for the field '" + f.Name() + "'.");
}

// The constraint's name joins the kind and the column with an underscore (SIZE_Name, AZL_Name), so
// each kind of check gets its own name on each column.
std::string Constraint(std::string_view kind, const std::string& column, const std::string& check) {
    return " CONSTRAINT " + Bracket(std::string(kind) + "_" + column) + " CHECK (" + check + ")";
}

// The auto-number rule is checked before the type switch, so a non-Long auto field is refused even
// when its type is valid. Only an auto-number Long becomes the row id alias; IsUniqueKey and
// CreateIndexIn give such a column special handling.
std::string TypeClause(const Field& f) {
    bool autoNumber = (f.Attributes() & dbAutoIncrField) != 0;
    if (autoNumber && f.Type() != dbLong)
        Raise(err::InvalidArgument, "Only a Long field can be an auto-number: '" + f.Name() + "'.");
    switch (f.Type()) {
        case dbBoolean: return "BOOLEAN";
        case dbByte: return "TINYINT";
        case dbInteger: return "SMALLINT";
        case dbLong: return autoNumber ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "INTEGER";
        // Currency and Single are stored with the same DOUBLE declaration as Double.
        case dbCurrency:
        case dbSingle:
        case dbDouble: return "DOUBLE";
        case dbDate: return "DATETIME DOUBLE";
        case dbText: return "TEXT(" + sql::Integer(f.Size() > 0 ? f.Size() : kDefaultTextSize) + ") COLLATE NOCASE";
        case dbMemo: return "LONGTEXT COLLATE NOCASE";
        default: Raise(err::InvalidFieldType, "Invalid field data type for the field '" + f.Name() + "'.");
    }
}

// Yes/No fields return early, so Required and AllowZeroLength never apply to them; a missing
// default becomes 0. Other columns get, in order, NOT NULL, DEFAULT, the SIZE check and the AZL
// check. The AZL check refuses only '', because a CHECK on a Null value passes.
std::string ColumnDefinition(const Field& f) {
    std::string name = Bracket(f.Name());
    std::string def = name + " " + TypeClause(f);
    std::string dflt = DefaultLiteral(f);
    if (f.Type() == dbBoolean) {
        // Yes/No fields are never Null and hold exactly -1 or 0.
        def += " NOT NULL DEFAULT " + (dflt.empty() ? std::string("0") : dflt);
        def += Constraint("BOOL", f.Name(), name + " IN (0, -1)");
        return def;
    }
    if (f.Required()) def += " NOT NULL";
    if (!dflt.empty()) def += " DEFAULT " + dflt;
    if (f.Type() == dbText && f.Size() > 0)
        def += Constraint("SIZE", f.Name(), "length(" + name + ") <= " + sql::Integer(f.Size()));
    if ((f.Type() == dbText || f.Type() == dbMemo) && !f.AllowZeroLength())
        def += Constraint("AZL", f.Name(), name + " <> ''");
    return def;
}

}  // namespace

// Creates the three bookkeeping tables when they are missing. Each change calls it inside its
// savepoint, so a file gains them only with a change that succeeds. Index rows are keyed per
// table, as Jet names them, and keep the column names tab-joined in cols.
void EnsureBookkeeping(sqlite3* db) {
    Exec(db, std::string("CREATE TABLE IF NOT EXISTS ") + kIndexTable +
                 " (tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, "
                 "cols TEXT NOT NULL, is_primary INTEGER NOT NULL, is_unique INTEGER NOT NULL, "
                 "PRIMARY KEY (tbl, name));"
                 "CREATE TABLE IF NOT EXISTS " +
                 kQueryTable +
                 " (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL);"
                 "CREATE TABLE IF NOT EXISTS " +
                 kRelationTable +
                 " (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT NULL, "
                 "foreign_tbl TEXT NOT NULL, attributes INTEGER NOT NULL);");
}

namespace {

// Runs `change` inside a savepoint: all of it or nothing.
void Atomically(Connection& conn, const std::function<void()>& change) {
    // SchemaChanged is reached only after the savepoint is released, so only a change that got
    // through is announced. CreateTableIn runs CreateIndexIn inside its own change, which opens a
    // second savepoint of the same name within the first; a failing index then also undoes the new
    // table.
    Savepoint savepoint(conn, "tk_schema");
    change();
    savepoint.Release();
    conn.SchemaChanged();
}

// Returns the name FindTable gives back; callers use it from then on in place of the name they
// were given.
std::string RequireTable(sqlite3* db, std::string_view name) {
    auto real = FindTable(db, name);
    if (!real) Raise(err::ObjectNotFound, "The database engine could not find the object '" + std::string(name) + "'.");
    return *real;
}

// Like RequireTable, returns the column's stored name, matched with SameName, so later SQL and
// bookkeeping rows carry the stored spelling.
std::string RequireColumn(const std::vector<TableColumn>& columns, std::string_view name) {
    for (const auto& c : columns)
        if (SameName(c.name, name)) return c.name;
    Raise(err::ItemNotFound, "Item not found in this collection: '" + std::string(name) + "'.");
}

std::string JoinBracketed(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + Bracket(n);
    return out;
}

// The form stored in the cols column and split again by IsUniqueKey: {"A", "B"} gives "A\tB".
std::string JoinTabbed(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : "\t") + n;
    return out;
}

// Order counts: (A, B) and (B, A) differ, while names that SameName takes as equal match.
bool SameColumns(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameName(a[i], b[i])) return false;
    return true;
}

// SQLite refuses a foreign key at write time unless the referenced columns are
// the row id or carry a unique index; check it now instead.
bool IsUniqueKey(sqlite3* db, const std::string& table, const std::vector<std::string>& columns) {
    // A single column that aliases the row id is unique without any row in the index table.
    auto cols = TableColumns(db, table);
    if (columns.size() == 1)
        for (const auto& c : cols)
            if (c.rowidAlias && SameName(c.name, columns[0])) return true;
    // Only indexes recorded by CreateIndexIn are seen here, not SQLite's own index list.
    Statement st(db, std::string("SELECT cols FROM ") + kIndexTable + " WHERE tbl=?1 COLLATE NOCASE AND is_unique<>0");
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (st.Step()) {
        std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::vector<std::string> indexCols;
        size_t start = 0;
        // Splits on tabs and keeps a trailing empty piece. For "A\tB" (size 3), start goes 0, then
        // 2, then 4, which gives "A" and "B" before start passes the size.
        while (start <= text.size()) {
            size_t end = text.find('\t', start);
            if (end == std::string::npos) end = text.size();
            indexCols.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // The lists must match exactly, so a unique index on (A, B) does not make A alone a key.
        if (SameColumns(indexCols, columns)) return true;
    }
    return false;
}

struct StoredSql {
    std::string table;
    std::vector<std::string> indexes;
};

// Collects the CREATE texts of the table and its indexes. Automatic indexes have no sql and are
// skipped, and rows of any other type are ignored.
StoredSql ReadStoredSql(sqlite3* db, const std::string& table) {
    StoredSql out;
    Statement st(db, "SELECT type, sql FROM sqlite_master WHERE tbl_name=?1 AND sql IS NOT NULL");
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (st.Step()) {
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        if (type == "table")
            out.table = sql;
        else if (type == "index")
            out.indexes.push_back(sql);
    }
    return out;
}

// The clause begins with a comma so it can go in just before the table's closing parenthesis.
// Without the cascade flags, SQLite's default NO ACTION applies.
std::string ForeignKeyClause(const Relation& rel, const std::string& parent, const std::vector<std::string>& parentCols,
                             const std::vector<std::string>& childCols) {
    std::string clause = ", FOREIGN KEY (" + JoinBracketed(childCols) + ") REFERENCES " + Bracket(parent) + " (" +
                         JoinBracketed(parentCols) + ")";
    if (rel.Attributes() & dbRelationUpdateCascade) clause += " ON UPDATE CASCADE";
    if (rel.Attributes() & dbRelationDeleteCascade) clause += " ON DELETE CASCADE";
    return clause;
}

// SQLite cannot add a foreign key to a table, so the (still empty) child
// table is created again with it, keeping its indexes and auto-number counter.
void RebuildWithForeignKey(sqlite3* db, const std::string& child, const std::string& clause) {
    if (QueryInt(db, "SELECT count(*) FROM " + Bracket(child)) != 0)
        Raise(err::TableInUse, "A relation can only be added while the table '" + child + "' is empty.");
    StoredSql stored = ReadStoredSql(db, child);
    // The last ')' closes the column list: "CREATE TABLE [T] ([A] INTEGER)" becomes "... [A]
    // INTEGER, FOREIGN KEY (...) REFERENCES ...)".
    size_t close = stored.table.rfind(')');
    if (close == std::string::npos) Raise(err::Reserved, "The table '" + child + "' cannot be changed.");
    std::string create = stored.table.substr(0, close) + clause + stored.table.substr(close);

    // The counter is read before the DROP, which deletes the table's row in sqlite_sequence.
    std::optional<int64_t> sequence;
    {
        Statement seq(db, "SELECT seq FROM sqlite_sequence WHERE name=?1");
        sqlite3_bind_text(seq.get(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
        if (seq.Step()) sequence = sqlite3_column_int64(seq.get(), 0);
    }
    Exec(db, "DROP TABLE " + Bracket(child));
    Exec(db, create);
    // The indexes are made again from their stored text, under the same names.
    for (const auto& index : stored.indexes) Exec(db, index);
    // Puts the counter back so numbering goes on: with seq 41, the next auto-number is 42 even
    // though the table is empty.
    if (sequence) {
        Statement put(db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)");
        sqlite3_bind_text(put.get(), 1, child.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(put.get(), 2, *sequence);
        put.Run();
    }
}

// The parent goes in tbl and the child in foreign_tbl; the attributes are stored as given,
// DontEnforce included.
void RecordRelation(sqlite3* db, const Relation& rel, const std::string& parent, const std::string& child) {
    Statement st(db, std::string("INSERT INTO ") + kRelationTable +
                         " (name, tbl, foreign_tbl, attributes) VALUES (?1, ?2, ?3, ?4)");
    sqlite3_bind_text(st.get(), 1, rel.Name().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, parent.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 3, child.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 4, rel.Attributes());
    st.Run();
}

bool RelationExists(sqlite3* db, const std::string& name) {
    Statement st(db, std::string("SELECT 1 FROM ") + kRelationTable + " WHERE name=?1");
    sqlite3_bind_text(st.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    return st.Step();
}

}  // namespace

void CreateTableIn(Connection& conn, const TableDef& table) {
    // These checks and the building of the column text all happen before the savepoint, so a bad
    // type, default or second auto-number fails before anything is written.
    if (table.Fields.Count() == 0) Raise(err::NoFields);
    std::string columns;
    int autoNumbers = 0;
    for (const auto& f : table.Fields.Items()) {
        if (f->Attributes() & dbAutoIncrField) ++autoNumbers;
        columns += (columns.empty() ? "" : ", ") + ColumnDefinition(*f);
    }
    if (autoNumbers > 1)
        Raise(err::InvalidArgument, "A table can have only one auto-number field: '" + table.Name() + "'.");
    Atomically(conn, [&] {
        EnsureBookkeeping(conn.db);
        if (FindTable(conn.db, table.Name())) Raise(err::TableExists, "Table '" + table.Name() + "' already exists.");
        Exec(conn.db, "CREATE TABLE " + Bracket(table.Name()) + " (" + columns + ")");
        // Each index goes through CreateIndexIn, which looks the new table up again by its name.
        for (const auto& index : table.Indexes.Items()) CreateIndexIn(conn, table.Name(), *index);
    });
}

void CreateIndexIn(Connection& conn, const std::string& tableName, const Index& index) {
    Atomically(conn, [&] {
        EnsureBookkeeping(conn.db);
        std::string table = RequireTable(conn.db, tableName);
        if (FindIndex(conn.db, table, index.Name())) Raise(err::IndexExists);
        // One primary index per table, whatever its name.
        if (index.Primary() && PrimaryIndex(conn.db, table))
            Raise(err::PrimaryKeyExists, "Primary key already exists.");
        auto tableColumns = TableColumns(conn.db, table);
        std::vector<std::string> cols;
        for (const auto& f : index.Fields.Items()) cols.push_back(RequireColumn(tableColumns, f->Name()));
        // Checked after the lookups, so an unknown field name is reported before an empty field
        // list.
        if (cols.empty()) Raise(err::NoFields);

        // An index on the row id alias alone gets no SQLite index, since the row id is already its
        // key; it is only recorded, so Jet still lists it.
        bool onRowid = cols.size() == 1 &&
                       std::any_of(tableColumns.begin(), tableColumns.end(),
                                   [&](const TableColumn& c) { return c.rowidAlias && SameName(c.name, cols[0]); });
        if (!onRowid) {
            // Index names are per file in SQLite but per table in Jet.
            Exec(conn.db, std::string(index.Unique() ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                              Bracket(table + "." + index.Name()) + " ON " + Bracket(table) + " (" +
                              JoinBracketed(cols) + ")");
        }
        // Recorded in every case, the row id one included; IsUniqueKey reads is_unique, and cols
        // holds the stored column names.
        Statement st(conn.db, std::string("INSERT INTO ") + kIndexTable +
                                  " (tbl, name, cols, is_primary, is_unique) VALUES (?1, ?2, ?3, ?4, ?5)");
        std::string joined = JoinTabbed(cols);
        sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 2, index.Name().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 3, joined.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st.get(), 4, index.Primary() ? 1 : 0);
        sqlite3_bind_int(st.get(), 5, index.Unique() ? 1 : 0);
        st.Run();
    });
}

void CreateRelationIn(Connection& conn, const Relation& rel) {
    if (rel.Fields.Count() == 0) Raise(err::RelationWithoutFields, "Cannot append a relation with no fields defined.");
    Atomically(conn, [&] {
        EnsureBookkeeping(conn.db);
        if (RelationExists(conn.db, rel.Name()))
            Raise(err::ObjectExists, "Object '" + rel.Name() + "' already exists.");
        std::string parent = RequireTable(conn.db, rel.Table());
        std::string child = RequireTable(conn.db, rel.ForeignTable());
        auto parentColumns = TableColumns(conn.db, parent);
        auto childColumns = TableColumns(conn.db, child);
        std::vector<std::string> parentCols;
        std::vector<std::string> childCols;
        // Each field names the parent's column; ForeignName names the child's, and an empty one
        // means the same name in both tables.
        for (const auto& f : rel.Fields.Items()) {
            parentCols.push_back(RequireColumn(parentColumns, f->Name()));
            childCols.push_back(RequireColumn(childColumns, f->ForeignName().empty() ? f->Name() : f->ForeignName()));
        }
        // Checked even for a relation that is not enforced.
        if (!IsUniqueKey(conn.db, parent, parentCols))
            Raise(err::Reserved,
                  "No unique index found for the referenced field of the primary table '" + parent + "'.");
        // An enforced relation needs the child table empty. The child is rebuilt with the key and
        // gets an index named child.rel_<relation>; with DontEnforce neither happens.
        if (!(rel.Attributes() & dbRelationDontEnforce)) {
            RebuildWithForeignKey(conn.db, child, ForeignKeyClause(rel, parent, parentCols, childCols));
            // Cascades look rows up by the child columns.
            Exec(conn.db, "CREATE INDEX " + Bracket(child + ".rel_" + rel.Name()) + " ON " + Bracket(child) + " (" +
                              JoinBracketed(childCols) + ")");
        }
        // Recorded whether or not it is enforced.
        RecordRelation(conn.db, rel, parent, child);
    });
}

void CreateQueryIn(Connection& conn, const std::string& name, std::string_view jetSql) {
    // A text the engine cannot run fails here, as it would when stored.
    jet::Translation t = jet::Translate(jetSql, conn.Schema());
    { Statement check(conn.db, t.sql); }
    Atomically(conn, [&] {
        EnsureBookkeeping(conn.db);
        Statement exists(conn.db, std::string("SELECT 1 FROM ") + kQueryTable + " WHERE name=?1");
        sqlite3_bind_text(exists.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        // The name is checked only against stored queries, not against tables.
        if (exists.Step()) Raise(err::ObjectExists, "Object '" + name + "' already exists.");
        Statement st(conn.db, std::string("INSERT INTO ") + kQueryTable + " (name, sql) VALUES (?1, ?2)");
        sqlite3_bind_text(st.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 2, jetSql.data(), static_cast<int>(jetSql.size()), SQLITE_TRANSIENT);
        st.Run();
    });
}

}  // namespace dao::detail
