// The report frame's page header and footer: rows for no comment, one line,
// wrapped lines, hard line breaks and an over-long line; the footer's cells.
#include <gtest/gtest.h>

#include <string>

#include "reports/clsReports.h"
#include "tests/reports/ReportWindows.h"

namespace windowtest {

namespace {

// The column-2 texts of the header rows, and its rows' heights.
struct HeaderShape {
    // The column 2 text of each header row, in row order.
    std::vector<std::string> texts;
    // The column 1 height of each row, which ShapeOf takes as that row's height.
    std::vector<double> heights;
};

HeaderShape ShapeOf(const frmPage& page) {
    HeaderShape s;
    for (int16_t r = 1; r <= page.Header().Rows(); ++r) {
        s.texts.push_back(page.Header().At(2, r).Text);
        s.heights.push_back(page.Header().At(1, r).Height);
    }
    return s;
}

}  // namespace

// With no comment, the header is the title row plus a 0.25 row. A comment adds one 0.15 row per
// line, an empty middle line included, then rows of 0 and 0.175. A comment of only blanks still
// counts as a comment.
TEST_F(clsReports, HeaderRowsFollowTheComment) {
    struct Case {
        const char* what;
        std::string comment;
        std::vector<std::string> texts;
        std::vector<double> heights;
    } cases[] = {
        {"no comment", "", {"Title", ""}, {0.35, 0.25}},
        {"one line", "Paid up", {"Title", "Paid up", "", ""}, {0.35, 0.15, 0, 0.175}},
        {"line breaks, an empty line kept",
         "one\r\n\r\nthree",
         {"Title", "one", "", "three", "", ""},
         {0.35, 0.15, 0.15, 0.15, 0, 0.175}},
        {"only blanks", "   ", {"Title", "   ", "", ""}, {0.35, 0.15, 0, 0.175}},
    };
    for (const Case& c : cases) {
        ::clsReports report;
        report.CreateReportHeader("Title", c.comment, 1.5, 4.5, 1.5);
        const HeaderShape s = ShapeOf(report.Page());
        EXPECT_EQ(s.texts, c.texts) << c.what;
        ASSERT_EQ(s.heights.size(), c.heights.size()) << c.what;
        for (size_t i = 0; i < s.heights.size(); ++i) EXPECT_NEAR(s.heights[i], c.heights[i], 1e-9) << c.what << i;
        if (!c.comment.empty()) {
            // Row 2's first cell is the label for the comment's rows.
            EXPECT_EQ(report.Page().Header().At(1, 2).Text, "Comment:  ") << c.what;
        }
        EXPECT_EQ(report.Page().Header().At(2, 1).TopBorder, 4) << c.what;
        EXPECT_EQ(report.ReportTitle(), "Title");
    }
}

TEST_F(clsReports, LongCommentsWrapAtColumnTwoAndLinesAreCutAt128) {
    ::clsReports report;
    const std::string words =
        "The pool closes early this week because of the holiday schedule, so please "
        "hand in every pick sheet before Thursday evening";
    report.CreateReportHeader("Title", words, 1.5, 2.0, 1.5);
    const HeaderShape s = ShapeOf(report.Page());
    // Leaving out the title row and the two closing rows gives the number of wrapped comment
    // lines.
    const size_t n = s.texts.size() - 3;
    ASSERT_GT(n, 1u) << "the comment wraps at 2 in";
    std::string joined;
    for (size_t i = 1; i <= n; ++i) joined += s.texts[i];
    // Joining the lines gives back the exact words, so wrapping keeps the spaces where it breaks.
    EXPECT_EQ(joined, words);

    const std::string unbroken(200, 'i');
    // Even with 40 inches of room, a single line is cut to 128 characters.
    EXPECT_EQ(report.GetWrappedLine(1, 40.0, unbroken, 8), std::string(128, 'i'));

    // Members' names in any script come back whole, line by line.
    const std::string names = "Привет Ζωή 山田太郎 José 🏈 Ærø Zoë and the rest of the pool";
    std::string back;
    // The names are wrapped at one inch with multi-byte UTF-8 letters. Concatenating the lines
    // returns the original bytes, so no character is split or lost across a break.
    const int32_t lines = report.CountWrappedLines(1.0, names, 8);
    ASSERT_GT(lines, 1);
    for (int32_t i = 1; i <= lines; ++i) back += report.GetWrappedLine(i, 1.0, names, 8);
    EXPECT_EQ(back, names);
}

// The footer is one row of three cells: the version, and the literal texts "Page # of ?" and
// "Printed D T". The third cell has alignment 8, and the second has a top border of 4.
TEST_F(clsReports, TheFooterCarriesVersionPageAndDate) {
    ::clsReports report;
    report.CreateReportFooter(2.5, 2.5, 2.5);
    const PageGrid& f = report.Page().Footer();
    ASSERT_EQ(f.Rows(), 1);
    EXPECT_EQ(f.At(1, 1).Text.rfind("Pickwarden v", 0), 0u);
    EXPECT_EQ(f.At(2, 1).Text, "Page # of ?");
    EXPECT_EQ(f.At(3, 1).Text, "Printed D T");
    EXPECT_EQ(f.At(3, 1).Alignment, 8);
    EXPECT_NEAR(f.At(1, 1).Height, 0.2, 1e-9);
    EXPECT_EQ(f.At(2, 1).TopBorder, 4);
}

}  // namespace windowtest
