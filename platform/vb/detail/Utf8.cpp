#include "platform/vb/detail/Utf8.h"

#include <array>

#include <QChar>

namespace vb::detail {

namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the sequence a lead byte opens, 0 for a byte that opens none.
constexpr int SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Windows-1252 codes 0x80..0x9F. The five codes the page leaves undefined map to
// the C1 control of the same number, as the system's conversion does, so every
// byte survives a round trip.
constexpr std::array<char32_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t DecodeNext(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int len = SequenceLength(lead);
    if (len == 1) {
        ++i;
        return lead;
    }
    if (len == 0 || i + len > s.size()) {
        ++i;
        return kReplacementChar;
    }
    char32_t cp = lead & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) {
            ++i;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return kReplacementChar;
    }
    i += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int32_t CharCount(std::string_view s) {
    int32_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) DecodeNext(s, i);
    return n;
}

size_t ByteOffsetOf(std::string_view s, int32_t chars) {
    size_t i = 0;
    for (int32_t n = 0; n < chars && i < s.size(); ++n) DecodeNext(s, i);
    return i;
}

// Every letter the character database knows has its case, not only the
// code page's: a password typed in Cyrillic or Greek must match whatever case
// it was typed in. The simple (one character to one character) mappings are
// used, so a text keeps its number of characters.
char32_t UpperOf(char32_t cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - ('a' - 'A') : cp;
    return QChar::toUpper(cp);
}

char32_t LowerOf(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
    return QChar::toLower(cp);
}

std::string MapCase(std::string_view s, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if (byte < 0x80) {  // the common case, without decoding
            out += static_cast<char>(map(byte));
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t cp = DecodeNext(s, i);
        // A stray byte is copied as it is rather than widened to U+FFFD.
        if (cp == kReplacementChar && i - start == 1)
            out += s[start];
        else
            AppendUtf8(out, map(cp));
    }
    return out;
}

std::u32string UpperChars(std::string_view s) {
    constexpr char32_t kStrayBase = 0x110000;
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        const char32_t cp = DecodeNext(s, i);
        if (cp == kReplacementChar && i - start == 1)
            out += kStrayBase + static_cast<unsigned char>(s[start]);
        else
            out += UpperOf(cp);
    }
    return out;
}

int AnsiCodeOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (size_t k = 0; k < kAnsiHigh.size(); ++k)
        if (kAnsiHigh[k] == cp) return static_cast<int>(0x80 + k);
    return -1;
}

char32_t CharOfAnsi(uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) return kAnsiHigh[code - 0x80];
    return code;
}

}  // namespace vb::detail
