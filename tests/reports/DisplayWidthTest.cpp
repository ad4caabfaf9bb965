// Columns a text takes in a fixed-width layout, for the text files' padding.
#include <gtest/gtest.h>

#include <string>

#include "reports/DisplayWidth.h"

namespace {

TEST(DisplayWidth, CountsColumnsAsATerminalShowsThem) {
    const struct {
        const char* text;
        size_t columns;
    } cases[] = {
        {"Zoe", 3},
        {"Zoe\xCC\x88", 3},               // a combining mark takes no column
        {"\xE7\x8E\x8B\xE5\xB0\x8F", 4},  // two wide letters
        {"\xF0\x9F\x8F\x88", 2},          // an emoji
        {"\xFF", 1},                      // a byte that starts no character
        {"\xF8\x80\x80", 3},              // nor does this lead byte: three stray bytes
        {"\xE7\x8E", 2},                  // a character cut short: two stray bytes
    };
    for (const auto& c : cases) EXPECT_EQ(reports::DisplayWidth(c.text), c.columns) << c.text;
}

}  // namespace
