#pragma once
// The statements prepared on the program's own connections, seen from below
// the database layer: a recorder learns the SQLite handle of each connection
// opened while it lives (through SQLite's hook for every new connection), and
// the statements prepared on a handle are listed by SQLite itself, those kept
// for reuse and any still running alike.
#include <sqlite3.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tktest {

class ConnectionRecorder {
public:
    ConnectionRecorder() {
        Opened().clear();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Record));
    }
    ~ConnectionRecorder() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Record)); }
    ConnectionRecorder(const ConnectionRecorder&) = delete;
    ConnectionRecorder& operator=(const ConnectionRecorder&) = delete;

    // The handle of the connection opened last (nullptr: none yet).
    sqlite3* Last() const {
        std::lock_guard lock(Lock());
        return Opened().empty() ? nullptr : Opened().back();
    }

private:
    static int Record(sqlite3* db, const char**, const sqlite3_api_routines*) {
        std::lock_guard lock(Lock());
        Opened().push_back(db);
        return SQLITE_OK;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::vector<sqlite3*>& Opened() {
        static std::vector<sqlite3*> opened;
        return opened;
    }
};

// The SQL of every statement prepared on the connection.
inline std::vector<std::string> PreparedStatements(sqlite3* db) {
    std::vector<std::string> texts;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        const char* sql = sqlite3_sql(st);
        texts.emplace_back(sql ? sql : "");
    }
    return texts;
}

// The prepared statement whose SQL holds `part` (nullptr: none).
inline sqlite3_stmt* PreparedWith(sqlite3* db, std::string_view part) {
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        const char* sql = sqlite3_sql(st);
        if (sql && std::string_view(sql).find(part) != std::string_view::npos) return st;
    }
    return nullptr;
}

}  // namespace tktest
