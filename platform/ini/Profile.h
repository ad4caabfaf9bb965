#pragma once
// Private-profile (INI) files: the reader and writer the settings code calls,
// with the platform calls' behaviour and std::string in and out.
//
// Layout: "[Section]" lines, then "Key=Value" lines. Sections and keys are
// found without regard to letter case (ASCII); the first match wins. Files are
// UTF-8; a leading byte-order mark is skipped when reading. Lines starting
// with ';' or '#' are comments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/WriteFailure.h"

namespace ini {

// Copies the value of `key` in `section` of `file` (both names trimmed of
// spaces and tabs, as the writer trims them), trimmed the same way, into `out`: at most size - 1 characters (a 1024
// buffer holds 1023). A missing file, section or key gives `def` (trimmed the same way); a key present with an empty
// value gives "". Returns the number of characters copied. Never fails.
int32_t GetPrivateProfileStringA(std::string_view section, std::string_view key, std::string_view def, std::string& out,
                                 int32_t size, const std::string& file);

// Writes "key=value" into `section` of `file`, creating the file, the
// section or the key when missing; every other line stays as it was. An
// empty value is kept as an empty value; a value in double quotes is stored
// in one more pair (the reader takes one pair off), so every value written
// reads back as written, trimmed. A new file is readable by its owner
// only. The file is replaced in one step, so a failed write leaves the old
// file intact, and the whole read-change-replace runs under an advisory lock
// on "<file>.lock", so writers in several processes never lose each other's
// keys. A file that already reads as the write would leave it (every byte,
// and readable by its owner only) is not rewritten. A file marked
// read-only is left as it is. Returns non-zero on
// success, 0 on failure (the file is read-only, cannot be locked or written,
// or a name or value that would break the layout: an empty
// section or key, CR or LF anywhere, "]" in a section, "=" in a key, a key
// starting with "[", ";" or "#").
int32_t WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                   const std::string& file);

// What a write came to, for a caller that tells the user why a setting was
// not stored.
struct ProfileWrite {
    enum class Outcome {
        Written,
        Refused,  // a name or value that would break the layout: nothing was tried
        Failed,   // the file could not be written
    };
    Outcome Result = Outcome::Failed;
    // Why it Failed: a full disk, a file marked read-only (no write bit for
    // its owner, which even the superuser keeps to) or a file or folder this
    // account may not write, something other than a regular file at the name,
    // or Other.
    vb::WriteCause Cause = vb::WriteCause::Other;
};
// WritePrivateProfileStringA, telling why a write did not happen.
ProfileWrite WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                                const std::string& file);

// What stands at `file`'s name (links followed) when it is there but no
// regular file: "a folder", "a named pipe", "a socket" or "a device"; "" for
// a regular file or none. The reader takes such a file for a missing one
// without opening it (a pipe would never end), and the writer refuses it.
std::string NotRegularFileKind(const std::string& file);

// Names of the keys present in `section`, in file order; empty when the file
// or section is missing. Lets a reader visit numbered keys ("File1" ...)
// without probing numbers that are not there.
std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section, const std::string& file);

}  // namespace ini
