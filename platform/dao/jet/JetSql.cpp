/*
 * Maps declared SQLite column types to Jet types, keeps a description of a database's tables with
 * a hash that follows their names and column types, and translates Jet text through the parser and
 * emitter with one process-wide cache in front. Translate builds a key from the schema's
 * fingerprint and the exact text, returns a copy of a cached result on a hit, and otherwise
 * parses, emits, assembles a Translation and stores it. Because the fingerprint is part of the
 * key, adding or replacing a table makes lookups miss the entries made before. TranslateCriterion
 * and RefuseParameters use no cache.
 */
#include "platform/dao/jet/JetSql.h"

#include <mutex>
#include <optional>
#include <utility>
#include <unordered_map>

#include "platform/dao/jet/Emitter.h"
#include "platform/dao/jet/Errors.h"
#include "platform/dao/jet/Lexer.h"
#include "platform/dao/jet/Parser.h"
#include "platform/vb/Ascii.h"

namespace dao::jet {

// Matches by case-insensitive prefix, so "TEXT(50)" gives Text and "DATETIME DOUBLE" gives Date,
// since it starts with DATETIME and not DOUBLE; a type matching none of the eight prefixes is
// Unknown.
JetType JetTypeOfDeclaredType(std::string_view declared) {
    static constexpr std::pair<std::string_view, JetType> kPrefixes[] = {
        {"BOOLEAN", JetType::Boolean}, {"TINYINT", JetType::Byte},  {"SMALLINT", JetType::Integer},
        {"INTEGER", JetType::Long},    {"DOUBLE", JetType::Double}, {"DATETIME", JetType::Date},
        {"LONGTEXT", JetType::Memo},   {"TEXT", JetType::Text},
    };
    for (const auto& [prefix, type] : kPrefixes) {
        if (declared.size() >= prefix.size() && vb::AsciiEqualsNoCase(declared.substr(0, prefix.size()), prefix))
            return type;
    }
    return JetType::Unknown;
}

// Linear, case-insensitive scan; the pointer is into columns and stays valid only while that
// vector is not changed.
const ColumnInfo* TableInfo::FindColumn(std::string_view column) const {
    for (const auto& c : columns) {
        if (vb::AsciiEqualsNoCase(c.name, column)) return &c;
    }
    return nullptr;
}

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a over the lowercased bytes, so names differing only in case hash alike, in line with the
// case-insensitive lookups.
uint64_t Mix(uint64_t h, std::string_view text) {
    for (unsigned char c : text) {
        c = static_cast<unsigned char>(vb::AsciiLower(static_cast<char>(c)));
        h = (h ^ c) * kFnvPrime;
    }
    return (h ^ 0xff) * kFnvPrime;  // separator, so "ab"+"c" differs from "a"+"bc"
}

uint64_t FingerprintOf(const std::vector<TableInfo>& tables) {
    uint64_t h = kFnvOffset;
    for (const auto& t : tables) {
        h = Mix(h, t.name);
        for (const auto& c : t.columns) {
            h = Mix(h, c.name);
            // The type enters as one character, its enumerator value added to '0': Memo, ninth in
            // JetType, becomes "8".
            h = Mix(h, std::string(1, static_cast<char>('0' + static_cast<int>(c.type))));
        }
    }
    return h;
}

// Translations by schema fingerprint and exact Jet text. The catalogue holds a
// few dozen texts and the arguments vary little, so the cache stays small;
// it is cleared whole if it ever grows past the bound.
class Cache {
public:
    std::optional<Translation> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        // Returns a copy, so the caller's Translation outlives a later Clear or the cache being
        // emptied.
        return it->second;
    }
    void Store(const std::string& key, const Translation& t) {
        std::lock_guard lock(mutex_);
        // Emptying the whole map at 4096 entries bounds its size without tracking use; texts
        // dropped here are simply translated again.
        if (map_.size() >= kMaxEntries) map_.clear();
        // emplace leaves an existing entry in place, so when two threads miss on the same key and
        // both store, the first stored result stays.
        map_.emplace(key, t);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        map_.clear();
    }

private:
    static constexpr size_t kMaxEntries = 4096;
    std::mutex mutex_;
    std::unordered_map<std::string, Translation> map_;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// A fingerprint of 123 and text "SELECT 1" give "123\nSELECT 1"; the text is compared exactly, so
// "select 1" is a separate entry.
std::string CacheKey(std::string_view jetSql, const SchemaInfo& schema) {
    std::string key = std::to_string(schema.Fingerprint());
    key += '\n';
    key += jetSql;
    return key;
}

}  // namespace

// A table of the same name, in any case, is replaced where it stands; the fingerprint is then
// recomputed over every table.
void SchemaInfo::AddTable(TableInfo table) {
    bool replaced = false;
    for (auto& t : tables_) {
        if (vb::AsciiEqualsNoCase(t.name, table.name)) {
            t = std::move(table);
            replaced = true;
            break;
        }
    }
    if (!replaced) tables_.push_back(std::move(table));
    fingerprint_ = FingerprintOf(tables_);
}

const TableInfo* SchemaInfo::FindTable(std::string_view table) const {
    for (const auto& t : tables_) {
        if (vb::AsciiEqualsNoCase(t.name, table)) return &t;
    }
    return nullptr;
}

Translation Translate(std::string_view jetSql, const SchemaInfo& schema) {
    const std::string key = CacheKey(jetSql, schema);
    if (auto hit = TheCache().Find(key)) return *hit;

    // If parsing or emitting throws, nothing is stored, so a text that fails is parsed again on
    // each call.
    const detail::Statement st = detail::ParseStatement(jetSql);
    detail::Emitted e = detail::EmitStatement(st, schema);
    Translation t;
    t.kind = st.kind;
    t.isSelect = st.kind == StatementKind::Select;
    t.sql = std::move(e.sql);
    t.sqlOrIgnore = std::move(e.sqlOrIgnore);
    t.columns = std::move(e.columns);
    t.parameters = st.parameters;
    TheCache().Store(key, t);
    return t;
}

std::string TranslateCriterion(std::string_view jetCriterion, const std::vector<ResultColumn>& columns) {
    // Not cached: the criterion is parsed and emitted on every call, and a syntax error throws
    // instead of returning.
    const detail::ExprPtr e = detail::ParseExpression(jetCriterion);
    return detail::EmitCriterion(*e, columns);
}

void RefuseParameters(const Translation& translation) {
    if (translation.parameters > 0) detail::ThrowTooFewParameters(translation.parameters);
}

void ClearTranslationCache() { TheCache().Clear(); }

}  // namespace dao::jet
