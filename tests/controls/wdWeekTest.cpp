// The week selector over a real season pool: the weeks and their
// descriptions, WeekChanged against WeekUpdated, stepping by keys and by
// the mouse zones, picking from the drop-down list, failures reported in a
// message, and the face.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/wdList.h"
#include "controls/wdWeek.h"
#include "core/modFile.h"
#include "tests/controls/ListControlsHost.h"

namespace {

using namespace listtest;

// Passes the row picture and its left and top within the list to GrabWithInner, so the capture
// shows the rows where they sit inside the list control.
QImage GrabList(const wdList& l) {
    return GrabWithInner(l, l.picList, static_cast<int>(l.picList.Left()), static_cast<int>(l.picList.Top()));
}

// The face is 220 by 20; the tests treat its rightmost 16 pixels as the drop button and click at
// kFaceWidth - 5, which is x 215, to land inside it.
constexpr int kFaceWidth = 220;
constexpr int kFaceHeight = 20;

// Puts the selector at the top and the list 30 pixels lower, below the 20-pixel face, then shows
// the form and settles it so each test starts from a painted, idle form.
class WeekHost : public HostForm {
public:
    WeekHost() {
        week.Move(10, 10, kFaceWidth, kFaceHeight);
        list.Move(10, 40, kFaceWidth, 200);
        Show();
        Settle();
    }
    ~WeekHost() override { Unload(); }
    // Both controls are members built with the host as parent; they exist before the constructor
    // body moves them.
    wdWeek week{*this, "wdWeek1"};
    wdList list{*this, "lstWeeks"};
};

class WeekSelector : public ::testing::Test {
protected:
    // Declared before host, so the host and its controls are destroyed before the pool.
    SeasonPool pool;
    WeekHost host;
    wdWeek& week = host.week;
    wdList& list = host.list;
    // Every signal the selector raises is appended here as text, in firing order, so a test can
    // compare whole sequences.
    std::vector<std::string> events;

    // A failed open stops the test at once through ASSERT_TRUE, so no test runs against a missing
    // pool.
    void SetUp() override {
        ASSERT_TRUE(pool.Open());
        week.WeekChanged.Connect([this](int32_t id) { events.push_back("changed " + std::to_string(id)); });
        week.WeekUpdated.Connect([this] { events.push_back("updated"); });
        week.RequestListOpen.Connect([this] { events.push_back("open"); });
        week.RequestListClose.Connect([this] { events.push_back("close"); });
        // Hands the list to the selector; the key and mouse tests below rely on the list's input
        // reaching the selector through this link.
        week.ListObject(&list);
    }
    // Returns the log and empties it, so each expectation sees only what happened since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // Positions are 1-based: for 18 weeks, WeekIndexID(1) is the first week and WeekIndexID(19)
    // gives 0.
    std::string Changed(int n) { return "changed " + std::to_string(week.WeekIndexID(n)); }
    // Loads the weeks with week n selected (after a first load).
    void LoadAt(int n) {
        // WeekIndexID needs the weeks loaded, hence the load on 0 first; Take then drops both
        // change events so the test starts from an empty log.
        week.UpdateWeek(0);
        week.UpdateWeek(week.WeekIndexID(n));
        Take();
    }
};

// ID 0 stands for no week selected: an empty description, number 0 and a single "changed 0". Week
// IDs must rise with position.
TEST_F(WeekSelector, ListsTheSeasonsWeeksInOrder) {
    week.UpdateWeek(0);
    ASSERT_EQ(week.WeekCount(), 18);
    EXPECT_EQ(list.ItemCount(), 18);
    EXPECT_EQ(Take(), std::vector<std::string>{"changed 0"});
    EXPECT_EQ(week.WeekID(), 0);
    EXPECT_EQ(week.WeekNum().ToLong(), 0);
    EXPECT_EQ(week.WeekDescription().Text(), "");
    for (int n = 2; n <= 18; ++n) EXPECT_GT(week.WeekIndexID(n), week.WeekIndexID(n - 1));
    EXPECT_EQ(week.WeekIndexID(19), 0);

    // The number shown is the position, whatever the week's ID.
    const int32_t third = week.WeekIndexID(3);
    week.UpdateWeek(third);
    EXPECT_EQ(Take(), std::vector<std::string>{"changed " + std::to_string(third)});
    const std::string d = week.WeekDescription().Text();
    // "Week #03: " takes 10 characters and "mm/dd - mm/dd" adds 13, giving 23; the " - " starts at
    // 10 + 5 = 15.
    EXPECT_EQ(d.substr(0, 10), "Week #03: ");
    EXPECT_EQ(d.size(), 23u) << d;  // "mm/dd - mm/dd" after it
    EXPECT_EQ(d.substr(15, 3), " - ");
    EXPECT_EQ(week.WeekNum().ToLong(), 3);
    EXPECT_EQ(week.PreviousWeekID(), week.WeekIndexID(2));
    EXPECT_EQ(list.CurrentItem(), "key" + std::to_string(third));
    EXPECT_EQ(list.ItemText(list.CurrentItem()), d);

    // Reloading on the same week is an update; on another, a change.
    week.UpdateWeek(third);
    EXPECT_EQ(Take(), std::vector<std::string>{"updated"});
    week.UpdateWeek(week.WeekIndexID(5));
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(5)});
    // An ID the season lacks falls back to no week, reported as a change to 0, and the list is
    // left with no current item.
    week.UpdateWeek(987654);
    EXPECT_EQ(Take(), std::vector<std::string>{"changed 0"});
    EXPECT_EQ(list.CurrentItem(), "");
}

// The list's icon follows the week's IsWeekOpen flag: a closed week shows sysLock, while the open
// second week shows sysQuestion.
TEST_F(WeekSelector, ListItemsShowEachWeeksState) {
    week.ImageClass(StockImages());
    list.ImageClass(StockImages());
    week.UpdateWeek(0);
    const int32_t first = week.WeekIndexID(1);
    pool.Db().Execute("UPDATE tblSchedule SET IsWeekOpen=0 WHERE WeekID=" + std::to_string(first), dao::dbFailOnError);
    // The flag is read only on a load, so the week is loaded again after the row is changed.
    week.UpdateWeek(first);
    EXPECT_EQ(list.ItemImage("key" + std::to_string(first)), "sysLock");
    EXPECT_EQ(list.ItemImage("key" + std::to_string(week.WeekIndexID(2))), "sysQuestion");
}

TEST_F(WeekSelector, StepsByKeysAndStopsAtTheEnds) {
    LoadAt(1);
    // At the first week, Prev raises nothing.
    week.SelectPrevWeek();
    EXPECT_TRUE(Take().empty());
    Key(week.hWnd(), forms::vbKeyRight);
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(2)});
    Key(week.hWnd(), forms::vbKeyLeft);
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(1)});
    Key(week.hWnd(), forms::vbKeyDown);
    // Down and Up together give one open request and no change.
    Key(week.hWnd(), forms::vbKeyUp);
    EXPECT_EQ(Take(), std::vector<std::string>{"open"});
    LoadAt(18);
    week.SelectNextWeek();
    EXPECT_TRUE(Take().empty());
    // From no week, Next goes to the first.
    week.UpdateWeek(0);
    Take();
    week.SelectNextWeek();
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(1)});
}

TEST_F(WeekSelector, MouseZonesAndDoubleClicks) {
    LoadAt(5);
    const win::HWND h = week.hWnd();
    // With the arrows hidden, a left press at the left end and a right press on the drop button
    // raise nothing; only a left press on the drop button opens.
    Click(h, 10, 10);  // no arrows: the left end does nothing
    win::SendMessageA(h, win::WM_RBUTTONDOWN, 0, Point(kFaceWidth - 5, 10));
    EXPECT_TRUE(Take().empty());
    Click(h, kFaceWidth - 5, 10);
    EXPECT_EQ(Take(), std::vector<std::string>{"open"});

    week.ShowArrows(true);
    // With arrows shown, x 10 steps back one week, from 5 to 4.
    Click(h, 10, 10);
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(4)});
    // A double click is a second press where the mouse last moved.
    MoveTo(h, 25, 10);
    DoubleClick(h, 25, 10);
    // From week 4, each press at x 25 steps forward: the click gives 5, the second press gives 6.
    EXPECT_EQ(Take(), (std::vector<std::string>{Changed(5), Changed(6)}));
    MoveTo(h, kFaceWidth - 5, 10);
    DoubleClick(h, kFaceWidth - 5, 10);
    EXPECT_EQ(Take(), (std::vector<std::string>{"open", "open"}));
}

TEST_F(WeekSelector, PicksFromTheDropDownList) {
    LoadAt(2);
    const win::HWND rows = list.picList.hWnd();
    int16_t afterSelector = -1;
    // Connected after the selector's own handler, so it records the key as left by the selector; 0
    // means the selector consumed it.
    list.KeyPress.Connect([&](int16_t& a) { afterSelector = a; });
    // Enter on the week already selected raises nothing.
    Char(rows, 13);  // Enter on the selected week
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(afterSelector, 0);  // consumed
    list.SelectItem("key" + std::to_string(week.WeekIndexID(7)));
    Char(rows, 13);
    EXPECT_EQ(Take(), std::vector<std::string>{Changed(7)});
    EXPECT_EQ(week.WeekNum().ToLong(), 7);
    // Escape, key 27, asks for the list to close.
    Char(rows, 27);
    EXPECT_EQ(Take(), std::vector<std::string>{"close"});
    // A release in the list picks its current week and asks to close.
    Click(rows, 50, 9);  // the first row
    // The press makes the first row current, which picks week 1 and asks to close; the release
    // below only asks to close again.
    EXPECT_EQ(Take(), (std::vector<std::string>{Changed(1), "close"}));
    Release(rows, 50, 9);
    EXPECT_EQ(Take(), std::vector<std::string>{"close"});
    // Another list takes over; the first one no longer reaches the selector.
    wdList other(host, "other");
    other.Site();
    week.ListObject(&other);
    // Once the selector points at `other`, Escape in the first list no longer reaches it.
    Char(rows, 27);
    EXPECT_TRUE(Take().empty());
    week.ListObject(&list);  // before `other` goes
}

TEST_F(WeekSelector, FailuresAreShownAndRaiseNothing) {
    poolfixture::MessageLog shown;
    // Both failures occur in UpdateWeek: once with no list attached and once after the pool's
    // database is released. Each is shown as an exclamation message with the program's title, and
    // neither raises a signal.
    week.ListObject(nullptr);
    week.UpdateWeek(1);
    modBase::PoolDatabase.reset();
    week.ListObject(&list);
    week.UpdateWeek(1);
    ASSERT_EQ(shown.messages.size(), 2u);
    for (const auto& text : shown.messages) EXPECT_EQ(text.rfind("Error #91: ", 0), 0u) << text;
    EXPECT_EQ(shown.styles, (std::vector<int32_t>{modFile::vbExclamation, modFile::vbExclamation}));
    EXPECT_EQ(shown.titles, (std::vector<std::string>{"Pickwarden", "Pickwarden"}));
    EXPECT_TRUE(Take().empty());
}

TEST_F(WeekSelector, FaceShowsTheWeekOnlyWhileEnabled) {
    auto images = StockImages();
    week.ImageClass(images);
    list.ImageClass(images);
    const gdi::HDC dc = week.hDC();
    const auto inked = [&](int left, int width) {
        // Ink is every pixel in the strip that is not the window background: width × 20 minus the
        // background count.
        return width * kFaceHeight - CountColour(dc, left, 0, width, kFaceHeight, Rgb(forms::vbWindowBackground));
    };
    week.UpdateWeek(0);
    // With no week, only the 16-pixel drop button at the right holds ink.
    EXPECT_EQ(inked(0, kFaceWidth - 16), 0);  // only the drop button
    EXPECT_GT(inked(kFaceWidth - 16, 16), 0);
    week.UpdateWeek(week.WeekIndexID(1));
    // The icon lies near x 2 and the description starts at x 23.
    EXPECT_GT(inked(2, 16), 0);    // the icon
    EXPECT_GT(inked(23, 100), 0);  // the description
    QImage open = Grab(week);
    const int32_t firstWeek = week.WeekIndexID(1);
    pool.Db().Execute("UPDATE tblSchedule SET IsWeekOpen=0 WHERE WeekID=" + std::to_string(firstWeek),
                      dao::dbFailOnError);
    week.UpdateWeek(firstWeek);
    QImage locked = Grab(week);
    week.Enabled(false);
    // Disabled, the face shows nothing left of the drop button, even with a week loaded.
    EXPECT_EQ(inked(0, kFaceWidth - 16), 0);
    QImage disabled = Grab(week);
    week.ShowArrows(true);
    // Arrows still draw in the left 32 pixels of a disabled face.
    EXPECT_GT(inked(0, 32), 0);
    QImage arrows = Grab(week);
    week.Enabled(true);
    week.UpdateWeek(week.WeekIndexID(9));
    list.SelectItem("key" + std::to_string(week.WeekIndexID(9)));
    // Saves the five faces and the open list side by side under one name for inspection.
    SaveSheet("wdWeek-faces", {open, locked, disabled, arrows, Grab(week), GrabList(list)});
    // The widest description pattern must measure more than 50 pixels.
    EXPECT_GT(week.TextWidth("Week #00: 00/00 - 00/00"), 50);
}

}  // namespace
