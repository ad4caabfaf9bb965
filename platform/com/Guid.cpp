/*
 * Converts identifiers between their 128-bit fields and the braced registry text: ToString formats
 * the upper-case braced form, and Parse reads it back by checking the four dash positions and then
 * reading each field with the hex helpers below.
 */
#include "platform/com/Guid.h"

#include <cstdio>

namespace com {

namespace {

constexpr size_t kBareLength = 36;  // 8-4-4-4-12 with four dashes

// Maps one hex digit of either case to 0 to 15; -1 marks any other character, which ReadHex
// rejects.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false on any other character.
bool ReadHex(std::string_view s, size_t pos, size_t digits, uint64_t& out) {
    // Reset on each call, so a value left from an earlier field never carries over.
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        int v = HexValue(s[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

}  // namespace

std::string Guid::ToString() const {
    char buf[40];
    // 38 characters plus the terminator fit in the 40-byte buffer.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3, data4[0],
                  data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buf;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Braces are stripped only as a matched pair around exactly 36 characters; a single brace
    // leaves 37 characters and fails the length check.
    if (text.size() == kBareLength + 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, kBareLength);
    if (text.size() != kBareLength) return std::nullopt;
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    Guid g;
    uint64_t v = 0;
    if (!ReadHex(text, 0, 8, v)) return std::nullopt;
    g.data1 = static_cast<uint32_t>(v);
    if (!ReadHex(text, 9, 4, v)) return std::nullopt;
    g.data2 = static_cast<uint16_t>(v);
    if (!ReadHex(text, 14, 4, v)) return std::nullopt;
    g.data3 = static_cast<uint16_t>(v);
    // Each pair of hex digits in the last two groups is one byte, and position 23 is skipped as
    // the dash: "...-1234-56789ABCDEF0" gives data4 {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE,
    // 0xF0}.
    const size_t bytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePos[i], 2, v)) return std::nullopt;
        g.data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

}  // namespace com
