#pragma once
// Pictures left for a person to look at. A blank picture (one colour all
// over, or none at all) fails the test that makes it, so a drawing that
// broke cannot pass unseen.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/support/TestPaths.h"

namespace tktest {

// Whether the picture has at least two colours.
inline bool ShowsSomething(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Checks one picture of a sheet (or a picture of its own) is not blank.
inline void ExpectNotBlank(const QImage& image, const std::string& what) {
    EXPECT_TRUE(ShowsSomething(image)) << what << ": the picture is blank";
}

// Saves the picture as test-output/<fileName>, failing the test when it is blank.
inline void SavePicture(const QImage& image, const std::string& fileName) {
    ExpectNotBlank(image, fileName);
    image.save(QString::fromStdString((outputDir() / fileName).string()));
}

}  // namespace tktest
