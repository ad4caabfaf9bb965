// Values between vb::Variant and SQLite, and what a file says about its tables
// and indexes.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "platform/dao/detail/Internal.h"
#include "platform/vb/Ascii.h"
#include "platform/vb/Error.h"

namespace dao::detail {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The integer SQLite stored is shaped by the column's declared type. Byte and Integer columns give
// a 16-bit value only while it fits: 70000 read from an Integer column stays 64-bit. A Date column
// takes the integer as the date's serial number.
vb::Variant IntegerValue(int64_t v, JetType type) {
    switch (type) {
        case JetType::Boolean: return vb::Variant(v != 0);
        case JetType::Byte:
        case JetType::Integer:
            if (v >= INT16_MIN && v <= INT16_MAX) return vb::Variant(static_cast<int16_t>(v));
            return vb::Variant(v);
        case JetType::Double: return vb::Variant(static_cast<double>(v));
        case JetType::Date: return vb::Variant(vb::Date(static_cast<double>(v)));
        default: return vb::Variant(v);
    }
}

// A Boolean column counts any nonzero real as true. A Date column takes the real as its serial.
// Every other type, integer ones too, keeps the double as it is.
vb::Variant RealValue(double v, JetType type) {
    switch (type) {
        case JetType::Boolean: return vb::Variant(v != 0.0);
        case JetType::Date: return vb::Variant(vb::Date(v));
        default: return vb::Variant(v);
    }
}

// A column default as SQLite reports it ("0", "-1", "'text'", NULL).
std::optional<vb::Variant> ParseDefault(const unsigned char* text, JetType type) {
    // Quoted text loses its outer quotes and each doubled quote becomes one: 'it''s' walks i=1..5,
    // skipping the second quote at i=4, and gives it's. Otherwise a whole integer is tried before
    // a real, so "0" is an integer and "1.5" is a real. Anything else (NULL, an expression) gives
    // no default.
    if (!text) return std::nullopt;
    std::string_view s(reinterpret_cast<const char*>(text));
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            out += s[i];
            if (s[i] == '\'' && s[i + 1] == '\'') ++i;
        }
        return vb::Variant(out);
    }
    int64_t whole = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
    if (ec == std::errc() && p == s.data() + s.size()) return IntegerValue(whole, type);
    double real = 0;
    auto [q, ec2] = std::from_chars(s.data(), s.data() + s.size(), real);
    if (ec2 == std::errc() && q == s.data() + s.size()) return RealValue(real, type);
    return std::nullopt;
}

// Tab-separated names with empty pieces dropped: "a\t\tb\t" gives {"a","b"}, and an empty text
// gives none.
std::vector<std::string> SplitColumns(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\t', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Columns are read in the order both index queries select them: name, cols, is_primary, is_unique.
// It always returns a value.
std::optional<IndexInfo> ReadIndexRow(sqlite3_stmt* st) {
    IndexInfo info;
    info.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    info.columns = SplitColumns(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    info.primary = sqlite3_column_int(st, 2) != 0;
    info.unique = sqlite3_column_int(st, 3) != 0;
    return info;
}

// Index lookups give nothing, rather than failing on a missing table, when the file has no index
// table.
bool HasIndexTable(sqlite3* db) { return FindTable(db, kIndexTable).has_value(); }

}  // namespace

// A closing bracket inside the name is doubled so it cannot end the quoting: a]b becomes [a]]b].
std::string Bracket(std::string_view name) {
    std::string out = "[";
    for (char c : name) {
        out += c;
        if (c == ']') out += ']';
    }
    out += ']';
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return vb::AsciiEqualsNoCase(a, b); }

// Names are compared upper-cased and whole, except the prefixed ones, which also match a size or
// precision such as VARCHAR(50) or CURRENCY(19,4). INTEGER maps to Long, and an unmatched
// declaration such as BLOB gives Unknown.
JetType TypeFromDecl(std::string_view declaredType) {
    std::string t = vb::AsciiUpper(declaredType);
    if (t == "BOOLEAN") return JetType::Boolean;
    if (t == "TINYINT") return JetType::Byte;
    if (t == "SMALLINT") return JetType::Integer;
    if (t == "INTEGER" || t == "INT" || t == "BIGINT") return JetType::Long;
    if (StartsWith(t, "DATETIME")) return JetType::Date;
    if (t == "DOUBLE" || t == "REAL" || t == "FLOAT" || StartsWith(t, "CURRENCY")) return JetType::Double;
    if (t == "LONGTEXT") return JetType::Memo;
    if (StartsWith(t, "TEXT") || StartsWith(t, "VARCHAR")) return JetType::Text;
    return JetType::Unknown;
}

// The case is chosen by the value's own storage class, not the declared type, so a text stored in
// a numeric column comes back as text. Text is copied by its byte count, which keeps any embedded
// zero bytes.
vb::Variant ColumnValue(sqlite3_stmt* stmt, int column, JetType type) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL: return vb::Variant::Null();
        case SQLITE_INTEGER: return IntegerValue(sqlite3_column_int64(stmt, column), type);
        case SQLITE_FLOAT: return RealValue(sqlite3_column_double(stmt, column), type);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return vb::Variant(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
        }
        default: {
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
            int size = sqlite3_column_bytes(stmt, column);
            return vb::Variant(std::vector<uint8_t>(data, data + size));
        }
    }
}

// Null and Empty both become Null before any conversion. A Byte is converted as an Integer, then
// held to 0..255, so 300 raises NumericOverflow.
vb::Variant CoerceForColumn(const vb::Variant& value, JetType type) {
    if (value.IsNull() || value.IsEmpty()) return vb::Variant::Null();
    try {
        switch (type) {
            case JetType::Boolean: return vb::Variant(value.ToBool());
            case JetType::Byte: {
                int16_t v = value.ToInteger();
                if (v < 0 || v > UINT8_MAX) Raise(err::NumericOverflow, "Numeric field overflow.");
                return vb::Variant(v);
            }
            case JetType::Integer: return vb::Variant(value.ToInteger());
            case JetType::Long: return vb::Variant(value.ToLong());
            case JetType::Double: return vb::Variant(value.ToDouble());
            case JetType::Date: return vb::Variant(value.ToDate());
            case JetType::Text:
            case JetType::Memo:
                if (value.Type() == vb::VarType::ByteArray) return value;
                return vb::Variant(value.ToString());
            default: return value;
        }
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::Overflow) Raise(err::NumericOverflow, "Numeric field overflow.");
        if (e.Number() == vb::err::TypeMismatch || e.Number() == vb::err::InvalidUseOfNull)
            Raise(err::DataTypeConversion);
        throw;
    }
}

// Booleans are stored as -1 and 0, and ColumnValue reads any nonzero integer back as true. A Date
// is stored as its serial double, which RealValue turns back into a Date for a Date column.
void BindValue(sqlite3_stmt* stmt, int index, const vb::Variant& value) {
    switch (value.Type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null: sqlite3_bind_null(stmt, index); return;
        case vb::VarType::Boolean: sqlite3_bind_int64(stmt, index, value.ToBool() ? -1 : 0); return;
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Byte: sqlite3_bind_int64(stmt, index, value.ToLong()); return;
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency: sqlite3_bind_double(stmt, index, value.ToDouble()); return;
        case vb::VarType::Date: sqlite3_bind_double(stmt, index, value.ToDate().serial); return;
        case vb::VarType::String: {
            std::string text = value.ToString();
            // SQLITE_TRANSIENT makes SQLite copy the text, because the local string is gone before
            // the statement steps.
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        case vb::VarType::ByteArray: {
            const auto& bytes = value.Bytes();
            sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            return;
        }
        default: Raise(err::DataTypeConversion);
    }
}

// The match ignores case, but the stored spelling is returned: asking for orders finds Orders.
std::optional<std::string> FindTable(sqlite3* db, std::string_view name) {
    Statement st(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    sqlite3_bind_text(st.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (!st.Step()) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
}

// AUTOINCREMENT is looked for anywhere in the upper-cased CREATE text, so it marks the table as a
// whole. Only the rowid alias column carries it.
std::vector<TableColumn> TableColumns(sqlite3* db, const std::string& table) {
    Statement sqlText(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?1");
    sqlite3_bind_text(sqlText.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::string create;
    if (sqlText.Step()) {
        const unsigned char* t = sqlite3_column_text(sqlText.get(), 0);
        create = vb::AsciiUpper(t ? reinterpret_cast<const char*>(t) : "");
    }
    bool autoIncrement = create.find("AUTOINCREMENT") != std::string::npos;

    std::vector<TableColumn> columns;
    int primaryKeyColumns = 0;
    Statement info(db, "PRAGMA table_info(" + Bracket(table) + ")");
    while (info.Step()) {
        TableColumn c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        const unsigned char* decl = sqlite3_column_text(info.get(), 2);
        std::string declared = decl ? reinterpret_cast<const char*>(decl) : "";
        c.type = TypeFromDecl(declared);
        c.defaultValue = ParseDefault(sqlite3_column_text(info.get(), 4), c.type);
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++primaryKeyColumns;
            c.rowidAlias = vb::AsciiUpper(declared) == "INTEGER";
        }
        columns.push_back(std::move(c));
    }
    // The key column count is known only after every row is read. A key of two columns therefore
    // clears the alias flag on both of them, and neither can be autoincrement.
    for (auto& c : columns) {
        if (primaryKeyColumns != 1) c.rowidAlias = false;
        c.autoIncrement = c.rowidAlias && autoIncrement;
    }
    return columns;
}

// Both the table and the index name are matched case-insensitively, and the first matching row is
// the one read.
std::optional<IndexInfo> FindIndex(sqlite3* db, const std::string& table, std::string_view name) {
    if (!HasIndexTable(db)) return std::nullopt;
    Statement st(db, std::string("SELECT name, cols, is_primary, is_unique FROM ") + kIndexTable +
                         " WHERE tbl=?1 COLLATE NOCASE AND name=?2 COLLATE NOCASE");
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (!st.Step()) return std::nullopt;
    return ReadIndexRow(st.get());
}

// The table's first row with a nonzero is_primary is taken as its primary index.
std::optional<IndexInfo> PrimaryIndex(sqlite3* db, const std::string& table) {
    if (!HasIndexTable(db)) return std::nullopt;
    Statement st(db, std::string("SELECT name, cols, is_primary, is_unique FROM ") + kIndexTable +
                         " WHERE tbl=?1 COLLATE NOCASE AND is_primary<>0");
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (!st.Step()) return std::nullopt;
    return ReadIndexRow(st.get());
}

}  // namespace dao::detail
