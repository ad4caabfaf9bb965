// clsScrollbar on a window's frame bars: the mapping onto the platform's
// scroll information, the Change check, scroll requests and the wheel.
#include "tests/winsupport/PewterkitTestSupport.h"

namespace {

using namespace Pewterkit;
using pktest::TestWindow;

// Each test gets a fresh window with a scroll bar object created on it. The sink is connected
// before Create, and every Change event records the vertical Value as it stands at that moment.
// Members are destroyed in reverse order, so the bar is released before the window it subclasses.
class Scrollbar : public ::testing::Test {
protected:
    void SetUp() override {
        sb = New<_clsScrollbar>();
        sink = com::EventSink::Create();
        // The position is read inside the event, so a handler that moves the bar again shows up as
        // a later entry. onChange lets a test act from within the event.
        sink->On(dispid::Change, [this] {
            changes.push_back(sb->Value(sbVert));
            if (onChange) onChange();
        });
        conn = com::EventConnection::Connect(sb.Get(), DIID_clsScrollbarEvents, sink.Get());
        sb->Create(w.hWnd);
    }
    void TearDown() override { conn.Disconnect(); }
    // The request code goes in wParam and lParam is 0.
    void Scroll(int request) { win::SendMessageA(w.hWnd, win::WM_VSCROLL, request, 0); }
    // Min 0, Max 10, LargeChange 5 on the vertical bar.
    void Range() {
        sb->LargeChange(sbVert, 5);
        sb->Max(sbVert, 10);
        // Setting the range may itself announce a move, so the record starts empty for the test.
        changes.clear();
    }

    TestWindow w;
    com::Ptr<_clsScrollbar> sb;
    com::Ptr<com::EventSink> sink;
    com::EventConnection conn;
    std::vector<int32_t> changes;
    std::function<void()> onChange;
};

TEST_F(Scrollbar, PropertiesMapOntoTheBarsScrollInformation) {
    sb->Max(sbVert, 10);
    sb->LargeChange(sbVert, 5);
    sb->Min(sbVert, 2);
    win::SCROLLINFO si;
    si.fMask = win::SIF_ALL;
    ASSERT_TRUE(win::GetScrollInfo(w.hWnd, win::SB_VERT, &si));
    EXPECT_EQ(si.nMin, 2);
    // The platform's nMax is 10 + 5 = 15 with a page of 5, so the highest reachable position is 15
    // - 5 + 1 = 11, one above Max.
    EXPECT_EQ(si.nMax, 15);  // Max + LargeChange
    EXPECT_EQ(si.nPage, 5u);
    EXPECT_EQ(sb->Max(sbVert), 10);
    EXPECT_EQ(sb->Min(sbVert), 2);
    EXPECT_EQ(sb->LargeChange(sbVert), 5);
    // Flags read what was written, not what the bar shows.
    EXPECT_EQ(sb->Visible(sbVert), kFalse);
    EXPECT_EQ(sb->Enabled(sbHorz), kFalse);
    sb->Visible(sbVert, kTrue);
    EXPECT_EQ(sb->Visible(sbVert), kTrue);
    // Writing Visible also shows the platform's bar, not just the stored flag.
    EXPECT_TRUE(win::IsScrollBarVisible(w.hWnd, win::SB_VERT));
}

TEST_F(Scrollbar, ChangeComesOnlyWhenThePositionMoved) {
    Range();
    sb->Value(sbVert, 0);
    // Setting the position it already has (0) announces nothing.
    EXPECT_TRUE(changes.empty());
    sb->Value(sbVert, 5);
    sb->Value(sbVert, 5);
    EXPECT_EQ(changes, (std::vector<int32_t>{5}));
    sb->LargeChange(sbVert, 2);  // never announces by itself
    sb->Min(sbVert, 1);
    EXPECT_EQ(changes.size(), 1u);
    // With LargeChange 2 the platform range becomes nMax 5 and page 2, so its top position is 4;
    // position 5 is pulled down and that move is announced.
    sb->Max(sbVert, 3);  // the bar pulls the position back
    EXPECT_EQ(changes.back(), sb->Value(sbVert));
    EXPECT_LE(sb->Value(sbVert), 4);
}

TEST_F(Scrollbar, ScrollRequestsMoveWithinTheRange) {
    Range();
    sb->Value(sbVert, 8);
    changes.clear();
    Scroll(win::SB_PAGEDOWN);  // the bar lets it reach Max + 1 first
    // From 8 a page of 5 asks for 13; the platform clamps it to 11 and the bar then settles on Max
    // 10, announcing both.
    EXPECT_EQ(changes, (std::vector<int32_t>{11, 10}));

    struct Case {
        int request;
        int32_t from, to;
    } cases[] = {
        {win::SB_LINEUP, 5, 4},  {win::SB_LINEDOWN, 10, 10},    {win::SB_PAGEUP, 3, 0},    {win::SB_TOP, 7, 0},
        {win::SB_BOTTOM, 2, 10}, {win::SB_THUMBPOSITION, 6, 6}, {win::SB_ENDSCROLL, 6, 6}, {9, 6, 6},
    };
    // Each case starts from its own position; line and page steps stop at Min 0 and Max 10, and
    // SB_THUMBPOSITION, SB_ENDSCROLL and unknown code 9 leave the position alone.
    for (const auto& c : cases) {
        sb->Value(sbVert, c.from);
        Scroll(c.request);
        EXPECT_EQ(sb->Value(sbVert), c.to) << c.request;
    }
}

TEST_F(Scrollbar, WheelStepsBySmallChangeTimesWheelLines) {
    Range();
    sb->SmallChange(sbVert, 2);
    uint32_t lines = 0;
    win::SystemParametersInfoA(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A reading of 0 lines falls back to 3, so with SmallChange 2 one notch moves 2 × 3 = 6.
    const int32_t perNotch = 2 * (static_cast<int32_t>(lines) <= 0 ? 3 : static_cast<int32_t>(lines));
    // Max is raised so that one notch down is not clamped.
    sb->Max(sbVert, 100);
    win::SendMessageA(w.hWnd, win::WM_MOUSEWHEEL, win::MAKELONG(0, -120), 0);  // toward the user
    EXPECT_EQ(sb->Value(sbVert), perNotch);
    win::SendMessageA(w.hWnd, win::WM_MOUSEWHEEL, win::MAKELONG(0, 60), 0);  // less than a notch
    EXPECT_EQ(sb->Value(sbVert), perNotch);
    win::SendMessageA(w.hWnd, win::WM_MOUSEWHEEL, win::MAKELONG(0, 120), 0);
    EXPECT_EQ(sb->Value(sbVert), 0);
}

TEST_F(Scrollbar, OwnerMovingTheBarInChangeIsRecorded) {
    Range();
    // The handler clears itself first, so its own move to 2 does not start another round.
    onChange = [this] {
        onChange = nullptr;
        sb->Value(sbVert, 2);
    };
    sb->Value(sbVert, 7);
    EXPECT_EQ(changes, (std::vector<int32_t>{7, 2}));
    sb->Value(sbVert, 2);
    // Setting 2 again, where the bar already is, adds nothing.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Scrollbar, ReleasingItGivesTheWindowBackItsProcedure) {
    const win::LONG own = w.OwnProc();
    // While the bar lives, the window runs a replaced procedure.
    EXPECT_NE(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), own);
    conn.Disconnect();
    sb.Reset();
    EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), own);
    // Releasing the last reference restores the procedure and leaves no window properties behind.
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
}

TEST_F(Scrollbar, CreateOnSomethingThatIsNoWindowFails) {
    auto other = New<_clsScrollbar>();
    // 0x7ABCDE is no window, so Create raises 13083 and the object keeps reading position 0.
    pktest::ExpectLibraryError([&] { other->Create(0x7ABCDE); }, 13083, "Invalid window");
    EXPECT_EQ(other->Value(sbVert), 0);
}

}  // namespace
