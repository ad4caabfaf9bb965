#pragma once
// Whole-text conversion for markup a browser reads in the ANSI code page.
#include <string>
#include <string_view>

namespace vb {

// As ToAnsi, except that a character the code page cannot hold is written as
// its numeric character reference ("&#" and its code point in decimal, ";"),
// which an HTML or XML reader turns back into the character.
std::string ToAnsiReferences(std::string_view utf8);

}  // namespace vb
