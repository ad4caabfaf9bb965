// clsDC: set-up and its refusals, the caches, and drawing checked pixel by
// pixel; a sheet of the drawing is saved under the test output folder.
#include "tests/winsupport/PewterkitTestSupport.h"

#include <QImage>
#include <climits>
#include <functional>

#include "platform/gdi/Gdi.h"
#include "platform/win/Host.h"
#include "tests/support/Screenshot.h"

namespace {

using namespace Pewterkit;
using pktest::TestWindow;

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
// The high bit marks a system colour index rather than an RGB value. The tests compare it with
// gdi::TranslateColorOrMinusOne, which gives the RGB actually painted.
constexpr int32_t kBtnFace = static_cast<int32_t>(0x8000000Fu);

// Each test gets a new window, a DC of that window as the target, and a clsDC that is not yet set
// up. Nothing draws on it until SetupDC succeeds.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        target = gdi::GetDC(w.hWnd);
        dc = New<_clsDC>();
    }
    // This undoes SetUp in reverse order: the clsDC is released before the window DC it was set up
    // against.
    void TearDown() override {
        dc.Reset();
        gdi::ReleaseDC(w.hWnd, target);
    }
    // This reads the clsDC's own surface, not the window, so a check sees the drawing without a
    // Blast.
    int32_t Pixel(int32_t x, int32_t y) { return static_cast<int32_t>(gdi::GetPixel(dc->hDC(), x, y)); }

    TestWindow w;
    int32_t target = 0;
    com::Ptr<_clsDC> dc;
};

TEST_F(Drawing, SetupRefusesNullTargetsSizesAndASecondCall) {
    struct Case {
        int32_t hdc, width, height;
    } refused[] = {{0, 10, 10}, {-1, 0, 10}, {-1, 10, 0}};
    for (auto c : refused) {
        auto fresh = New<_clsDC>();
        EXPECT_EQ(fresh->SetupDC(c.hdc == -1 ? target : c.hdc, c.width, c.height), kFalse);
        // After a refused setup hDC stays 0, drawing calls do nothing and measuring returns 0.
        EXPECT_EQ(fresh->hDC(), 0);
        fresh->DrawFill(0, 0, 5, 5, kRed);  // does nothing, raises nothing
        EXPECT_EQ(fresh->TextWidth("abc"), 0);
    }
    ASSERT_EQ(dc->SetupDC(target, 20, 10), kTrue);
    // A second SetupDC on a set-up object is refused, and the first size of 20 by 10 is kept.
    EXPECT_EQ(dc->SetupDC(target, 40, 40), kFalse);
    EXPECT_EQ(dc->Width(), 20);
    EXPECT_EQ(dc->Height(), 10);
}

TEST_F(Drawing, SystemColoursReadBackAsRgbAndFontsAreCached) {
    ASSERT_EQ(dc->SetupDC(target, 20, 10), kTrue);
    // Backcolor fills the whole surface with the translated colour, so even the far corner (19, 9)
    // reads back that RGB.
    dc->Backcolor(kBtnFace);
    EXPECT_EQ(dc->Backcolor(), gdi::TranslateColorOrMinusOne(kBtnFace));
    EXPECT_EQ(Pixel(19, 9), gdi::TranslateColorOrMinusOne(kBtnFace));

    auto currentFont = [&] { return gdi::GetCurrentObject(dc->hDC(), gdi::OBJ_FONT); };
    dc->ChangeFont("Verdana", 16, kTrue);
    const int32_t verdana = currentFont();
    gdi::LOGFONTA lf{};
    gdi::GetObjectA(verdana, sizeof lf, &lf);
    // The heights are negative character heights in pixels. -21 for 16 points and -11 for 8 points
    // both match points times 96 / 72, rounded. Passing kTrue for bold gives weight 700.
    EXPECT_EQ(lf.lfHeight, -21);
    EXPECT_EQ(lf.lfWeight, 700);
    dc->ChangeFont("Tahoma", 8.5f, kFalse, kTrue, kFalse, kFalse, 90);
    gdi::GetObjectA(currentFont(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -11);  // 8.5 points is made 8 first
    // The trailing 90 is an angle in degrees; the font's escapement is kept in tenths, so it reads
    // 900.
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_NE(lf.lfItalic, 0);
    dc->ChangeFont("Verdana", 16, kTrue);
    EXPECT_EQ(currentFont(), verdana);  // the same seven arguments: the cached font
    dc->ChangeFont("VERDANA", 16, kTrue);
    EXPECT_NE(currentFont(), verdana);  // names compare case-sensitively
}

TEST_F(Drawing, FillGradientAndMaskedImageLandOnThePixels) {
    ASSERT_EQ(dc->SetupDC(target, 40, 24), kTrue);
    dc->Backcolor(kWhite);

    // The arguments are left, top, width and height, so a 5 by 3 fill at (2, 2) covers x 2 to 6
    // and y 2 to 4.
    dc->DrawFill(2, 2, 5, 3, kRed);  // right and bottom edges excluded
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(6, 4), kRed);
    EXPECT_EQ(Pixel(7, 4), kWhite);
    EXPECT_EQ(Pixel(6, 5), kWhite);

    dc->DrawGradient(0x000000, 0xFFFFFF, 10, 1, 10, 4);  // five rows, the last one below the rectangle
    // The greys are 255 * i / 4 rounded, so the black-to-white steps run over rows 1 to 5
    // inclusive.
    const int32_t grey[] = {0, 64, 128, 191, 255};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pixel(12, 1 + i), static_cast<int32_t>(gdi::RGB(grey[i], grey[i], grey[i]))) << i;

    // A 2x1 image: blue (opaque) then white (transparent); its mask white then black.
    auto image = New<_clsDC>();
    // The image and the mask are separate surfaces on the same target. They are used only as
    // sources through their hDC.
    auto mask = New<_clsDC>();
    ASSERT_EQ(image->SetupDC(target, 2, 1), kTrue);
    ASSERT_EQ(mask->SetupDC(target, 2, 1), kTrue);
    image->DrawPixel(0, 0, kBlue);
    image->DrawPixel(1, 0, kWhite);
    mask->DrawPixel(0, 0, kWhite);
    mask->DrawPixel(1, 0, 0x000000);
    // A green square is put under the image so that pixels kept by the mask show up as green.
    dc->DrawFill(24, 10, 4, 4, kGreen);
    // This copies 2 by 1 pixels from the image at (0, 0) to (25, 11), with the mask read from its
    // own (0, 0).
    dc->DrawImage(25, 11, 2, 1, image->hDC(), 0, 0, mask->hDC(), 0, 0);
    EXPECT_EQ(Pixel(25, 11), kBlue);
    EXPECT_EQ(Pixel(26, 11), kGreen);  // untouched where the mask is black

    // Drawing the same focus rectangle a second time brings back the white row, so the row is
    // checked after both calls.
    dc->DrawFocus(30, 16, 8, 6);
    dc->DrawFocus(30, 16, 8, 6);  // twice removes it
    for (int x = 30; x < 38; ++x) EXPECT_EQ(Pixel(x, 16), kWhite) << x;

    dc->ChangeFont("Arial", 10);
    dc->TextColor(0);
    dc->DrawText(2, 10, 20, 12, "Ab");
    // Blast copies the surface to the target at (0, 0). The target DC is then released and taken
    // again before the window's backing image is read.
    dc->Blast(0, 0);
    gdi::ReleaseDC(w.hWnd, target);
    target = gdi::GetDC(w.hWnd);
    const QImage* shown = win::BackingImage(w.hWnd);
    ASSERT_NE(shown, nullptr);
    // The 40 by 24 corner is scaled up four times for the saved sheet.
    tktest::SaveScreenshot(shown->copy(0, 0, 40, 24).scaled(160, 96), "clsdc-drawing.png");
}

TEST_F(Drawing, CoordinatePlusSizeBeyondTheRangeOverflowsAndDrawsNothing) {
    ASSERT_EQ(dc->SetupDC(target, 4, 4), kTrue);
    dc->Backcolor(kWhite);
    // In each call a coordinate plus its size passes INT32_MAX: x in the first and third, y
    // (INT32_MAX - 1 plus 4) in the second.
    for (auto draw : std::vector<std::function<void()>>{[&] { dc->DrawFill(INT32_MAX, 0, 1, 1, kRed); },
                                                        [&] { dc->DrawRectangle(0, INT32_MAX - 1, 4, 4, kRed, kRed); },
                                                        [&] { dc->DrawText(INT32_MAX, 0, 5, 5, "x", 1); }}) {
        try {
            draw();
            ADD_FAILURE() << "no overflow";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::Overflow);
        }
    }
    // Every call raised Overflow before touching the surface, so (0, 0) keeps the white
    // background.
    EXPECT_EQ(Pixel(0, 0), kWhite);
}

TEST_F(Drawing, AlphaColorBlendsAndClamps) {
    struct Case {
        int32_t alpha, expected;
    } cases[] = {
        {128, static_cast<int32_t>(gdi::RGB(128, 0, 127))},
        {300, kRed},
        {-5, kBlue},
    };
    // Alpha weights the first colour out of 255. At 128, red gets 255 * 128 / 255 = 128 and blue
    // gets 255 * 127 / 255 = 127. Alpha 300 clamps to all red and -5 to all blue.
    for (auto c : cases) EXPECT_EQ(dc->AlphaColor(kRed, kBlue, c.alpha), c.expected) << c.alpha;
}

TEST_F(Drawing, DisabledTextKeepsTheTextColour) {
    ASSERT_EQ(dc->SetupDC(target, 40, 20), kTrue);
    dc->TextColor(kRed);
    for (int32_t back : {kBtnFace, kWhite}) {
        dc->Backcolor(back);
        // The trailing kFalse draws the text disabled. Afterwards the text colour must still read
        // red on both backgrounds.
        dc->DrawText(1, 1, 30, 16, "Xy", 0, kFalse);
        EXPECT_EQ(dc->TextColor(), kRed);
    }
}

// A text wider than its box is kept to the box's columns whatever its
// alignment or look (the disabled copy one pixel to the right included); a
// text that fits stands where its alignment puts it.
TEST_F(Drawing, TextStaysInsideTheWidthOfItsBox) {
    // The box spans x 30 to 70 on a surface 120 wide, leaving columns on both sides where stray
    // ink would show.
    constexpr int32_t kLeft = 30, kWidth = 40, kSurface = 120;
    ASSERT_EQ(dc->SetupDC(target, kSurface, 20), kTrue);
    // This counts pixels in columns from up to to, over all 20 rows, whose colour differs from the
    // background's RGB.
    auto inkedColumns = [&](int32_t back, int32_t from, int32_t to) {
        int n = 0;
        for (int32_t x = from; x < to; ++x)
            for (int32_t y = 0; y < 20; ++y) n += Pixel(x, y) != gdi::TranslateColorOrMinusOne(back);
        return n;
    };
    struct Case {
        int32_t alignment;
        VBBool enabled;
        int32_t back;
    } cases[] = {{0, kTrue, kWhite}, {1, kTrue, kWhite},    {2, kTrue, kWhite},
                 {3, kTrue, kWhite}, {0, kFalse, kBtnFace}, {2, kFalse, kWhite}};
    for (const Case& c : cases) {
        // Setting Backcolor repaints the surface, so each case starts blank.
        dc->Backcolor(c.back);
        dc->TextColor(0);
        dc->DrawText(kLeft, 2, kWidth, 16, "Washington Commanders", c.alignment, c.enabled);
        const std::string what = "alignment " + std::to_string(c.alignment) + (c.enabled ? "" : " disabled");
        EXPECT_EQ(inkedColumns(c.back, 0, kLeft), 0) << what << ": ink left of the box";
        EXPECT_EQ(inkedColumns(c.back, kLeft + kWidth, kSurface), 0) << what << ": ink right of the box";
        // For alignment 3 only the two outside checks are made.
        if (c.alignment != 3) {
            EXPECT_GT(inkedColumns(c.back, kLeft, kLeft + kWidth), 0) << what;
        }
    }
    // Fitting texts: right-aligned ends at Left + Width, centred is centred.
    dc->Backcolor(kWhite);
    dc->DrawText(kLeft, 2, kWidth, 16, "Ab", 1);
    // Right-aligned "Ab" must ink the box's last six columns and leave its left half blank.
    EXPECT_GT(inkedColumns(kWhite, kLeft + kWidth - 6, kLeft + kWidth), 0);
    EXPECT_EQ(inkedColumns(kWhite, kLeft, kLeft + kWidth / 2), 0);
    // The surface is repainted first so the right-aligned text does not count in the centred
    // checks.
    dc->Backcolor(kWhite);
    dc->DrawText(kLeft, 2, kWidth, 16, "Ab", 2);
    EXPECT_EQ(inkedColumns(kWhite, kLeft, kLeft + 8), 0);
    // For centred text, the first and last 8 columns of the box stay blank and ink lies between
    // them.
    EXPECT_GT(inkedColumns(kWhite, kLeft + 8, kLeft + kWidth - 8), 0);
    EXPECT_EQ(inkedColumns(kWhite, kLeft + kWidth - 8, kLeft + kWidth), 0);
}

TEST_F(Drawing, ProgressBarFillsItsShare) {
    ASSERT_EQ(dc->SetupDC(target, 110, 12), kTrue);
    // The value 5 of a total of 10 over a width of 100 fills columns 0 to 49, so column 50 keeps
    // the back colour.
    dc->DrawProgress(5, 10, 0, 0, 100, 10, kWhite, kRed, kFalse);
    EXPECT_EQ(Pixel(49, 1), kRed);
    EXPECT_EQ(Pixel(50, 1), kWhite);
    dc->DrawProgress(20, 10, 0, 0, 100, 10, kWhite, kBlue, kFalse);  // above Total: full
    EXPECT_EQ(Pixel(99, 1), kBlue);
    // With boxes, each box is 10 wide at a step of 13. Half of 100 holds four boxes, ending at 48,
    // so the gap at 11 and the fifth box's place at 52 stay white.
    dc->DrawProgress(5, 10, 0, 0, 100, 10, kWhite, kRed, kFalse, kTrue);  // boxes 10 wide at 0, 13, 26, 39
    for (int32_t x : {0, 13, 26, 39}) EXPECT_EQ(Pixel(x, 0), kRed) << x;
    EXPECT_EQ(Pixel(11, 0), kWhite);
    EXPECT_EQ(Pixel(52, 0), kWhite);
}

// Every line of the paragraph ends in CRLF, and count is the index of the last line. A lone CR or
// LF also breaks the line, and a trailing CRLF leaves an empty last line. Empty text gives one
// empty line with no CRLF.
TEST_F(Drawing, ReturnParagraphBreaksAtLineBreaksAndWidth) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"two words", {"two words\r\n"}},
        {"one\r\ntwo", {"one\r\n", "two\r\n"}},
        {"a\rb\nc", {"a\r\n", "b\r\n", "c\r\n"}},
        {"end\r\n", {"end\r\n", "\r\n"}},
    };
    for (const auto& c : cases) {
        int32_t count = -1;
        EXPECT_EQ(dc->ReturnParagraph(c.text, 0, count), c.lines) << c.text;  // not set up: measures 0
        EXPECT_EQ(count, static_cast<int32_t>(c.lines.size()) - 1) << c.text;
    }
    ASSERT_EQ(dc->SetupDC(target, 20, 10), kTrue);
    int32_t count = 0;
    // Width 1 holds nothing, so "wide" lands on a line of its own after an empty first line.
    EXPECT_EQ(dc->ReturnParagraph("wide", 1, count), (std::vector<std::string>{"", "wide\r\n"}));
    EXPECT_EQ(count, 1);
    // The width of " aa bb" holds "aa bb" but not "cc". A line broken by width carries no CRLF;
    // only the paragraph's end does.
    const auto wrapped = dc->ReturnParagraph("aa bb cc", dc->TextWidth(" aa bb"), count);
    EXPECT_EQ(wrapped, (std::vector<std::string>{"aa bb", "cc\r\n"}));
}

}  // namespace
