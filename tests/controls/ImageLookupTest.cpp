// The controls' memory of where the image library keeps an image: it must
// answer as the library's own look-up does through deletions, clearing and
// reloading, and let go of the library when it goes.
#include <gtest/gtest.h>

#include <string>

#include "controls/ImageLookup.h"
#include "tests/controls/ListControlsHost.h"
#include "tests/support/TestPaths.h"

namespace {

using listtest::StockImages;

TEST(ImageLookup, FollowsTheLibraryThroughDeletionsAndReloads) {
    auto images = StockImages();
    ASSERT_GE(images->ImageCount(), 5);
    const std::string second = images->ImageKey(2);
    const std::string fifth = images->ImageKey(5);
    ImageLookup lookup;
    EXPECT_EQ(lookup.IndexOf(fifth), 0);  // no library yet
    lookup.Attach(images);
    EXPECT_EQ(lookup.IndexOf(fifth), 5);
    EXPECT_EQ(lookup.IndexOf(" " + fifth + " "), images->ReturnIndex(" " + fifth + " "));
    EXPECT_EQ(lookup.IndexOf("noSuchImage"), 0);

    images->DeleteImage(second);  // the later images move up one place
    EXPECT_EQ(lookup.IndexOf(fifth), 4);
    EXPECT_EQ(lookup.IndexOf(second), 0);

    images->Clear();
    EXPECT_EQ(lookup.IndexOf(fifth), 0);
    ASSERT_TRUE(images->OpenFile((tktest::binDir() / "pkwTools.img").string()));
    EXPECT_EQ(lookup.IndexOf(second), 2);  // a miss is never remembered
    EXPECT_EQ(lookup.IndexOf(fifth), 5);

    lookup.Attach(nullptr);
    EXPECT_EQ(lookup.IndexOf(fifth), 0);
}

TEST(ImageLookup, LetsGoOfTheLibraryWhenItEnds) {
    auto images = StockImages();
    {
        ImageLookup lookup;
        lookup.Attach(images);
        EXPECT_GT(lookup.IndexOf(images->ImageKey(1)), 0);
    }
    // The ended lookup's handlers are gone: the library raises its events alone.
    EXPECT_TRUE(images->DeleteImage(images->ImageKey(1)));
    images->Clear();
    EXPECT_EQ(images->ImageCount(), 0);
}

}  // namespace
