#pragma once
// The bytes of a text file other programs read: the picks export and the
// report text files.
//
// A text that is all ASCII is written as it is: those are the bytes these
// files have always held, and every reader takes them the same way. Any other
// text is written in UTF-8 behind a byte order mark, so no name is lost to a
// code page that cannot hold it, and spreadsheets and editors that would
// otherwise guess a code page from the desktop's settings know it for UTF-8.
// So a reader that opens either kind as UTF-8 with an optional mark reads
// every letter ("utf-8-sig" in Python).
#include <string>
#include <string_view>

namespace textfile {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's bytes for a UTF-8 text.
std::string Bytes(std::string_view Text);

}  // namespace textfile
