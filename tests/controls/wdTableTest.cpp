// The table of keyed rows: addressing by number or key, scroll ranges,
// keyboard and mouse in row and cell mode, selecting and deleting rows,
// what cells look like, saved settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/wdTable.h"
#include "platform/gdi/Host.h"
#include "platform/vb/Error.h"
#include "tests/controls/ListControlsHost.h"

namespace {

using namespace listtest;
using Pewterkit::sbHorz;
using Pewterkit::sbVert;

constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kGreen = 0x008000;

// A table whose client area is 200 × 100 pixels inside its border.
class Table : public ::testing::Test {
protected:
    Hosted<wdTable> host{204, 104};
    wdTable& tbl = host.ctl;
    std::vector<std::string> events;

    void SetUp() override {
        tbl.RowSelected.Connect([this](const std::string& k) { events.push_back("row " + k); });
        tbl.RowDblClicked.Connect([this](const std::string& k) { events.push_back("dbl " + k); });
        tbl.CellSelected.Connect(
            [this](const std::string& k, int32_t c) { events.push_back("cell " + k + "," + std::to_string(c)); });
        tbl.CellDblClicked.Connect(
            [this](const std::string& k, int32_t c) { events.push_back("celldbl " + k + "," + std::to_string(c)); });
        tbl.MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) { events.push_back("down"); });
    }
    // Rows "r1".."rn", one cell each; selectable unless listed.
    void AddRows(int n, std::vector<int> notSelectable = {}, int width = 100) {
        for (int i = 1; i <= n; ++i) {
            const std::string key = "r" + std::to_string(i);
            tbl.AddRow(key, std::find(notSelectable.begin(), notSelectable.end(), i) == notSelectable.end());
            tbl.AddCell(key, width);
        }
    }
    win::HWND h() const { return tbl.hWnd(); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

TEST_F(Table, NumbersAddressRowsAndKeysAreLookedUpLoosely) {
    tbl.AddRow("12");
    tbl.AddRow(" Abc ");
    tbl.AddRow("7");
    tbl.AddCell("2", 40);    // row number 2
    tbl.AddCell("abc", 60);  // key, trimmed and in any case
    tbl.AddCell(3, 50);
    tbl.AddCell("12", 10);  // digits only: row 12, which does not exist
    tbl.AddCell("nope", 10);
    tbl.FormatCell("abc", 2, {}, {}, "second");
    EXPECT_EQ(tbl.CellText(2, 2), "second");
    EXPECT_EQ(tbl.CellText("2", 1), "");
    EXPECT_EQ(tbl.TableWidth(), 100);
    EXPECT_EQ(tbl.ReturnIndex("12"), 1);  // these always take a key
    EXPECT_TRUE(tbl.KeyExist("7"));
    EXPECT_FALSE(tbl.KeyExist("2"));
    tbl.RowTag("12", "tagged");
    EXPECT_EQ(tbl.RowTag("12"), "tagged");
    tbl.RowTag("2", "lost");  // no row has the key "2"
    EXPECT_EQ(tbl.RowTag(" abc"), "");
    EXPECT_EQ(tbl.ReturnKey(2), " Abc ");
    EXPECT_EQ(tbl.ReturnKey(4), "");
    // Cell members outside a row's cells do nothing.
    tbl.CellTag(3, 1, "t");
    tbl.CellTag(3, 2, "t");
    EXPECT_EQ(tbl.CellTag(3, 1), "t");
    EXPECT_EQ(tbl.CellTag(3, 2), "");
    EXPECT_EQ(tbl.CellForeColor(1, 1), 0);
    // A conversion that fails skips only its own argument.
    tbl.FormatCell(3, 1, "wide", {}, "kept", vb::Variant::Null(), true);
    EXPECT_EQ(tbl.CellText(3, 1), "kept");
}

TEST_F(Table, ScrollRangesFollowRowsAndWidths) {
    AddRows(10);  // 180 pixels of rows in 100
    auto& bars = *tbl.ScrollBars;
    EXPECT_TRUE(bars.Visible(sbVert));
    EXPECT_EQ(bars.Max(sbVert), 80);
    EXPECT_EQ(bars.LargeChange(sbVert), 80);
    EXPECT_FALSE(bars.Visible(sbHorz));
    tbl.Clear();
    EXPECT_FALSE(bars.Visible(sbVert));
    EXPECT_FALSE(bars.Enabled(sbVert));
    EXPECT_EQ(tbl.TableWidth(), 0);

    // Cells add no scroll update of their own; the next row or Refresh does it.
    tbl.AddRow("wide");
    tbl.AddCell("wide", 250);
    tbl.AddCell("wide", 250);
    EXPECT_FALSE(bars.Visible(sbHorz));
    tbl.Refresh();
    EXPECT_TRUE(bars.Visible(sbHorz));
    EXPECT_EQ(bars.Max(sbHorz), 300);
    EXPECT_EQ(bars.LargeChange(sbHorz), 300 / (300 / 200 + 1));
    // Deleting the row keeps the widest width reached.
    tbl.DeleteRow("wide");
    EXPECT_EQ(tbl.TableWidth(), 500);
}

TEST_F(Table, KeysMoveToSelectableRowsOrScrollAStep) {
    AddRows(10, {1, 5, 6, 7, 8, 9, 10});
    auto& bars = *tbl.ScrollBars;
    // Down with no current row: the row after the first visible row.
    KeyDown(h(), forms::vbKeyDown);
    EXPECT_EQ(tbl.CurrentRow(), 2);
    // Up on row 2 with row 1 not selectable keeps row 2 and scrolls up a step.
    bars.Value(sbVert, 30);
    Take();
    KeyDown(h(), forms::vbKeyUp);
    EXPECT_EQ(tbl.CurrentRow(), 2);
    EXPECT_EQ(bars.Value(sbVert), 12);
    EXPECT_TRUE(Take().empty());
    // Page Down with only unselectable rows below the last selectable one:
    // 18 pixels, not a page.
    tbl.SelectRow(4);
    bars.Value(sbVert, 0);
    Take();
    KeyDown(h(), forms::vbKeyPageDown);
    EXPECT_EQ(tbl.CurrentRow(), 4);
    EXPECT_EQ(bars.Value(sbVert), 18);
    // Down on the last selectable row raises RowSelected for it again... when
    // it is the last row.
    tbl.Clear();
    AddRows(3);
    tbl.SelectRow(3);
    Take();
    KeyDown(h(), forms::vbKeyDown);
    EXPECT_EQ(Take(), std::vector<std::string>{"row r3"});
    // Up with no current row and row 1 at the top: row 1.
    tbl.SelectRow("");
    KeyDown(h(), forms::vbKeyUp);
    EXPECT_EQ(tbl.CurrentRow(), 1);

    // In row mode Left and Right scroll sideways 72 pixels and leave the row.
    tbl.AddRow("wide", true);
    tbl.AddCell("wide", 400);
    tbl.Refresh();
    KeyDown(h(), forms::vbKeyRight);
    EXPECT_EQ(bars.Value(sbHorz), 72);
    KeyDown(h(), forms::vbKeyLeft);
    EXPECT_EQ(bars.Value(sbHorz), 0);
    EXPECT_EQ(tbl.CurrentRow(), 1);

    // Every key reaches the host after the table's handling.
    int16_t seen = 0;
    tbl.KeyDown.Connect([&](int16_t& code, int16_t&) { seen = code; });
    KeyDown(h(), forms::vbKeyHome);
    EXPECT_EQ(seen, forms::vbKeyHome);
}

TEST_F(Table, CellModeSelectsCellsByMouseAndKeys) {
    tbl.CellsSelectable(true);
    for (const char* key : {"a", "b"}) {
        tbl.AddRow(key, true);
        tbl.AddCell(key, 50, forms::vbWindowBackground, forms::vbWindowText, true);
        tbl.AddCell(key, 50);
        tbl.AddCell(key, 50, forms::vbWindowBackground, forms::vbWindowText, true);
    }
    Click(h(), 75, 9);  // cell 2 cannot be selected
    EXPECT_EQ(Take(), std::vector<std::string>{"down"});
    EXPECT_EQ(tbl.CurrentRow(), 0);
    Click(h(), 125, 9);
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell a,3", "row a", "down"}));
    KeyDown(h(), forms::vbKeyLeft);
    EXPECT_EQ(tbl.CurrentCell(), 1);
    KeyDown(h(), forms::vbKeyLeft);  // nothing selectable further left
    KeyDown(h(), forms::vbKeyRight);
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell a,1", "cell a,3"}));
    // Moving the row keeps the cell number and raises only RowSelected.
    KeyDown(h(), forms::vbKeyDown);
    EXPECT_EQ(Take(), std::vector<std::string>{"row b"});
    EXPECT_EQ(tbl.CurrentCell(), 3);
    // The right-hand cell wins on a shared edge; a double click on the
    // current cell names it.
    DoubleClick(h(), 100, 27);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down", "celldbl b,3"}));
    DoubleClick(h(), 25, 27);
    EXPECT_EQ(Take(), (std::vector<std::string>{"cell b,1", "down", "celldbl b,1"}));
}

TEST_F(Table, RowModeDoubleClickAndPressOnTheCurrentRow) {
    AddRows(3);
    Click(h(), 50, 27);
    EXPECT_EQ(Take(), (std::vector<std::string>{"row r2", "down"}));
    DoubleClick(h(), 50, 27);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down", "dbl r2"}));
    // On the line rows 1 and 2 share, the lower row is hit.
    Click(h(), 50, 36);
    EXPECT_EQ(tbl.CurrentRow(), 3);
    // A right-button double click names nothing.
    Take();
    win::SendMessageA(h(), win::WM_RBUTTONDOWN, 0, Point(50, 45));
    win::SendMessageA(h(), win::WM_LBUTTONDBLCLK, 0, Point(50, 45));
    EXPECT_EQ(Take(), std::vector<std::string>{"down"});
}

TEST_F(Table, SelectingAndDeletingRows) {
    AddRows(4, {2});
    tbl.SelectRow(2);  // not selectable, still current
    EXPECT_EQ(tbl.CurrentKey(), "r2");
    EXPECT_EQ(Take(), std::vector<std::string>{"row r2"});
    tbl.SelectRow("");
    EXPECT_EQ(tbl.CurrentRow(), 0);
    EXPECT_TRUE(Take().empty());
    tbl.SelectRow(9);
    EXPECT_TRUE(Take().empty());

    // Deleting the current last row makes the new last row current.
    tbl.SelectRow("r4");
    Take();
    tbl.DeleteRow("r4");
    EXPECT_EQ(tbl.CurrentKey(), "r3");
    EXPECT_EQ(Take(), std::vector<std::string>{"row r3"});
    // Deleting a row above the current one: the current row stays on its row.
    tbl.DeleteRow(1);
    EXPECT_EQ(tbl.CurrentKey(), "r3");
    // Deleting the current row whose successor is not selectable: none current.
    tbl.SelectRow("r3");
    tbl.AddRow("r5", false);
    Take();
    tbl.DeleteRow("r3");
    EXPECT_EQ(tbl.CurrentRow(), 0);
    EXPECT_TRUE(Take().empty());
    tbl.Clear();
    AddRows(1);
    tbl.SelectRow(1);
    Take();
    tbl.DeleteRow(1);
    EXPECT_EQ(tbl.CurrentRow(), 0);
    EXPECT_TRUE(Take().empty());
}

// Keys that compare equal: the first row from the top answers, also after
// rows come and go around it.
TEST_F(Table, TheFirstOfEqualKeysAnswersAfterRowsComeAndGo) {
    tbl.AddRow("dup");
    tbl.AddRow(" DUP ");
    tbl.AddRow("other");
    EXPECT_EQ(tbl.ReturnIndex("Dup"), 1);
    tbl.AddRow("dup");  // a later equal key never takes over
    EXPECT_EQ(tbl.ReturnIndex("dup"), 1);
    tbl.DeleteRow("dup");
    EXPECT_EQ(tbl.ReturnIndex("dup"), 1);  // " DUP " moved up
    EXPECT_EQ(tbl.ReturnKey(1), " DUP ");
    tbl.DeleteRow(1);
    EXPECT_EQ(tbl.ReturnIndex("dup"), 2);
    EXPECT_EQ(tbl.ReturnIndex("other"), 1);
    tbl.Clear();
    EXPECT_EQ(tbl.ReturnIndex("other"), 0);
    tbl.AddRow("other");
    EXPECT_EQ(tbl.ReturnIndex("other"), 1);
}

// ---- what cells look like -------------------------------------------------------------------

class TableCells : public Table {
protected:
    void SetUp() override {
        Table::SetUp();
        DropFocus();
        tbl.ImageClass(StockImages());
    }
    gdi::HDC dc() { return tbl.hDC(); }
    int Count(int left, int width, int32_t rgb, int row = 1) {
        return CountColour(dc(), left, (row - 1) * 18, width, 18, rgb);
    }
    int Near(int left, int width, int32_t rgb, int row = 1) {
        return CountNear(dc(), left, (row - 1) * 18, width, 18, rgb);
    }
};

TEST_F(TableCells, ImagesAndTextTakeTheirPlaces) {
    tbl.AddRow("x");
    tbl.AddCell("x", 40, kYellow, kBlue);  // image, no text
    tbl.AddCell("x", 70, forms::vbWindowBackground, kBlue);
    tbl.AddCell("x", 70, forms::vbWindowBackground, kBlue);
    tbl.FormatCell("x", 1, {}, "sysAdmin");
    tbl.FormatCell("x", 2, 0, "sysLock", "WW");
    tbl.FormatCell("x", 3, int32_t{wdTable::AlignRight}, "sysLock", "WW");
    tbl.FormatCell("x", 3, {}, "noSuchImage");  // an unknown key keeps the image
    tbl.Refresh();
    // Cell 1 shows only its background.
    EXPECT_EQ(Count(0, 40, kYellow), 40 * 18);
    // Cell 2: the image at its left edge, the text from 18 pixels on.
    EXPECT_LT(Count(40, 16, Rgb(forms::vbWindowBackground)), 16 * 18);
    EXPECT_EQ(Near(40, 18, kBlue), 0);
    EXPECT_GT(Near(58, 30, kBlue), 0);
    // Cell 3 is right aligned: the image stays, the text ignores it.
    EXPECT_LT(Count(110, 16, Rgb(forms::vbWindowBackground)), 16 * 18);
    EXPECT_EQ(Near(110, 30, kBlue), 0);
    EXPECT_GT(Near(150, 30, kBlue), 0);
}

// A member name longer than its cell is kept to the cell's text box (after
// the image when left-aligned): the next cell, the image and the cell's own
// margins look as they do under a blank text.
TEST_F(TableCells, ALongTextLeavesEveryPixelOutsideItsBoxUntouched) {
    struct Case {
        int16_t alignment;
        bool image;
        int boxLeft, boxRight;  // cell 1 is 0 .. 70
    } cases[] = {
        {wdTable::AlignLeft, false, 2, 68},
        {wdTable::AlignLeft, true, 18, 68},
        {wdTable::AlignRight, true, 2, 68},
        {wdTable::AlignCenter, false, 2, 68},
    };
    const std::string name = "Maximilian Featherstonehaugh-Wu";  // 32 characters
    for (const Case& c : cases) {
        auto shot = [&](const std::string& text) {
            tbl.Clear();
            tbl.AddRow("x");
            tbl.AddCell("x", 70, forms::vbWindowBackground, kBlue);
            tbl.AddCell("x", 70, forms::vbWindowBackground, kBlue);
            std::optional<vb::Variant> image;
            if (c.image) image = vb::Variant("sysLock");
            tbl.FormatCell("x", 1, int32_t{c.alignment}, image, text);
            tbl.Refresh();
            std::vector<int32_t> pixels;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 200; ++x) pixels.push_back(Pixel(dc(), x, y));
            return pixels;
        };
        const std::vector<int32_t> blank = shot(" ");
        const std::vector<int32_t> drawn = shot(name);
        int inside = 0, outside = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const int x = static_cast<int>(i % 200);
            (x >= c.boxLeft && x < c.boxRight ? inside : outside) += drawn[i] != blank[i];
        }
        EXPECT_GT(inside, 0) << "alignment " << c.alignment << ", image " << c.image;
        EXPECT_EQ(outside, 0) << "alignment " << c.alignment << ", image " << c.image;
    }
}

TEST_F(TableCells, SelectionBandFollowsFocusAndHideSelection) {
    tbl.AddRow("x", true);
    tbl.AddCell("x", 60, kYellow, kBlue);
    tbl.AddCell("x", 60, kYellow, kBlue);
    tbl.FormatCell("x", 1, {}, "sysLock", "W");
    tbl.SelectRow("x");
    ASSERT_FALSE(tbl.HasFocus());
    const int32_t face = Rgb(forms::vbButtonFace);
    EXPECT_EQ(Pixel(dc(), 100, 9), face);
    tbl.HideSelection(true);
    // No band: the cells sit on the control's background, not their own, in
    // their own colours, and the image on a button-face square.
    EXPECT_EQ(Pixel(dc(), 100, 9), Rgb(forms::vbWindowBackground));
    EXPECT_EQ(Count(0, 120, kYellow), 0);
    EXPECT_GT(Near(18, 40, kBlue), 0);
    EXPECT_GT(CountColour(dc(), 0, 1, 16, 16, face), 0);
    // A press gives the focus look: the highlight band and text.
    Click(h(), 100, 9);
    tbl.Refresh();  // a press sets the flag; the real focus that comes with it repaints
    EXPECT_EQ(Pixel(dc(), 100, 9), Rgb(forms::vbHighlight));
    EXPECT_GT(Near(18, 40, Rgb(forms::vbHighlightText)), 0);
    // The rows end: the rest of the client area is the background.
    EXPECT_EQ(Pixel(dc(), 100, 60), Rgb(forms::vbWindowBackground));
}

// Tab onto a table with no current row still shows where the focus is: a
// focus rectangle on the first row that can be chosen, or, when none can (a
// table without rows, or with only its coloured heading), on the table's
// own ground where the next row would be; gone again with the focus.
TEST_F(TableCells, ATableWithoutACurrentRowShowsTheFocusOnItsFirstChoosableRow) {
    const int32_t back = Rgb(forms::vbWindowBackground);
    struct Case {
        const char* name;
        int headings;   // rows that cannot be chosen, green, at the top
        int rows;       // rows that can be chosen, under them
        int markedRow;  // where the mark shows
    };
    const Case cases[] = {
        {"no rows", 0, 0, 1},
        {"only a heading", 1, 0, 2},
        {"a heading and two rows", 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropFocus();
        tbl.Clear();
        for (int r = 1; r <= c.headings + c.rows; ++r) {
            const std::string key = "r" + std::to_string(r);
            const bool heading = r <= c.headings;
            tbl.AddRow(key, !heading);
            tbl.AddCell(key, 120, heading ? kGreen : forms::vbWindowBackground, kBlue);
        }
        tbl.Refresh();
        const auto marked = [&](int row) {
            return 120 * 18 - Count(0, 120, row <= c.headings ? Rgb(kGreen) : back, row);
        };
        EXPECT_EQ(marked(c.markedRow), 0);
        tbl.SetFocus();
        Settle();
        ASSERT_TRUE(tbl.HasFocus());
        EXPECT_GT(marked(c.markedRow), 40) << "the focused table looks unfocused";
        for (int row = 1; row <= 4; ++row) {
            if (row == c.markedRow) continue;
            EXPECT_EQ(marked(row), 0) << "row " << row << " is marked too";
        }
        DropFocus();
        EXPECT_EQ(marked(c.markedRow), 0);
    }
}

TEST_F(TableCells, EveryPaintLeavesTheFontAtEightPlain) {
    forms::Font big("Arial", 12, true);
    big.Italic(true);
    tbl.Font(big);
    tbl.AddRow("x");
    tbl.AddCell("x", 80);  // takes 12, bold, italic
    tbl.FormatCell("x", 1, {}, {}, "Big");
    tbl.Refresh();
    EXPECT_EQ(tbl.Font().Size(), 8);
    EXPECT_FALSE(tbl.Font().Bold());
    EXPECT_FALSE(tbl.Font().Italic());
    EXPECT_EQ(tbl.Font().Name(), "Arial");
}

// A fill that brings the vertical scroll bar paints every row once: the
// paint the bar asks for finds the rows already drawn.
TEST_F(TableCells, AFillThatBringsAScrollBarPaintsOnce) {
    int drawn = 0;
    gdi::testhooks::WatchTexts([&](const gdi::testhooks::PlacedText& t) { drawn += t.text == "first"; });
    tbl.AutoRefresh(false);
    AddRows(10);
    tbl.FormatCell("r1", 1, {}, {}, "first");
    tbl.AutoRefresh(true);
    QApplication::processEvents();
    gdi::testhooks::WatchTexts({});
    EXPECT_TRUE(tbl.ScrollBars->Visible(sbVert));
    EXPECT_EQ(drawn, 1);
    EXPECT_GT(Near(0, 100, Rgb(forms::vbWindowText)), 0);
}

// A row added whole takes the same cells as one added and formatted cell by
// cell: texts, alignments, images (an unknown key leaves none), colours,
// widths and look-ups, and the same pixels on screen.
TEST_F(TableCells, ARowAddedWholeLooksAsOneFormattedCellByCell) {
    struct CellCase {
        int32_t width;
        int16_t alignment;
        std::string text;
        std::string image;
    };
    const std::vector<std::vector<CellCase>> rows{
        {{40, wdTable::AlignCenter, "1", ""},
         {70, wdTable::AlignLeft, "Ann", "sysLock"},
         {60, wdTable::AlignRight, "3-1  0.750%", ""}},
        {{40, wdTable::AlignCenter, "2", ""}, {70, wdTable::AlignLeft, "Bob", "noSuchImage"}, {60, 0, "", ""}},
        {},
    };
    // What the table holds and shows after a fill, each way.
    struct Seen {
        int32_t width = 0;
        std::vector<std::string> cells;
        std::vector<uint32_t> pixels;
    };
    const auto fill = [&](bool whole) {
        tbl.AutoRefresh(false);
        tbl.Clear();
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string key = "key" + std::to_string(r);
            if (whole) {
                std::vector<wdTable::CellFill> fills;
                for (const auto& c : rows[r]) fills.push_back({c.width, c.alignment, c.text, c.image});
                tbl.AddFilledRow(key, wdTable::Selecting::Allowed, fills);
                continue;
            }
            tbl.AddRow(key, true);
            for (const auto& c : rows[r]) tbl.AddCell(key, c.width);
            for (size_t i = 0; i < rows[r].size(); ++i) {
                const auto& c = rows[r][i];
                std::optional<vb::Variant> image;
                if (!c.image.empty()) image = vb::Variant(c.image);
                tbl.FormatCell(key, static_cast<int32_t>(i + 1), vb::Variant(c.alignment), image, vb::Variant(c.text));
            }
        }
        tbl.AutoRefresh(true);
        Seen seen;
        seen.width = tbl.TableWidth();
        for (int32_t r = 1; r <= tbl.RowCount(); ++r) {
            const vb::Variant row(r);
            seen.cells.push_back(tbl.ReturnKey(r) + " " + std::to_string(tbl.ReturnIndex(tbl.ReturnKey(r))));
            for (int32_t c = 1; c <= tbl.CellCount(row); ++c)
                seen.cells.push_back(tbl.CellText(row, c) + "|" + tbl.CellImage(row, c) + "|" +
                                     std::to_string(tbl.CellAlignment(row, c)) + "|" +
                                     std::to_string(tbl.CellForeColor(row, c)));
        }
        for (int y = 0; y < 3 * 18; ++y)
            for (int x = 0; x < 200; ++x) seen.pixels.push_back(gdi::GetPixel(dc(), x, y));
        return seen;
    };
    const Seen byCell = fill(false);
    const Seen whole = fill(true);
    EXPECT_EQ(whole.width, byCell.width);
    EXPECT_EQ(whole.cells, byCell.cells);
    EXPECT_TRUE(whole.pixels == byCell.pixels);
    EXPECT_EQ(tbl.CellImage(1, 2), "sysLock");
    EXPECT_EQ(tbl.CellImage(2, 2), "") << "an image the library does not know is not taken";
}

// Each cell keeps its own text, tag, image key as it was spelt, alignment
// and colour, whatever its neighbours hold, through rows deleted before it
// and a table cleared and filled again.
TEST_F(TableCells, EachCellReadsBackWhatItWasGiven) {
    struct CellCase {
        std::string text;
        std::string tag;
        std::string image;  // as given; "" for none
        int16_t alignment;
        int32_t foreColor;
        std::string imageRead;  // what CellImage answers
    };
    const std::string longText(40, 'w');
    const std::vector<std::vector<CellCase>> rows{
        {{"1", "", "sysLock", wdTable::AlignCenter, kBlue, "sysLock"},
         {longText, "first tag", "SYSLOCK", wdTable::AlignLeft, kGreen, "SYSLOCK"},
         {"", "", "", wdTable::AlignRight, kBlue, ""}},
        {{"Ann", longText, "sysAdmin", 7, kGreen, "sysAdmin"},
         {"Bob", "", "noSuchImage", wdTable::AlignLeft, kBlue, ""},
         {"", "only a tag", "sysLock", wdTable::AlignCenter, kYellow, "sysLock"}},
    };
    const auto fill = [&] {
        tbl.Clear();
        tbl.AddRow("gone");
        tbl.AddCell("gone", 10);
        tbl.FormatCell("gone", 1, {}, "sysAdmin", "gone");
        tbl.CellTag("gone", 1, "gone");
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string key = "key" + std::to_string(r);
            tbl.AddRow(key, true);
            for (size_t i = 0; i < rows[r].size(); ++i) {
                const auto& c = rows[r][i];
                const auto cell = static_cast<int32_t>(i + 1);
                tbl.AddCell(key, 40, forms::vbWindowBackground, c.foreColor);
                std::optional<vb::Variant> image;
                if (!c.image.empty()) image = vb::Variant(c.image);
                tbl.FormatCell(key, cell, vb::Variant(c.alignment), image, vb::Variant(c.text));
                tbl.CellTag(key, cell, c.tag);
            }
        }
        tbl.DeleteRow("gone");
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("fill " + std::to_string(round));
        fill();
        for (size_t r = 0; r < rows.size(); ++r) {
            const vb::Variant key("key" + std::to_string(r));
            ASSERT_EQ(tbl.CellCount(key), static_cast<int32_t>(rows[r].size()));
            for (size_t i = 0; i < rows[r].size(); ++i) {
                const auto& c = rows[r][i];
                const auto cell = static_cast<int32_t>(i + 1);
                SCOPED_TRACE("row " + std::to_string(r) + " cell " + std::to_string(cell));
                EXPECT_EQ(tbl.CellText(key, cell), c.text);
                EXPECT_EQ(tbl.CellTag(key, cell), c.tag);
                EXPECT_EQ(tbl.CellImage(key, cell), c.imageRead);
                EXPECT_EQ(tbl.CellAlignment(key, cell), c.alignment);
                EXPECT_EQ(tbl.CellForeColor(key, cell), c.foreColor);
            }
        }
    }
    // Texts written again, longer and shorter, leave the other cells' texts.
    std::vector<std::string> now{rows[0][0].text, rows[0][1].text, rows[0][2].text};
    const std::vector<std::string> rewrites{"xy", "", "a longer text than any before it", "z", longText + longText,
                                            "q"};
    for (size_t i = 0; i < rewrites.size(); ++i) {
        const std::string& text = rewrites[i];
        const int32_t cell = i % 3 == 2 ? 3 : 2;
        tbl.FormatCell("key0", cell, {}, {}, text);
        now[static_cast<size_t>(cell - 1)] = text;
        for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(tbl.CellText("key0", c), now[static_cast<size_t>(c - 1)]) << c;
    }
    // A colour given one cell is that cell's alone.
    tbl.CellForeColor("key0", 1, kYellow);
    EXPECT_EQ(tbl.CellForeColor("key0", 1), kYellow);
    EXPECT_EQ(tbl.CellForeColor("key0", 3), kBlue);
    // A tag written again replaces the one before; an emptied one reads empty.
    tbl.CellTag("key0", 2, "second tag");
    EXPECT_EQ(tbl.CellTag("key0", 2), "second tag");
    tbl.CellTag("key0", 2, "");
    EXPECT_EQ(tbl.CellTag("key0", 2), "");
    EXPECT_EQ(tbl.CellTag("key1", 1), longText);
}

// A font given one cell changes that cell alone: its neighbours of the same
// look paint as they did.
TEST_F(TableCells, AFontGivenOneCellLeavesItsNeighbours) {
    constexpr int kWidth = 50;
    tbl.AddRow("x");
    for (int c = 1; c <= 3; ++c) {
        tbl.AddCell("x", kWidth, forms::vbWindowBackground, kBlue);
        tbl.FormatCell("x", c, {}, {}, "WWW");
    }
    const auto pixels = [&](int cell) {
        std::vector<uint32_t> seen;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < kWidth; ++x) seen.push_back(gdi::GetPixel(dc(), (cell - 1) * kWidth + x, y));
        return seen;
    };
    const auto plain = pixels(1);
    tbl.FormatCell("x", 2, {}, {}, {}, {}, true);
    EXPECT_TRUE(pixels(1) == plain);
    EXPECT_TRUE(pixels(3) == plain);
    EXPECT_FALSE(pixels(2) == plain) << "the bold cell";
    tbl.FormatCell("x", 3, {}, {}, {}, 14);
    EXPECT_TRUE(pixels(1) == plain);
    EXPECT_FALSE(pixels(3) == plain) << "the larger cell";
}

TEST_F(TableCells, SavedSettingsAndRefusedRowHeight) {
    EXPECT_TRUE(tbl.SaveProperties().Names().empty());
    tbl.FreezeWidth(3);
    tbl.FreezeHeight(2);
    tbl.RowHeight(20);
    tbl.CellsSelectable(true);
    tbl.Border(false);
    const forms::PropertyBag bag = tbl.SaveProperties();
    Hosted<wdTable> copy(100, 50);
    wdTable other(copy.form, "other");
    other.Site(&bag);
    EXPECT_EQ(other.FreezeWidth(), 3);
    EXPECT_EQ(other.FreezeHeight(), 2);
    EXPECT_EQ(other.RowHeight(), 20);
    EXPECT_TRUE(other.CellsSelectable());
    EXPECT_FALSE(other.Border());

    try {
        tbl.RowHeight(0);
        ADD_FAILURE() << "a row height of 0 was taken";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 380);
    }
    EXPECT_EQ(tbl.RowHeight(), 20);
}

// ---- a sheet to look at ------------------------------------------------------------------------

TEST(TableSheet, WeekPicksWithHelmets) {
    SeasonPool pool;
    ASSERT_TRUE(pool.Open());
    auto images = StockImages();
    pool.AddLogos(*images);
    std::vector<std::pair<std::string, std::string>> teams;  // image key, initials
    auto rs = pool.Db().OpenRecordset("SELECT AwayID, HomeID FROM tblGames ORDER BY GameID", dao::dbOpenDynaset,
                                      dao::dbReadOnly);
    std::vector<int32_t> ids;
    while (!rs->Eof() && ids.size() < 16) {
        ids.push_back(rs->Fields("AwayID").Value().ToLong());
        ids.push_back(rs->Fields("HomeID").Value().ToLong());
        rs->MoveNext();
    }
    for (int32_t id : ids) {
        auto t = pool.Db().OpenRecordset("SELECT Init FROM tblTeams WHERE TeamID=" + std::to_string(id),
                                         dao::dbOpenDynaset, dao::dbReadOnly);
        teams.emplace_back("dbT" + std::to_string(id), t->Fields("Init").Value().Text());
    }
    ASSERT_GE(teams.size(), 16u);

    Hosted<wdTable> host(560, 230);
    auto& t = host.ctl;
    t.ImageClass(images);
    t.AutoRefresh(false);
    t.AddRow("head");
    t.AddCell("head", 30, forms::vbButtonFace, forms::vbButtonText);
    t.AddCell("head", 110, forms::vbButtonFace, forms::vbButtonText);
    for (int g = 0; g < 8; ++g) t.AddCell("head", 52, forms::vbButtonFace, forms::vbButtonText);
    t.FormatCell("head", 1, int32_t{wdTable::AlignCenter}, {}, "Rank", {}, true);
    t.FormatCell("head", 2, {}, {}, "Member", {}, true);
    for (int g = 0; g < 8; ++g)
        t.FormatCell("head", g + 3, int32_t{wdTable::AlignCenter}, {}, "G" + std::to_string(g + 1), {}, true);
    const char* members[] = {"Pat Keller",  "Ruth Ambrose", "Dev Okafor", "Lena Fisk", "Marco Duarte", "Ivy Chen",
                             "Sam Whitlow", "Tom Brandt",   "Nora Vance", "Eli Park",  "Jo Marsh"};
    int rank = 1;
    for (const char* m : members) {
        const std::string key = "dbM" + std::to_string(rank);
        t.AddRow(key, true);
        t.AddCell(key, 30);
        t.AddCell(key, 110);
        t.FormatCell(key, 1, int32_t{wdTable::AlignRight}, {}, std::to_string(rank));
        t.FormatCell(key, 2, {}, {}, m);
        for (int g = 0; g < 8; ++g) {
            const bool home = (rank * 7 + g * 3) % 2 == 0;
            const bool won = (rank + g) % 3 != 0;
            t.AddCell(key, 52, won ? 0xE0FFE0 : forms::vbWindowBackground, won ? 0x006000 : 0x0000C0);
            const auto& team = teams[static_cast<size_t>(2 * g + (home ? 1 : 0))];
            t.FormatCell(key, g + 3, 0, team.first, team.second);
        }
        ++rank;
    }
    t.AutoRefresh(true);
    t.SelectRow("dbM3");
    QImage unfocused = Grab(t);
    Click(t.hWnd(), 100, 80);
    t.Refresh();
    SaveSheet("wdTable-picks", {unfocused, Grab(t)});
}

}  // namespace
