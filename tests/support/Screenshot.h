#pragma once
// Pictures the suites leave in the output folder for a person to look at.
// Each is checked before it is written, so a blank or broken picture fails
// the test that made it: an empty image fails, one of a single colour (a
// window that never painted) fails, and so does any known pixel that differs.
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/support/TestPaths.h"

namespace tktest {

// A pixel the picture must show, as 0xRRGGBB.
struct KnownPixel {
    int x = 0;
    int y = 0;
    uint32_t rgb = 0;
};

inline uint32_t RgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// True when every pixel has the colour of the first.
inline bool OneColour(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

// Non-fatal failures, each naming the picture.
inline void CheckPicture(const QImage& image, const std::string& name, std::initializer_list<KnownPixel> pixels = {}) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        ADD_FAILURE() << name << ": the picture is empty";
        return;
    }
    EXPECT_FALSE(OneColour(image)) << name << ": the picture is one colour, nothing was drawn";
    for (const auto& p : pixels) {
        if (!image.valid(p.x, p.y)) {
            ADD_FAILURE() << name << ": (" << p.x << ", " << p.y << ") lies outside the picture";
            continue;
        }
        EXPECT_EQ(RgbAt(image, p.x, p.y), p.rgb) << name << " at (" << p.x << ", " << p.y << ")";
    }
}

// Checks the picture and writes it as <output folder>/<fileName>.
inline void SaveScreenshot(const QImage& image, const std::string& fileName,
                           std::initializer_list<KnownPixel> pixels = {}) {
    CheckPicture(image, fileName, pixels);
    if (image.isNull()) return;
    EXPECT_TRUE(image.save(QString::fromStdString((outputDir() / fileName).string()))) << fileName;
}

}  // namespace tktest
