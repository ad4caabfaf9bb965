#pragma once
// Reading and writing numbers as text, locale-free. Not part of the run-time's
// public surface.
#include <optional>
#include <string>
#include <string_view>

namespace vb::detail {

// A text that reads wholly as a number: blanks around it, a sign or enclosing
// parentheses for a negative, a "$", "," grouping in the whole part, a "."
// fraction, an exponent (E or D), or an "&H"/"&O" prefix. Empty when it is no
// number; an infinity when it is one too large for a Double.
std::optional<double> ParseNumberText(std::string_view text);

// The run-time's plain text of a number: up to `significant` digits, "." as the
// decimal point, exponent form below 1E-04 and from 1E+15 on (7 digits for a
// Single, 15 for a Double).
std::string PlainNumberText(double v, int significant);

inline constexpr int kDoubleDigits = 15;
inline constexpr int kSingleDigits = 7;

}  // namespace vb::detail
