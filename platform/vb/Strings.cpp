/*
 * Implements VB string functions over UTF-8 text, converting between 1-based character positions
 * and byte offsets with ByteAtChar, CharAtByte and ByteOffsetOf. Case-insensitive searches work on
 * upper-cased code points and map each hit back to the original text. Bad counts or start
 * positions raise err::InvalidCall. The Windows-1252 conversions send each character through the
 * code-page table one at a time.
 */
#include "platform/vb/Strings.h"

#include <algorithm>

#include "platform/vb/AnsiReferences.h"
#include "platform/vb/Error.h"
#include "platform/vb/detail/Utf8.h"

namespace vb {

using detail::ByteOffsetOf;
using detail::CharCount;

namespace {

constexpr char kSpace = ' ';
constexpr int kQuestionMark = '?';

void RequireNonNegative(int32_t n) {
    if (n < 0) throw Error(err::InvalidCall);
}

// Byte position of a character position counted from 1.
size_t ByteAtChar(std::string_view s, int32_t position) { return ByteOffsetOf(s, position - 1); }

// Character position (1-based) of a byte offset.
int32_t CharAtByte(std::string_view s, size_t offset) { return CharCount(s.substr(0, offset)) + 1; }

}  // namespace

int32_t Len(std::string_view s) { return CharCount(s); }

std::string Left(std::string_view s, int32_t n) {
    RequireNonNegative(n);
    return std::string(s.substr(0, ByteOffsetOf(s, n)));
}

std::string Right(std::string_view s, int32_t n) {
    RequireNonNegative(n);
    const int32_t len = Len(s);
    // If n is at least the length, the whole text is returned. Otherwise the cut starts at
    // character len - n: for "héllo" with n = 2, it starts at index 3 and gives "lo".
    if (n >= len) return std::string(s);
    return std::string(s.substr(ByteOffsetOf(s, len - n)));
}

std::string Mid(std::string_view s, int32_t start) {
    if (start < 1) throw Error(err::InvalidCall);
    return std::string(s.substr(ByteAtChar(s, start)));
}

std::string Mid(std::string_view s, int32_t start, int32_t length) {
    if (start < 1) throw Error(err::InvalidCall);
    RequireNonNegative(length);
    const std::string_view rest = s.substr(ByteAtChar(s, start));
    return std::string(rest.substr(0, ByteOffsetOf(rest, length)));
}

int32_t InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int32_t InStr(int32_t start, std::string_view s, std::string_view find) {
    if (start < 1) throw Error(err::InvalidCall);
    // A start past the last character returns 0 even for an empty find, so the empty-find rule
    // applies only inside the text.
    if (s.empty() || start > Len(s)) return 0;
    if (find.empty()) return start;
    const size_t from = ByteAtChar(s, start);
    const size_t hit = s.find(find, from);
    // The byte offset of the hit becomes a character position by counting the characters before
    // it.
    return hit == std::string_view::npos ? 0 : CharAtByte(s, hit);
}

// The texts are compared as upper-case characters, one per character of the
// original, so a position found there is the character position in the
// original even where a letter's case takes a different number of bytes.
int32_t InStr(int32_t start, std::string_view s, std::string_view find, CompareMethod method) {
    if (method == CompareMethod::Binary) return InStr(start, s, find);
    if (start < 1) throw Error(err::InvalidCall);
    const std::u32string text = detail::UpperChars(s);
    if (text.empty() || start > static_cast<int32_t>(text.size())) return 0;
    if (find.empty()) return start;
    // start - 1 is a 0-based index into the upper-cased characters: start 3 searches from index 2.
    const size_t hit = text.find(detail::UpperChars(find), static_cast<size_t>(start - 1));
    return hit == std::u32string::npos ? 0 : static_cast<int32_t>(hit) + 1;
}

int32_t InStrRev(std::string_view s, std::string_view find, int32_t start) {
    // -1 means "from the end"; 0 and any other negative number are errors.
    if (start == 0 || start < -1) throw Error(err::InvalidCall);
    const int32_t len = Len(s);
    if (start == -1) start = len;
    // A start past the length gives 0 rather than being clamped to the length.
    if (s.empty() || start > len) return 0;
    if (find.empty()) return start;
    // Only a match lying wholly within the first `start` characters counts.
    const std::string_view head = s.substr(0, ByteOffsetOf(s, start));
    const size_t hit = head.rfind(find);
    // head is a prefix of s, so the hit's byte offset is the same in both.
    return hit == std::string_view::npos ? 0 : CharAtByte(s, hit);
}

std::string UCase(std::string_view s) { return detail::MapCase(s, detail::UpperOf); }
std::string LCase(std::string_view s) { return detail::MapCase(s, detail::LowerOf); }

std::string LTrim(std::string_view s) {
    const size_t first = s.find_first_not_of(kSpace);
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string RTrim(std::string_view s) {
    const size_t last = s.find_last_not_of(kSpace);
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    // An empty find would match everywhere without advancing, so the text is returned as it is.
    if (find.empty()) return std::string(s);
    std::string out;
    size_t from = 0;
    // The search resumes after each replaced match, so replacements are never rescanned:
    // Replace("aaa", "aa", "b") gives "ba".
    for (size_t hit; (hit = s.find(find, from)) != std::string_view::npos; from = hit + find.size()) {
        out.append(s.substr(from, hit - from));
        out.append(with);
    }
    out.append(s.substr(from));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
    std::vector<std::string> items;
    if (s.empty()) return items;
    if (sep.empty()) {
        items.emplace_back(s);
        return items;
    }
    size_t from = 0;
    // Adjacent or trailing separators produce empty items: Split("a,,b,", ",") gives "a", "", "b",
    // "".
    for (size_t hit; (hit = s.find(sep, from)) != std::string_view::npos; from = hit + sep.size())
        items.emplace_back(s.substr(from, hit - from));
    items.emplace_back(s.substr(from));
    return items;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep, CompareMethod method) {
    if (method == CompareMethod::Binary || sep.empty()) return Split(s, sep);
    std::vector<std::string> items;
    if (s.empty()) return items;
    const std::u32string text = detail::UpperChars(s);
    const std::u32string folded = detail::UpperChars(sep);
    // Items are cut from the original at character positions found in the
    // upper-case characters.
    size_t fromChar = 0;
    size_t fromByte = 0;
    for (size_t hit; (hit = text.find(folded, fromChar)) != std::u32string::npos;) {
        // The character distance from the last cut is turned into bytes measured from fromByte,
        // which keeps the byte cursor and the character cursor in step.
        const size_t hitByte = fromByte + ByteOffsetOf(s.substr(fromByte), static_cast<int32_t>(hit - fromChar));
        items.emplace_back(s.substr(fromByte, hitByte - fromByte));
        fromChar = hit + folded.size();
        // The separator is skipped by its character count in the original, whose byte length can
        // differ from sep's.
        fromByte = hitByte + ByteOffsetOf(s.substr(hitByte), static_cast<int32_t>(folded.size()));
    }
    items.emplace_back(s.substr(fromByte));
    return items;
}

std::string Join(const std::vector<std::string>& items, std::string_view sep) {
    std::string out;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out.append(sep);
        out.append(items[k]);
    }
    return out;
}

std::string Space(int32_t n) {
    RequireNonNegative(n);
    return std::string(static_cast<size_t>(n), kSpace);
}

std::string String(int32_t n, std::string_view ch) {
    RequireNonNegative(n);
    if (ch.empty()) throw Error(err::InvalidCall);
    // Only the bytes of the first character, which may be multibyte, are repeated: String(3, "éx")
    // gives "ééé".
    const std::string_view first = ch.substr(0, ByteOffsetOf(ch, 1));
    std::string out;
    out.reserve(first.size() * static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) out.append(first);
    return out;
}

int StrComp(std::string_view a, std::string_view b, bool textCompare) {
    // Byte order of UTF-8 is the order of the character codes.
    int c = 0;
    if (textCompare)
        c = detail::UpperChars(a).compare(detail::UpperChars(b));
    else
        c = a.compare(b);
    // The compare result is reduced to -1, 0 or 1 whatever its magnitude.
    return (c > 0) - (c < 0);
}

// A character missing from the code page is reported as 63 rather than as no value.
int Asc(std::string_view s) { return AnsiCode(s).value_or(kQuestionMark); }

std::optional<int> AnsiCode(std::string_view s) {
    if (s.empty()) throw Error(err::InvalidCall);
    size_t i = 0;
    // Only the first character is decoded; the advanced index is discarded.
    const int code = detail::AnsiCodeOf(detail::DecodeNext(s, i));
    return code < 0 ? std::nullopt : std::optional<int>(code);
}

std::string Chr(int code) {
    if (code < 0 || code > 255) throw Error(err::InvalidCall);
    std::string out;
    detail::AppendUtf8(out, detail::CharOfAnsi(static_cast<uint8_t>(code)));
    return out;
}

std::string ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const int code = detail::AnsiCodeOf(detail::DecodeNext(utf8, i));
        // Each input character yields exactly one output byte.
        out += static_cast<char>(code < 0 ? kQuestionMark : code);
    }
    return out;
}

std::string ToAnsiReferences(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = detail::DecodeNext(utf8, i);
        const int code = detail::AnsiCodeOf(cp);
        if (code >= 0)
            out += static_cast<char>(code);
        else
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
    }
    return out;
}

std::string FromAnsi(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    // Each byte becomes one character, so the result's character count equals the input's byte
    // count.
    for (const char c : ansi) detail::AppendUtf8(out, detail::CharOfAnsi(static_cast<uint8_t>(c)));
    return out;
}

std::string Hex(int32_t v) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // The unsigned copy makes the shifts logical, so a negative value ends after eight digits. The
    // do-while gives "0" for zero.
    auto u = static_cast<uint32_t>(v);
    std::string out;
    do {
        out += kDigits[u & 0xF];
        u >>= 4;
    } while (u != 0);
    // The digits were collected least significant first.
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace vb
