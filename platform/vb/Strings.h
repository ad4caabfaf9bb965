#pragma once
// VB's string functions. Texts are UTF-8; every position and length counts
// characters, not bytes. Positions are 1-based as in VB.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t n);
std::string Right(std::string_view s, int32_t n);
std::string Mid(std::string_view s, int32_t start);  // start >= 1, error 5 otherwise
std::string Mid(std::string_view s, int32_t start, int32_t length);
// 0 when not found; start past the end gives 0; empty find gives start.
int32_t InStr(std::string_view s, std::string_view find);
int32_t InStr(int32_t start, std::string_view s, std::string_view find);
int32_t InStrRev(std::string_view s, std::string_view find, int32_t start = -1);
// Text comparison ignores the case of every letter, in any script.
enum class CompareMethod { Binary, Text };
int32_t InStr(int32_t start, std::string_view s, std::string_view find, CompareMethod method);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Trim(std::string_view s);  // spaces only (CR, LF and tabs stay)
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
// Split("", sep) gives no items at all (an empty array); an empty separator
// gives the whole text as the one item.
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::vector<std::string> Split(std::string_view s, std::string_view sep, CompareMethod method);
std::string Join(const std::vector<std::string>& items, std::string_view sep);
std::string Space(int32_t n);
std::string String(int32_t n, std::string_view ch);  // the first character repeated
// Binary comparison by character code: -1, 0, 1. textCompare ignores letter case.
int StrComp(std::string_view a, std::string_view b, bool textCompare = false);

// The ANSI code page is Windows-1252.
// Asc: the code of the first character in Windows-1252 (error 5 for an empty text;
// a character outside the code page gives 63, "?").
int Asc(std::string_view s);
// The code of the first character in Windows-1252, none for a character the
// code page lacks (error 5 for an empty text): what a caller that stores the
// code tells apart from a real "?".
std::optional<int> AnsiCode(std::string_view s);
// Chr: the character of a Windows-1252 code as UTF-8 (error 5 outside 0..255).
std::string Chr(int code);
// Whole-text conversions for files and peers that read bytes.
std::string ToAnsi(std::string_view utf8);  // unmappable characters become '?'
std::string FromAnsi(std::string_view ansi);

// Hex: upper-case hexadecimal digits; a negative number shows its 32-bit two's
// complement (Hex(-1) = "FFFFFFFF").
std::string Hex(int32_t v);

}  // namespace vb
