// Fonts, text metrics, TextOutA and DrawTextA.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gdi/Surface.h"

using namespace gdi;
using gditest::Surface;

namespace {

// Turns points into a negative logical height, which asks for the character height without
// internal leading, using the vertical DPI of a 1x1 surface. At 96 DPI, 16 points gives
// -MulDiv(16, 96, 72) = -21.
HFONT MakeFont(const char* face, int points, bool bold) {
    Surface probe(1, 1);
    LOGFONTA lf;
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(probe.dc, LOGPIXELSY), 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Counts pixels that are not the background in a rectangle.
int Inked(const Surface& s, int l, int t, int r, int b, COLORREF bg = 0xFFFFFF) {
    // Rows t to b-1 and columns l to r-1 are checked, so an empty or inverted rectangle counts 0.
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) n += s.at(x, y) != bg;
    return n;
}

}  // namespace

TEST(Fonts, Verdana16BoldIsMinus21At96Dpi) {
    const HFONT f = MakeFont("Verdana", 16, true);
    LOGFONTA back;
    ASSERT_EQ(GetObjectA(f, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -21);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    Surface s(10, 10);
    SelectObject(s.dc, f);
    TEXTMETRICA tm;
    ASSERT_EQ(GetTextMetricsA(s.dc, &tm), TRUE);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 21) << "character height in pixels";
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(GetTextFaceA(s.dc), "Verdana");
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// A face name filling all LF_FACESIZE bytes must come back as all 32 characters, neither cut short
// nor run past the array.
TEST(Fonts, FullFaceNameNeedsNoTerminator) {
    LOGFONTA lf;
    lf.lfHeight = -11;
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);  // 32 characters, no NUL
    const HFONT f = CreateFontIndirectA(&lf);
    ASSERT_NE(f, 0);
    Surface s(1, 1);
    SelectObject(s.dc, f);
    EXPECT_EQ(GetTextFaceA(s.dc), std::string(LF_FACESIZE, 'A'));
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, ExtentsCountCharactersAndTextOutDrawsAtTheTopLeft) {
    Surface s(120, 30);
    const HFONT f = MakeFont("Tahoma", 8, false);
    SelectObject(s.dc, f);
    SIZE whole, part;
    GetTextExtentPoint32A(s.dc, "Standings ½", -1, &whole);
    // A count of nine covers exactly the nine letters before the space, so part equals their own
    // extent, while whole also adds the space and the fraction.
    GetTextExtentPoint32A(s.dc, "Standings ½", 9, &part);
    SIZE nine;
    GetTextExtentPoint32A(s.dc, "Standings", -1, &nine);
    EXPECT_EQ(part.cx, nine.cx) << "the count is in characters, not bytes";
    EXPECT_GT(whole.cx, part.cx);

    // Transparent mode leaves the background alone, so only glyph strokes count as ink. The red
    // text must ink inside a box the size of the nine-letter extent and nowhere above row 5 or
    // left of column 10.
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, 0x0000FF);
    TextOutA(s.dc, 10, 5, "Wk", -1);
    EXPECT_GT(Inked(s, 10, 5, 10 + nine.cx, 5 + nine.cy), 0);
    EXPECT_EQ(Inked(s, 0, 0, 120, 5), 0) << "nothing above the top";
    EXPECT_EQ(Inked(s, 0, 0, 10, 30), 0) << "nothing left of x";

    // Opaque mode fills the whole character cell with the green background, so the cell's top-left
    // pixel turns green even where no glyph stroke reaches.
    SetBkMode(s.dc, OPAQUE);
    SetBkColor(s.dc, 0x00FF00);
    TextOutA(s.dc, 60, 5, "W", -1);
    EXPECT_EQ(s.at(60, 5), 0x00FF00u) << "an opaque background fills the cell";
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, DrawTextCalcRectWithWordBreak) {
    Surface s(200, 200);
    const HFONT f = MakeFont("Arial", 10, false);
    SelectObject(s.dc, f);
    SIZE line;
    GetTextExtentPoint32A(s.dc, "X", 1, &line);
    const int lineHeight = line.cy;
    SIZE word;
    GetTextExtentPoint32A(s.dc, "pool pool", -1, &word);

    // The box is two pixels wider than two words, so word breaking puts two of the six words on
    // each line. That gives three lines, which are both returned and set as bottom.
    RECT rc{0, 0, word.cx + 2, 0};
    const int h = DrawTextA(s.dc, "pool pool pool pool pool pool", -1, &rc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * lineHeight);
    EXPECT_EQ(rc.bottom, 3 * lineHeight);
    EXPECT_LE(rc.right, word.cx + 2);
    EXPECT_EQ(Inked(s, 0, 0, 200, 200), 0) << "measuring draws nothing";

    RECT hard{0, 0, 500, 0};
    // Without DT_WORDBREAK, a CR LF and a lone LF each still end a line, which gives three lines
    // in a box wide enough for any of them.
    EXPECT_EQ(DrawTextA(s.dc, "one\r\ntwo\nthree", -1, &hard, DT_CALCRECT), 3 * lineHeight);

    SIZE longWord;
    GetTextExtentPoint32A(s.dc, "Supercalifragilistic", -1, &longWord);
    // A single word cannot be broken, so DT_CALCRECT grows right from 20 to the word's full extent
    // and keeps one line.
    RECT narrow{0, 0, 20, 0};
    DrawTextA(s.dc, "Supercalifragilistic", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(narrow.right, longWord.cx) << "a word wider than the box widens it";
    EXPECT_EQ(narrow.bottom, lineHeight);
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, PrefixesAndCentring) {
    Surface s(200, 40);
    const HFONT f = MakeFont("MS Sans Serif", 8, false);
    SelectObject(s.dc, f);
    struct Case {
        const char* text;
        UINT flags;
        const char* shown;
    };
    // Each computed width must equal the extent of the text as shown. A single ampersand is
    // hidden, a doubled one shows once, and DT_NOPREFIX keeps it as written.
    const Case cases[] = {
        {"&File", DT_SINGLELINE, "File"},
        {"Fish && Chips", DT_SINGLELINE, "Fish & Chips"},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, "&File"},
    };
    for (const auto& c : cases) {
        RECT rc{0, 0, 0, 0};
        DrawTextA(s.dc, c.text, -1, &rc, c.flags | DT_CALCRECT);
        SIZE shown;
        GetTextExtentPoint32A(s.dc, c.shown, -1, &shown);
        EXPECT_EQ(rc.right, shown.cx) << c.text;
    }

    // "&F" underlines the F: ink below the baseline under the first letter only.
    SetBkMode(s.dc, TRANSPARENT);
    RECT box{0, 0, 200, 40};
    DrawTextA(s.dc, "&Fun", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SIZE full, f1;
    GetTextExtentPoint32A(s.dc, "Fun", -1, &full);
    GetTextExtentPoint32A(s.dc, "F", -1, &f1);
    // Centring places the text at half the spare width and height, rounded down. The clear band
    // ends at column left-2, which leaves one column of slack for that rounding.
    const int left = (200 - full.cx) / 2;
    const int top = (40 - full.cy) / 2;
    EXPECT_GT(Inked(s, left, top, left + full.cx, top + full.cy), 0);
    EXPECT_EQ(Inked(s, 0, 0, left - 1, 40), 0) << "centred";
    TEXTMETRICA tm;
    GetTextMetricsA(s.dc, &tm);
    // One row past the ascent lies just under the baseline. Two rows under the F must hold ink,
    // while that one row from just past the F to the word's end must stay clear.
    const int underlineRow = top + tm.tmAscent + 1;
    EXPECT_GT(Inked(s, left, underlineRow, left + f1.cx, underlineRow + 2), 0);
    EXPECT_EQ(Inked(s, left + f1.cx + 1, underlineRow, left + full.cx, underlineRow + 1), 0);
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// A cell text kept to its cell: a long one is narrowed into the width, whole
// (its last glyph inked near the end), and nothing runs past it; a short one
// is drawn at its own width. One that even the narrowest face cannot hold,
// or one placed partly beside its columns, is cut at their edges.
TEST(Text, FittedTextStaysInItsWidthWithoutLosingItsEnd) {
    const HFONT f = MakeFont("Tahoma", 8, true);
    const std::string text = "Washington Commanders (-10½)";
    Surface probe(1, 1);
    SelectObject(probe.dc, f);
    SIZE natural;
    GetTextExtentPoint32A(probe.dc, text, -1, &natural);
    SelectObject(probe.dc, GetStockObject(SYSTEM_FONT));
    struct Case {
        int x, width;
        bool whole;  // the closing parenthesis shows at the box's end
    };
    const int left = 5;
    // Four-fifths of the natural width, and ten more than it, fit the text whole. A third does not
    // fit, nor does half the width with the text starting 12 pixels left of the columns.
    for (const Case c : {Case{left, natural.cx * 4 / 5, true}, Case{left, natural.cx + 10, true},
                         Case{left, natural.cx / 3, false}, Case{left - 12, natural.cx / 2, false}}) {
        Surface s(natural.cx + 40, 20);
        SelectObject(s.dc, f);
        SetBkMode(s.dc, TRANSPARENT);
        SetTextColor(s.dc, 0x000000);
        ASSERT_EQ(TextOutFitted(s.dc, c.x, 2, text, left, c.width), TRUE);
        // The box ends at left plus its width, or at the text's own right when the width is
        // larger. For a width of natural + 10, end is left + natural.
        const int end = left + std::min(c.width, static_cast<int>(natural.cx));
        EXPECT_EQ(Inked(s, 0, 0, left, 20), 0) << c.width << ": nothing before the box";
        EXPECT_EQ(Inked(s, end, 0, natural.cx + 40, 20), 0) << c.width << ": nothing past the width";
        EXPECT_GT(Inked(s, left, 0, end, 20), 0) << c.width << ": the text shows";
        EXPECT_EQ(FittedTextWidth(s.dc, text, c.width) <= c.width, c.whole) << c.width;
        if (c.whole) {
            EXPECT_GT(Inked(s, end - 6, 0, end, 20), 0) << c.width << ": the closing parenthesis is drawn";
        }
        SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(f);
}
