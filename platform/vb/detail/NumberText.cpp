/*
 * Reads number text locale-free. ParseNumberText trims blanks and takes enclosing parentheses as a
 * minus. It tries the &H/&O radix form first; failing that, it walks a Cursor over an optional
 * "$", sign and "$". ReadMantissaAndExponent then copies only digits, '.', 'e' and the exponent's
 * sign into clean ASCII for std::from_chars, and the whole text must be used up. PlainNumberText
 * rounds to `significant` digits through Decimal. It then writes either mantissa-and-exponent form
 * or fixed digits, depending on the power of ten of the first digit.
 */
#include "platform/vb/detail/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/vb/detail/Decimal.h"

namespace vb::detail {

namespace {

// A first digit below 10^-4 switches to exponent form.
constexpr int kLowestFixedExponent = -4;  // 0.0001 is written out, 0.00001 is 1E-05
constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "&H1F" / "&O17": a 16- or 32-bit pattern, as the run-time reads it (&HFFFF is -1).
std::optional<double> ParseRadix(std::string_view s) {
    if (s.size() < 3 || s[0] != '&') return std::nullopt;
    // OR-ing in 0x20 lowercases an ASCII letter, so "&h" and "&H" read alike.
    const char kind = static_cast<char>(s[1] | 0x20);
    const int base = kind == 'h' ? kHexBase : kind == 'o' ? kOctalBase : 0;
    if (base == 0) return std::nullopt;
    uint64_t value = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), value, base);
    // All of the rest must be digits of the base, so "&H1G" is no number.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    // Sixteen-bit patterns read as signed Int16 (&H8000 is -32768) and 32-bit ones as Int32;
    // anything longer becomes infinity, which callers treat as an overflow.
    if (value <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(value));
    if (value <= 0xFFFFFFFFull) return static_cast<double>(static_cast<int32_t>(value));
    return std::numeric_limits<double>::infinity();
}

struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
};

// Digits with "," grouping, then an optional fraction and exponent, into a clean
// ASCII number for from_chars. False when no digit was read.
bool ReadMantissaAndExponent(Cursor& c, std::string& clean) {
    bool anyDigit = false;
    // Commas are skipped anywhere in the whole part and never checked for grouping, so "1,2,3"
    // reads 123.
    for (; IsDigit(c.Peek()) || c.Peek() == ','; ++c.i) {
        if (c.Peek() == ',') continue;
        clean += c.Peek();
        anyDigit = true;
    }
    if (c.Take('.')) {
        clean += '.';
        for (; IsDigit(c.Peek()); ++c.i) {
            clean += c.Peek();
            anyDigit = true;
        }
    }
    // A lone "." or "$" is no number.
    if (!anyDigit) return false;
    const char e = static_cast<char>(c.Peek() | 0x20);
    // D marks an exponent just as E does, and is written as 'e' for from_chars.
    if (e == 'e' || e == 'd') {
        ++c.i;
        clean += 'e';
        if (c.Peek() == '+' || c.Peek() == '-') clean += c.s[c.i++];
        // An exponent marker needs a digit, so "1E" and "1E+" fail.
        if (!IsDigit(c.Peek())) return false;
        for (; IsDigit(c.Peek()); ++c.i) clean += c.Peek();
    }
    return true;
}

}  // namespace

std::optional<double> ParseNumberText(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    // "(12)" reads -12. With the sign taken by the parentheses, no sign is accepted inside, so
    // "(-5)" is no number.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    if (auto radix = ParseRadix(s)) return negative ? -*radix : *radix;

    Cursor c{s};
    // Taking '$' on both sides of the sign lets "$-5" and "-$5" both read -5.
    c.Take('$');
    if (!negative && (c.Peek() == '-' || c.Peek() == '+')) negative = c.s[c.i++] == '-';
    c.Take('$');
    std::string clean;
    if (!ReadMantissaAndExponent(c, clean) || !c.AtEnd()) return std::nullopt;

    double value = 0.0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large is an overflow for the caller.
        value = clean.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::string PlainNumberText(double v, int significant) {
    const Decimal d = Decimal::FromDouble(v, significant);
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    // sci is the power of ten of the first digit: "125" with exponent 3 has sci 2 (1.25E+02).
    const int sci = d.exponent - 1;
    // With 15 digits, 1E15 has sci 15 and goes to exponent form; 0.00001 has sci -5 and gives
    // "1E-05", while 123456 stays fixed.
    if (sci >= significant || sci < kLowestFixedExponent) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += sci < 0 ? "E-" : "E+";
        const int mag = std::abs(sci);
        // The exponent always has at least two digits.
        if (mag < 10) out += '0';
        out += std::to_string(mag);
        return out;
    }
    const std::string whole = d.IntegerDigits();
    // A value below one gets "0" before the point: 0.25 gives "0.25".
    out += whole.empty() ? "0" : whole;
    if (d.FractionLength() > 0) {
        out += '.';
        out += d.FractionDigits(d.FractionLength());
    }
    return out;
}

}  // namespace vb::detail
