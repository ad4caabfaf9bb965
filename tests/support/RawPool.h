#pragma once
// A raw SQLite connection to a pool file, below the program's own layers,
// keyed with the same cipher format as every connection of the program.
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/dao/CipherFormat.h"

namespace tktest {

// Keys an open connection; SQLITE_OK when the key and the format were taken
// (a wrong key shows at the first read, as with any SQLCipher file).
inline int KeyRawPool(sqlite3* db, std::string_view key) {
    const int rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) return rc;
    return sqlite3_exec(db, dao::CipherFormatSql().c_str(), nullptr, nullptr, nullptr);
}

}  // namespace tktest
