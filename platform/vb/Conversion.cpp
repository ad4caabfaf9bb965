/*
 * Implements VB's number conversions and arithmetic. Val reads leniently through a cursor that
 * skips blanks; CDbl, CLng, CInt and CBool of a text read strictly through ParseNumberText.
 * Rounding goes through nearbyint (halves to even) or through detail::Decimal when places are
 * given. Integer division and Mod first round both operands to Long range. Rnd draws from one
 * engine shared by the whole program. Until Randomize is called, that engine starts from its
 * default seed, so the series repeats on every run. Failures raise vb::Error with the run-time's
 * codes.
 */
#include "platform/vb/Conversion.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/vb/Error.h"
#include "platform/vb/detail/Decimal.h"
#include "platform/vb/detail/NumberText.h"
#include "platform/vb/detail/Utf8.h"

namespace vb {

namespace {

constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;

// Val skips these anywhere before and inside the number.
bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with Val's blanks removed, read left to right.
class ValReader {
public:
    explicit ValReader(std::string_view s) : s_(s) {}
    // Peek moves the cursor past any blanks before it looks, so Next always steps over the
    // character Peek just returned and never over a blank.
    char Peek() {
        while (i_ < s_.size() && IsValBlank(s_[i_])) ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    void Next() { ++i_; }
    // Setting bit 0x20 turns an ASCII capital into its small letter ('H' becomes 'h'). The result
    // is only compared with small letters, so digits are read through Peek instead.
    char PeekLower() { return static_cast<char>(Peek() | 0x20); }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// "&H" / "&O": digits as a 16-bit pattern when they fit, else as a 32-bit one.
double ReadRadixNumber(ValReader& r, int base) {
    uint64_t value = 0;
    for (;;) {
        const char c = r.PeekLower();
        int digit = -1;
        if (IsDigit(r.Peek()))
            digit = r.Peek() - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // A digit outside the base ends the number, so "&O19" reads as 1 because 9 is not an octal
        // digit.
        if (digit < 0 || digit >= base) break;
        value = value * base + static_cast<uint64_t>(digit);
        // The check inside the loop stops the value before it can grow past 32 bits, so it also
        // keeps uint64_t from ever wrapping.
        if (value > 0xFFFFFFFFull) throw Error(err::Overflow);
        r.Next();
    }
    // Example: "&HFFFF" is 65535, which fits 16 bits and wraps to -1. "&H10000" is 65536 and stays
    // 65536 as an int32_t. "&HFFFFFFFF" becomes -1 through the 32-bit cast.
    if (value <= 0xFFFF) return static_cast<int16_t>(value);
    return static_cast<int32_t>(value);
}

void AppendDigits(ValReader& r, std::string& out) {
    for (; IsDigit(r.Peek()); r.Next()) out += r.Peek();
}

// The exponent part, taken only when digits follow the letter.
void AppendExponent(ValReader& r, std::string& out) {
    const char e = r.PeekLower();
    if (e != 'e' && e != 'd') return;
    // The probe is a copy, so "1e" or "1e+" with no digits after it leaves r before the letter and
    // the letter stays unread. A "d" is written as "e", so "1.5D2" becomes "1.5e2", which is 150.
    ValReader probe = r;
    probe.Next();
    std::string exp = "e";
    if (probe.Peek() == '+' || probe.Peek() == '-') {
        exp += probe.Peek();
        probe.Next();
    }
    if (!IsDigit(probe.Peek())) return;
    AppendDigits(probe, exp);
    out += exp;
    r = probe;
}

double CheckedFinite(double v) {
    if (!std::isfinite(v)) throw Error(err::Overflow);
    return v;
}

template <class Int>
Int RoundToInteger(double v) {
    // The test is written negated so that a NaN fails both comparisons and raises 6. Example:
    // CInt(2.5) is 2, while CInt(32767.5) rounds to 32768, which is outside int16_t, so it raises
    // 6.
    const double r = RoundHalfEven(v);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Int>::max())))
        throw Error(err::Overflow);
    return static_cast<Int>(r);
}

int64_t WholeOperand(double v) { return RoundToInteger<int32_t>(v); }

// One series for the whole program, as the run-time keeps one.
std::mt19937& RandomEngine() {
    // The engine is default-constructed, so until Randomize seeds it, it gives the same series on
    // every run.
    static std::mt19937 engine;
    return engine;
}

}  // namespace

double Val(std::string_view text) {
    ValReader r(text);
    // An "&" followed by anything but H or O gives 0, so "&X1" reads as 0.
    if (r.Peek() == '&') {
        r.Next();
        const char kind = r.PeekLower();
        if (kind == 'h' || kind == 'o') {
            r.Next();
            return ReadRadixNumber(r, kind == 'h' ? kHexBase : kOctalBase);
        }
        return 0.0;
    }
    std::string clean;
    // Only a minus sign is kept, because a plus changes nothing.
    if (r.Peek() == '-' || r.Peek() == '+') {
        if (r.Peek() == '-') clean += '-';
        r.Next();
    }
    std::string mantissa;
    AppendDigits(r, mantissa);
    if (r.Peek() == '.') {
        r.Next();
        std::string fraction;
        AppendDigits(r, fraction);
        // A point with no digits after it is dropped: "5." reads as 5, and a lone "." leaves the
        // mantissa empty, which gives 0.
        if (!fraction.empty()) mantissa += "." + fraction;
    }
    if (mantissa.empty()) return 0.0;
    // A fraction with no whole part gets a leading zero, so ".5" becomes "0.5" and "-.5" becomes
    // "-0.5".
    if (mantissa[0] == '.') clean += '0';
    clean += mantissa;
    AppendExponent(r, clean);
    double v = 0.0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // A value out of range with no negative exponent is too large and raises 6. On underflow
    // ("1e-999") from_chars leaves v untouched, so Val returns 0.
    if (res.ec == std::errc::result_out_of_range && clean.find("e-") == std::string::npos) throw Error(err::Overflow);
    return CheckedFinite(v);
}

int32_t CLng(double v) { return RoundToInteger<int32_t>(v); }
int16_t CInt(double v) { return RoundToInteger<int16_t>(v); }
// The text is read as a Double first and then rounded, so CLng("2.5") is 2 and CLng("abc") raises
// 13 from CDbl.
int32_t CLng(std::string_view text) { return CLng(CDbl(text)); }
int16_t CInt(std::string_view text) { return CInt(CDbl(text)); }

double CDbl(std::string_view text) {
    const auto v = detail::ParseNumberText(text);
    if (!v) throw Error(err::TypeMismatch);
    return CheckedFinite(*v);
}

bool CBool(std::string_view text) {
    // The word is lower-cased and trimmed of spaces and tabs before it is compared. " TRUE " is
    // true and "0.0" is false. "yes" fails CDbl and raises 13.
    std::string word = detail::MapCase(text, detail::LowerOf);
    const auto first = word.find_first_not_of(" \t");
    const auto last = word.find_last_not_of(" \t");
    word = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
    if (word == "true") return true;
    if (word == "false") return false;
    return CDbl(text) != 0.0;
}

std::string CStr(double v) { return detail::PlainNumberText(v, detail::kDoubleDigits); }
std::string CStr(int32_t v) { return std::to_string(v); }
std::string CStr(bool v) { return v ? "True" : "False"; }

std::string Str(double v) {
    std::string text = CStr(v);
    // Str writes a fraction below one without its leading zero (" .5", "-.5").
    const size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
    return text[0] == '-' ? text : " " + text;
}

// Int(-2.5) is -3 and Fix(-2.5) is -2.
double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }

double Round(double v, int digits) {
    if (digits < 0) throw Error(err::InvalidCall);
    // With no places the value goes straight to nearbyint: Round(2.5) is 2 and Round(3.5) is 4.
    // With places, the value is rounded at that many places through detail::Decimal.
    if (digits == 0) return RoundHalfEven(v);
    auto d = detail::Decimal::FromDouble(v);
    d.RoundTo(digits, detail::HalfRule::ToEven);
    return d.ToDouble();
}

// Same path as Round with places, but halves move away from zero. Unlike Round, zero places also
// go through Decimal here.
double RoundHalfAway(double v, int digits) {
    auto d = detail::Decimal::FromDouble(v);
    d.RoundTo(digits, detail::HalfRule::AwayFromZero);
    return d.ToDouble();
}

double RoundHalfEven(double v) {
    // nearbyint under the default rounding mode sends exact halves to the even neighbour.
    return std::nearbyint(v);
}

int32_t IntDiv(double a, double b) {
    const int64_t x = WholeOperand(a);
    const int64_t y = WholeOperand(b);
    if (y == 0) throw Error(err::DivisionByZero);
    const int64_t q = x / y;  // C++ truncates toward zero, as the run-time does
    if (q > std::numeric_limits<int32_t>::max()) throw Error(err::Overflow);
    return static_cast<int32_t>(q);
}

int32_t Mod(double a, double b) {
    const int64_t x = WholeOperand(a);
    const int64_t y = WholeOperand(b);
    if (y == 0) throw Error(err::DivisionByZero);
    // Example: Mod(-7, 2) is -1. Mod(5.5, 2) first rounds 5.5 to 6 and gives 0.
    return static_cast<int32_t>(x % y);  // the sign follows the dividend
}

float Rnd() {
    // 24 random bits fill a float's mantissa exactly, so the result never reaches 1.
    constexpr int kDroppedBits = 8;
    constexpr float kScale = 1.0f / 16777216.0f;
    // Each mt19937 draw is 32 bits. Dropping 8 of them leaves 0..16777215, and scaling by 2^-24
    // gives at most 16777215/16777216, which a float holds exactly.
    return static_cast<float>(RandomEngine()() >> kDroppedBits) * kScale;
}

void Randomize() {
    // The upper 32 bits of the tick count are folded into the lower ones, so the whole clock value
    // affects the seed and not just its low half.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    Randomize(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}
// Reseeding with the same number restarts the same series.
void Randomize(uint32_t seed) { RandomEngine().seed(seed); }

}  // namespace vb
