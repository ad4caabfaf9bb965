#pragma once
// Character-level helpers shared by the string functions, Format and the
// collection keys. Not part of the run-time's public surface.
//
// A byte that does not start a well-formed UTF-8 sequence counts as one
// character of its own (decoded as U+FFFD), so a stray byte can never make a
// position or length walk off the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb::detail {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character starting at byte i and moves i past it.
char32_t DecodeNext(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

int32_t CharCount(std::string_view s);
// Byte offset just after the first `chars` characters (the text's size when shorter).
size_t ByteOffsetOf(std::string_view s, int32_t chars);

// Letter case over every letter (simple one-to-one mappings). A mapped
// character may take more or fewer UTF-8 bytes than the original (dotless i,
// long s), so positions in a mapped text are counted in characters.
char32_t UpperOf(char32_t cp);
char32_t LowerOf(char32_t cp);
std::string MapCase(std::string_view s, char32_t (*map)(char32_t));
// The text as upper-case characters, one per character of the original (a
// stray byte keeps a value of its own above the code range, so two different
// stray bytes never compare equal).
std::u32string UpperChars(std::string_view s);

// Windows-1252: code of a character (-1 when the code page has none) and back.
int AnsiCodeOf(char32_t cp);
char32_t CharOfAnsi(uint8_t code);

}  // namespace vb::detail
