#pragma once
// VB's number conversions and arithmetic rules.
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// Val: the leading decimal number of the text; blanks (spaces, tabs, line feeds)
// anywhere before and inside it are skipped; "&H" and "&O" prefixes read hex and
// octal; no digits give 0. Val("12abc") = 12, Val(" 1 2 ") = 12, Val("1e3") = 1000.
// A number too large for a Double ("1e999") raises 6, as the run-time does.
double Val(std::string_view text);

// Nearest whole number with halves to even (VB's CInt/CLng and the rounding rule
// for pixel sizes); error 6 when out of range.
int32_t CLng(double v);
int16_t CInt(double v);
// CLng/CInt of a text: the number it reads as (locale-free), error 13 otherwise.
int32_t CLng(std::string_view text);
int16_t CInt(std::string_view text);
double CDbl(std::string_view text);  // error 13 when no number
// CBool of a text: "True"/"False" in any case, or a number with 0 false; error 13 otherwise.
bool CBool(std::string_view text);
std::string CStr(double v);  // shortest text, no leading blank, "." decimal
std::string CStr(int32_t v);
std::string CStr(bool v);  // "True" / "False"
// Str: like CStr but a non-negative number gets a leading blank, and a fraction
// below one has no leading zero (Str(0.5) = " .5").
std::string Str(double v);

double Int(double v);  // toward minus infinity
double Fix(double v);  // toward zero
// Round(v, digits): halves to even, as VB's Round.
double Round(double v, int digits = 0);
// Halves away from zero, the rounding Format applies.
double RoundHalfAway(double v, int digits = 0);
// Halves to even to a whole number, no range check.
double RoundHalfEven(double v);

// Integer division and Mod: both operands rounded to whole numbers (halves to
// even) first, result truncated toward zero; error 11 when dividing by zero.
int32_t IntDiv(double a, double b);
int32_t Mod(double a, double b);

// Rnd: the next pseudo-random number in [0, 1). Randomize seeds it from the
// clock, or with a given seed for a repeatable series.
float Rnd();
void Randomize();
void Randomize(uint32_t seed);

}  // namespace vb
