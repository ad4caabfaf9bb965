// Pool Accounting in the real main window at 800 × 600 on the 2023 season
// pool: every week's label and its balance, and the Final Balance, lie in the
// ledger's visible width with nothing scrolled; the wide columns come back
// when the window is wide enough for them.
#include <gtest/gtest.h>

#include <string>

#include "controls/wdTable.h"
#include "mainwindow/frmMain.h"
#include "screens/scrAccounting.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/SeasonInMainWindow.h"
#include "tests/support/Screenshot.h"
#include "winsupport/Pewterkit.h"

namespace {

using AccountingAt800 = seasonscreens::SeasonInMainWindow;

// The right edge of a cell: the widths of the row's cells up to it.
int32_t RightEdge(const wdTable& t, const std::string& row, int32_t cell) {
    int32_t right = 0;
    for (int32_t c = 1; c <= cell; ++c) right += t.CellWidth(vb::Variant(row), c);
    return right;
}

TEST_F(AccountingAt800, EachWeekShowsItsBalanceAndTheFinalBalanceWithoutScrolling) {
    main->RefreshScreen("keyAccounting");
    mwtest::Settle();
    auto* screen = dynamic_cast<scrAccounting*>(main->ShownScreen());
    ASSERT_NE(screen, nullptr);
    const wdTable& t = screen->lstPayouts;
    tktest::SaveScreenshot(forms::WidgetOf(*main)->grab().toImage(), "scrAccounting-800x600.png");
    ASSERT_GT(t.RowCount(), 17);
    const int32_t room = t.AvailableWidth();
    ASSERT_GT(room, 0);
    EXPECT_EQ(t.ScrollBars->Value(Pewterkit::sbHorz), 0);
    int weeks = 0;
    for (int32_t r = 1; r <= t.RowCount(); ++r) {
        const std::string key = t.ReturnKey(r);
        if (key.rfind("dbW", 0) != 0) continue;
        ++weeks;
        SCOPED_TRACE(t.CellText(vb::Variant(key), 1));
        EXPECT_EQ(t.CellText(vb::Variant(key), 1).rfind("Week #", 0), 0U);
        EXPECT_FALSE(t.CellText(vb::Variant(key), 5).empty());
        EXPECT_LE(RightEdge(t, key, 5), room) << "the balance lies past the visible width";
    }
    EXPECT_GE(weeks, 17);
    EXPECT_EQ(t.CellText(vb::Variant(scrAccounting::kTotalRow), 1), "Final Balance:");
    EXPECT_LE(RightEdge(t, scrAccounting::kTotalRow, 2), room) << "the Final Balance lies past the visible width";
    EXPECT_LE(t.TableWidth(), room);
    EXPECT_FALSE(t.ScrollBars->Visible(Pewterkit::sbHorz) && t.ScrollBars->Max(Pewterkit::sbHorz) > 0)
        << "a horizontal scroll bar still hides something";

    // Widened to 1280 pixels the ledger takes back its wide columns.
    main->Move(0, 0, 1280.0F * 15.0F, 1000.0F * 15.0F);
    mwtest::Settle();
    EXPECT_FALSE(screen->Narrow());
    EXPECT_EQ(t.CellWidth(vb::Variant(scrAccounting::kTotalRow), 1), 240);
    EXPECT_LE(t.TableWidth(), t.AvailableWidth());
}

}  // namespace
