// The Jet SQL translator on any text, against the pool's tables: a text is
// translated or refused with a vb::Error, and what it emits is run (rolled
// back, with a bound on its work) on an in-memory pool so that the query
// functions see whatever values a query can hand them. FindFirst criteria go
// through the same translator.
#include <sqlite3.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/dao/jet/JetSql.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/dao/jet/PoolDb.h"

namespace {

constexpr int kProgressSteps = 1000;
constexpr int kMaxProgressCalls = 200;  // about 200,000 virtual machine steps a statement

int progressCalls = 0;
int StopLongStatements(void*) { return ++progressCalls > kMaxProgressCalls ? 1 : 0; }

jettest::PoolDb& Pool() {
    static jettest::PoolDb* db = [] {
        auto* pool = new jettest::PoolDb();
        sqlite3_progress_handler(pool->Handle(), kProgressSteps, StopLongStatements, nullptr);
        return pool;
    }();
    return *db;
}

// Runs the statement to its end (or its bound) and undoes what it changed.
void RunRolledBack(const std::string& sql) {
    sqlite3* db = Pool().Handle();
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    progressCalls = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {}
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool criterion = in.ConsumeBool();
    const std::string text = in.ConsumeRemainingBytesAsString();
    // Each text would otherwise stay in the translation cache for the run.
    dao::jet::ClearTranslationCache();
    if (criterion) {
        static const std::vector<dao::jet::ResultColumn> columns = {
            {"TeamID", dao::jet::JetType::Long},      {"Team", dao::jet::JetType::Text},
            {"IsPlayed", dao::jet::JetType::Boolean}, {"StartDate", dao::jet::JetType::Date},
            {"Spread", dao::jet::JetType::Double},
        };
        fuzz::AllowingVbErrors([&] { dao::jet::TranslateCriterion(text, columns); });
        return 0;
    }
    fuzz::AllowingVbErrors([&] {
        const dao::jet::Translation t = dao::jet::Translate(text, Pool().Schema());
        RunRolledBack(t.sql);
        if (t.sqlOrIgnore != t.sql) RunRolledBack(t.sqlOrIgnore);
    });
    return 0;
}
