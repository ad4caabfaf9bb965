#pragma once
// Tokens of a Jet SQL text. Keywords are plain words (compared without regard
// to case by the parser); [bracketed] names keep blanks and dots as written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dao::jet::detail {

enum class Tok {
    End,
    Word,     // name or keyword
    Bracket,  // [name], text without the brackets
    Number,   // decimal literal, text as written
    String,   // 'text' or "text", value with doubled quotes undone
    Symbol,   // operator or punctuation, or "?" (a parameter)
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    size_t pos = 0;  // byte offset of the token's first character
    size_t end = 0;  // byte offset just past the token
};

// Throws vb::Error 3075 for an unterminated literal or name or a character
// that belongs to no token.
std::vector<Token> Tokenize(std::string_view sql);

}  // namespace dao::jet::detail
