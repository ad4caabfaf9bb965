// The date picker: day, week and month steps from the keys, picking a day
// and the arrows with the mouse, writes of value, the marked cell's colour
// with and without the focus, and its saved properties.
#include "controls/wdDate.h"

#include "platform/forms/TextBox.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "tests/controls/InputControlsHost.h"

namespace {

using c2test::Grab;
using c2test::Hosted;
using c2test::SysPixel;

// 200 × 160 gives cells 28 wide ((200 - 4) \ 7) and 23 high ((160 - 22) \ 6).
constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr int kCellW = 28;
constexpr int kCellH = 23;

// The middle of grid cell (row, column) as the hit test sees it.
int CellX(int column) { return 2 + column * kCellW + kCellW / 2; }
int CellY(int row) { return 18 + row * kCellH + kCellH / 2; }

struct Picker : Hosted<wdDate> {
    int changes = 0;
    Picker() : Hosted<wdDate>(kWidth, kHeight) {
        ctl.DateChanged.Connect([this] { ++changes; });
    }
    void Start(const std::string& date) {
        ctl.value(date);
        changes = 0;
    }
    void Press(int16_t key) { win::SendMessageA(h(), win::WM_KEYDOWN, key, 0); }
    void Click(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
};

struct KeyCase {
    const char* start;
    int16_t key;
    const char* expected;  // the held text afterwards
};

TEST(wdDate, KeysStepByDayWeekAndMonthWithinTheShownMonth) {
    const KeyCase cases[] = {
        {"01/31/2024", win::VK_RIGHT, "01/31/2024"},  // would leave the month
        {"01/31/2024", win::VK_LEFT, "01/30/2024"},  {"01/28/2024", win::VK_DOWN, "01/28/2024"},
        {"01/10/2024", win::VK_UP, "01/03/2024"},    {"01/03/2024", win::VK_UP, "01/03/2024"},
        {"12/15/2023", win::VK_NEXT, "01/01/2024"},  {"01/15/2024", win::VK_PRIOR, "12/01/2023"},
        {"9/5/2023", win::VK_RIGHT, "09/06/2023"},  // a step stores mm/dd/yyyy
        {"9/5/2023", win::VK_HOME, "9/5/2023"},     // other keys do nothing
    };
    Picker p;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " key " + std::to_string(c.key));
        p.Start(c.start);
        p.Press(c.key);
        EXPECT_EQ(p.ctl.value(), c.expected);
        EXPECT_EQ(p.changes, std::string(c.start) == c.expected ? 0 : 1);
    }
}

TEST(wdDate, ValueWritesAreStoredAsGivenOnlyWhenTheyChangeAndReadAsDates) {
    Picker p;
    p.Start("09/10/2023");
    p.ctl.SaveProperties();  // clears the changed marks
    p.ctl.value("09/10/2023");
    p.ctl.value("not a date");
    p.ctl.value("");
    EXPECT_EQ(p.changes, 0);
    EXPECT_EQ(p.ctl.value(), "09/10/2023");
    EXPECT_TRUE(p.ctl.ChangedProperties().empty());

    p.ctl.value("9/5/2023");
    EXPECT_EQ(p.changes, 1);
    EXPECT_EQ(p.ctl.value(), "9/5/2023");
    EXPECT_TRUE(p.ctl.ChangedProperties().count("Value"));
}

TEST(wdDate, WritingValueLeavesTheOldMonthOnScreenUntilARepaint) {
    Picker p;
    p.Start("02/10/2015");
    const QImage before = Grab(p.ctl);
    p.ctl.value("07/20/2016");
    EXPECT_EQ(Grab(p.ctl), before);
    p.ctl.Refresh();
    EXPECT_NE(Grab(p.ctl), before);
}

TEST(wdDate, ClickingADayOfTheShownMonthPicksIt) {
    Picker p;
    p.Start("02/10/2015");  // February 2015 starts on a Sunday: row 0 is the 1st to the 7th
    p.Click(CellX(3), CellY(0));
    EXPECT_EQ(p.ctl.value(), "02/04/2015");
    EXPECT_EQ(p.changes, 1);

    p.Click(CellX(3), CellY(0));  // the held date's own cell
    p.Click(CellX(0), CellY(4));  // March 1st: a blank cell
    EXPECT_EQ(p.ctl.value(), "02/04/2015");
    EXPECT_EQ(p.changes, 1);

    p.Start("01/15/2024");        // January 2024 starts on a Monday
    p.Click(CellX(0), CellY(0));  // December 31st, blank
    EXPECT_EQ(p.changes, 0);
    p.Click(CellX(1), CellY(0));
    EXPECT_EQ(p.ctl.value(), "01/01/2024");
    // Cells are hit from 2 pixels left of where they are drawn, right edge included.
    p.Click(2 + 2 * kCellW, CellY(0));
    EXPECT_EQ(p.ctl.value(), "01/01/2024");
    p.Click(2 + 2 * kCellW + 1, CellY(0));
    EXPECT_EQ(p.ctl.value(), "01/02/2024");
}

TEST(wdDate, ArrowsStepAMonthAndADoubleClickStepsTwo) {
    Picker p;
    p.Start("03/15/2024");
    p.Click(5, 5);
    EXPECT_EQ(p.ctl.value(), "02/01/2024");
    p.Click(kWidth - 5, 5);
    EXPECT_EQ(p.ctl.value(), "03/01/2024");
    EXPECT_EQ(p.changes, 2);

    p.changes = 0;
    p.MoveTo(kWidth - 5, 5);
    p.DoubleClick(kWidth - 5, 5);
    EXPECT_EQ(p.ctl.value(), "05/01/2024");
    EXPECT_EQ(p.changes, 2);

    p.MoveTo(CellX(3), CellY(2));
    p.DoubleClick(CellX(3), CellY(2));  // on a day, the second click adds nothing
    EXPECT_EQ(p.changes, 3);
}

TEST(wdDate, TheHeldCellIsHighlightedWhileTheControlHasTheFocus) {
    Picker p;
    forms::TextBox other(p.form, "txtOther");
    other.Move(300, 10, 80, 20);
    p.Start("02/10/2015");  // row 1, column 2
    const int x = 4 + 2 * kCellW + 2;
    const int y = 18 + kCellH + 4;
    other.SetFocus();
    c2test::Settle();
    EXPECT_EQ(Grab(p.ctl).pixel(x, y), SysPixel(win::COLOR_BTNSHADOW));
    p.ctl.SetFocus();
    c2test::Settle();
    EXPECT_EQ(Grab(p.ctl).pixel(x, y), SysPixel(win::COLOR_HIGHLIGHT));
    other.SetFocus();
    c2test::Settle();
    EXPECT_EQ(Grab(p.ctl).pixel(x, y), SysPixel(win::COLOR_BTNSHADOW));
}

TEST(wdDate, SavedPropertiesComeBackAndAFreshControlHoldsToday) {
    forms::PropertyBag bag;
    {
        Picker p;
        p.ctl.Border(false);
        p.ctl.value("9/5/2023");
        bag = p.ctl.SaveProperties();
    }
    c2test::HostForm form;
    wdDate loaded(form, "loaded");
    loaded.Site(&bag);
    EXPECT_FALSE(loaded.Border());
    EXPECT_EQ(loaded.value(), "9/5/2023");

    wdDate fresh(form, "fresh");
    fresh.Site();
    EXPECT_TRUE(fresh.Border());
    EXPECT_EQ(fresh.value(), vb::Format(vb::Today(), "mm/dd/yyyy"));
}

TEST(wdDate, AnUnreadableSavedValueStillPaintsAndCanBeRepaired) {
    forms::PropertyBag bag;
    bag.WriteProperty("Value", "garbage", "");
    Picker p;
    wdDate loaded(p.form, "loaded");
    loaded.Move(220, 10, kWidth, kHeight);
    loaded.Site(&bag);
    EXPECT_EQ(loaded.value(), "garbage");
    EXPECT_FALSE(Grab(loaded).isNull());
    // Steps start from today, so the user can pick a date again.
    win::SendMessageA(loaded.hWnd(), win::WM_KEYDOWN, win::VK_NEXT, 0);
    EXPECT_TRUE(vb::IsDate(loaded.value()));
}

TEST(wdDate, SheetOfLooks) {
    Picker p;
    forms::TextBox other(p.form, "txtOther");
    other.Move(300, 10, 80, 20);
    p.Start("02/10/2015");
    other.SetFocus();
    const QImage unfocused = Grab(p.ctl);
    p.ctl.SetFocus();
    const QImage focused = Grab(p.ctl);
    p.ctl.value("09/05/2023");
    p.ctl.Border(false);
    const QImage borderless = Grab(p.ctl);
    // The chosen day grey without the focus and in the highlight with it; the
    // raised border, gone in the borderless look.
    c2test::SaveSheet("wdDate", {unfocused, focused, borderless},
                      {{62, 45, 0xA0A0A0},
                       {270, 45, 0x3399FF},
                       {0, 0, 0xE3E3E3},
                       {199, 159, 0x696969},
                       {416, 0, 0xF0F0F0},
                       {478, 45, 0x3399FF}});
}

}  // namespace
