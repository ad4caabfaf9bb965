#pragma once
// A double as decimal digits, so that rounding to a number of decimals works on
// the digits a person sees (2.675 rounds like the text "2.675", not like its
// binary neighbour 2.67499999...). Also the one place numbers become text
// without the process locale. Not part of the run-time's public surface.
#include <string>

namespace vb::detail {

enum class HalfRule { ToEven, AwayFromZero };

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    int exponent = 0;    // value = 0.digits x 10^exponent

    // The shortest digits that read back as v.
    static Decimal FromDouble(double v);
    // v with at most `significant` significant digits.
    static Decimal FromDouble(double v, int significant);

    bool IsZero() const { return digits.empty(); }
    // Rounds to `decimals` digits after the point.
    void RoundTo(int decimals, HalfRule rule);
    // The digits before the point ("" for a value below one).
    std::string IntegerDigits() const;
    // Exactly `count` digits after the point (zeros added, nothing rounded).
    std::string FractionDigits(int count) const;
    // Number of digits after the point that are not trailing zeros.
    int FractionLength() const;
    double ToDouble() const;
};

}  // namespace vb::detail
