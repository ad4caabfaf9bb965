/*
 * Checks the vb numeric conversions with tables of inputs and expected outputs. They cover Val's
 * lenient scan of leading digits, half-to-even rounding in CLng, CInt and RoundHalfEven, strict
 * text parsing in CDbl, CLng, CInt and CBool, number formatting by CStr and Str, Int, Fix, the two
 * Round variants, IntDiv and Mod on doubles, and a seeded Rnd. Failures are checked through
 * EXPECT_VB_ERROR against vb::err numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VbTestUtil.h"
#include "platform/vb/Conversion.h"

namespace {

TEST(VbConversion, ValReadsTheLeadingNumber) {
    // Val skips blanks, tabs and newlines anywhere, stops at the first character that cannot
    // continue a number, and reads D as an exponent like E; a dangling exponent, as in 1e or 2e+x,
    // keeps the mantissa. Hex of up to four digits reads as signed 16-bit, so &HFFFF is -1, while
    // &H10000 stays 65536.
    const std::pair<const char*, double> cases[] = {
        {"12abc", 12},  {" 1 2", 12}, {" 1 2 ", 12}, {"", 0},           {"-3.5x", -3.5},  {"abc", 0},
        {"1e3", 1000},  {"1D2", 100}, {"1e", 1},     {"2e+x", 2},       {".5", 0.5},      {"1,234", 1},
        {"\t-\n7", -7}, {"+4", 4},    {"-", 0},      {"&HFF", 255},     {"&HFFFF", -1},   {"&H10000", 65536},
        {"&O17", 15},   {"&Hzz", 0},  {"3.", 3},     {"1.5e-2", 0.015}, {"12.5.6", 12.5},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(vb::Val(text), expected) << '"' << text << '"';
    // An exponent past the double range raises Overflow.
    EXPECT_VB_ERROR(vb::Val("1e999"), vb::err::Overflow);
}

TEST(VbConversion, WholeNumbersRoundHalvesToEven) {
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4) and other fractions go to the nearest;
    // the ends of the int32 range still convert.
    const std::pair<double, int32_t> cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.6, 3},
        {0.5, 0},
        {1.5, 2},
        {-0.4, 0},
        {2147483647.4, 2147483647},
        {-2147483648.0, INT32_MIN},
    };
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(vb::CLng(v), expected) << v;
        EXPECT_EQ(vb::RoundHalfEven(v), static_cast<double>(expected)) << v;
    }
    EXPECT_EQ(vb::CInt(12.5), 12);
    EXPECT_EQ(vb::CInt(-32768.4), -32768);
    // CInt has a 16-bit range: 32767.5 would round to 32768, one past the top, so it overflows,
    // while -32768.4 rounds to the lowest value.
    EXPECT_VB_ERROR(vb::CInt(32767.5), vb::err::Overflow);
    EXPECT_VB_ERROR(vb::CInt(-32768.6), vb::err::Overflow);
    EXPECT_VB_ERROR(vb::CLng(2147483647.5), vb::err::Overflow);
    // NaN has no whole value and counts as Overflow.
    EXPECT_VB_ERROR(vb::CLng(std::nan("")), vb::err::Overflow);
}

TEST(VbConversion, TextsToNumbersAndBooleans) {
    // Text is read as a number and then rounded half to even: 2.5 gives 2, and 3.5 gives 4.
    EXPECT_EQ(vb::CLng(" 2.5 "), 2);
    EXPECT_EQ(vb::CInt("3.5"), 4);
    // CDbl accepts a currency sign, thousands commas and parentheses for a negative amount, but it
    // rejects partial numbers that Val would take, such as 12abc or 1e.
    EXPECT_DOUBLE_EQ(vb::CDbl("$1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl("($50.00)"), -50);
    EXPECT_DOUBLE_EQ(vb::CDbl("-15"), -15);
    EXPECT_DOUBLE_EQ(vb::CDbl("1.5E+3"), 1500);
    for (const char* bad : {"", "12abc", "abc", ".", "1e", "--1", "(5"})
        EXPECT_VB_ERROR(vb::CDbl(bad), vb::err::TypeMismatch);
    EXPECT_VB_ERROR(vb::CLng("x"), vb::err::TypeMismatch);
    EXPECT_VB_ERROR(vb::CInt("40000"), vb::err::Overflow);

    // Numeric text is true when nonzero, so 0.0 is false and 7 is true.
    const std::pair<const char*, bool> bools[] = {
        {"True", true}, {"false", false}, {"TRUE", true}, {"0", false}, {"-1", true}, {"7", true}, {"0.0", false},
    };
    for (const auto& [text, expected] : bools) EXPECT_EQ(vb::CBool(text), expected) << text;
    for (const char* bad : {"yes", "", "truth"}) EXPECT_VB_ERROR(vb::CBool(bad), vb::err::TypeMismatch);
}

TEST(VbConversion, NumbersToText) {
    // CStr keeps at most 15 significant digits, which hides the binary error in 0.1 + 0.2. It
    // switches to E notation from 1E+15 upward and below 0.0001, with a signed two-digit exponent.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {45, "45"},
        {45.5, "45.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {123456789.125, "123456789.125"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(vb::CStr(v), expected) << expected;
    EXPECT_EQ(vb::CStr(int32_t{-12}), "-12");
    EXPECT_EQ(vb::CStr(true), "True");
    EXPECT_EQ(vb::CStr(false), "False");

    // Str writes a space where a plus sign would go and drops the zero before the point, so 0.5
    // gives " .5".
    const std::pair<double, const char*> strs[] = {{5, " 5"},    {-5, "-5"},    {0, " 0"},
                                                   {0.5, " .5"}, {-0.5, "-.5"}, {12.25, " 12.25"}};
    for (const auto& [v, expected] : strs) EXPECT_EQ(vb::Str(v), expected) << expected;
}

TEST(VbConversion, IntFixAndRounding) {
    // Int rounds toward minus infinity and Fix toward zero, so they differ only for negative
    // fractions.
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Fix(-2.5), -2);
    EXPECT_EQ(vb::Int(3.7), 3);
    EXPECT_EQ(vb::Fix(3.7), 3);
    struct Case {
        double v;
        int digits;
        double even;
        double away;
    };
    // Round sends halves to even and RoundHalfAway sends them away from zero, at the given number
    // of decimals; inexact doubles such as 1.005 count as exact decimal halves, giving 1.0 and
    // 1.01.
    const Case cases[] = {
        {2.5, 0, 2, 3},        {-2.5, 0, -2, -3},       {0.125, 2, 0.12, 0.13}, {2.675, 2, 2.68, 2.68},
        {0.0005, 3, 0, 0.001}, {7.499, 2, 7.5, 7.5},    {1.005, 2, 1.0, 1.01},  {-0.0049, 2, 0, 0},
        {99.995, 2, 100, 100}, {1234.5, 0, 1234, 1235},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(vb::Round(c.v, c.digits), c.even) << c.v << " " << c.digits;
        EXPECT_DOUBLE_EQ(vb::RoundHalfAway(c.v, c.digits), c.away) << c.v << " " << c.digits;
    }
    // A negative digit count raises InvalidCall.
    EXPECT_VB_ERROR(vb::Round(1.5, -1), vb::err::InvalidCall);
}

TEST(VbConversion, IntegerDivisionAndMod) {
    struct Case {
        double a, b;
        int32_t div, mod;
    };
    const Case cases[] = {
        {7, 2, 3, 1},    {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {10.5, 3, 3, 1}, {11.5, 3, 4, 0}, {7, 2.5, 3, 1}, {143, 2, 71, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::IntDiv(c.a, c.b), c.div) << c.a << " \\ " << c.b;
        EXPECT_EQ(vb::Mod(c.a, c.b), c.mod) << c.a << " Mod " << c.b;
    }
    // 0.4 rounds to 0, so the divisor is zero.
    EXPECT_VB_ERROR(vb::IntDiv(1, 0.4), vb::err::DivisionByZero);
    EXPECT_VB_ERROR(vb::Mod(1, 0), vb::err::DivisionByZero);
    // The quotient 2147483648 and the operand 3e9 both fall outside int32.
    EXPECT_VB_ERROR(vb::IntDiv(-2147483648.0, -1), vb::err::Overflow);
    EXPECT_VB_ERROR(vb::IntDiv(3e9, 2), vb::err::Overflow);
}

TEST(VbConversion, RndIsRepeatableAndBelowOne) {
    // Reseeding with the same number repeats the same sequence, and every value lies in [0, 1).
    vb::Randomize(42);
    std::vector<float> first;
    for (int k = 0; k < 1000; ++k) first.push_back(vb::Rnd());
    for (float r : first) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    vb::Randomize(42);
    for (float r : first) EXPECT_EQ(vb::Rnd(), r);
}

}  // namespace
