// The image library: keys, the four draw methods, and the image pack file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Error.h"
#include "tests/support/TestPaths.h"

namespace {

// Images are squares of this many pixels per side; the draw tests rely on the drawn block spanning
// exactly kSize from (X, Y).
constexpr int kSize = clsImages::kImageSize;
// In masks white marks an opaque pixel and black a transparent one; transparent image pixels are
// stored as white.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// 0x00RRGGBB, as packs and 32-bit bitmaps hold pixels; GetPixel answers 0x00BBGGRR.
uint32_t ToRgb(gdi::COLORREF c) {
    // The red, green and blue bytes are reordered, e.g. a COLORREF with R=0x10, G=0x20, B=0x30
    // becomes 0x102030.
    return static_cast<uint32_t>(gdi::GetRValue(c)) << 16 | static_cast<uint32_t>(gdi::GetGValue(c)) << 8 |
           static_cast<uint32_t>(gdi::GetBValue(c));
}

uint32_t PixelAt(gdi::HDC dc, int x, int y) { return ToRgb(gdi::GetPixel(dc, x, y)); }

// A memory DC over its own bitmap of given pixels, released with the object.
class Surface {
public:
    // `pixels` must hold width×height values, row by row. The bitmap is selected into a fresh
    // memory DC so GetPixel and the library's drawing use it; the object it replaces is kept in
    // original_ for the destructor.
    Surface(int width, int height, const std::vector<uint32_t>& pixels) {
        bitmap_ = gdi::CreateBitmap(width, height, 1, 32, pixels.data());
        dc_ = gdi::CreateCompatibleDC(0);
        original_ = gdi::SelectObject(dc_, bitmap_);
    }
    Surface(int width, int height, uint32_t fill)
        : Surface(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, fill)) {}
    ~Surface() {
        // The original object is selected back first, so the bitmap is no longer selected into the
        // DC when it is deleted.
        gdi::SelectObject(dc_, original_);
        gdi::DeleteDC(dc_);
        gdi::DeleteObject(bitmap_);
    }
    // Copying would release the same DC and bitmap twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    gdi::HDC dc() const { return dc_; }
    uint32_t At(int x, int y) const { return PixelAt(dc_, x, y); }

private:
    gdi::HBITMAP bitmap_ = 0;
    gdi::HDC dc_ = 0;
    gdi::HGDIOBJ original_ = 0;
};

// A test image: opaque (colour `ink`) left of column `split`, transparent
// right of it, following the library's convention.
ImagePack::Image HalfImage(const std::string& key, uint32_t ink, int split = kSize / 2) {
    // Pixels and Mask are filled top row first with x changing fastest, so index y×kSize + x, the
    // order ExpectHolds reads back.
    ImagePack::Image image{key, {}, {}};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool opaque = x < split;
            image.Pixels.push_back(opaque ? ink : kWhite);
            image.Mask.push_back(opaque ? kWhite : kBlack);
        }
    }
    return image;
}

// A pair of source DCs for AddImage holding `image`.
struct Sources {
    // Both surfaces are kSize square, the size AddImage copies from.
    explicit Sources(const ImagePack::Image& image)
        : pixels(kSize, kSize, image.Pixels), mask(kSize, kSize, image.Mask) {}
    Surface pixels;
    Surface mask;
};

// The sources are released on return; ItemsKeepTheirOwnCopyOfTheSources shows the library does not
// need them afterwards.
bool AddHalf(clsImages& lib, const std::string& key, uint32_t ink) {
    Sources src(HalfImage(key, ink));
    return lib.AddImage(key, src.pixels.dc(), src.mask.dc());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Opening without append truncates any earlier file, so each bad case in a loop replaces the
    // one before.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

constexpr uint32_t kRed = 0xD04040;
constexpr uint32_t kGreen = 0x20A050;
constexpr uint32_t kBlue = 0x3060D0;

// ---- keys -------------------------------------------------------------------------------

TEST(ImageLibraryKeys, LookupIgnoresCaseAndSpacesButExactKeysDoNot) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysAdmin", kRed));
    ASSERT_TRUE(AddHalf(lib, "dbT12", kGreen));

    // Indexes count from 1 in the order images were added. ReturnIndex trims spaces and ignores
    // case, and answers 0 when no key matches. KeyExist, checked below, needs the key exactly.
    EXPECT_EQ(lib.ReturnIndex("sysAdmin"), 1);
    EXPECT_EQ(lib.ReturnIndex("  SYSADMIN "), 1);
    EXPECT_EQ(lib.ReturnIndex("DBt12"), 2);
    EXPECT_EQ(lib.ReturnIndex("sysAssist"), 0);
    EXPECT_TRUE(lib.KeyExist("sysAdmin"));
    EXPECT_FALSE(lib.KeyExist("SYSADMIN"));
    EXPECT_FALSE(lib.KeyExist(" sysAdmin"));
}

TEST(ImageLibraryKeys, AddRefusesTheSameKeyInAnyCaseAndKeepsOneImage) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysAdmin", kRed));
    EXPECT_FALSE(AddHalf(lib, "sysAdmin", kGreen));  // exists
    EXPECT_FALSE(AddHalf(lib, "SYSADMIN", kGreen));  // the collection refuses it (457)
    // An empty key is refused as well.
    EXPECT_FALSE(AddHalf(lib, "", kGreen));
    ASSERT_EQ(lib.ImageCount(), 1);
    EXPECT_EQ(lib.ImageKey(1), "sysAdmin");
    // Pixel (0,0) is still red, so the first image survived both refused adds.
    EXPECT_EQ(PixelAt(lib.Item(1).ImageDC(), 0, 0), kRed);
}

TEST(ImageLibraryKeys, ImageKeyOutsideTheItemsIsEmpty) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysLock", kRed));
    // Index 0, one past the count, and a negative index all give an empty key.
    EXPECT_EQ(lib.ImageKey(0), "");
    EXPECT_EQ(lib.ImageKey(2), "");
    EXPECT_EQ(lib.ImageKey(-1), "");
    EXPECT_EQ(lib.ImageKey(1), "sysLock");
}

TEST(ImageLibraryKeys, UpdateReplacesPixelsAndTakesTheKeysNewCase) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "dbT3", kRed));
    // Split 4 makes only columns 0 to 3 opaque, so column 5 of the new mask is black while the old
    // mask had it white.
    Sources src(HalfImage("x", kBlue, 4));
    EXPECT_TRUE(lib.UpdateImage("DBT3", src.pixels.dc(), src.mask.dc()));
    EXPECT_EQ(lib.ImageKey(1), "DBT3");
    EXPECT_EQ(PixelAt(lib.Item(1).ImageDC(), 0, 0), kBlue);
    EXPECT_EQ(PixelAt(lib.Item(1).MaskDC(), 5, 0), kBlack);
    // Updating a key that is not there fails and does not add an image.
    EXPECT_FALSE(lib.UpdateImage("dbT4", src.pixels.dc(), src.mask.dc()));
}

TEST(ImageLibraryKeys, DeleteAndClearRaiseTheirEvents) {
    clsImages lib;
    int deleted = 0;
    int cleared = 0;
    lib.ImageDeleted.Connect([&] { ++deleted; });
    lib.ImagesCleared.Connect([&] { ++cleared; });
    ASSERT_TRUE(AddHalf(lib, "sysNote", kRed));
    ASSERT_TRUE(AddHalf(lib, "sysEdit", kGreen));

    EXPECT_FALSE(lib.DeleteImage("sysNothing"));
    EXPECT_EQ(deleted, 1);  // raised although nothing was removed
    // Deletion matches keys the same trimmed, case-blind way as ReturnIndex.
    EXPECT_TRUE(lib.DeleteImage(" SYSNOTE"));
    EXPECT_EQ(deleted, 2);
    ASSERT_EQ(lib.ImageCount(), 1);
    EXPECT_EQ(lib.ImageKey(1), "sysEdit");

    lib.Clear();
    EXPECT_EQ(lib.ImageCount(), 0);
    EXPECT_EQ(cleared, 1);
}

TEST(ImageLibraryKeys, ItemsKeepTheirOwnCopyOfTheSources) {
    clsImages lib;
    {
        Sources src(HalfImage("sysKey", kGreen));
        ASSERT_TRUE(lib.AddImage("sysKey", src.pixels.dc(), src.mask.dc()));
    }  // sources released
    // Column 0 is opaque green, and the top-right mask pixel is black, because the halves were
    // copied before the sources went away.
    EXPECT_EQ(PixelAt(lib.Item(1).ImageDC(), 0, 0), kGreen);
    EXPECT_EQ(PixelAt(lib.Item(1).MaskDC(), kSize - 1, 0), kBlack);
}

// ---- drawing -----------------------------------------------------------------------------

constexpr uint32_t kTarget = 0x80C0E0;    // what the target held before drawing
constexpr int32_t kBackOle = 0x00302010;  // BGR, i.e. 0x102030 as RGB
constexpr uint32_t kBackRgb = 0x102030;
// An offset away from the origin lets the test check the pixels just outside the drawn block on
// the left, the right and below.
constexpr int kX = 5;
constexpr int kY = 7;

// `method` is the number passed to DrawImage; each case runs on the red half-image.
struct DrawCase {
    const char* name;
    int32_t method;
    uint32_t opaque;       // expected where the mask is white
    uint32_t transparent;  // expected where the mask is black
};

class ImageLibraryDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ImageLibraryDraw, CombinesImageAndMaskAsTheMethodSays) {
    const DrawCase& c = GetParam();
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysA", kRed));
    Surface target(32, 32, kTarget);
    lib.DrawImage("sysA", target.dc(), kX, kY, kBackOle, c.method);
    // (X+1, Y+1) lies in the opaque left half and (X+kSize−2, Y+kSize−2) in the transparent right
    // half, because the split is at kSize/2.
    EXPECT_EQ(target.At(kX + 1, kY + 1), c.opaque);
    EXPECT_EQ(target.At(kX + kSize - 2, kY + kSize - 2), c.transparent);
    // Only the 16×16 block at (X, Y) is touched.
    EXPECT_EQ(target.At(kX - 1, kY), kTarget);
    EXPECT_EQ(target.At(kX + kSize, kY), kTarget);
    EXPECT_EQ(target.At(kX, kY + kSize), kTarget);
}

// Method 0 fills the transparent part with the background, method 1 leaves the target showing
// there, and method 3 draws the mask itself.
INSTANTIATE_TEST_SUITE_P(DrawMethods, ImageLibraryDraw,
                         ::testing::Values(DrawCase{"OnBackground", 0, kRed, kBackRgb},
                                           DrawCase{"OverTarget", 1, kRed, kTarget},
                                           DrawCase{"MaskOnly", 3, kWhite, kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageLibraryDrawing, DisabledIsEmbossedOverTheBackground) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysA", 0x202020));  // dark ink shows as the shadow colour
    Surface target(32, 32, kTarget);
    lib.DrawImage("sysA", target.dc(), 0, 0, kBackOle, clsImages::kDrawDisabled);
    // The transparent half gets the background colour.
    EXPECT_EQ(target.At(kSize - 2, kSize - 2), kBackRgb);
    // The opaque half matches neither the background nor the original ink, so the disabled method
    // changes the picture rather than copying it.
    const uint32_t ink = target.At(3, 3);
    EXPECT_NE(ink, kBackRgb);
    EXPECT_NE(ink, 0x202020u);
}

TEST(ImageLibraryDrawing, SystemColourBackgroundIsTranslated) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "sysA", kRed));
    Surface target(16, 16, kTarget);
    // A system-colour value; the expected colour comes from TranslateColorOrMinusOne, so the test
    // checks that DrawImage resolves it the same way.
    constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);
    const uint32_t faceRgb = ToRgb(static_cast<gdi::COLORREF>(gdi::TranslateColorOrMinusOne(kButtonFace)));
    lib.DrawImage("sysA", target.dc(), 0, 0, kButtonFace, clsImages::kDrawOnBackground);
    // (kSize−1, 0) is transparent and shows the resolved face colour, while (0, 0) keeps the ink.
    EXPECT_EQ(target.At(kSize - 1, 0), faceRgb);
    EXPECT_EQ(target.At(0, 0), kRed);
}

TEST(ImageLibraryDrawing, NumbersAndNumericTextsAreIndexes) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "first", kRed));
    ASSERT_TRUE(AddHalf(lib, "second", kGreen));
    Surface target(16, 16, kTarget);
    // The text "2" is taken as index 2 and not looked up as a key, so the second image's green is
    // drawn.
    lib.DrawImage("2", target.dc(), 0, 0, 0, 0);
    EXPECT_EQ(target.At(0, 0), kGreen);
    lib.DrawImage(int32_t{1}, target.dc(), 0, 0, 0, 0);
    EXPECT_EQ(target.At(0, 0), kRed);
}

TEST(ImageLibraryDrawing, NothingIsDrawnForAnImageThatIsNotThere) {
    clsImages lib;
    ASSERT_TRUE(AddHalf(lib, "only", kRed));
    Surface target(16, 16, kTarget);
    // Index 0, an index past the end, a negative index, the text "0", an unknown key, numeric text
    // far beyond the count and an empty Variant each draw nothing.
    const std::vector<vb::Variant> misses = {int32_t{0},   int32_t{2}, int32_t{-1},  "0",
                                             "sysMissing", "1e12",     vb::Variant()};
    for (const auto& miss : misses) lib.DrawImage(miss, target.dc(), 0, 0, 0, 0);
    // Method 7 is not one the library draws.
    lib.DrawImage("only", target.dc(), 0, 0, 0, 7);  // no such method
    // Both corners keep the target's colour, so no call above touched it.
    EXPECT_EQ(target.At(0, 0), kTarget);
    EXPECT_EQ(target.At(kSize - 1, kSize - 1), kTarget);
}

// ---- the pack file ----------------------------------------------------------------------

std::vector<ImagePack::Image> ThreeImages() {
    // A fixed seed and recurrence give the same images on every run. A pixel is transparent where
    // (seed >> 16) % 3 is 0.
    std::vector<ImagePack::Image> images;
    uint32_t seed = 0x123457;
    for (const char* key : {"sysOne", "sysTwo", "dbT7"}) {
        ImagePack::Image image{key, {}, {}};
        for (int i = 0; i < kSize * kSize; ++i) {
            seed = seed * 1103515245u + 12345u;
            const bool opaque = (seed >> 16) % 3 != 0;
            // Opaque pixels take 24 bits of the seed as their colour; transparent ones follow the
            // white convention.
            image.Pixels.push_back(opaque ? (seed >> 4) & 0xFFFFFF : kWhite);
            image.Mask.push_back(opaque ? kWhite : kBlack);
        }
        images.push_back(std::move(image));
    }
    return images;
}

// Checks the count, the order, the keys and every pixel of both image and mask. An ASSERT failure
// returns from this helper at the first differing pixel, with the key and coordinates in the
// message.
void ExpectHolds(const clsImages& lib, const std::vector<ImagePack::Image>& images) {
    ASSERT_EQ(lib.ImageCount(), static_cast<int32_t>(images.size()));
    for (size_t n = 0; n < images.size(); ++n) {
        const clsBitmap& item = lib.Item(static_cast<int32_t>(n + 1));
        EXPECT_EQ(item.Key(), images[n].Key);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const size_t at = static_cast<size_t>(y) * kSize + x;
                ASSERT_EQ(PixelAt(item.ImageDC(), x, y), images[n].Pixels[at]) << images[n].Key << " " << x << "," << y;
                ASSERT_EQ(PixelAt(item.MaskDC(), x, y), images[n].Mask[at]) << images[n].Key << " " << x << "," << y;
            }
        }
    }
}

TEST(ImagePackFile, RoundTripsPixelsMasksAndKeys) {
    tktest::ScratchDir dir("images");
    const auto images = ThreeImages();
    const std::string path = (dir / "pack.img").string();
    ImagePack::Write(path, images);

    clsImages lib;
    // "old" is there first so the test shows that OpenFile clears the library (one ImagesCleared)
    // and then holds only the three images from the file.
    ASSERT_TRUE(AddHalf(lib, "old", kRed));
    int cleared = 0;
    lib.ImagesCleared.Connect([&] { ++cleared; });
    ASSERT_TRUE(lib.OpenFile(path));
    EXPECT_EQ(cleared, 1);
    ExpectHolds(lib, images);
}

TEST(ImagePackFile, HeaderFieldsAreAsDocumented) {
    const auto bytes = ImagePack::Encode(ThreeImages());
    // Reads a little-endian 32-bit field at byte offset `at`.
    auto field = [&](int at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    // The header is five 32-bit fields: count, width, height, picture length at 12 and key-list
    // length at 16. The keys start at byte 20.
    EXPECT_EQ(field(0), 3);
    EXPECT_EQ(field(4), 16);
    EXPECT_EQ(field(8), 16);
    const std::string names(bytes.begin() + 20, bytes.begin() + 20 + field(16));
    // Keys are joined with the byte 0x13, with none after the last.
    EXPECT_EQ(names,
              "sysOne\x13sysTwo\x13"
              "dbT7");
    // The file is the 20-byte header, the key list and the picture, with nothing after them.
    EXPECT_EQ(static_cast<size_t>(20 + field(16) + field(12)), bytes.size());
    // The picture is stored as a bitmap file, which begins with 'B', 'M'.
    EXPECT_EQ(bytes[20 + field(16)], 'B');
    EXPECT_EQ(bytes[21 + field(16)], 'M');
}

TEST(ImagePackFile, BadFilesAreRefusedAndTheLibraryIsKept) {
    tktest::ScratchDir dir("images");
    const auto good = ImagePack::Encode(ThreeImages());
    // The key list here is 18 bytes (6 + 1 + 6 + 1 + 4), so the field's low byte holds the whole
    // length.
    const int32_t namesLength = good[16];
    // Each variant is a copy of the good pack with one 4-byte field overwritten little-endian.
    auto withField = [&](int at, int32_t value) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return bytes;
    };
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + length); };
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"short header", cut(12)},
        {"header only", cut(20)},
        {"cut in the keys", cut(20 + namesLength / 2)},
        {"cut in the picture", cut(good.size() - 10)},
        {"foreign text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n',
                                              0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0}},
        {"negative count", withField(0, -1)},
        {"too many images for the picture", withField(0, 4)},
        {"huge key list", withField(16, 0x7FFFFFF0)},
        {"negative picture length", withField(12, -5)},
        {"zero image width", withField(4, 0)},
        {"strip declaring 4096 x 4096",
         [&] {
             // The picture starts after the header and keys. Bytes 18 and 22 of a bitmap file hold
             // its width and height, and both are set to 4096.
             const int picture = 20 + namesLength;
             auto bytes = good;
             for (int side : {18, 22})
                 for (int i = 0; i < 4; ++i) bytes[picture + side + i] = static_cast<uint8_t>(4096u >> (8 * i));
             return bytes;
         }()},
    };
    // Each case opens into a fresh library holding "kept", so a refusal must leave that one image
    // in place.
    for (const auto& [name, bytes] : cases) {
        const auto path = dir / "bad.img";
        WriteBytes(path, bytes);
        clsImages lib;
        ASSERT_TRUE(AddHalf(lib, "kept", kRed));
        EXPECT_FALSE(lib.OpenFile(path.string())) << name;
        EXPECT_EQ(lib.ImageCount(), 1) << name;
        EXPECT_EQ(lib.ImageKey(1), "kept") << name;
    }
    clsImages lib;
    // A missing file and a folder are refused too.
    EXPECT_FALSE(lib.OpenFile((dir / "missing.img").string()));
    EXPECT_FALSE(lib.OpenFile(dir.path().string()));  // a folder
}

TEST(ImagePackFile, AKeyListShorterThanTheImagesAddsThoseWithKeys) {
    tktest::ScratchDir dir("images");
    auto images = ThreeImages();
    auto bytes = ImagePack::Encode(images);
    // Drop the last key ("\x13dbT7", 5 bytes) and shrink NamesLength to match.
    const int32_t namesLength = bytes[16];
    // With namesLength 18, bytes 33 to 37 are erased and the field becomes 13.
    bytes.erase(bytes.begin() + 20 + namesLength - 5, bytes.begin() + 20 + namesLength);
    bytes[16] = static_cast<uint8_t>(namesLength - 5);
    WriteBytes(dir / "short.img", bytes);

    clsImages lib;
    // OpenFile reports failure, yet the two images that still have keys are added, in order.
    EXPECT_FALSE(lib.OpenFile((dir / "short.img").string()));
    images.pop_back();
    ExpectHolds(lib, images);
}

TEST(ImagePackFile, KeysDifferingOnlyInCaseKeepTheFirstImage) {
    tktest::ScratchDir dir("images");
    // Our writer refuses such a pack, so one is made by hand from "SYSFLAX".
    auto bytes =
        ImagePack::Encode({HalfImage("sysFlag", kRed), HalfImage("SYSFLAX", kGreen), HalfImage("sysToilet", kBlue)});
    // The search starts at byte 20, the key list, so the first 'X' is the last letter of
    // "SYSFLAX"; changing it gives "SYSFLAG".
    const auto x = std::find(bytes.begin() + 20, bytes.end(), 'X');
    ASSERT_NE(x, bytes.end());
    *x = 'G';
    const std::string path = (dir / "case.img").string();
    WriteBytes(path, bytes);
    clsImages lib;
    // Opening succeeds, but "SYSFLAG" matches "sysFlag" when case is ignored, so only the first of
    // the two is added; pixel (0,0) stays red.
    EXPECT_TRUE(lib.OpenFile(path));
    ASSERT_EQ(lib.ImageCount(), 2);
    EXPECT_EQ(lib.ImageKey(1), "sysFlag");
    EXPECT_EQ(lib.ImageKey(2), "sysToilet");
    EXPECT_EQ(PixelAt(lib.Item(1).ImageDC(), 0, 0), kRed);
}

TEST(ImagePackFile, WriterRefusesWhatTheFormatCannotHold) {
    auto wrongSize = HalfImage("sysA", kRed);
    // A mask one pixel shorter than the image.
    wrongSize.Mask.pop_back();
    // No images, an empty key, a key containing the 0x13 separator, a key outside the ANSI code
    // page, two keys equal when case is ignored, and a mask of the wrong size.
    const std::vector<std::vector<ImagePack::Image>> cases = {
        {},
        {HalfImage("", kRed)},
        {HalfImage("sys\x13"
                   "A",
                   kRed)},
        {HalfImage("sys\xE2\x82\xACuro\xE2\x9C\x93", kRed)},  // "✓" has no ANSI code
        {HalfImage("sysLock", kRed), HalfImage("SYSLOCK", kGreen)},
        {wrongSize},
    };
    for (const auto& images : cases) {
        try {
            ImagePack::Encode(images);
            ADD_FAILURE() << "accepted " << (images.empty() ? "no images" : images[0].Key);
        } catch (const vb::Error& e) {
            // Every refusal is a vb::Error with number InvalidCall.
            EXPECT_EQ(e.Number(), vb::err::InvalidCall);
        }
    }
}

// Bitmap files of the other layouts a picture loader reads: palette indexes
// and top-down rows.
TEST(ImagePackFile, BitmapDecoderReadsPaletteAndTopDownFiles) {
    // Appends `v` as `bytes` little-endian bytes.
    auto put = [](std::vector<uint8_t>& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // 3×2, 8 bits per pixel, top-down (negative height), two palette entries.
    std::vector<uint8_t> bmp = {'B', 'M'};
    // 14-byte file header, 40-byte info header and two 4-byte palette entries put the pixels at
    // byte 62.
    const uint32_t offset = 14 + 40 + 2 * 4;
    // File size: 62 plus 8 pixel bytes (two rows of 4), i.e. 70. Then come the reserved word and
    // the pixel offset.
    put(bmp, offset + 2 * 4, 4);
    put(bmp, 0, 4);
    put(bmp, offset, 4);
    // Info header size 40, width 3, and height −2, which marks rows stored top row first.
    put(bmp, 40, 4);
    put(bmp, 3, 4);
    put(bmp, static_cast<uint32_t>(-2), 4);
    // One plane, 8 bits per pixel, no compression, 8 bytes of pixels, and zero resolution in both
    // directions.
    put(bmp, 1, 2);
    put(bmp, 8, 2);
    put(bmp, 0, 4);
    put(bmp, 8, 4);
    put(bmp, 0, 4);
    put(bmp, 0, 4);
    put(bmp, 2, 4);  // colours used
    put(bmp, 0, 4);
    put(bmp, 0x00102030, 4);                                      // palette 0 (BGRx in the file: 0x102030 is R=0x10)
    put(bmp, 0x00FFFFFF, 4);                                      // palette 1
    for (uint8_t i : {0, 1, 1, 0, 1, 0, 0, 0}) bmp.push_back(i);  // rows padded to 4 bytes
    const auto picture = ImagePack::DecodeBitmap(bmp.data(), bmp.size());
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 3);
    EXPECT_EQ(picture->Height, 2);
    // The first stored row is y = 0, holding palette indexes 0, 1, 1. The second row is 1, 0, 0,
    // so (0,1) is white and (2,1) is palette 0.
    EXPECT_EQ(picture->At(0, 0), 0x102030u);
    EXPECT_EQ(picture->At(1, 0), kWhite);
    EXPECT_EQ(picture->At(0, 1), kWhite);
    EXPECT_EQ(picture->At(2, 1), 0x102030u);

    // Only 5 of the 8 pixel bytes that two padded rows need remain.
    bmp.resize(bmp.size() - 3);  // rows cut short
    EXPECT_FALSE(ImagePack::DecodeBitmap(bmp.data(), bmp.size()).has_value());
}

}  // namespace
