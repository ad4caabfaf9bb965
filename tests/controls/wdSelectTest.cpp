// The editable pick grid driven as a user drives it: option and check
// cells under the mouse, the value rules, keyboard moves with scrolling,
// header drags, the in-place editor, the disabled grid, the image library's
// events and the saved properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/wdSelect.h"
#include "core/clsImages.h"
#include "platform/forms/TextBox.h"
#include "tests/controls/CardGridTreeHost.h"

namespace {

using namespace Pewterkit;
using l2test::Hosted;

constexpr int kWidth = 220;
constexpr int kRows = 5;  // the grid shows five rows

// Grid columns: 1 number (plain, 30), 2 away (option, 70), 3 home (option,
// 70, centred), 4 a check cell (20).
class PickGrid : public ::testing::Test {
protected:
    PickGrid() : host(kWidth, wdSelect::kRowHeight * (kRows + 1)) {
        grid().Border(false);
        grid().Move(10, 10, kWidth, wdSelect::kRowHeight * (kRows + 1));
        l2test::Settle();
        grid().ValueChanged.Connect([this](int32_t r) { log.push_back("value " + std::to_string(r)); });
        grid().RowSelected.Connect([this](int32_t r) { log.push_back("row " + std::to_string(r)); });
        grid().MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) { log.push_back("down"); });
        grid().KeyDown.Connect([this](int16_t& k, int16_t&) { log.push_back("key " + std::to_string(k)); });
        grid().RowDblClicked.Connect([this](int32_t r) { log.push_back("dbl " + std::to_string(r)); });
        grid().CellDblClicked.Connect(
            [this](int32_t c, int32_t r) { log.push_back("cell " + std::to_string(c) + "," + std::to_string(r)); });
        grid().UserResizedColumns.Connect([this] { log.push_back("resized"); });
    }
    wdSelect& grid() { return host.ctl; }
    win::HWND g() { return grid().picGrid.hWnd(); }

    void Fill(int rows) {
        grid().AutoRefresh(false);
        grid().CreateGrid(4, rows);
        const int widths[] = {30, 70, 70, 20};
        for (int c = 1; c <= 4; ++c) grid().FormatColumn(c, widths[c - 1], "C" + std::to_string(c), c == 3 ? 2 : 0);
        for (int r = 1; r <= rows; ++r) {
            grid().RowID(r, 100 + r);
            grid().FormatCell(1, r, std::to_string(r));
            grid().FormatCell(2, r, "Away", {}, {}, {}, {}, true);
            grid().FormatCell(3, r, "Home", {}, {}, {}, {}, true);
            grid().FormatCell(4, r, {}, {}, {}, {}, true);
        }
        grid().AutoRefresh(true);
        grid().Refresh();
        log.clear();
    }
    // The middle of row r's strip, scrolled as the grid is now.
    int Y(int r) { return grid().RowTop(r) + wdSelect::kRowHeight / 2; }

    Hosted<wdSelect> host;
    std::vector<std::string> log;
};

TEST_F(PickGrid, OptionCellsKeepOneWinnerPerRow) {
    Fill(3);
    // Away's zone is its first 17 pixels: x 30..46.
    l2test::Click(g(), 46, Y(2));
    EXPECT_TRUE(grid().CellValue(2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"value 2", "row 2", "down"}));
    // Home is centred: 100 + 35 = 135, zone 127..143.
    log.clear();
    l2test::Click(g(), 127, Y(2));
    EXPECT_FALSE(grid().CellValue(2, 2));
    EXPECT_TRUE(grid().CellValue(2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"value 2"}));  // same row: no RowSelected, no MouseDown
    // Outside the zone nothing changes; 47 is past Away's zone.
    log.clear();
    l2test::Click(g(), 47, Y(2));
    l2test::Click(g(), 126, Y(2));
    EXPECT_TRUE(grid().CellValue(2, 3));
    EXPECT_TRUE(log.empty());

    // A set option clicked again clears the other values (the check too)
    // and raises nothing.
    l2test::Click(g(), 171, Y(2));  // the check cell's zone 170..186
    EXPECT_TRUE(grid().CellValue(2, 4));
    log.clear();
    l2test::Click(g(), 135, Y(2));
    EXPECT_FALSE(grid().CellValue(2, 4));
    EXPECT_TRUE(grid().CellValue(2, 3));
    EXPECT_TRUE(log.empty());
}

TEST_F(PickGrid, CellValueFollowsTheValueRules) {
    Fill(2);
    grid().CellValue(1, 2, true);
    EXPECT_EQ(log, (std::vector<std::string>{"value 1"}));
    grid().CellValue(1, 3, true);
    EXPECT_FALSE(grid().CellValue(1, 2));
    EXPECT_TRUE(grid().CellValue(1, 3));
    // False on an option clears the whole row without an event.
    log.clear();
    grid().CellValue(1, 4, true);  // check cells always raise
    grid().CellValue(1, 4, true);
    EXPECT_EQ(log, (std::vector<std::string>{"value 1", "value 1"}));
    log.clear();
    grid().CellValue(1, 2, false);  // equal value: nothing
    grid().CellValue(1, 3, false);
    EXPECT_FALSE(grid().CellValue(1, 3));
    EXPECT_FALSE(grid().CellValue(1, 4));
    EXPECT_TRUE(log.empty());
    // Plain cells and positions outside take nothing and answer defaults.
    grid().CellValue(1, 1, true);
    grid().CellValue(9, 2, true);
    EXPECT_FALSE(grid().CellValue(1, 1));
    EXPECT_FALSE(grid().CellValue(9, 2));
    EXPECT_EQ(grid().CellText(0, 1), "");
    EXPECT_EQ(grid().RowID(3), 0);
    EXPECT_EQ(grid().ColumnWidth(5), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(PickGrid, KeysMoveTheCurrentRowAndScrollItIntoView) {
    Fill(12);
    ASSERT_EQ(grid().GridHeight(), kRows * wdSelect::kRowHeight);
    // 12 rows of 18 in 90 pixels: overflow 126, page 126 / (1 + 1) = 63.
    EXPECT_EQ(grid().ScrollBars->Max(sbVert), 126);
    EXPECT_EQ(grid().ScrollBars->LargeChange(sbVert), 63);

    // Scrolled by 10 pixels, the first row in view is row 2, which the focus
    // rectangle marks: Down makes it current, the next Down row 3.
    grid().ScrollBars->Value(sbVert, 10);
    l2test::KeyDown(g(), win::VK_DOWN);
    EXPECT_EQ(grid().RowSelected(), 2);
    l2test::KeyDown(g(), win::VK_DOWN);
    EXPECT_EQ(grid().RowSelected(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"row 2", "key 40", "row 3", "key 40"}));

    log.clear();
    l2test::KeyDown(g(), win::VK_NEXT);  // five rows a page
    EXPECT_EQ(grid().RowSelected(), 8);
    EXPECT_EQ(grid().ScrollBars->Value(sbVert), 8 * 18 - 90);
    l2test::KeyDown(g(), win::VK_NEXT);
    EXPECT_EQ(grid().RowSelected(), 12);
    EXPECT_EQ(grid().ScrollBars->Value(sbVert), 126);

    l2test::KeyDown(g(), win::VK_PRIOR);
    l2test::KeyDown(g(), win::VK_PRIOR);
    l2test::KeyDown(g(), win::VK_PRIOR);
    EXPECT_EQ(grid().RowSelected(), 1);
    EXPECT_EQ(grid().ScrollBars->Value(sbVert), 0);
    // Up on row 1 stays there and still raises RowSelected(1).
    log.clear();
    l2test::KeyDown(g(), win::VK_UP);
    EXPECT_EQ(log, (std::vector<std::string>{"row 1", "key 38"}));
    // Home and End do nothing of their own.
    log.clear();
    l2test::KeyDown(g(), win::VK_END);
    EXPECT_EQ(log, (std::vector<std::string>{"key 35"}));
    // The bar's own page step, and a scroll closes an open editor.
    grid().FormatColumn(2, 70);
    grid().ShowTextBox(2, 1);
    ASSERT_TRUE(grid().Editing());
    win::SendMessageA(g(), win::WM_VSCROLL, win::SB_PAGEDOWN, 0);
    EXPECT_EQ(grid().ScrollBars->Value(sbVert), 63);
    EXPECT_FALSE(grid().Editing());
    EXPECT_EQ(grid().RowTop(4), 3 * 18 - 63);
}

TEST_F(PickGrid, EmptyGridPassesInputOnAndPressesPickTheirRowExactly) {
    grid().CreateGrid(4, 0);
    l2test::Click(g(), 5, 5);
    l2test::KeyDown(g(), win::VK_DOWN);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "key 40"}));

    Fill(4);
    l2test::Click(g(), 5, Y(1));
    log.clear();
    // The top pixel line of row 2 belongs to row 2; the last line of row 1 to row 1.
    l2test::Click(g(), 5, grid().RowTop(2));
    EXPECT_EQ(grid().RowSelected(), 2);
    l2test::Click(g(), 5, grid().RowTop(2) - 1);
    EXPECT_EQ(grid().RowSelected(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"row 2", "down", "row 1", "down"}));
    // Right of the last column no row is hit.
    log.clear();
    l2test::Click(g(), 190, Y(3));
    EXPECT_TRUE(log.empty());
}

TEST_F(PickGrid, DoubleClickOnTheCurrentRowNamesRowThenCell) {
    Fill(3);
    l2test::DoubleClick(g(), 60, Y(2));
    EXPECT_EQ(log, (std::vector<std::string>{"row 2", "down", "dbl 2", "cell 2,2"}));
}

TEST_F(PickGrid, HeaderDragsResizeAndRangesFollowOnRelease) {
    Fill(2);
    const win::HWND header = grid().picColumns.hWnd();
    // The border of column 2 lies at x 100; within 2 pixels it catches the pointer.
    win::SendMessageA(header, win::WM_MOUSEMOVE, 0, l2test::At(102, 9));
    EXPECT_EQ(grid().picColumns.MousePointer(), forms::vbSizeWE);
    win::SendMessageA(header, win::WM_LBUTTONDOWN, win::MK_LBUTTON, l2test::At(102, 9));
    win::SendMessageA(header, win::WM_MOUSEMOVE, win::MK_LBUTTON, l2test::At(260, 9));
    EXPECT_EQ(grid().ColumnWidth(2), 230);
    // Wider than the grid now, but the bar waits for the release.
    EXPECT_EQ(grid().ScrollBars->Visible(sbHorz), kFalse);
    win::SendMessageA(header, win::WM_MOUSEMOVE, win::MK_LBUTTON, l2test::At(10, 9));
    EXPECT_EQ(grid().ColumnWidth(2), wdSelect::kNarrowestColumn);
    win::SendMessageA(header, win::WM_MOUSEMOVE, win::MK_LBUTTON, l2test::At(330, 9));
    win::SendMessageA(header, win::WM_LBUTTONUP, 0, l2test::At(330, 9));
    EXPECT_EQ(log, (std::vector<std::string>{"resized"}));
    EXPECT_EQ(grid().ScrollBars->Visible(sbHorz), kTrue);
    EXPECT_EQ(grid().ScrollBars->Max(sbHorz), 30 + 300 + 70 + 20 - grid().GridWidth());
    // Away from every border the pointer goes back to the default.
    win::SendMessageA(header, win::WM_MOUSEMOVE, 0, l2test::At(15, 9));
    EXPECT_EQ(grid().picColumns.MousePointer(), forms::vbDefault);
}

TEST_F(PickGrid, EditorWritesIntoTheCellAndClosesOnGridInput) {
    Fill(3);
    grid().FormatColumn(1, 20);
    grid().SelectRow(2);
    grid().ShowTextBox(1, 2);
    EXPECT_FALSE(grid().Editing());
    grid().FormatColumn(1, 21);
    grid().ShowTextBox(1, 2);
    ASSERT_TRUE(grid().Editing());
    EXPECT_TRUE(grid().txtEdit.Visible());
    EXPECT_EQ(grid().txtEdit.Tag(), "1");
    EXPECT_EQ(grid().txtEdit.Text(), "2");
    int changes = 0;
    grid().EditTextChanged.Connect([&] { ++changes; });
    grid().txtEdit.Text("16");
    EXPECT_EQ(grid().CellText(2, 1), "16");
    EXPECT_EQ(changes, 1);

    int32_t px = 0, py = 0;
    grid().EditButtonPressed.Connect([&](int32_t x, int32_t y) { px = x, py = y; });
    win::POINT origin{0, 0};
    win::ClientToScreen(grid().txtEdit.hWnd(), &origin);
    // The button is the last 16 pixels of the box; a release over it clicks it.
    win::SendMessageA(grid().txtEdit.hWnd(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, l2test::At(15, 5));
    win::SendMessageA(grid().txtEdit.hWnd(), win::WM_LBUTTONUP, 0, l2test::At(15, 5));
    EXPECT_EQ(px, origin.x + 21 - 2);
    EXPECT_EQ(py, origin.y - 2);

    l2test::KeyDown(g(), win::VK_DOWN);
    EXPECT_FALSE(grid().Editing());
    EXPECT_FALSE(grid().txtEdit.Visible());
    grid().txtEdit.Text("99");  // a closed editor writes nothing
    EXPECT_EQ(grid().CellText(2, 1), "16");
}

TEST_F(PickGrid, DisabledGridIgnoresInputButHeaderStillDrags) {
    Fill(3);
    grid().Enabled(false);
    l2test::Click(g(), 40, Y(1));
    l2test::KeyDown(g(), win::VK_DOWN);
    grid().ShowTextBox(2, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid().RowSelected(), 0);
    EXPECT_FALSE(grid().Editing());
    // The window itself stays enabled.
    EXPECT_TRUE(grid().forms::Control::Enabled());
    const win::HWND header = grid().picColumns.hWnd();
    win::SendMessageA(header, win::WM_MOUSEMOVE, 0, l2test::At(30, 9));
    win::SendMessageA(header, win::WM_MOUSEMOVE, win::MK_LBUTTON, l2test::At(50, 9));
    EXPECT_EQ(grid().ColumnWidth(1), 50);
}

TEST_F(PickGrid, CurrentRowColoursFollowFocusAndHideSelection) {
    Fill(3);
    grid().SelectRow(2);
    const gdi::HDC dc = grid().picGrid.hDC();
    const int y = Y(2);
    const uint32_t window = l2test::Sys(forms::vbWindowBackground);
    // A press counts as the focus.
    l2test::Click(g(), 10, y);
    grid().Refresh();
    EXPECT_EQ(l2test::PixelOf(dc, 25, y), l2test::Sys(forms::vbHighlight));
    EXPECT_EQ(l2test::PixelOf(dc, 25, Y(1)), window);
    // Focus elsewhere: button face, or the row's own colours with HideSelection.
    forms::TextBox other(host.form, "txtOther");
    other.Move(10, 200, 100, 20);
    grid().SetFocus();
    l2test::Settle();
    other.SetFocus();
    l2test::Settle();
    ASSERT_FALSE(grid().HasFocus());
    grid().Refresh();
    EXPECT_EQ(l2test::PixelOf(dc, 25, y), l2test::Sys(forms::vbButtonFace));
    grid().HideSelection(true);
    EXPECT_EQ(l2test::PixelOf(dc, 25, y), window);
    // A disabled grid shows no highlight at all.
    grid().HideSelection(false);
    grid().Enabled(false);
    EXPECT_EQ(l2test::PixelOf(dc, 25, y), window);
}

TEST_F(PickGrid, ImageLibraryEventsReindexOrDropCellImages) {
    auto lib = std::make_shared<clsImages>();
    l2test::AddSolidImage(*lib, "dbT1", 0x0000FF);  // blue, as 0x00RRGGBB
    l2test::AddSolidImage(*lib, "dbT2", 0xFF0000);  // red
    constexpr uint32_t kRedPixel = 0x0000FF;        // as the DC answers: 0x00BBGGRR
    grid().ImageClass(lib);
    Fill(2);
    grid().FormatCell(2, 1, {}, "dbT2");
    grid().FormatCell(2, 2, {}, "nope");
    EXPECT_EQ(grid().CellImage(1, 2), "dbT2");
    EXPECT_EQ(grid().CellImage(2, 2), "");
    // The image sits right of the glyph: x 30 + 16 + 2.
    EXPECT_EQ(l2test::PixelOf(grid().picGrid.hDC(), 48 + 8, Y(1)), kRedPixel);
    lib->DeleteImage("dbT1");
    EXPECT_EQ(grid().CellImage(1, 2), "dbT2");
    EXPECT_EQ(l2test::PixelOf(grid().picGrid.hDC(), 48 + 8, Y(1)), kRedPixel);
    lib->Clear();
    EXPECT_EQ(grid().CellImage(1, 2), "");
}

TEST_F(PickGrid, SavedPropertiesKeepTheirDefaults) {
    auto bag = grid().SaveProperties();
    grid().Border(true);  // back to the default
    bag = grid().SaveProperties();
    for (const char* name : {"AutoRefresh", "Enabled", "HideSelection", "Border", "AllowColumnResizing", "ShowColumns"})
        EXPECT_FALSE(bag.Contains(name)) << name;
    grid().ShowColumns(false);
    grid().AllowColumnResizing(false);
    EXPECT_EQ(grid().ChangedProperties().count("ShowColumns"), 1u);
    bag = grid().SaveProperties();
    EXPECT_FALSE(bag.ReadProperty("ShowColumns", true).ToBool());
    EXPECT_FALSE(bag.ReadProperty("AllowColumnResizing", true).ToBool());
    // Without the header the grid takes the whole control.
    EXPECT_EQ(grid().GridHeight(), (kRows + 1) * wdSelect::kRowHeight - 4);
}

}  // namespace

namespace {

// A pick sheet of the season's first week with helmet logos, for a person to
// look at: test-output/wdSelect-picks.png.
TEST(PickGridSheet, FirstWeekPicks) {
    tktest::ScratchDir scratch("l2-select");
    auto lib = std::make_shared<clsImages>();
    const auto season = l2test::LoadSeason(*lib, scratch);
    ASSERT_FALSE(season.firstWeek.empty());
    l2test::Hosted<wdSelect> host(380, 18 * 11 + 4);
    auto& grid = host.ctl;
    grid.ImageClass(lib);
    grid.AutoRefresh(false);
    const int rows = static_cast<int>(season.firstWeek.size());
    grid.CreateGrid(5, rows);
    grid.FormatColumn(1, 24, "#", 2);
    grid.FormatColumn(2, 120, "Away");
    grid.FormatColumn(3, 120, "Home");
    grid.FormatColumn(4, 60, "Pick", 2);
    grid.FormatColumn(5, 40, "Rank", 2);
    for (int r = 1; r <= rows; ++r) {
        const auto& g = season.firstWeek[static_cast<size_t>(r - 1)];
        const auto& away = season.TeamOf(g.away);
        const auto& home = season.TeamOf(g.home);
        grid.RowID(r, g.id);
        grid.FormatCell(1, r, std::to_string(r));
        grid.FormatCell(2, r, away.name, "dbT" + std::to_string(away.id), {}, {}, {}, true);
        grid.FormatCell(3, r, home.name, "dbT" + std::to_string(home.id), {}, {}, {}, true);
        if (r % 3 != 0) {
            const bool homePick = r % 2 == 0;
            grid.CellValue(r, homePick ? 3 : 2, true);
            grid.FormatCell(4, r, homePick ? home.init : away.init, {}, {}, {}, {}, {}, {}, true);
            grid.FormatCell(5, r, std::to_string(rows - r + 1));
        }
    }
    grid.AutoRefresh(true);
    grid.SelectRow(3);
    grid.SetFocus();
    l2test::Settle();
    grid.Refresh();
    EXPECT_EQ(grid.CellImage(1, 2), "dbT" + std::to_string(season.firstWeek[0].away));
    // The selected row's highlight, the first row's away pick and its logo.
    l2test::SaveGrab(grid, "wdSelect-picks", {{300, 62, 0x3399FF}, {31, 26, 0x000000}, {50, 26, 0x0076B6}});
}

}  // namespace
