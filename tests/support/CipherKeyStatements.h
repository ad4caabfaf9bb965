#pragma once
// Keying a pool file at the `sqlcipher` tool's prompt, for the tests that
// read or plant pages below the program's own layers.
#include <string>
#include <string_view>

#include "platform/dao/CipherFormat.h"

namespace tktest {

// The statements that open a pool file with `key` in SQLite's own SQL, as the
// `sqlcipher` tool takes them at its prompt: the key, then the format.
inline std::string CipherKeyStatements(std::string_view key) {
    std::string out = "PRAGMA key = '";
    for (char c : key) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += "'; ";
    out += dao::CipherFormatSql();
    out += '\n';
    return out;
}

}  // namespace tktest
