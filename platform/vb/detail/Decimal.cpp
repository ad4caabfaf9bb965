/*
 * Turns doubles into Decimal digits by parsing std::to_chars' scientific text, and turns them back
 * by building "0.digits e exponent" text for std::from_chars, so neither direction depends on the
 * locale. RoundTo works on the digit string itself. RoundsUp picks the direction, and Increment
 * carries a unit through the kept digits. IntegerDigits, FractionDigits and FractionLength then
 * read the digits on either side of the point.
 */
#include "platform/vb/detail/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vb::detail {

namespace {

// Enough room for any double in scientific form.
constexpr size_t kBufferSize = 64;

// Reads to_chars' scientific form "-d.ddde+XX" into digits and exponent.
Decimal FromScientific(std::string_view text) {
    Decimal d;
    size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') d.digits += text[i];
    int exp10 = 0;
    // Skips the 'e' and an optional '+', which from_chars does not accept, though it does accept
    // '-'.
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    // to_chars writes d.ddd × 10^exp10, and Decimal holds 0.dddd × 10^exponent, hence the +1:
    // "1.25e+02" becomes digits "125" with exponent 3.
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
    return d;
}

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Adds one unit in the last kept digit.
void Increment(Decimal& d) {
    // Nines turn to zeros as the carry moves left; "999" with exponent 2 becomes "1000" with
    // exponent 3, that is 100. The zeros are stripped later by RoundTo.
    int k = static_cast<int>(d.digits.size()) - 1;
    for (; k >= 0; --k) {
        if (d.digits[k] != '9') {
            ++d.digits[k];
            return;
        }
        d.digits[k] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.exponent;
}

// keep indexes the first dropped digit. A dropped 5 with any digit after it is more than a half,
// since no trailing zeros are stored. An exact half under ToEven rounds up only after an odd kept
// digit: "35" goes to 4, "25" to 2. With nothing kept, it rounds down.
bool RoundsUp(const Decimal& d, size_t keep, HalfRule rule) {
    const char first = d.digits[keep];
    if (first != '5') return first > '5';
    if (keep + 1 < d.digits.size()) return true;  // more than a half
    if (rule == HalfRule::AwayFromZero) return true;
    return keep > 0 && ((d.digits[keep - 1] - '0') % 2 == 1);
}

}  // namespace

Decimal Decimal::FromDouble(double v) {
    if (v == 0 || !std::isfinite(v)) return {};
    std::array<char, kBufferSize> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    return FromScientific(std::string_view(buf.data(), r.ptr - buf.data()));
}

Decimal Decimal::FromDouble(double v, int significant) {
    if (v == 0 || !std::isfinite(v)) return {};
    std::array<char, kBufferSize> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific, significant - 1);
    return FromScientific(std::string_view(buf.data(), r.ptr - buf.data()));
}

void Decimal::RoundTo(int decimals, HalfRule rule) {
    // keepSigned counts the digits that stay. 2.675 is "2675" with exponent 1, so RoundTo(2) keeps
    // 3 digits; the 5 after the odd 7 rounds up to "268".
    const long keepSigned = static_cast<long>(exponent) + decimals;
    if (IsZero() || keepSigned >= static_cast<long>(digits.size())) return;
    // The first digit lies beyond the last decimal kept: 0.004 ("4", exponent -2) rounded to 1
    // decimal gives keep -1, which is zero.
    if (keepSigned < 0) {
        *this = {};
        return;
    }
    const auto keep = static_cast<size_t>(keepSigned);
    const bool up = RoundsUp(*this, keep, rule);
    digits.resize(keep);
    if (up) {
        // With nothing kept, Increment turns the empty digits into "1" one place up.
        Increment(*this);
    }
    StripTrailingZeros(*this);
    // A value that rounded to zero loses its sign, so no "-0" results.
    if (IsZero()) negative = false;
}

std::string Decimal::IntegerDigits() const {
    if (exponent <= 0) return {};
    std::string out = digits.substr(0, static_cast<size_t>(exponent));
    // Pads with zeros when the exponent passes the digits: "12" with exponent 4 gives "1200".
    out.append(static_cast<size_t>(exponent) - out.size(), '0');
    return out;
}

std::string Decimal::FractionDigits(int count) const {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // A negative index is a leading zero after the point: 0.05 ("5", exponent -1) gives "050"
        // for a count of 3.
        const long index = static_cast<long>(exponent) + k;
        out += (index >= 0 && index < static_cast<long>(digits.size())) ? digits[index] : '0';
    }
    return out;
}

int Decimal::FractionLength() const {
    // "125" with exponent 1 (1.25) has 2 digits after the point.
    const int len = static_cast<int>(digits.size()) - exponent;
    return len > 0 ? len : 0;
}

double Decimal::ToDouble() const {
    if (IsZero()) return 0.0;
    // "0.125e3" reads back as 125.
    std::string text = negative ? "-0." : "0.";
    text += digits;
    text += 'e';
    text += std::to_string(exponent);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace vb::detail
