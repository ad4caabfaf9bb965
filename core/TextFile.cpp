/*
 * Adds the byte order mark only when some byte is 0x80 or above, so all-ASCII text keeps its bytes
 * unchanged.
 */
#include "core/TextFile.h"

#include <algorithm>

namespace textfile {

std::string Bytes(std::string_view Text) {
    const bool ascii =
        std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(Text);
    std::string bytes(kByteOrderMark);
    bytes += Text;
    return bytes;
}

}  // namespace textfile
