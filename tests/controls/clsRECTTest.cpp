// Hover tracking boxes: which events a mouse move raises, in what order,
// and how the remembered box survives a refill of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/clsRECT.h"

namespace {

// A box list with a log of the events it raised ("+key" entered, "-key" exited).
struct Recorder {
    clsRECT boxes;
    std::vector<std::string> log;
    Recorder() {
        boxes.BoxEntered.Connect([this](const std::string& k) { log.push_back("+" + k); });
        boxes.BoxExited.Connect([this](const std::string& k) { log.push_back("-" + k); });
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};
using Log = std::vector<std::string>;

TEST(clsRECT, EmptyListRaisesNothing) {
    Recorder r;
    r.boxes.MoveMouse(5, 5);
    r.boxes.ResetTracking();
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.boxes.CurrentBox(), "");
}

TEST(clsRECT, EnterMoveWithinLeaveAndCrossToNeighbour) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.AddTrackingBox("b", 10, 0, 10, 10);
    r.boxes.MoveMouse(2, 2);
    EXPECT_EQ(r.Take(), (Log{"+a"}));
    EXPECT_EQ(r.boxes.CurrentBox(), "a");
    r.boxes.MoveMouse(8, 9);
    EXPECT_TRUE(r.Take().empty());
    r.boxes.MoveMouse(12, 5);  // straight into the neighbour
    EXPECT_EQ(r.Take(), (Log{"-a", "+b"}));
    r.boxes.MoveMouse(50, 50);  // empty space
    EXPECT_EQ(r.Take(), (Log{"-b"}));
    EXPECT_EQ(r.boxes.CurrentBox(), "");
}

TEST(clsRECT, EdgesAndRounding) {
    struct Case {
        float x, y;
        bool inside;
    };
    // Box covers x 10..19 and y 20..29: left/top edges in, right/bottom out;
    // halves go to the even neighbour.
    const Case cases[] = {{10, 20, true},    {19, 29, true},     {20, 25, false},   {15, 30, false},
                          {9.5f, 25, true},  {19.5f, 25, false}, {10.5f, 25, true}, {15, 29.5f, false},
                          {9.4f, 25, false}, {15, 19.5f, true}};
    for (const auto& c : cases) {
        Recorder r;
        r.boxes.AddTrackingBox("k", 10, 20, 10, 10);
        r.boxes.MoveMouse(c.x, c.y);
        EXPECT_EQ(r.boxes.CurrentBox() == "k", c.inside) << c.x << "," << c.y;
    }
    // 10.5 rounds to 10 and 11.5 to 12: a box one pixel wide at x = 11 sees neither.
    Recorder r;
    r.boxes.AddTrackingBox("one", 11, 0, 1, 5);
    r.boxes.MoveMouse(10.5f, 1);
    r.boxes.MoveMouse(11.5f, 1);
    EXPECT_TRUE(r.log.empty());
    r.boxes.MoveMouse(11.4f, 1);
    EXPECT_EQ(r.Take(), (Log{"+one"}));
}

TEST(clsRECT, OverlapEntersEveryBoxAndTheLastBecomesCurrent) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 20, 20);
    r.boxes.AddTrackingBox("b", 5, 5, 20, 20);
    r.boxes.MoveMouse(10, 10);
    EXPECT_EQ(r.Take(), (Log{"+a", "+b"}));
    EXPECT_EQ(r.boxes.CurrentBox(), "b");
    r.boxes.MoveMouse(2, 2);  // still in a, out of b
    EXPECT_EQ(r.Take(), (Log{"-b", "+a"}));
}

TEST(clsRECT, MoveTrackingBoxMovesOnlyTheFirstOfAKeyAndIgnoresUnknownKeys) {
    Recorder r;
    r.boxes.AddTrackingBox("dup", 0, 0, 0, 0);
    r.boxes.AddTrackingBox("dup", 0, 0, 0, 0);
    r.boxes.AddTrackingBox("never", 0, 0, 0, 0);
    r.boxes.MoveTrackingBox("dup", 100, 0, 10, 10);
    r.boxes.MoveTrackingBox("DUP", 0, 0, 50, 50);  // keys compare exactly
    r.boxes.MoveTrackingBox("missing", 0, 0, 50, 50);
    r.boxes.MoveMouse(0, 0);  // the zero rectangles contain no point
    EXPECT_TRUE(r.log.empty());
    r.boxes.MoveMouse(105, 5);
    EXPECT_EQ(r.Take(), (Log{"+dup"}));
}

TEST(clsRECT, ResetTrackingExitsOnce) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.MoveMouse(1, 1);
    r.Take();
    r.boxes.ResetTracking();
    r.boxes.ResetTracking();
    EXPECT_EQ(r.Take(), (Log{"-a"}));
    EXPECT_EQ(r.boxes.CurrentBox(), "");
}

TEST(clsRECT, ClearKeepsThePositionForAnIdenticalRefill) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.AddTrackingBox("b", 10, 0, 10, 10);
    r.boxes.MoveMouse(15, 5);
    r.Take();
    r.boxes.Clear();
    EXPECT_EQ(r.boxes.CurrentBox(), "");  // position beyond the list counts as none
    r.boxes.ResetTracking();
    EXPECT_TRUE(r.log.empty());
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.AddTrackingBox("b", 10, 0, 10, 10);
    r.boxes.MoveMouse(16, 5);  // resting in the same box: no new events
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.boxes.CurrentBox(), "b");
}

TEST(clsRECT, ShorterRefillForgetsTheStalePosition) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.AddTrackingBox("b", 10, 0, 10, 10);
    r.boxes.MoveMouse(15, 5);
    r.Take();
    r.boxes.Clear();
    r.boxes.AddTrackingBox("c", 0, 0, 30, 10);
    r.boxes.MoveMouse(15, 5);  // no exit for the vanished box, just the new one
    EXPECT_EQ(r.Take(), (Log{"+c"}));
}

TEST(clsRECT, HandlerThatClearsTheListDuringAnEventIsSafe) {
    Recorder r;
    r.boxes.AddTrackingBox("a", 0, 0, 10, 10);
    r.boxes.AddTrackingBox("b", 0, 0, 10, 10);
    r.boxes.BoxEntered.Connect([&](const std::string&) { r.boxes.Clear(); });
    r.boxes.MoveMouse(1, 1);
    EXPECT_EQ(r.Take(), (Log{"+a"}));
    EXPECT_EQ(r.boxes.CurrentBox(), "");
}

TEST(clsRECT, ExtremeCoordinatesAndSizesDoNotWrap) {
    Recorder r;
    r.boxes.AddTrackingBox("big", 2147483000, 0, 2000, 10);
    r.boxes.MoveMouse(3.0e9f, 5);  // beyond the 32-bit range: held at its end, outside
    r.boxes.MoveMouse(-3.0e9f, 5);
    EXPECT_TRUE(r.log.empty());
    r.boxes.MoveMouse(2147483100.0f, 5);
    EXPECT_EQ(r.Take(), (Log{"+big"}));
}

}  // namespace
