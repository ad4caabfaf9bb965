// The list box, the table, the tree and the grid taken by Tab with nothing
// current: the row their focus rectangle marks is the one Space and Enter act
// on, without an arrow key first, raising what a click on it raises before
// the owner hears the key; scrolled, the mark and the key take the first row
// in view. An arrow key with nothing current takes the marked row too, not
// the one after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "controls/wdList.h"
#include "controls/wdSelect.h"
#include "controls/wdTable.h"
#include "controls/wdTree.h"
#include "platform/forms/TextBox.h"
#include "tests/controls/ControlHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using Log = std::vector<std::string>;

struct Key {
    const char* name;
    int code;
    const char* text;
};
const Key kKeys[] = {{"Enter", Qt::Key_Return, "\r"}, {"Space", Qt::Key_Space, " "}};

// A control of each kind on a form with a text box to come from: focused
// from the box, `press` the key, and what was raised, in order.
template <class C>
class OnForm {
public:
    OnForm(int width, int height) : host(width, height, 9000, 7500), other(host.form, "txtOther") {
        other.Move(10, 300, 100, 20);
    }
    void FocusFromTheBox() {
        other.SetFocus();
        ctltest::Settle();
        host.ctl.SetFocus();
        ctltest::Settle();
        ASSERT_TRUE(focuskeys::FocusIn(host.ctl));
    }
    ctltest::Hosted<C> host;
    forms::TextBox other;
    Log log;
};

// Rows "r0", "r1", ... of two cells each; takes(i) says whether row i can
// be chosen (its cells too, in cell mode).
void FillTable(wdTable& tbl, int rows, const std::function<bool(int)>& takes) {
    for (int i = 0; i < rows; ++i) {
        const std::string key = "r" + std::to_string(i);
        tbl.AddRow(key, takes(i));
        tbl.AddCell(key, 100, forms::vbWindowBackground, forms::vbWindowText, tbl.CellsSelectable() && takes(i));
        tbl.AddCell(key, 60, forms::vbWindowBackground, forms::vbWindowText, tbl.CellsSelectable() && takes(i));
    }
    tbl.Refresh();
}

// The table's selections, in the order raised.
void LogSelections(OnForm<wdTable>& f) {
    f.host.ctl.RowSelected.Connect([&f](const std::string& key) { f.log.push_back("row " + key); });
    f.host.ctl.CellSelected.Connect(
        [&f](const std::string& key, int32_t c) { f.log.push_back("cell " + key + " " + std::to_string(c)); });
}

TEST(FocusMark, ListSpaceAndEnterTakeTheMarkedItem) {
    for (const Key& k : kKeys)
        for (const int scrolled : {0, 36}) {
            SCOPED_TRACE(std::string(k.name) + " scrolled " + std::to_string(scrolled));
            OnForm<wdList> f(204, 58);
            wdList& lst = f.host.ctl;
            for (int i = 1; i <= 8; ++i) lst.AddItem("k" + std::to_string(i), "Item " + std::to_string(i));
            lst.ItemSelected.Connect([&](const std::string& key) { f.log.push_back("sel " + key); });
            lst.KeyPress.Connect(
                [&](int16_t& a) { f.log.push_back("press " + std::to_string(a) + " " + lst.CurrentItem()); });
            lst.lstScroll->Value(Pewterkit::sbVert, scrolled);
            f.FocusFromTheBox();
            const std::string marked = scrolled == 0 ? "k1" : "k3";
            focuskeys::Press(k.code, k.text);
            EXPECT_EQ(f.log, (Log{"sel " + marked, "press " + std::to_string(k.text[0]) + " " + marked}));
            EXPECT_TRUE(lst.ItemSelected(marked)) << "taken as a click takes it: selected";
            EXPECT_EQ(lst.lstScroll->Value(Pewterkit::sbVert), scrolled);
            // A second key acts on the same item; Down moves on from it.
            f.log.clear();
            focuskeys::Press(Qt::Key_Down);
            EXPECT_EQ(lst.CurrentItem(), scrolled == 0 ? "k2" : "k4");
        }
}

// Space on a check list toggles the item the rectangle marks.
TEST(FocusMark, CheckListSpaceTogglesTheMarkedItem) {
    OnForm<wdList> f(204, 58);
    wdList& lst = f.host.ctl;
    lst.Style(wdList::StyleCheck);
    for (int i = 1; i <= 3; ++i) lst.AddItem("k" + std::to_string(i), "Item " + std::to_string(i));
    f.FocusFromTheBox();
    focuskeys::Press(Qt::Key_Space, " ");
    EXPECT_EQ(lst.CurrentItem(), "k1");
    EXPECT_TRUE(lst.ItemValue("k1"));
}

TEST(FocusMark, TableSpaceAndEnterTakeTheMarkedRow) {
    for (const Key& k : kKeys)
        for (const bool cells : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (cells ? " in cell mode" : " in row mode"));
            OnForm<wdTable> f(204, 104);
            wdTable& tbl = f.host.ctl;
            tbl.CellsSelectable(cells);
            // A heading that cannot be taken, then rows that can.
            FillTable(tbl, 5, [&](int i) { return cells || i > 0; });
            LogSelections(f);
            tbl.KeyPress.Connect(
                [&](int16_t& a) { f.log.push_back("press " + std::to_string(a) + " " + tbl.CurrentKey()); });
            f.FocusFromTheBox();
            focuskeys::Press(k.code, k.text);
            const std::string press = "press " + std::to_string(k.text[0]);
            if (cells)
                EXPECT_EQ(f.log, (Log{"cell r0 1", "row r0", press + " r0"}));
            else
                EXPECT_EQ(f.log, (Log{"row r1", press + " r1"}));
        }
}

TEST(FocusMark, TreeSpaceAndEnterTakeTheMarkedNode) {
    for (const Key& k : kKeys) {
        SCOPED_TRACE(k.name);
        OnForm<wdTree> f(200, 120);
        wdTree& tree = f.host.ctl;
        tree.AddNode("a", "", "Alpha", "", wdTree::CheckNode);
        tree.AddNode("b", "", "Beta");
        tree.NodeSelected.Connect([&](const std::string& key) { f.log.push_back("sel " + key); });
        tree.KeyPress.Connect(
            [&](int16_t& a) { f.log.push_back("press " + std::to_string(a) + " " + tree.NodeSelected()); });
        f.FocusFromTheBox();
        focuskeys::Press(k.code, k.text);
        EXPECT_EQ(f.log, (Log{"sel a", "press " + std::to_string(k.text[0]) + " a"}));
        EXPECT_EQ(tree.NodeValue("a"), k.code == Qt::Key_Space) << "Space ticks the marked node's box";
    }
}

TEST(FocusMark, GridSpaceAndEnterTakeTheMarkedRow) {
    for (const Key& k : kKeys) {
        SCOPED_TRACE(k.name);
        OnForm<wdSelect> f(200, 120);
        wdSelect& grid = f.host.ctl;
        grid.CreateGrid(2, 3);
        for (int c = 1; c <= 2; ++c) grid.FormatColumn(c, 60, "C" + std::to_string(c));
        grid.RowSelected.Connect([&](int32_t r) { f.log.push_back("row " + std::to_string(r)); });
        grid.KeyPress.Connect([&](int16_t& a) {
            f.log.push_back("press " + std::to_string(a) + " " + std::to_string(grid.RowSelected()));
        });
        f.FocusFromTheBox();
        focuskeys::Press(k.code, k.text);
        EXPECT_EQ(f.log, (Log{"row 1", "press " + std::to_string(k.text[0]) + " 1"}));
    }
}

// Tab in, then Down or Up: the row the rectangle marked becomes current, as
// a click on it would make it, in every control that marks one.
TEST(FocusMark, AnArrowWithNothingCurrentTakesTheMarkedRow) {
    const struct {
        const char* name;
        int code;
    } arrows[] = {{"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}};
    for (const auto& a : arrows) {
        SCOPED_TRACE(a.name);
        {
            OnForm<wdList> f(204, 58);
            wdList& lst = f.host.ctl;
            for (int i = 1; i <= 4; ++i) lst.AddItem("k" + std::to_string(i), "Item " + std::to_string(i));
            lst.ItemSelected.Connect([&](const std::string& key) { f.log.push_back("sel " + key); });
            f.FocusFromTheBox();
            focuskeys::Press(a.code);
            EXPECT_EQ(f.log, (Log{"sel k1"})) << "list";
        }
        for (const bool cells : {false, true}) {
            SCOPED_TRACE(cells ? "table in cell mode" : "table in row mode");
            OnForm<wdTable> f(204, 104);
            wdTable& tbl = f.host.ctl;
            tbl.CellsSelectable(cells);
            FillTable(tbl, 5, [&](int i) { return cells || i > 0; });
            LogSelections(f);
            f.FocusFromTheBox();
            focuskeys::Press(a.code);
            EXPECT_EQ(f.log, cells ? (Log{"cell r0 1", "row r0"}) : (Log{"row r1"}));
            // The next arrow moves on from there.
            f.log.clear();
            focuskeys::Press(Qt::Key_Down);
            EXPECT_EQ(tbl.CurrentKey(), cells ? "r1" : "r2");
        }
        {
            // Scrolled, the mark is on the first row in view.
            OnForm<wdTable> f(204, 104);
            wdTable& tbl = f.host.ctl;
            FillTable(tbl, 12, [](int) { return true; });
            tbl.ScrollBars->Value(Pewterkit::sbVert, 3 * tbl.RowHeight());
            LogSelections(f);
            f.FocusFromTheBox();
            focuskeys::Press(a.code);
            EXPECT_EQ(f.log, (Log{"row r3"})) << "scrolled table";
        }
        {
            OnForm<wdTree> f(200, 120);
            wdTree& tree = f.host.ctl;
            tree.AddNode("a", "", "Alpha");
            tree.AddNode("b", "", "Beta");
            tree.NodeSelected.Connect([&](const std::string& key) { f.log.push_back("sel " + key); });
            f.FocusFromTheBox();
            focuskeys::Press(a.code);
            EXPECT_EQ(f.log, (Log{"sel a"})) << "tree";
        }
        {
            OnForm<wdSelect> f(200, 120);
            wdSelect& grid = f.host.ctl;
            grid.CreateGrid(1, 3);
            grid.FormatColumn(1, 60, "C1");
            grid.RowSelected.Connect([&](int32_t r) { f.log.push_back("row " + std::to_string(r)); });
            f.FocusFromTheBox();
            focuskeys::Press(a.code);
            EXPECT_EQ(f.log, (Log{"row 1"})) << "grid";
            f.log.clear();
            focuskeys::Press(Qt::Key_Down);
            EXPECT_EQ(f.log, (Log{"row 2"})) << "grid, the next arrow";
        }
    }
}

}  // namespace
