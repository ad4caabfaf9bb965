// The page model and its break into pages, on the "PDF File" printer's
// Letter paper with half-inch margins (7.5 in by 10 in inside them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Printer.h"
#include "platform/vb/Error.h"
#include "reports/frmPage.h"
#include "tests/support/TestPaths.h"
#include "tests/reports/PageFixture.h"

namespace pagetests {

namespace {

// Returns the page column of each body column, read from row 1 of that column.
std::vector<int16_t> PageColumnsOf(const ::frmPage& p) {
    std::vector<int16_t> out;
    for (int16_t c = 1; c <= p.Body().Columns(); ++c) out.push_back(p.Body().At(c, 1).PageColumn);
    return out;
}

}  // namespace

TEST_F(frmPage, RepeatedCountsAreClampedSoOneColumnAndRowStayFree) {
    struct Case {
        int16_t columnsRepeated, rowsRepeated, wantColumns, wantRows;
    } cases[] = {{7, 3, 4, 3}, {-2, -1, 0, 0}, {4, 40, 4, 39}};
    for (const Case& c : cases) {
        // The grid is created again for each case, so the clamping does not depend on the case
        // before.
        page.CreateGrid(5, 40, c.columnsRepeated, c.rowsRepeated);
        EXPECT_EQ(page.ColumnsRepeated(), c.wantColumns) << c.columnsRepeated;
        EXPECT_EQ(page.RowsRepeated(), c.wantRows) << c.rowsRepeated;
    }
}

TEST_F(frmPage, ColumnsBreakIntoPageColumnsByTheStrictTest) {
    struct Case {
        const char* what;
        int16_t repeated;
        std::vector<double> widths;
        std::vector<int16_t> pageColumn;
        int16_t pageColumns;
    } cases[] = {
        {"three columns fill 7.5 in exactly", 0, {2.5, 2.5, 2.5, 1.0}, {1, 1, 1, 2}, 2},
        {"a repeated 1.5 in column leaves 6.0 in", 1, {1.5, 2.0, 2.0, 2.0, 0.5}, {0, 1, 1, 1, 2}, 2},
        {"an over-wide first column stands alone on page column 2", 1, {1.0, 8.0, 1.0}, {0, 2, 3}, 3},
        {"an over-wide column later on", 0, {1.0, 8.0, 1.0}, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        page.CreateGrid(static_cast<int16_t>(c.widths.size()), 2, c.repeated, 0);
        for (size_t i = 0; i < c.widths.size(); ++i) page.ColumnWidth(static_cast<int16_t>(i + 1), c.widths[i]);
        // SetupInformation computes the page breaks after all widths are set.
        page.SetupInformation(1);
        EXPECT_EQ(PageColumnsOf(page), c.pageColumn) << c.what;
        EXPECT_EQ(page.PageColumns(), c.pageColumns) << c.what;
        // The page count is the number of page columns times the number of page rows.
        EXPECT_EQ(page.PageCount(), c.pageColumns * page.PageRows()) << c.what;
    }
}

TEST_F(frmPage, RowsUnderAHeaderAndFooterFillThePageAndCaptionsRepeat) {
    // 0.6 in header (title 0.35 + blank 0.25) and 0.2 in footer: with one
    // 0.15 in caption row 9.05 in remain, 60 rows of 0.15 in a page.
    page.CreateHeader(3, 2);
    page.HeaderRowHeight(1, 0.35);
    page.HeaderRowHeight(2, 0.25);
    page.CreateFooter(3, 1);
    page.FooterRowHeight(1, 0.2);
    page.CreateGrid(2, 150, 0, 1);
    for (int16_t r = 1; r <= 150; ++r) page.RowHeight(r, 0.15);
    page.SetupInformation(1);
    EXPECT_NEAR(page.HeaderHeight(), 0.6, 1e-9);
    EXPECT_NEAR(page.FooterHeight(), 0.2, 1e-9);
    // Row 62 starts page 2 because rows 2 to 61 are the 60 rows that fit on page 1. Row 150 falls
    // in page 3, which starts at row 122.
    EXPECT_EQ(page.Body().At(1, 1).PageRow, 0) << "the caption row is on every page";
    EXPECT_EQ(page.Body().At(1, 61).PageRow, 1);
    EXPECT_EQ(page.Body().At(1, 62).PageRow, 2) << "row 62 is the first of page 2";
    EXPECT_EQ(page.Body().At(2, 62).PageRow, 2);
    EXPECT_EQ(page.Body().At(1, 150).PageRow, 3);
    EXPECT_EQ(page.PageRows(), 3);
}

TEST_F(frmPage, AHeaderOfHeightZeroTakesNoRoom) {
    // The header has rows but no heights, so it takes no room.
    page.CreateHeader(3, 2);
    page.CreateGrid(1, 3, 0, 0);
    page.SetupInformation(1);
    EXPECT_EQ(page.HeaderHeight(), 0);
    EXPECT_EQ(page.FooterHeight(), 0) << "no footer grid";
    // The default paper is Letter, 8.5 by 11 inches, with no printer offset.
    EXPECT_NEAR(page.PaperWidth(), 8.5, 1e-3);
    EXPECT_NEAR(page.PaperHeight(), 11.0, 1e-3);
    EXPECT_NEAR(page.PrinterOffsetX(), 0, 1e-6);
}

TEST_F(frmPage, PagesRunAcrossThenDown) {
    page.CreateGrid(2, 3, 0, 0);
    // Two 7.0 columns and three 9.0 rows each take a page of their own, which gives 2 × 3 = 6
    // pages.
    page.ColumnWidth(1, 7.0);
    page.ColumnWidth(2, 7.0);
    for (int16_t r = 1; r <= 3; ++r) page.RowHeight(r, 9.0);
    page.SetupInformation(1);
    ASSERT_EQ(page.PageCount(), 6);
    struct Case {
        int16_t pageNumber, column, row;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 1, 2}, {6, 2, 3}};
    for (const Case& c : cases) {
        page.LocatePage(c.pageNumber);
        EXPECT_EQ(page.CurrentPageColumn(), c.column) << c.pageNumber;
        EXPECT_EQ(page.CurrentPageRow(), c.row) << c.pageNumber;
    }
}

TEST_F(frmPage, BadCellInputIsRefused) {
    // Adding text before the grid exists shows a message instead of raising.
    page.AddText(1, 1, "early", 0, 8);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The printer grid has not been created. Unable to process printing routine.");
    page.CreateGrid(2, 2, 0, 0);
    // Alignment 4 and a top border of 4 are kept. Bold true is stored as -1.
    page.AddText(1, 1, "kept", 4, 10, true, false, false, false, 0, 4, 0, 0);
    int32_t error = 0;
    try {
        // A value of 256 in this argument raises Overflow and leaves the cell as it was.
        page.AddText(1, 1, "too wide", 256, 8);
    } catch (const vb::Error& e) {
        error = e.Number();
    }
    EXPECT_EQ(error, vb::err::Overflow);
    const PageCell& cell = page.Body().At(1, 1);
    EXPECT_EQ(cell.Text, "kept");
    EXPECT_EQ(cell.Alignment, 4);
    EXPECT_EQ(cell.Bold, -1);
    EXPECT_EQ(cell.TopBorder, 4);
}

}  // namespace pagetests
