/*
 * Splits a Jet SQL text into tokens in one left-to-right pass, skipping blanks between them and
 * closing the list with an End token whose offsets both equal the text's length. Next picks the
 * token kind from its first character and records the token's byte span, while the kind-specific
 * readers advance pos_ and supply the text. A character that starts no token, or an unclosed
 * bracket or quote, throws a syntax error quoting the text from the failing position to its end.
 */
#include "platform/dao/jet/Lexer.h"

#include "platform/dao/jet/Errors.h"

namespace dao::jet::detail {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of multi-byte UTF-8 characters may appear in names.
bool IsWordStart(char c) {
    // Every byte from 0x80 up counts as a letter, so a name written in UTF-8 reads as one Word
    // without being decoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordPart(char c) { return IsWordStart(c) || IsDigit(c); }

class Lexer {
public:
    explicit Lexer(std::string_view sql) : sql_(sql) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        for (;;) {
            while (pos_ < sql_.size() && IsBlank(sql_[pos_])) ++pos_;
            if (pos_ >= sql_.size()) break;
            out.push_back(Next());
        }
        out.push_back(Token{Tok::End, {}, sql_.size(), sql_.size()});
        return out;
    }

private:
    Token Next() {
        const size_t start = pos_;
        const char c = sql_[pos_];
        Token t;
        if (c == '[') {
            t = Bracketed();
        } else if (c == '\'' || c == '"') {
            t = Quoted(c);
        } else if (IsDigit(c) || (c == '.' && pos_ + 1 < sql_.size() && IsDigit(sql_[pos_ + 1]))) {
            t = Number();
        } else if (IsWordStart(c)) {
            while (pos_ < sql_.size() && IsWordPart(sql_[pos_])) ++pos_;
            t = Token{Tok::Word, std::string(sql_.substr(start, pos_ - start)), start, 0};
        } else {
            t = Symbol();
        }
        // The readers leave pos and end at 0 or at a provisional value; both are set here from
        // start and the advanced pos_.
        t.pos = start;
        t.end = pos_;
        return t;
    }

    Token Bracketed() {
        // Brackets have no escape: the first ']' closes the name, and blanks or dots before it
        // stay part of the text.
        const size_t close = sql_.find(']', pos_ + 1);
        if (close == std::string_view::npos) Fail();
        Token t{Tok::Bracket, std::string(sql_.substr(pos_ + 1, close - pos_ - 1)), pos_, 0};
        pos_ = close + 1;
        return t;
    }

    // A doubled quote inside the literal stands for one quote.
    Token Quoted(char quote) {
        // Only the quote that opened the literal closes it, so 'say "hi"' keeps its double quotes,
        // and 'O''Brien' gives O'Brien; at end of text pos_ still points at the opening quote for
        // the error.
        std::string value;
        size_t i = pos_ + 1;
        for (;;) {
            if (i >= sql_.size()) Fail();
            if (sql_[i] == quote) {
                if (i + 1 < sql_.size() && sql_[i + 1] == quote) {
                    value += quote;
                    i += 2;
                    continue;
                }
                break;
            }
            value += sql_[i++];
        }
        pos_ = i + 1;
        return Token{Tok::String, std::move(value), 0, 0};
    }

    Token Number() {
        const size_t start = pos_;
        while (pos_ < sql_.size() && IsDigit(sql_[pos_])) ++pos_;
        if (pos_ < sql_.size() && sql_[pos_] == '.') {
            ++pos_;
            while (pos_ < sql_.size() && IsDigit(sql_[pos_])) ++pos_;
        }
        // An exponent is taken only with at least one digit after the e and an optional sign;
        // otherwise pos_ stays on the e, which the check below rejects, so "1e" and "1e+" are
        // errors while "1e5" and "2.5E-3" are numbers.
        if (pos_ < sql_.size() && (sql_[pos_] == 'e' || sql_[pos_] == 'E')) {
            size_t i = pos_ + 1;
            if (i < sql_.size() && (sql_[i] == '+' || sql_[i] == '-')) ++i;
            if (i < sql_.size() && IsDigit(sql_[i])) {
                while (i < sql_.size() && IsDigit(sql_[i])) ++i;
                pos_ = i;
            }
        }
        if (pos_ < sql_.size() && IsWordStart(sql_[pos_])) Fail();  // "12abc"
        return Token{Tok::Number, std::string(sql_.substr(start, pos_ - start)), 0, 0};
    }

    Token Symbol() {
        // Two-character operators are tried first so "<=" becomes one token and not "<" followed
        // by "=".
        static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
        for (std::string_view two : kTwo) {
            if (sql_.substr(pos_, 2) == two) {
                pos_ += 2;
                return Token{Tok::Symbol, std::string(two), 0, 0};
            }
        }
        static constexpr std::string_view kOne = "&+-*/\\^=<>(),.;?";
        if (kOne.find(sql_[pos_]) == std::string_view::npos) Fail();
        return Token{Tok::Symbol, std::string(1, sql_[pos_++]), 0, 0};
    }

    // pos_ is on the offending character, or on the opening '[' or quote, so the quoted text runs
    // from there to the end of the input.
    [[noreturn]] void Fail() const { ThrowSyntax(sql_.substr(pos_)); }

    std::string_view sql_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql) { return Lexer(sql).Run(); }

}  // namespace dao::jet::detail
