// The image pack delivered beside the program: every stock image the windows
// draw is there, well formed, and a sheet of them is left for a person to
// look at (test-output/stock-images.png).
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <set>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Host.h"
#include "tests/support/Screenshot.h"
#include "platform/win/SysColor.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr int kSize = clsImages::kImageSize;

// Every stock key the screens, controls and dialogs draw.
const std::vector<std::string> kStockKeys = {
    "sysAdmin",    "sysAssist",  "sysAway",     "sysBackup",   "sysBlocked",  "sysCheck",   "sysClear",
    "sysClose",    "sysCopy",    "sysCut",      "sysDate",     "sysDelete",   "sysDice",    "sysDisabled",
    "sysDivision", "sysEdit",    "sysExport",   "sysFavorite", "sysFlag",     "sysGame",    "sysGeneric",
    "sysHome",     "sysImport",  "sysInternet", "sysKey",      "sysKeyboard", "sysKeys",    "sysLock",
    "sysMail",     "sysMembers", "sysMissing",  "sysMoney",    "sysMoveDn",   "sysMoveUp",  "sysNetuser",
    "sysNetwork",  "sysNew",     "sysNext",     "sysNote",     "sysOpen",     "sysOrder",   "sysPaste",
    "sysPrevious", "sysPrint",   "sysQuestion", "sysRandom",   "sysRank",     "sysRefresh", "sysRestore",
    "sysSave",     "sysSeas",    "sysSeason",   "sysTeam",     "sysToilet",   "sysTools",   "sysVantrel",
    "sysWarning",  "sysWeek",
};

uint32_t PixelAt(gdi::HDC dc, int x, int y) {
    const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
    return static_cast<uint32_t>(gdi::GetRValue(c)) << 16 | static_cast<uint32_t>(gdi::GetGValue(c)) << 8 |
           static_cast<uint32_t>(gdi::GetBValue(c));
}

class StockPack : public ::testing::Test {
protected:
    void SetUp() override {
        const auto path = tktest::binDir() / "pkwTools.img";
        ASSERT_TRUE(lib_.OpenFile(path.string())) << path << " is missing or unreadable: build the tk_images target";
    }
    clsImages lib_;
};

TEST_F(StockPack, HoldsEveryKeyTheWindowsDraw) {
    EXPECT_EQ(kStockKeys.size(), 58u);
    for (const auto& key : kStockKeys) EXPECT_TRUE(lib_.KeyExist(key)) << key;
    std::set<std::string> seen;
    for (int32_t i = 1; i <= lib_.ImageCount(); ++i) EXPECT_TRUE(seen.insert(lib_.ImageKey(i)).second);
}

// Masks are pure black or white, the image is white wherever the mask is
// black, and every image shows something without filling the whole square.
TEST_F(StockPack, ImagesFollowTheMaskConvention) {
    for (int32_t i = 1; i <= lib_.ImageCount(); ++i) {
        const clsBitmap& item = lib_.Item(i);
        int opaque = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint32_t mask = PixelAt(item.MaskDC(), x, y);
                ASSERT_TRUE(mask == 0xFFFFFF || mask == 0) << item.Key() << " mask at " << x << "," << y;
                if (mask == 0) {
                    ASSERT_EQ(PixelAt(item.ImageDC(), x, y), 0xFFFFFFu) << item.Key() << " at " << x << "," << y;
                } else {
                    ++opaque;
                }
            }
        }
        EXPECT_GT(opaque, kSize * kSize / 8) << item.Key();
        EXPECT_LT(opaque, kSize * kSize) << item.Key();
    }
}

// ---- the sheet -----------------------------------------------------------------------------

constexpr int kColumns = 3;
constexpr int kZoom = 4;
constexpr int kGap = 8;
constexpr int kRowHeight = kSize * kZoom + kGap;
constexpr int kKeyWidth = 96;
constexpr int kCellWidth = kGap + 3 * (kSize + kGap) + kSize * kZoom + kGap + kKeyWidth;
constexpr int32_t kWhiteOle = 0xFFFFFF;
constexpr int32_t kDarkOle = 0x402818;  // a dark blue, as BGR
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);

// One image drawn through the library onto a fresh 16×16 surface.
QImage Drawn(const clsImages& lib, int32_t index, int32_t back, int32_t method) {
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, kSize, kSize);
    const gdi::HGDIOBJ original = gdi::SelectObject(dc, bitmap);
    lib.DrawImage(index, dc, 0, 0, back, method);
    QImage copy = gdi::ImageOf(dc)->copy();
    gdi::SelectObject(dc, original);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return copy;
}

// Disabled, an image keeps its whole shape, pale pixels included: every pixel
// that is not white is the shadow colour, and a white pixel below and right
// of one is the highlight; the rest shows the background.
TEST_F(StockPack, DisabledImagesKeepTheirShape) {
    const auto rgb = [](int index) {
        const gdi::COLORREF c = win::GetSysColor(index);
        return static_cast<uint32_t>(gdi::GetRValue(c)) << 16 | static_cast<uint32_t>(gdi::GetGValue(c)) << 8 |
               static_cast<uint32_t>(gdi::GetBValue(c));
    };
    const uint32_t shadow = rgb(win::COLOR_BTNSHADOW);
    const uint32_t highlight = rgb(win::COLOR_BTNHIGHLIGHT);
    const uint32_t face = rgb(win::COLOR_BTNFACE);
    for (int32_t i = 1; i <= lib_.ImageCount(); ++i) {
        const clsBitmap& item = lib_.Item(i);
        const QImage disabled = Drawn(lib_, i, kButtonFace, clsImages::kDrawDisabled);
        const auto inShape = [&](int x, int y) {
            return x >= 0 && y >= 0 && PixelAt(item.ImageDC(), x, y) != 0xFFFFFFu;
        };
        int shaded = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint32_t want = inShape(x, y) ? shadow : inShape(x - 1, y - 1) ? highlight : face;
                ASSERT_EQ(disabled.pixel(x, y) & 0xFFFFFFu, want) << item.Key() << " at " << x << "," << y;
                shaded += inShape(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(shaded, kSize * kSize / 8) << item.Key() << " disabled is nearly empty";
    }
}

// Each image on white, on a dark colour, disabled over the button face, and
// at 4× on white, with its key beside it.
TEST_F(StockPack, SheetOfEveryImage) {
    const int rows = (lib_.ImageCount() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellWidth, rows * kRowHeight + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(236, 239, 243));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int32_t i = 1; i <= lib_.ImageCount(); ++i) {
        const int x = ((i - 1) % kColumns) * kCellWidth + kGap;
        const int y = ((i - 1) / kColumns) * kRowHeight + kGap;
        const int small = y + (kSize * kZoom - kSize) / 2;
        p.drawImage(x, small, Drawn(lib_, i, kWhiteOle, clsImages::kDrawOnBackground));
        p.drawImage(x + kSize + kGap, small, Drawn(lib_, i, kDarkOle, clsImages::kDrawOnBackground));
        p.drawImage(x + 2 * (kSize + kGap), small, Drawn(lib_, i, kButtonFace, clsImages::kDrawDisabled));
        const QRect big(x + 3 * (kSize + kGap), y, kSize * kZoom, kSize * kZoom);
        p.drawImage(big, Drawn(lib_, i, kWhiteOle, clsImages::kDrawOnBackground));
        p.setPen(Qt::black);
        p.drawText(QRect(big.right() + kGap, y, kKeyWidth, kSize * kZoom), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(lib_.ImageKey(i)));
    }
    p.end();
    // The first image's transparent corner shows each background (white, the
    // dark blue, the button face under the disabled look); its red robe at 4×.
    tktest::SaveScreenshot(sheet, "stock-images.png",
                           {{8, 32, 0xFFFFFF}, {32, 32, 0x182840}, {56, 32, 0xF0F0F0}, {112, 60, 0xD64541}});
}

}  // namespace
