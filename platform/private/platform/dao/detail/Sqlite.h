#pragma once
// SQLCipher's SQLite with its key functions, and small RAII helpers over it.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dao::detail {

// Raises the engine error matching a SQLite failure of `db`.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc);
// Raises for a failure of `db` while it wrote into `file`, a file attached
// to it (a compaction's copy): a full disk, or a file or folder that may not
// be written, is told as every write path tells it, naming `file`; anything
// else as RaiseSqlite does.
[[noreturn]] void RaiseWritingInto(sqlite3* db, int rc, const std::string& file);
// The engine number for a SQLite result (extended code and message).
int32_t JetNumberFor(int extendedCode, std::string_view message);
// Whether an engine error is a failure of single rows, which an action run
// without dbFailOnError passes over.
bool IsRowFailure(int32_t number);

// Marks, while it lives, that the statements this thread runs belong to a
// change (an action query, a row added, edited or deleted), the reads it
// makes on the way included: another copy's lock met by any of them is told
// as an update that failed. Without one, a statement that changes nothing,
// outside a transaction, is told as a read that met a writer.
class ChangeUnderWay {
public:
    ChangeUnderWay();
    ~ChangeUnderWay();
    ChangeUnderWay(const ChangeUnderWay&) = delete;
    ChangeUnderWay& operator=(const ChangeUnderWay&) = delete;
};

// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // Kept: handed to the next Statement of the same text on the same
    // connection once this one is done. Once: finalised when done (a text
    // with its values written in, which nothing runs again).
    enum class Reuse { Kept, Once };
    Statement(sqlite3* db, std::string_view sql, Reuse reuse = Reuse::Kept);  // raises on a prepare error
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // Steps once: true for a row, false when done; raises on an error.
    bool Step();
    // Steps to the end, raising on an error.
    void Run();
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;  // the text it is kept under for reuse; empty: not kept
};

// Finalises the statements kept for reuse on `db`; called before it closes.
void ForgetStatements(sqlite3* db);

// Runs SQL text without results; raises on an error.
void Exec(sqlite3* db, std::string_view sql);
// The first column of the first row as an integer (or `fallback` without a row).
int64_t QueryInt(sqlite3* db, std::string_view sql, int64_t fallback = 0);

}  // namespace dao::detail
