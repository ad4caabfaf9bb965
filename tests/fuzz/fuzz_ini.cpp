// The settings reader and writer on any file text and any names: nothing
// crashes, a refused write leaves the file as it was, and an accepted write
// reads back (trimmed) without losing any other key of the section.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/ini/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int32_t kBufferSize = 1 << 16;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string content = in.ConsumeRemainingBytesAsString();
    const std::string file =
        fuzz::WriteScratch("fuzz.ini", reinterpret_cast<const uint8_t*>(content.data()), content.size());

    std::string out;
    ini::GetPrivateProfileStringA(section, key, "default", out, kBufferSize, file);
    ini::GetPrivateProfileStringA(section, key, "", out, 3, file);
    const auto keysBefore = ini::GetPrivateProfileKeyNames(section, file);

    if (ini::WritePrivateProfileStringA(section, key, value, file) == 0) {
        if (Slurp(file) != content) fuzz::Violated("a refused write changed the file");
        return 0;
    }
    ini::GetPrivateProfileStringA(section, key, "\x01missing", out, kBufferSize, file);
    if (out != Trimmed(value)) fuzz::Violated("a written value does not read back");
    const auto keysAfter = ini::GetPrivateProfileKeyNames(section, file);
    // The key written may change its letter case; every other key stays as it was.
    for (const auto& k : keysBefore) {
        const bool kept =
            SameIgnoringCase(k, Trimmed(key)) || std::find(keysAfter.begin(), keysAfter.end(), k) != keysAfter.end();
        if (!kept) fuzz::Violated("a write lost another key of the section");
    }
    const bool added = std::none_of(keysBefore.begin(), keysBefore.end(),
                                    [&](const std::string& k) { return SameIgnoringCase(k, Trimmed(key)); });
    if (keysAfter.size() != keysBefore.size() + (added ? 1 : 0)) fuzz::Violated("a write changed the key count");
    return 0;
}
