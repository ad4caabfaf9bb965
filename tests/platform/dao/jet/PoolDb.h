#pragma once
// An in-memory SQLCipher database holding the pool's tables and a small pool,
// with the query functions registered: the translated SQL runs here exactly
// as it runs on a pool file.
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dao/jet/JetSql.h"
#include "tests/support/TestPaths.h"

namespace jettest {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

inline std::string ReadFixture(const std::string& name) {
    const auto path = tktest::sourceDir() / "tests" / "fixtures" / "jet" / name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing fixture " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A value as the tests compare it: Null, whole numbers as digits, reals in
// their shortest round-trip form, texts as stored.
inline std::string Render(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: return "Null";
        case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(st, i));
            return std::string(buf, r.ptr);
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, i)));
        }
    }
}

class PoolDb {
public:
    PoolDb() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open");
        dao::jet::RegisterFunctions(db_);
        Native("PRAGMA foreign_keys = ON");
        Native(ReadFixture("pool-schema.sql"));
        Native(ReadFixture("pool-data.sql"));
        LoadSchema();
    }
    ~PoolDb() { sqlite3_close(db_); }
    PoolDb(const PoolDb&) = delete;
    PoolDb& operator=(const PoolDb&) = delete;

    sqlite3* Handle() const { return db_; }
    const dao::jet::SchemaInfo& Schema() const { return schema_; }

    void Native(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg + " in: " + sql);
        }
    }

    // Runs one SQLite statement; its rows, or the engine's message in what().
    Rows Query(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Render(st, i));
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        return rows;
    }

    // Translates and runs a Jet text; a select's rows, nothing for an action.
    Rows Jet(const std::string& jetSql) { return Query(dao::jet::Translate(jetSql, schema_).sql); }

private:
    void LoadSchema() {
        for (const Row& t : Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
            dao::jet::TableInfo info;
            info.name = t[0];
            for (const Row& c : Query("PRAGMA table_info([" + t[0] + "])"))
                info.columns.push_back({c[1], dao::jet::JetTypeOfDeclaredType(c[2]), c[5] == "1" && c[2] == "INTEGER"});
            schema_.AddTable(std::move(info));
        }
    }

    sqlite3* db_ = nullptr;
    dao::jet::SchemaInfo schema_;
};

}  // namespace jettest
