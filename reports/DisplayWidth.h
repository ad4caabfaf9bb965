#pragma once
// The width of text in a fixed-width layout, counted in columns as a terminal
// or a monospace editor shows it.
#include <cstddef>
#include <string_view>

namespace reports {

// 2 for a wide or full-width character or an emoji, 0 for a combining mark or
// a joiner, 1 for any other.
int CharacterWidth(char32_t c);

// The columns the UTF-8 text takes.
size_t DisplayWidth(std::string_view text);

// The longest start of the text that takes at most `columns` columns (a
// character is never split, and combining marks stay with their letter);
// `width` is set to the columns it takes.
std::string_view Columns(std::string_view text, size_t columns, size_t& width);

}  // namespace reports
