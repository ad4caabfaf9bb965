/*
 * Maps a file extension to a media type: the first call reads the system table into a map keyed by
 * lower-case extension, and each call looks only in that map.
 */
#include "platform/net/ContentTypes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/vb/Ascii.h"

namespace net {

namespace {

constexpr const char* kTablePath = "/etc/mime.types";

// Extension (without ".", lower case) to type; the first line naming an
// extension wins.
std::map<std::string, std::string> readTable() {
    std::map<std::string, std::string> table;
    std::ifstream in(kTablePath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string type;
        std::string extension;
        // A line with no type is skipped; emplace leaves an extension already present, which keeps
        // the first line's type.
        if (!(words >> type)) continue;
        while (words >> extension) table.emplace(vb::AsciiLower(extension), type);
    }
    return table;
}

}  // namespace

std::optional<std::string> ContentTypeOf(const std::string& extension) {
    static const std::map<std::string, std::string> table = readTable();
    // Shorter than two characters or lacking the leading "." gives nothing; ".TXT" looks up "txt".
    if (extension.size() < 2 || extension[0] != '.') return std::nullopt;
    const auto it = table.find(vb::AsciiLower(extension.substr(1)));
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace net
