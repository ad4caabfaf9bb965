#pragma once
// ASCII letter case for names the platform keeps (window classes, property
// names, registry keys, format tokens, SQL words). Only A-Z change: bytes of
// UTF-8 sequences pass untouched, and the process locale (which Qt sets from
// the environment) plays no part. User texts go through LCase/UCase instead.
#include <algorithm>
#include <string>
#include <string_view>

namespace vb {

constexpr char AsciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

inline std::string AsciiLower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

constexpr char AsciiUpper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

inline std::string AsciiUpper(std::string_view s) {
    std::string upper(s);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

constexpr bool AsciiEqualsNoCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace vb
