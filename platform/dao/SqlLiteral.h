#pragma once
// Values written into SQL text: the one way the program spells a value inside
// a statement it builds. Never through the process locale (Qt sets it from the
// user's environment, and "12,5" would split a VALUES list in two).
//
//   text     between single quotes, quotes inside doubled: 'O''Neil'
//   numbers  plain digits through std::to_chars; fractions with "." and at most
//            15 significant digits, never an exponent
//   dates    the day serial as a number (dates are stored as serials)
//   booleans -1 and 0, as Yes/No fields store them
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Date.h"

namespace dao::sql {

namespace detail {

inline constexpr int kSignificantDigits = 15;
inline constexpr int kBufferSize = 400;  // the longest fixed form of a double

inline std::string Fixed(double value, int decimals) {
    char buffer[kBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

}  // namespace detail

inline std::string Text(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

inline std::string Integer(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Up to 15 significant digits (what a stored Double shows back), trailing
// zeros dropped; infinities and NaN, which no column can hold, write 0.
inline std::string Number(double value) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, detail::kSignificantDigits - 1 - magnitude);
    std::string text = detail::Fixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// A fixed number of decimals, as money amounts are written ("12.50").
inline std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    return detail::Fixed(value, decimals);
}

inline std::string Date(vb::Date date) { return Number(date.serial); }

inline std::string Boolean(bool value) { return value ? "-1" : "0"; }

}  // namespace dao::sql
