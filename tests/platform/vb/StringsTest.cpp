/*
 * Checks the string functions over UTF-8 text. Lengths and positions count characters rather than
 * bytes, and a stray byte counts as one character. Starts are 1-based, and negative lengths or a
 * start below 1 raise InvalidCall. Text comparison folds letter case across scripts, while binary
 * comparison goes by character code. Chr, Asc, AnsiCode, ToAnsi and FromAnsi map between UTF-8 and
 * a single-byte code page, and all 256 of its codes round-trip.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "platform/vb/Strings.h"

namespace {

const std::string kHalf = "\xC2\xBD";  // ½ in UTF-8
// kEuro is the three-byte text that Chr(128) yields. Mixed with the two-byte kHalf, it makes byte
// and character positions differ.
const std::string kEuro = "\xE2\x82\xAC";

TEST(VbStrings, PositionsCountCharactersNotBytes) {
    const std::string s = kHalf + "a" + kEuro + "b";  // 4 characters, 7 bytes
    EXPECT_EQ(vb::Len(kHalf + "a"), 2);
    EXPECT_EQ(vb::Len(s), 4);
    EXPECT_EQ(vb::Left(s, 2), kHalf + "a");
    EXPECT_EQ(vb::Right(s, 2), kEuro + "b");
    EXPECT_EQ(vb::Mid(s, 3), kEuro + "b");
    EXPECT_EQ(vb::Mid(s, 2, 2), "a" + kEuro);
    // A start past the end gives an empty text rather than an error. Only a start below 1 raises.
    EXPECT_EQ(vb::Mid(s, 9, 2), "");
    // A length beyond the end is clamped to the whole text.
    EXPECT_EQ(vb::Left(s, 99), s);
    EXPECT_EQ(vb::InStr(s, "b"), 4);
    EXPECT_EQ(vb::InStrRev(s, kEuro), 3);
    // String repeats only the first character of its text argument, here the two-byte one.
    EXPECT_EQ(vb::String(3, kHalf + "x"), kHalf + kHalf + kHalf);
    // A stray byte counts as one character and never splits the walk.
    EXPECT_EQ(vb::Len("a\xFF"
                      "b"),
              3);
    // The result starts at b, so the stray byte in position 2 counted as exactly one character.
    EXPECT_EQ(vb::Mid("a\xFF"
                      "b",
                      3),
              "b");
}

TEST(VbStrings, InStrEdgeCases) {
    struct Case {
        int32_t start;
        const char* s;
        const char* find;
        int32_t expected;
    };
    // A start beyond the text gives 0. An empty find returns the start when the text is non-empty,
    // but 0 on an empty text. The default comparison is binary, so "B" does not match "abc", and a
    // find longer than the text gives 0.
    const Case cases[] = {
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {6, "abcabc", "bc", 0}, {7, "abc", "a", 0},
        {2, "abc", "", 2},      {1, "", "", 0},         {1, "abc", "B", 0},     {1, "abc", "abcd", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::InStr(c.start, c.s, c.find), c.expected) << c.start << " " << c.s << " " << c.find;
    // Starts are 1-based, so 0 is an invalid argument rather than a miss.
    EXPECT_VB_ERROR(vb::InStr(0, "abc", "a"), vb::err::InvalidCall);

    using M = vb::CompareMethod;
    // Text mode ignores case and finds the match at character 5.
    EXPECT_EQ(vb::InStr(1, "250 AUTH=LOGIN", "auth=login", M::Text), 5);
    EXPECT_EQ(vb::InStr(1, "\xC3\x89t\xC3\xA9 HTTP://x", "http://", M::Text), 5);  // after two 2-byte letters
    // Binary mode keeps case, so the same search finds nothing.
    EXPECT_EQ(vb::InStr(1, "HTTP://x", "http://", M::Binary), 0);
}

TEST(VbStrings, InStrRevEdgeCases) {
    struct Case {
        const char* s;
        const char* find;
        int32_t start;
        int32_t expected;
    };
    // A start of -1 searches from the end. Otherwise, the match must end at or before the start:
    // with start 5, "bc" at 5 would run to 6, so the match at 2 is returned. An empty find gives
    // the text length, and a start past the length gives 0.
    const Case cases[] = {
        {"C:/dir/file.txt", "/", -1, 7},
        {"abcabc", "bc", 5, 2},
        {"abcabc", "bc", 6, 5},
        {"abc", "x", -1, 0},
        {"abc", "", -1, 3},
        {"abc", "a", 4, 0},
        {"", "a", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::InStrRev(c.s, c.find, c.start), c.expected) << c.s << " " << c.find << " " << c.start;
    // A start of 0 raises, even though -1 is accepted as meaning the end.
    EXPECT_VB_ERROR(vb::InStrRev("abc", "a", 0), vb::err::InvalidCall);
}

TEST(VbStrings, TrimTouchesSpacesOnly) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    // Only the space character is trimmed; carriage return, line feed and tab at either end stay.
    EXPECT_EQ(vb::Trim("\r\n a \t"), "\r\n a \t");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Trim("    "), "");
}

// Empty input gives an empty array whatever the delimiter. A trailing delimiter yields a final
// empty piece, and an empty delimiter returns the whole text as the only piece.
TEST(VbStrings, SplitJoinReplace) {
    using V = std::vector<std::string>;
    EXPECT_EQ(vb::Split("", ","), V{});
    EXPECT_EQ(vb::Split("", ""), V{});
    EXPECT_EQ(vb::Split("", ",", vb::CompareMethod::Text), V{});
    EXPECT_EQ(vb::Split(",", ","), (V{"", ""}));
    EXPECT_EQ(vb::Split("a,,b,", ","), (V{"a", "", "b", ""}));
    EXPECT_EQ(vb::Split("1-2|3", "|"), (V{"1-2", "3"}));
    EXPECT_EQ(vb::Split("a\r\nb", "\r\n"), (V{"a", "b"}));
    EXPECT_EQ(vb::Split("abc", ""), V{"abc"});
    EXPECT_EQ(vb::Split("a; \xC3\xA9X\xC3\xA9xb", "\xC3\x89x", vb::CompareMethod::Text), (V{"a; ", "", "b"}));
    EXPECT_EQ(vb::Join({"a", "", "b"}, ", "), "a, , b");
    EXPECT_EQ(vb::Join({}, ","), "");
    EXPECT_EQ(vb::Replace("a\r\nb\r\n", "\r\n", "<br>"), "a<br>b<br>");
    // Replace compares in binary by default, so the lowercase "week" is left as it is.
    EXPECT_EQ(vb::Replace("Week week", "Week", "Season"), "Season week");
    // Matches are taken left to right without overlap: "aa" is replaced once, and the third a
    // stays.
    EXPECT_EQ(vb::Replace("aaa", "aa", "b"), "ba");
    // An empty find leaves the text unchanged instead of inserting at every position.
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");
}

TEST(VbStrings, CaseAndComparison) {
    EXPECT_EQ(vb::UCase("abc\xC3\xA9\xC3\xBF"), "ABC\xC3\x89\xC5\xB8");  // é ÿ -> É Ÿ
    EXPECT_EQ(vb::LCase("ABC\xC3\x89"), "abc\xC3\xA9");
    EXPECT_EQ(vb::UCase("a\xFF"), "A\xFF");  // a stray byte is kept as it is
    struct Case {
        const char* a;
        const char* b;
        bool text;
        int expected;
    };
    // In binary mode, uppercase sorts before lowercase ("B" before "a"), and a prefix sorts before
    // the longer text. With text set, case is ignored, so "a" equals "A" and "B" follows "a".
    const Case cases[] = {
        {"a", "b", false, -1},    {"B", "a", false, -1}, {"a", "A", false, 1}, {"abc", "abc", false, 0},
        {"ab", "abc", false, -1}, {"a", "A", true, 0},   {"B", "a", true, 1},  {"", "", false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::StrComp(c.a, c.b, c.text), c.expected) << c.a << " " << c.b;
    // By character code: "½" (U+00BD) sorts after "z".
    EXPECT_EQ(vb::StrComp(kHalf, "z"), 1);
}

// Letters of every script fold, not only the code page's: a password typed
// as "Пароль" matches "пароль". Dotless i and long s take fewer bytes in
// upper case than in lower, so positions must still count characters.
TEST(VbStrings, TextCompareFoldsEveryScript) {
    const std::string upperRu = "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // Пароль
    const std::string lowerRu = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // пароль
    const std::string greekUpper = "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91";       // ΣΟΦΙΑ
    const std::string greekLower = "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1";       // σοφια
    const std::string dotlessI = "\xC4\xB1";                                         // ı -> I
    const std::string longS = "\xC5\xBF";                                            // ſ -> S
    struct Case {
        std::string a;
        std::string b;
        int expected;
    };
    const Case cases[] = {
        {upperRu, lowerRu, 0},
        {greekUpper, greekLower, 0},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0},  // Été / éTÉ
        {upperRu, lowerRu + "x", -1},
        {"\xD0\xB1", "\xD0\x90", 1},  // б after А
        {"\xFE", "\xFF", -1},         // two different stray bytes stay different
    };
    // The text flag makes StrComp fold both sides before comparing. The longer text with a
    // trailing x sorts after, and letters that differ after folding compare by order.
    for (const auto& c : cases) EXPECT_EQ(vb::StrComp(c.a, c.b, true), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(vb::UCase(lowerRu), vb::UCase(upperRu));
    EXPECT_EQ(vb::LCase(upperRu), lowerRu);
    EXPECT_EQ(vb::UCase(greekLower), greekUpper);

    // The dotless i takes two bytes but is one character, so B is found at character 3, not at
    // byte 4.
    EXPECT_EQ(vb::InStr(1, dotlessI + "abc", "B", vb::CompareMethod::Text), 3);
    // Each long s folds to S, so "sX" matches the second long s followed by x, starting at
    // character 2.
    EXPECT_EQ(vb::InStr(1, longS + longS + "x", "sX", vb::CompareMethod::Text), 2);
    // The find is upperRu without its first two-byte letter. Starting at 3 skips "a" and the first
    // lowercase letter, and the folded tail matches at character 3.
    EXPECT_EQ(vb::InStr(3, "a" + lowerRu, upperRu.substr(2), vb::CompareMethod::Text), 3);
    EXPECT_EQ(vb::InStr(1, "abc", "", vb::CompareMethod::Text), 1);
    EXPECT_EQ(vb::InStr(4, "abc", "c", vb::CompareMethod::Text), 0);
    using V = std::vector<std::string>;
    // Only the long s matches "S" in text mode; the dotless i folds to I, so it stays inside the
    // two pieces.
    EXPECT_EQ(vb::Split(dotlessI + "a" + longS + "b" + dotlessI, "S", vb::CompareMethod::Text),
              (V{dotlessI + "a", "b" + dotlessI}));
    EXPECT_EQ(vb::Split("x" + lowerRu + "y", upperRu, vb::CompareMethod::Text), (V{"x", "y"}));
}

TEST(VbStrings, AnsiCodePage) {
    EXPECT_EQ(vb::Chr(189), kHalf);
    EXPECT_EQ(vb::Chr(128), kEuro);
    EXPECT_EQ(vb::Chr(65), "A");
    // Chr(0) gives a one-byte text holding NUL, not an empty text.
    EXPECT_EQ(vb::Chr(0), std::string(1, '\0'));
    EXPECT_EQ(vb::Asc(kHalf), 189);
    EXPECT_EQ(vb::Asc(kEuro + "x"), 128);
    EXPECT_EQ(vb::Asc("A"), 65);
    EXPECT_EQ(vb::Asc("\xE2\x98\x83"), 63);  // a snowman has no code
    // The appended z checks, for every code, that Asc reads only the first character.
    for (int code = 0; code <= 255; ++code) EXPECT_EQ(vb::Asc(vb::Chr(code) + "z"), code) << code;
    // An empty text has no first character to read.
    EXPECT_VB_ERROR(vb::Asc(""), vb::err::InvalidCall);
    // Where Asc gives "?" for want of a code, AnsiCode gives none, and a real
    // "?" (or any character of the code page) its code.
    for (const char* missing : {"\xE2\x98\x83", "\xD0\xB6", "\xCE\xA9", "\xE6\x9D\x8E"})
        EXPECT_EQ(vb::AnsiCode(missing), std::nullopt) << missing;
    EXPECT_EQ(vb::AnsiCode("?"), 63);
    // Every one of the 256 codes maps back through Chr and AnsiCode, including 63 itself.
    for (int code = 0; code <= 255; ++code) EXPECT_EQ(vb::AnsiCode(vb::Chr(code)), code) << code;
    EXPECT_VB_ERROR(vb::AnsiCode(""), vb::err::InvalidCall);
    EXPECT_VB_ERROR(vb::Chr(256), vb::err::InvalidCall);
    EXPECT_VB_ERROR(vb::Chr(-1), vb::err::InvalidCall);

    // ToAnsi turns each character into its code-page byte, and a character with no code becomes
    // "?".
    EXPECT_EQ(vb::ToAnsi("7" + kHalf + kEuro + "\xE2\x98\x83"), "7\xBD\x80?");
    std::string all;
    for (int code = 0; code <= 255; ++code) all += static_cast<char>(code);
    // All 256 single bytes survive FromAnsi and then ToAnsi unchanged.
    EXPECT_EQ(vb::ToAnsi(vb::FromAnsi(all)), all);
}

TEST(VbStrings, PaddingHexAndBadArguments) {
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::String(2, "ab"), "aa");
    EXPECT_EQ(vb::Hex(255), "FF");
    EXPECT_EQ(vb::Hex(0), "0");
    // A negative number is printed as its 32-bit two's complement, so -1 is eight Fs.
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    EXPECT_VB_ERROR(vb::Space(-1), vb::err::InvalidCall);
    // An empty text gives String no character to repeat.
    EXPECT_VB_ERROR(vb::String(2, ""), vb::err::InvalidCall);
    EXPECT_VB_ERROR(vb::Left("abc", -1), vb::err::InvalidCall);
    EXPECT_VB_ERROR(vb::Mid("abc", 0), vb::err::InvalidCall);
    EXPECT_VB_ERROR(vb::Mid("abc", 1, -1), vb::err::InvalidCall);
}

}  // namespace
