#pragma once
// The pool file's cipher format, stated whole. Pools have always been written
// in SQLCipher 3's format: 1,024-byte pages, 64,000 PBKDF2 rounds and SHA-1
// for both the key derivation and the page HMACs. SQLCipher 4 changed every
// one of those defaults, so a connection that left any of them to the library
// would write, or fail to read, another format on a machine whose SQLCipher is
// newer. Every connection, tool and test that opens a pool file states these
// settings after its key and before the first read. SQLCipher 3 has no
// algorithm settings and ignores those two statements; its defaults are the
// same algorithms.
#include <string>
#include <string_view>

namespace dao {

// The statements that set the format, for the main file of a connection or,
// given a schema name, for a file attached to it: an attached file with a key
// of its own is otherwise written in the library's default format.
inline std::string CipherFormatSql(std::string_view schema = {}) {
    static constexpr std::string_view kSettings[] = {
        "cipher_page_size = 1024",
        "kdf_iter = 64000",
        "cipher_hmac_algorithm = HMAC_SHA1",
        "cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
    };
    std::string out;
    for (std::string_view setting : kSettings) {
        if (!out.empty()) out += ' ';
        out += "PRAGMA ";
        if (!schema.empty()) {
            out += schema;
            out += '.';
        }
        out += setting;
        out += ';';
    }
    return out;
}

}  // namespace dao
