// Pictures and picture boxes: persistent drawing, saving and loading
// bitmap files, and refusing files that are not bitmaps.
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"
#include "tests/support/TestPaths.h"

using namespace forms;

namespace {
// Child controls read their Move coordinates in this form's scale, so setting it to pixels makes
// the 16 × 16 and 2 × 2 sizes the tests pass to Move exact pixel counts.
class frmHost : public Form {
public:
    frmHost() : Form("frmHost") { ScaleMode(vbPixels); }
};

// Colours are written as 0xBBGGRR, so red sits in the low byte and blue in the high byte.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;
}  // namespace

TEST(PictureBox, PersistentDrawingIsKeptAndReadBack) {
    frmHost f;
    PictureBox pic(f, "picLogo");
    pic.BorderStyle(vbBorderNone);
    pic.ScaleMode(vbPixels);
    pic.Move(0, 0, 16, 16);
    pic.BackColor(kWhite);
    // With AutoRedraw on, the drawing below goes into the box's kept image, so drawing before Show
    // still leaves it there to read back.
    pic.AutoRedraw(true);
    pic.Line(0, 0, 4, 0, kRed);  // end point not drawn
    pic.Line(2, 2, 5, 5, kBlue, PictureBox::LineShape::FilledBox);
    pic.PSet(15, 15, kRed);
    f.Show();

    // The line from x 0 to 4 stops short of its end point, so pixel 3 is the last red one and
    // pixel 4 stays white.
    EXPECT_EQ(pic.Point(3, 0), kRed);
    EXPECT_EQ(pic.Point(4, 0), kWhite);
    EXPECT_EQ(pic.Point(5, 5), kBlue);  // both corners of a filled box
    EXPECT_EQ(pic.Point(6, 6), kWhite);
    EXPECT_EQ(pic.Point(15, 15), kRed);
    // Point answers -1 for a position outside the box: x 16 is one past the 16-pixel width.
    EXPECT_EQ(pic.Point(16, 0), -1);

    // A repaint shows the stored image without drawing again.
    const QImage shot = WidgetOf(pic)->grab().toImage();
    // A Qt pixel is 0xAARRGGBB, so after masking off alpha 0x0000FF is blue in Qt's order, the
    // filled box's kBlue at (3, 3).
    EXPECT_EQ(shot.pixel(3, 3) & 0xFFFFFFu, 0x0000FFu);

    // Cls repaints the kept image in BackColor, wiping both lines and the point.
    pic.Cls();
    EXPECT_EQ(pic.Point(3, 0), kWhite);
    // A width of 0 is refused with an error, and the width stays at 1.
    EXPECT_THROW(pic.DrawWidth(0), vb::Error);
    EXPECT_EQ(pic.DrawWidth(), 1);
}

TEST(PictureBox, AUserScaleMapsOntoTheClientArea) {
    frmHost f;
    PictureBox page(f, "Page");
    page.BorderStyle(vbBorderNone);
    page.Move(0, 0, 96, 48);
    page.AutoRedraw(true);
    // X now runs 0 to 2 over the 96 pixels and Y 0 to 1 over the 48, so each user unit is 48
    // pixels on both axes.
    page.Scale(0, 0, 2, 1);  // two inches by one
    page.Line(1, 0, 1, 1, kRed);
    // User (1, 0.5) lands on pixel (48, 24), which is on the vertical line; (0.5, 0.5) lands on
    // (24, 24), which is off it.
    EXPECT_EQ(page.Point(1, 0.5f), kRed);
    EXPECT_NE(page.Point(0.5f, 0.5f), kRed);
    // One user unit is 96 / 2 = 48 pixels.
    EXPECT_FLOAT_EQ(page.ScaleX(1, vbUser, vbPixels), 48);
}

TEST(Pictures, SavedBitmapsLoadBackPixelForPixel) {
    tktest::ScratchDir dir("forms-pic");
    frmHost f;
    PictureBox pic(f, "picLogo");
    pic.BorderStyle(vbBorderNone);
    pic.ScaleMode(vbPixels);
    pic.Move(0, 0, 16, 16);
    pic.BackColor(kWhite);
    pic.AutoRedraw(true);
    // Because the end point is left out, the diagonal colours (0, 0) through (15, 15), and every
    // other pixel keeps the white background.
    pic.Line(0, 0, 16, 16, kBlue);

    const std::string path = (dir / "logo.bmp").string();
    SavePicture(pic.Image(), path);
    const PicturePtr back = LoadPicture(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PixelWidth(), 16);
    EXPECT_EQ(back->PixelHeight(), 16);
    // 16 / 96 inch × 2540 ≈ 423.3, reported as 423.
    EXPECT_EQ(back->Width(), 423);  // HIMETRIC: 16 px at 96 dpi

    PictureBox shown(f, "picLoad");
    shown.BorderStyle(vbBorderNone);
    shown.ScaleMode(vbPixels);
    shown.Move(0, 0, 16, 16);
    shown.AutoRedraw(true);
    // The loaded 16 × 16 picture covers the whole box, so the white tested below comes from the
    // saved file and not from this box's own background.
    shown.PaintPicture(back, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(shown.Point(i, i), kBlue) << i;
        // For whole numbers i never equals 15 − i, because 15 is odd, so every anti-diagonal pixel
        // is expected white; for example, i = 7 tests (7, 8), which is off the drawn diagonal.
        EXPECT_EQ(shown.Point(i, 15 - i), i == 15 - i ? kBlue : kWhite) << i;
    }
}

// A bitmap file: the two headers, then `data` as the pixel data.
std::string Bitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const std::string& data,
                   uint32_t declaredData = 0) {
    std::string b;
    // Writes v little-endian in `bytes` bytes: put(54, 4) appends 36 00 00 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // A depth of 8 bits or less carries 2^bits four-byte palette entries: 1 bit gives 8 bytes and
    // 8 bits gives 1024; 24 bits carries none.
    const uint32_t palette = bits <= 8 ? (1u << bits) * 4 : 0;
    b += "BM";
    // The file size covers the 14-byte file header, the 40-byte info header, the palette and the
    // data.
    put(54 + palette + static_cast<uint32_t>(data.size()), 4);
    put(0, 4);
    // The offset where the pixel data starts, right after the palette.
    put(54 + palette, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    // A negative height stores the rows from the top down.
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(bits, 2);
    // 0 means uncompressed and 1 means 8-bit run-length.
    put(compression, 4);
    // This is the image-size field; 0 leaves it undeclared, which uncompressed files may do.
    put(declaredData, 4);
    // 3780 pixels per metre is about 96 dpi (3780 / 39.37 ≈ 96).
    put(3780, 4);
    put(3780, 4);
    put(0, 4);
    put(0, 4);
    for (uint32_t i = 0; i < palette / 4; ++i) put(i == 1 ? 0x0000FF : 0xFFFFFF, 4);  // index 1 red, others white
    return b + data;
}

// Headers that promise more pixel data than the file holds are refused
// before anything is allocated for them; complete files of the same kinds load.
TEST(Pictures, BitmapsShorterThanTheirHeadersAreRefused) {
    tktest::ScratchDir dir("forms-cut");
    using namespace std::string_literals;
    const std::string row24(2 * 3 + 2, '\x7f');                    // two grey pixels, padded to 8 bytes
    const std::string rle8 = "\x02\x01\x00\x00\x02\x00\x00\x01"s;  // two red, end of line, two white, end
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"complete 24-bit", Bitmap(2, 2, 24, 0, row24 + row24), true},
        {"top-down rows", Bitmap(2, -2, 24, 0, row24 + row24), true},
        {"last row cut", Bitmap(2, 2, 24, 0, row24 + row24.substr(0, 5)), false},
        {"4096 x 4096 in 130 bytes", Bitmap(4096, 4096, 24, 0, std::string(76, '\0')), false},
        {"1-bit 4096 x 4096 without rows", Bitmap(4096, 4096, 1, 0, std::string(64, '\0')), false},
        {"complete run-length", Bitmap(2, 2, 8, 1, rle8, 8), true},
        {"run-length without its end", Bitmap(2, 2, 8, 1, rle8.substr(0, 6), 6), false},
        {"run-length shorter than declared", Bitmap(2, 2, 8, 1, rle8, 64), false},
        {"run-length literal cut", Bitmap(2, 2, 8, 1, "\x00\x04\x01\x01"s, 4), false},
        {"run-length 4096 x 4096 in 8 bytes", Bitmap(4096, 4096, 8, 1, rle8, 8), false},
    };
    for (const auto& c : cases) {
        const auto path = dir / "cut.bmp";
        // trunc keeps a shorter case from ending in bytes left over from a longer one.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        try {
            // A case either returns a picture, which must be one meant to load and 2 pixels wide,
            // or raises the one error number that all refusals share.
            const PicturePtr picture = LoadPicture(path.string());
            EXPECT_TRUE(c.loads) << c.name << " loaded";
            if (picture) {
                EXPECT_EQ(picture->PixelWidth(), 2) << c.name;
            }
        } catch (const vb::Error& e) {
            EXPECT_FALSE(c.loads) << c.name << ": " << e.Description();
            EXPECT_EQ(e.Number(), 481) << c.name;
        }
    }
    // 54 header bytes + no palette + 76 data bytes = 130, which matches the case's name; its rows
    // would need 4096 × 4096 × 3 bytes.
    EXPECT_EQ(Bitmap(4096, 4096, 24, 0, std::string(76, '\0')).size(), 130u);
}

TEST(Pictures, FilesThatAreNoBitmapsAreRefusedWithTheirErrors) {
    tktest::ScratchDir dir("forms-bad");
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The temporary stream is closed by the end of this statement, so the returned path names
        // a complete file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        int32_t error;
    };
    // short.bmp holds 18 bytes and huge.bmp 30, both fewer than the 54 that the two headers take;
    // missing.bmp is never written.
    const Case cases[] = {
        {(dir / "missing.bmp").string(), 53},
        {write("empty.bmp", ""), 481},
        {write("text.bmp", "not a picture at all"), 481},
        {write("short.bmp", std::string("BM\x36\x03\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18)), 481},
        {write("huge.bmp",
               std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\xff\x7f\xff\xff\xff\x7f\x01\0\x18\0", 30)),
         481},
    };
    for (const auto& c : cases) {
        try {
            LoadPicture(c.path);
            // Reached only when LoadPicture returns instead of raising.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.error) << c.path;
        }
    }
    // An empty path gives no picture rather than an error.
    EXPECT_EQ(LoadPicture(""), nullptr);
    EXPECT_THROW(SavePicture(nullptr, (dir / "none.bmp").string()), vb::Error);
}

namespace {

// A saved 2 × 2 picture's bytes: blue, white / white, red.
std::vector<uint8_t> twoByTwoBytes(frmHost& f, tktest::ScratchDir& dir) {
    // The box is local and goes away on return; only the saved file's bytes outlive it.
    PictureBox pic(f, "picSource");
    pic.BorderStyle(vbBorderNone);
    pic.ScaleMode(vbPixels);
    pic.Move(0, 0, 2, 2);
    pic.BackColor(kWhite);
    pic.AutoRedraw(true);
    pic.PSet(0, 0, kBlue);
    pic.PSet(1, 1, kRed);
    const std::string path = (dir / "two.bmp").string();
    SavePicture(pic.Image(), path);
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator copies raw bytes, including zeros and whitespace, which formatted reads
    // would skip.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Pictures, BytesInMemoryLoadAsABitmapAndNothingElse) {
    tktest::ScratchDir dir("forms-bytes");
    frmHost f;
    const std::vector<uint8_t> bytes = twoByTwoBytes(f, dir);
    const PicturePtr picture = LoadPictureFromBytes(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelWidth(), 2);
    // Empty input gives no picture rather than an error.
    EXPECT_EQ(LoadPictureFromBytes({}), nullptr);

    // A picture in another format is refused: only the bitmap reader runs.
    QImage png(2, 2, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the red square as PNG into pngBytes through the buffer.
    png.save(&buffer, "PNG");
    const std::vector<std::vector<uint8_t>> refused = {
        std::vector<uint8_t>(pngBytes.begin(), pngBytes.end()),
        std::vector<uint8_t>(20, 0x42),
    };
    for (const auto& r : refused) {
        try {
            LoadPictureFromBytes(r);
            ADD_FAILURE() << "loaded";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 481);
        }
    }
}

TEST(PictureBox, PaintPictureCombinesByTheRasterOperation) {
    tktest::ScratchDir dir("forms-rop");
    frmHost f;
    // The source is blue at top left, red at bottom right and white elsewhere.
    const PicturePtr source = LoadPictureFromBytes(twoByTwoBytes(f, dir));
    constexpr int32_t kGrey = 0x808080;
    constexpr int32_t kBlack = 0x000000;
    struct Case {
        const char* name;
        uint32_t rop;
        int32_t background;
        int32_t topLeft;      // source blue
        int32_t bottomRight;  // source red
        int32_t topRight;     // source white
    };
    // Worked values: Or over grey gives 0xFF0000 | 0x808080 = 0xFF8080, And over grey gives
    // 0x800000, Xor of blue with white gives 0x00FFFF, and Xor of white with white gives black.
    const Case cases[] = {
        {"Copy", gdi::SRCCOPY, kGrey, kBlue, kRed, kWhite},
        {"Or", gdi::SRCPAINT, kBlack, kBlue, kRed, kWhite},
        {"OrOverGrey", gdi::SRCPAINT, kGrey, kBlue | kGrey, kRed | kGrey, kWhite},
        {"And", gdi::SRCAND, kWhite, kBlue, kRed, kWhite},
        {"AndOverGrey", gdi::SRCAND, kGrey, kBlue & kGrey, kRed & kGrey, kGrey},
        {"Xor", gdi::SRCINVERT, kWhite, kBlue ^ kWhite, kRed ^ kWhite, kBlack},
    };
    PictureBox target(f, "picTarget");
    target.BorderStyle(vbBorderNone);
    target.ScaleMode(vbPixels);
    target.Move(0, 0, 8, 8);
    target.AutoRedraw(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // BackColor followed by Cls gives each case a uniform background; without Cls the previous
        // case's result would be combined again.
        target.BackColor(c.background);
        target.Cls();
        // The source's whole 2 × 2 onto 4 × 4 at (2, 2): each pixel doubled.
        target.PaintPicture(source, 2, 2, 4, 4, 0, 0, 2, 2, c.rop);
        // Destination pixels 2 to 5 map two to one onto source pixels 0 and 1: (2, 2) takes source
        // (0, 0), (5, 5) takes (1, 1) and (5, 2) takes (1, 0).
        EXPECT_EQ(target.Point(2, 2), c.topLeft);
        EXPECT_EQ(target.Point(5, 5), c.bottomRight);
        EXPECT_EQ(target.Point(5, 2), c.topRight);
        // (1, 1) lies outside the painted 4 × 4, so it shows only the background.
        EXPECT_EQ(target.Point(1, 1), c.background);
    }
    // Only the top-left pixel of the source, stretched.
    target.BackColor(kWhite);
    target.Cls();
    // The 1 × 1 source region at (0, 0) is blue, and stretched to 2 × 2 it fills (1, 1) as well.
    target.PaintPicture(source, 0, 0, 2, 2, 0, 0, 1, 1, gdi::SRCCOPY);
    EXPECT_EQ(target.Point(1, 1), kBlue);
    // This raster-operation code is refused with an error.
    EXPECT_THROW(target.PaintPicture(source, 0, 0, 2, 2, 0, 0, 1, 1, 0x00BB0226u), vb::Error);
}
