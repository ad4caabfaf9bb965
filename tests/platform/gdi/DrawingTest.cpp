// Memory DCs, objects, raster operations, shapes, pixels and control drawings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/win/SysColor.h"
#include "tests/platform/gdi/Surface.h"

using namespace gdi;
using gditest::Surface;

namespace {
// A COLORREF keeps red in the low byte and blue in the third (0x00BBGGRR), so red is 0x0000FF and
// blue 0xFF0000.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Fills rc with one solid colour through a brush made and deleted for this call alone; FillRect
// takes the brush directly.
void Fill(HDC dc, RECT rc, COLORREF c) {
    const HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
}
}  // namespace

TEST(Colours, OleTranslateColor) {
    struct Case {
        uint32_t ole;
        int32_t hr;
        int32_t rgb;
    };
    // A top bit set names a system colour by its low bits (0x8000000F gives the button face); a
    // top byte of 0 or 2 keeps the low 24 bits as RGB, while a top byte of 1, a system index out
    // of range or all ones fails with E_INVALIDARG.
    const Case cases[] = {
        {0x8000000F, S_OK, static_cast<int32_t>(win::GetSysColor(win::COLOR_BTNFACE))},
        {0x80000012, S_OK, static_cast<int32_t>(win::GetSysColor(win::COLOR_BTNTEXT))},
        {0x00123456, S_OK, 0x123456},
        {0x02123456, S_OK, 0x123456},
        {0xFFFFFFFF, E_INVALIDARG, 0},
        {0x80000050, E_INVALIDARG, 0},
        {0x01000005, E_INVALIDARG, 0},
    };
    for (const auto& c : cases) {
        int32_t rgb = 0;
        EXPECT_EQ(OleTranslateColor(static_cast<int32_t>(c.ole), 0, &rgb), c.hr) << std::hex << c.ole;
        // The output is checked only for cases that succeed.
        if (c.hr == S_OK) {
            EXPECT_EQ(rgb, c.rgb) << std::hex << c.ole;
        }
    }
    // -1 passes through as -1 rather than failing as an invalid colour.
    EXPECT_EQ(TranslateColorOrMinusOne(-1), -1);
}

TEST(Arithmetic, MulDivRoundsToNearest) {
    struct Case {
        int32_t a, b, c, want;
    };
    // Results round half away from zero: 16*96/72 = 21.33 gives 21, 7/2 = 3.5 gives 4, -7/2 gives
    // -4 and 15/-2 = -7.5 gives -8; a zero divisor and a result past int32 (0x7FFFFFFF*2) both
    // give -1.
    const Case cases[] = {
        {16, 96, 72, 21}, {8, 96, 72, 11}, {9, 96, 72, 12}, {7, 1, 2, 4},
        {-7, 1, 2, -4},   {5, 3, -2, -8},  {1, 1, 0, -1},   {0x7FFFFFFF, 2, 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MemoryDc, FillRectLeavesRightAndBottomEdges) {
    // A Surface made with no colour starts white, as the untouched pixels checked below show.
    Surface s(10, 10);
    Fill(s.dc, RECT{2, 2, 5, 6}, kRed);
    EXPECT_EQ(s.at(2, 2), kRed);
    EXPECT_EQ(s.at(4, 5), kRed);
    // The rect covers x 2..4 and y 2..5: its right and bottom edges are excluded, so (5,5) and
    // (4,6) stay white.
    EXPECT_EQ(s.at(5, 5), kWhite);
    EXPECT_EQ(s.at(4, 6), kWhite);
    // A read outside the bitmap gives CLR_INVALID.
    EXPECT_EQ(s.at(20, 20), CLR_INVALID);
    // A system colour index + 1 stands for its brush.
    const RECT one{0, 0, 1, 1};
    FillRect(s.dc, &one, win::COLOR_BTNSHADOW + 1);
    EXPECT_EQ(s.at(0, 0), win::GetSysColor(win::COLOR_BTNSHADOW));
}

TEST(Objects, SelectionAndDeletionRules) {
    Surface s(4, 4);
    // Width 0 gives a one-pixel pen.
    const HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    const HGDIOBJ oldPen = SelectObject(s.dc, pen);
    // A fresh DC holds the stock black pen, so selecting a new pen returns it.
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(DeleteObject(pen), FALSE) << "a selected object stays";
    EXPECT_EQ(SelectObject(s.dc, oldPen), pen);
    // Once deselected the pen deletes, and a second delete fails because the handle is gone.
    EXPECT_EQ(DeleteObject(pen), TRUE);
    EXPECT_EQ(DeleteObject(pen), FALSE);
    // Deleting a stock object reports success yet leaves its handle usable.
    EXPECT_EQ(DeleteObject(GetStockObject(WHITE_BRUSH)), TRUE);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), 0);

    Surface other(4, 4);
    EXPECT_EQ(SelectObject(other.dc, s.bitmap), 0) << "a bitmap lives in one DC at a time";
    BITMAP bm;
    // GetObjectA returns the number of bytes it filled; memory bitmaps here are 32 bits per pixel.
    EXPECT_EQ(GetObjectA(s.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // An unknown handle selects nothing and gives 0.
    EXPECT_EQ(SelectObject(s.dc, 0x1234), 0);
}

TEST(RasterOps, TruthTablesOnOnePixel) {
    struct Case {
        const char* name;
        uint32_t rop;
        COLORREF want;  // source 0x00F0CC, destination 0x3C00AA, brush 0x0F0F0F
    };
    // With these values SRCPAINT gives 0x3CF0EE (0xCC|0xAA = 0xEE in the low byte) and SRCINVERT
    // 0x3CF066; each ~ result is masked to 24 bits because a COLORREF's top byte stays 0.
    const COLORREF src = 0x00F0CC, dst = 0x3C00AA, pat = 0x0F0F0F;
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCPAINT", SRCPAINT, src | dst},
        {"SRCAND", SRCAND, src & dst},
        {"SRCINVERT", SRCINVERT, src ^ dst},
        {"SRCERASE", SRCERASE, src & (~dst & 0xFFFFFF)},
        {"NOTSRCCOPY", NOTSRCCOPY, ~src & 0xFFFFFF},
        {"MERGEPAINT", MERGEPAINT, (~src & 0xFFFFFF) | dst},
        {"PATCOPY", PATCOPY, pat},
        {"PATINVERT", PATINVERT, pat ^ dst},
        {"DSTINVERT", DSTINVERT, ~dst & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    // One source serves every case; the destination is made fresh each time because each operation
    // overwrites it.
    Surface from(1, 1, src);
    for (const auto& c : cases) {
        Surface to(1, 1, dst);
        // The pattern operations read the brush selected into the destination, so it is selected
        // before the blit and put back and deleted after.
        const HBRUSH b = CreateSolidBrush(pat);
        const HGDIOBJ old = SelectObject(to.dc, b);
        EXPECT_EQ(BitBlt(to.dc, 0, 0, 1, 1, from.dc, 0, 0, c.rop), TRUE) << c.name;
        EXPECT_EQ(to.at(0, 0), c.want) << c.name;
        SelectObject(to.dc, old);
        DeleteObject(b);
    }
}

TEST(RasterOps, ImageThroughMaskShowsBackgroundWhereMaskIsBlack) {
    // Mask: white where the image is opaque. Image: white where transparent.
    Surface dest(4, 1, kBlue);
    Surface mask(4, 1, kBlack);
    Surface image(4, 1, kWhite);
    for (int x : {1, 2}) {
        SetPixel(mask.dc, x, 0, kWhite);
        SetPixel(image.dc, x, 0, x == 1 ? kRed : kGreen);
    }
    // OR with the mask turns pixels 1 and 2 white and leaves the others blue.
    BitBlt(dest.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCPAINT);
    // AND with the image then lets red and green through on those white pixels, while the image's
    // white leaves the blue alone.
    BitBlt(dest.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCAND);
    EXPECT_EQ(dest.at(0, 0), kBlue);
    EXPECT_EQ(dest.at(1, 0), kRed);
    EXPECT_EQ(dest.at(2, 0), kGreen);
    EXPECT_EQ(dest.at(3, 0), kBlue);
}

TEST(RasterOps, MonochromeSourcesTakeTheDestinationColours) {
    // As 16-bit words stored low byte first, 0x0080 lays out bytes 80 00, so only the leftmost bit
    // of row 0 is set and row 1 is clear.
    const uint16_t rows[] = {0x0080, 0x0000};  // first pixel of row 0 set (bytes 80 00)
    const HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
    const HDC monoDc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(monoDc, mono);
    Surface dest(2, 2);
    SetTextColor(dest.dc, kRed);  // for 0 bits
    SetBkColor(dest.dc, kGreen);  // for 1 bits
    // The one set bit takes the background colour (green) and every clear bit the text colour
    // (red).
    BitBlt(dest.dc, 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.at(0, 0), kGreen);
    EXPECT_EQ(dest.at(1, 0), kRed);
    EXPECT_EQ(dest.at(0, 1), kRed);
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

// Bitmaps made from bits, read back pixel by pixel: colour rows packed one
// after the other with the top byte of each pixel ignored; monochrome rows
// padded to 16 bits, so that a row of 17 pixels takes four bytes.
TEST(Bitmaps, MadeFromBitsShowEveryPixelAsGiven) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        UINT bitsPerPixel;
        std::vector<uint8_t> bits;
        std::vector<COLORREF> pixels;  // row by row
    };
    // Splits each 32-bit word into four bytes, lowest first, the layout the bitmap reads as
    // 0x00RRGGBB per pixel.
    const auto colour = [](std::initializer_list<uint32_t> words) {
        std::vector<uint8_t> bytes;
        for (uint32_t w : words)
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(w >> shift));
        return bytes;
    };
    // Colour: 0x00FF0000 gives red and 0xAB00FF00 green with its top byte dropped; 0x12345678
    // reads as R 0x34, G 0x56, B 0x78, so COLORREF 0x785634. Monochrome: row 0 is 80 01 80 00,
    // setting pixel 0, pixel 15 (low bit of the second byte) and pixel 16; the fourth byte is
    // padding and row 1 is all zero.
    const Case cases[] = {
        {"colour, 3 by 2",
         3,
         2,
         32,
         colour({0x00FF0000, 0xAB00FF00, 0x000000FF, 0xFFFFFFFF, 0x00000000, 0x12345678}),
         {kRed, kGreen, kBlue, kWhite, kBlack, 0x785634}},
        {"monochrome, 17 by 2",
         17,
         2,
         1,
         {0x80, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
         {kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,
          kBlack, kBlack, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,
          kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, c.bitsPerPixel, c.bits.data());
        // A zero handle ends this case before anything is drawn from it.
        ASSERT_NE(bitmap, 0);
        const HDC source = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(source, bitmap);
        Surface dest(c.width, c.height);
        SetTextColor(dest.dc, kBlack);  // a monochrome source's 0 bits
        SetBkColor(dest.dc, kWhite);    // and its 1 bits
        BitBlt(dest.dc, 0, 0, c.width, c.height, source, 0, 0, SRCCOPY);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(dest.at(x, y), c.pixels[static_cast<size_t>(y * c.width + x)]) << x << ", " << y;
        // The bitmap is deselected before it is deleted, since DeleteObject refuses a selected
        // object.
        SelectObject(source, old);
        DeleteObject(bitmap);
        DeleteDC(source);
    }
}

TEST(Brushes, CheckerPatternFromFourWords) {
    // Four 32-bit words 0xAAAA5555: rows alternate 0x55 0x55 / 0xAA 0xAA.
    const uint32_t words[] = {0xAAAA5555, 0xAAAA5555, 0xAAAA5555, 0xAAAA5555};
    // At 16 pixels a row takes two bytes; the words laid out low byte first give 55 55 AA AA, so
    // the 16 bytes make 8 rows alternating 0x55 and 0xAA.
    const HBITMAP bits = CreateBitmap(16, 8, 1, 1, words);
    const HBRUSH brush = CreatePatternBrush(bits);
    // The bitmap goes before the brush is used, and the fill below still shows its pattern.
    DeleteObject(bits);
    Surface s(4, 4);
    SetTextColor(s.dc, kRed);  // 0 bits
    SetBkColor(s.dc, kBlue);   // 1 bits
    const RECT all{0, 0, 4, 4};
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(s.at(0, 0), kRed);  // 0x55: 0 1 0 1 ...
    EXPECT_EQ(s.at(1, 0), kBlue);
    EXPECT_EQ(s.at(0, 1), kBlue);  // 0xAA: 1 0 1 0 ...
    EXPECT_EQ(s.at(1, 1), kRed);
    DeleteObject(brush);
}

TEST(Shapes, LinesLeaveTheEndPointAndRectanglesStayInside) {
    Surface s(12, 12);
    const HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    const HGDIOBJ oldPen = SelectObject(s.dc, pen);
    // LineTo draws from (1,1) up to but not including (6,1).
    MoveToEx(s.dc, 1, 1, nullptr);
    LineTo(s.dc, 6, 1);
    EXPECT_EQ(s.at(1, 1), kRed);
    EXPECT_EQ(s.at(5, 1), kRed);
    EXPECT_EQ(s.at(6, 1), kWhite);

    const HBRUSH brush = CreateSolidBrush(kBlue);
    const HGDIOBJ oldBrush = SelectObject(s.dc, brush);
    // The outline in the pen covers x 2..7 and y 4..9, right and bottom edges excluded as with
    // FillRect, and the inside takes the blue brush.
    Rectangle(s.dc, 2, 4, 8, 10);
    EXPECT_EQ(s.at(2, 4), kRed);
    EXPECT_EQ(s.at(7, 9), kRed);
    EXPECT_EQ(s.at(8, 9), kWhite);
    EXPECT_EQ(s.at(7, 10), kWhite);
    EXPECT_EQ(s.at(4, 6), kBlue);
    SelectObject(s.dc, oldBrush);
    SelectObject(s.dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST(Shapes, FocusRectangleTwiceRestoresThePixels) {
    Surface s(10, 10, 0x336699);
    const RECT rc{1, 1, 9, 9};
    // The rectangle is dotted: the corner pixel changes and the next is untouched, and drawing it
    // a second time restores every pixel.
    DrawFocusRect(s.dc, &rc);
    EXPECT_NE(s.at(1, 1), 0x336699u);
    EXPECT_EQ(s.at(2, 1), 0x336699u) << "dotted";
    DrawFocusRect(s.dc, &rc);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(s.at(x, y), 0x336699u) << x << "," << y;
}

TEST(Shapes, FloodFillBorderAndSurface) {
    Surface s(10, 10);
    const HPEN pen = CreatePen(PS_SOLID, 0, kBlack);
    const HGDIOBJ oldPen = SelectObject(s.dc, pen);
    // A null brush leaves the rectangle hollow, so its white inside is what the fill below covers.
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    Rectangle(s.dc, 2, 2, 8, 8);
    const HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(s.dc, red);
    // FLOODFILLBORDER spreads from (4,4) through any colour but black and stops at the outline.
    EXPECT_EQ(ExtFloodFill(s.dc, 4, 4, kBlack, FLOODFILLBORDER), TRUE);
    EXPECT_EQ(s.at(4, 4), kRed);
    EXPECT_EQ(s.at(2, 2), kBlack);
    EXPECT_EQ(s.at(0, 0), kWhite) << "the border holds the fill";
    // Starting on a border-coloured pixel fills nothing and returns FALSE.
    EXPECT_EQ(ExtFloodFill(s.dc, 2, 2, kBlack, FLOODFILLBORDER), FALSE);

    const HBRUSH green = CreateSolidBrush(kGreen);
    SelectObject(s.dc, green);
    // FLOODFILLSURFACE spreads only through pixels of the given colour, so the white outside turns
    // green while the red inside the black outline stays.
    EXPECT_EQ(ExtFloodFill(s.dc, 0, 0, kWhite, FLOODFILLSURFACE), TRUE);
    EXPECT_EQ(s.at(9, 9), kGreen);
    EXPECT_EQ(s.at(4, 4), kRed);
    // The stock brush and old pen are selected before the brushes and pen are deleted, since
    // selected objects are not deleted.
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(s.dc, oldPen);
    DeleteObject(red);
    DeleteObject(green);
    DeleteObject(pen);
}

TEST(Controls, EdgesInTheSystemColours) {
    Surface s(10, 10, 0x123456);
    RECT rc{0, 0, 10, 10};
    // A raised edge draws two lines a side, 3D light then highlight on the left and dark shadow
    // then shadow on the right; BF_ADJUST then shrinks rc past those two pixels, 0..10 becoming
    // 2..8.
    DrawEdge(s.dc, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(s.at(0, 5), win::GetSysColor(win::COLOR_3DLIGHT));
    EXPECT_EQ(s.at(9, 5), win::GetSysColor(win::COLOR_3DDKSHADOW));
    EXPECT_EQ(s.at(1, 5), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.at(8, 5), win::GetSysColor(win::COLOR_BTNSHADOW));
    // The middle keeps its colour.
    EXPECT_EQ(s.at(5, 5), 0x123456u);
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.right, 8);

    RECT sunken{0, 0, 10, 10};
    // Without BF_ADJUST rc stays whole; a sunken edge puts shadow outermost on the left and
    // highlight outermost on the right.
    DrawEdge(s.dc, &sunken, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(s.at(0, 5), win::GetSysColor(win::COLOR_BTNSHADOW));
    EXPECT_EQ(s.at(9, 5), win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
}

TEST(Controls, CheckBoxGlyphAndPushedButton) {
    Surface s(13, 13, kBlue);
    RECT rc{0, 0, 13, 13};
    // A checked box shows its glyph at (6,8) in window text on a window-coloured face; the
    // inactive box draws that glyph in button face.
    DrawFrameControl(s.dc, &rc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(s.at(6, 8), win::GetSysColor(win::COLOR_WINDOWTEXT));
    EXPECT_EQ(s.at(3, 3), win::GetSysColor(win::COLOR_WINDOW));
    DrawFrameControl(s.dc, &rc, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE);
    EXPECT_EQ(s.at(6, 8), win::GetSysColor(win::COLOR_BTNFACE));

    Surface b(16, 16, kBlue);
    RECT face{0, 0, 16, 16};
    // A pushed scroll button has button shadow at its corner; caption buttons are not drawn and
    // throw win::Unsupported.
    DrawFrameControl(b.dc, &face, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    EXPECT_EQ(b.at(0, 0), win::GetSysColor(win::COLOR_BTNSHADOW));
    EXPECT_THROW(DrawFrameControl(b.dc, &face, DFC_CAPTION, 0), win::Unsupported);
}

TEST(RasterOps, StretchBltScalesNearestPixel) {
    Surface from(2, 1);
    SetPixel(from.dc, 0, 0, kRed);
    SetPixel(from.dc, 1, 0, kBlue);
    Surface to(4, 2);
    // Each source pixel becomes a 2-by-2 block: target x 0..1 takes source pixel 0, x 2..3 source
    // pixel 1, and both rows source row 0.
    EXPECT_EQ(StretchBlt(to.dc, 0, 0, 4, 2, from.dc, 0, 0, 2, 1, SRCCOPY), TRUE);
    EXPECT_EQ(to.at(1, 1), kRed);
    EXPECT_EQ(to.at(2, 0), kBlue);
    // A negative extent throws rather than drawing.
    EXPECT_THROW(StretchBlt(to.dc, 0, 0, -4, 2, from.dc, 0, 0, 2, 1, SRCCOPY), win::Unsupported);
}

// Every pixel that is not white belongs to the embossed shape, a pale one as
// much as a black one; white leaves the target alone.
TEST(Controls, DisabledStateEmbossesEveryPixelButTheBackground) {
    constexpr COLORREF kPale = 0xF0F0F0;
    constexpr COLORREF kYellow = 0x00FFFF;
    Surface picture(4, 1);
    SetPixel(picture.dc, 0, 0, kBlack);
    SetPixel(picture.dc, 1, 0, kPale);
    SetPixel(picture.dc, 2, 0, kYellow);  // pixel 3 stays white
    Surface target(7, 3, kBlue);
    SelectObject(picture.dc, picture.oldBitmap);  // the bitmap may be drawn while not selected too
    // Drawn at (1,1): the three pixels that are not white become shadow at x 1..3, and each one's
    // highlight lands one down and one right, on row 2.
    EXPECT_EQ(DrawStateA(target.dc, 0, nullptr, picture.bitmap, 0, 1, 1, 0, 0, DST_BITMAP | DSS_DISABLED), TRUE);
    const COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    const COLORREF highlight = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(target.at(1, 1), shadow);
    EXPECT_EQ(target.at(2, 1), shadow);
    EXPECT_EQ(target.at(3, 1), shadow);
    EXPECT_EQ(target.at(4, 1), kBlue) << "white leaves the target alone";
    EXPECT_EQ(target.at(4, 2), highlight) << "the yellow pixel's highlight, one down and right";
    // (5,2) would hold the highlight of pixel 3, which is white.
    EXPECT_EQ(target.at(5, 2), kBlue);
    // Reselected, storing what it replaces in oldBitmap, so the Surface ends with its bitmap in
    // its DC as it began.
    picture.oldBitmap = SelectObject(picture.dc, picture.bitmap);
}

// A control that draws through a surface of its own size makes one at every
// paint: a bitmap made after one of its size was deleted is drawn on the same
// memory, and starts black all the same.
TEST(Objects, ABitmapOfADeletedOnesSizeReusesItsMemoryAndStartsBlack) {
    // The address is only compared after its bitmap is gone, never read through.
    const uchar* used = nullptr;
    {
        Surface s(37, 23, kRed);
        // The Surface and its bitmap are gone once this scope closes.
        used = BitmapImage(s.bitmap)->constBits();
    }
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP again = CreateCompatibleBitmap(dc, 37, 23);
    const HGDIOBJ old = SelectObject(dc, again);
    // Of the same size, the new bitmap gets the deleted one's memory, yet reads black although
    // that memory was filled red.
    EXPECT_EQ(BitmapImage(again)->constBits(), used);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{36, 22}, std::pair{18, 11}})
        EXPECT_EQ(GetPixel(dc, x, y), kBlack);
    SelectObject(dc, old);
    DeleteObject(again);
    DeleteDC(dc);
}

// A smaller bitmap made after a larger one was deleted draws on the larger
// one's memory, yet is its own size in every way a caller sees: its
// measurements, its pixels (black, none past its edges) and what a copy of
// it writes. Memory an image still shares with a copy of it is never lent.
TEST(Objects, ABitmapOnALargerOnesMemoryIsItsOwnSize) {
    struct Case {
        int deletedW, deletedH, w, h;
        bool sameMemory;
    };
    // A bitmap up to the deleted one's size borrows its memory, 63x47 inside 64x48 as much as
    // 37x23 exactly; 40x1 inside 40x30 does not, nor does anything larger.
    const Case cases[] = {
        {37, 23, 37, 23, true},
        {64, 48, 63, 47, true},
        {40, 30, 40, 1, false},  // a sliver would hold a block thirty times its size
        {20, 10, 40, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deletedW) + "x" + std::to_string(c.deletedH) + " then " + std::to_string(c.w) +
                     "x" + std::to_string(c.h));
        const uchar* used = nullptr;
        {
            Surface s(c.deletedW, c.deletedH, kRed);
            used = BitmapImage(s.bitmap)->constBits();
        }
        const HDC dc = CreateCompatibleDC(0);
        const HBITMAP made = CreateCompatibleBitmap(dc, c.w, c.h);
        const HGDIOBJ old = SelectObject(dc, made);
        EXPECT_EQ(BitmapImage(made)->constBits() == used, c.sameMemory);
        BITMAP bm{};
        ASSERT_GT(GetObjectA(made, sizeof bm, &bm), 0);
        EXPECT_EQ(std::pair(bm.bmWidth, bm.bmHeight), std::pair(c.w, c.h));
        // A memory DC reports the selected bitmap's own size, not that of the memory it borrows.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.w);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.h);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.w - 1, c.h - 1}, std::pair{c.w / 2, c.h / 2}})
            EXPECT_EQ(GetPixel(dc, x, y), kBlack) << x << "," << y;
        // A read one past either edge fails even where the borrowed memory reaches further.
        EXPECT_EQ(GetPixel(dc, c.w, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, 0, c.h), CLR_INVALID);
        // Copied whole onto a white target larger than the deleted bitmap:
        // black exactly over its own size.
        Surface target(c.deletedW + c.w + 2, c.deletedH + c.h + 2, kWhite);
        // The blit asks for deletedW+w by deletedH+h pixels, past the bitmap's edges, into a
        // target offset by one; for 63x47 after 64x48 the target is 129x97 and exactly 63*47 =
        // 2961 pixels turn black.
        BitBlt(target.dc, 1, 1, c.deletedW + c.w, c.deletedH + c.h, dc, 0, 0, SRCCOPY);
        int black = 0;
        for (int y = 0; y < c.deletedH + c.h + 2; ++y)
            for (int x = 0; x < c.deletedW + c.w + 2; ++x) black += target.at(x, y) == kBlack;
        EXPECT_EQ(black, c.w * c.h);
        EXPECT_EQ(target.at(1, 1), kBlack);
        // Offset by one, the last black pixel is at (w, h) and the one right of it stays white.
        EXPECT_EQ(target.at(c.w, c.h), kBlack);
        EXPECT_EQ(target.at(c.w + 1, c.h), kWhite);
        SelectObject(dc, old);
        DeleteObject(made);
        DeleteDC(dc);
    }

    // A copy of a deleted bitmap's image keeps its pixels: its memory is
    // not drawn on again while the copy lives.
    QImage kept;
    const uchar* shared = nullptr;
    {
        Surface s(16, 16, kGreen);
        // A QImage copy shares the pixel data, so kept holds the deleted bitmap's memory.
        kept = *BitmapImage(s.bitmap);
        shared = kept.constBits();
    }
    // Same size as the deleted bitmap, yet it must not take memory that kept still shares.
    Surface next(16, 16, kBlue);
    EXPECT_NE(BitmapImage(next.bitmap)->constBits(), shared);
    // kept still reads green, the colour its Surface was made with.
    EXPECT_EQ(kept.pixel(8, 8), qRgb(0, 255, 0));
}
