// Bitmap files as another reader decodes them, and the 32 team logos.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstring>

#include "platform/vb/Error.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"
#include "tools/BmpFile.h"
#include "tools/SeasonData.h"
#include "tools/SeasonPack.h"
#include "tools/TeamLogos.h"

namespace {

// Qt's own BMP reader decodes the bytes, so the encoder is checked against a second decoder; a
// null image means Qt refused the file.
QImage decode(const std::vector<uint8_t>& bytes) {
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
}

// Copies four bytes at `at` into a uint32_t in the machine's byte order; `at` + 4 must stay within
// `b`.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

TEST(BmpFile, DecodesPixelForPixelAtEveryRowPadding) {
    // Widths 1 to 4 need 1, 2, 3 and 0 bytes of padding per row.
    for (int width : {1, 2, 3, 4, 16}) {
        const int height = 3;
        BmpFile::Image image(width, height, {});
        // At width 16 the red value wraps in the cast (x = 15 gives 600, kept as 88), which does
        // no harm because the check reads the expected colour back from the same image.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.at(x, y) = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 90),
                                  static_cast<uint8_t>(7 + x + y)};
        const auto bytes = BmpFile::Encode24(image);

        // Rows are padded to a multiple of 4 bytes: width 1 gives (3 + 3) / 4 * 4 = 4 bytes a row,
        // so the file is 54 + 4 * 3 = 66 bytes.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        // 54 is the 14-byte file header plus the 40-byte info header; offset 2 holds the file
        // size, 10 the offset of the pixels, 22 the height and 28 the bits per pixel.
        EXPECT_EQ(bytes.size(), 54 + stride * height);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(le32(bytes, 2), bytes.size());
        EXPECT_EQ(le32(bytes, 10), 54u);
        EXPECT_EQ(static_cast<int32_t>(le32(bytes, 22)), height);  // positive: bottom-up
        EXPECT_EQ(le16(bytes, 28), 24);

        const QImage decoded = decode(bytes);
        ASSERT_FALSE(decoded.isNull()) << "width " << width;
        ASSERT_EQ(decoded.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto& p = image.at(x, y);
                EXPECT_EQ(decoded.pixelColor(x, y), QColor(p.r, p.g, p.b)) << width << ": " << x << "," << y;
            }
    }
}

TEST(BmpFile, RefusesAnImageWithoutPixels) {
    BmpFile::Image empty;
    EXPECT_THROW(BmpFile::Encode24(empty), vb::Error);
    BmpFile::Image wrong(2, 2, {});
    // Three pixels for a 2 by 2 image: a count that is not width times height must be refused too.
    wrong.pixels.pop_back();
    EXPECT_THROW(BmpFile::Encode24(wrong), vb::Error);
}

TEST(TeamLogos, EveryTeamHasItsOwnSixteenBySixteenHelmet) {
    const auto teams = SeasonData::ReadTeams(SeasonPack::DefaultSeasonDir() + "/" + SeasonData::kTeamsFile);
    ASSERT_EQ(teams.size(), 32u);

    // Each cell holds the logo at four times its size with 4 pixels of margin on every side, in 8
    // columns by 4 rows for the 32 teams.
    constexpr int kScale = 4, kColumns = 8, kCell = TeamLogos::kLogoSize * kScale + 8;
    QImage sheet(kColumns * kCell, (32 / kColumns) * kCell, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);

    const QColor grey(150, 150, 150);
    for (size_t i = 0; i < teams.size(); ++i) {
        const QImage logo = decode(TeamLogos::LogoFile(teams[i].init));
        ASSERT_EQ(logo.size(), QSize(16, 16)) << teams[i].init;
        EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::white)) << teams[i].init;  // drawn on white
        EXPECT_NE(logo.pixelColor(7, 7), grey) << teams[i].init << " has no colours of its own";
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        painter.drawImage(QRect(col * kCell + 4, row * kCell + 4, 16 * kScale, 16 * kScale), logo);
    }
    painter.end();
    tktest::SaveScreenshot(sheet, "team-logos.png");
}

}  // namespace
