// The palette colours and RGB as the windows use them for text and fills.
#include <gtest/gtest.h>

#include "platform/vb/Color.h"
#include "platform/vb/Error.h"

namespace {

// QBColor puts blue in the high byte and red in the low byte, so index 1 gives 0x800000 and index
// 12 gives 0x0000FF.
TEST(QBColor, GivesThePaletteAsBlueGreenRed) {
    const struct {
        int32_t index;
        int32_t rgb;
    } cases[] = {{0, 0x000000}, {1, 0x800000}, {2, 0x008000},  {4, 0x000080},
                 {7, 0xC0C0C0}, {8, 0x808080}, {12, 0x0000FF}, {15, 0xFFFFFF}};
    for (const auto& c : cases) EXPECT_EQ(vb::QBColor(c.index), c.rgb) << c.index;
    EXPECT_EQ(vb::QBColor(2), vb::RGB(0, 128, 0));
}

TEST(QBColor, ANumberOutsideThePaletteRaisesInvalidCall) {
    for (int32_t bad : {-1, 16, 255}) {
        try {
            vb::QBColor(bad);
            ADD_FAILURE() << bad << " gave a colour";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidCall) << bad;
        }
    }
}

TEST(RGB, CutsEachComponentToAByte) {
    EXPECT_EQ(vb::RGB(255, 255, 224), 0xE0FFFF);
    // Components are clamped, not masked: 300 becomes 255 in the low byte, -5 becomes 0, and 128
    // lands as 0x80 in the high byte.
    EXPECT_EQ(vb::RGB(300, -5, 128), 0x8000FF);
}

}  // namespace
