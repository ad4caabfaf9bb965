// clsTracks (hover and leave notices, the per-thread registry that keeps a
// started tracker alive) and clsToolTip (tools and their texts).
#include "tests/winsupport/PewterkitTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

using namespace Pewterkit;
using pktest::TestWindow;

TEST(Tracking, HoverAndLeaveReachTheOwnerNotTheWindow) {
    TestWindow w;
    std::vector<std::string> heard;
    auto tracks = New<_clsTracks>();
    // HoverTime reads 400 on a new tracker.
    EXPECT_EQ(tracks->HoverTime(), 400);
    auto sink = com::EventSink::Create();
    sink->On(dispid::MouseHover, [&] { heard.push_back("hover"); });
    sink->On(dispid::MouseLeave, [&] { heard.push_back("leave"); });
    auto conn = com::EventConnection::Connect(tracks.Get(), DIID_clsTracksEvents, sink.Get());
    tracks->StartMouseTracking(w.hWnd);
    // Starting subclasses the window, and prevProc reports the window's own procedure.
    EXPECT_EQ(tracks->prevProc(), w.OwnProc());

    win::SendMessageA(w.hWnd, win::WM_MOUSEHOVER, 0, 0);
    win::SendMessageA(w.hWnd, win::WM_MOUSELEAVE, 0, 0);
    win::SendMessageA(w.hWnd, win::WM_MOUSEMOVE, 0, win::MAKELONG(5, 5));
    EXPECT_EQ(heard, (std::vector<std::string>{"hover", "leave"}));
    // Hover and leave go to the owner's events only, and the window procedure never sees them.
    EXPECT_EQ(w.Count(win::WM_MOUSEHOVER) + w.Count(win::WM_MOUSELEAVE), 0);
    // A mouse move is not taken: it reaches the window once.
    EXPECT_EQ(w.Count(win::WM_MOUSEMOVE), 1);
}

TEST(Tracking, ArmingWithTheMouseElsewhereReportsOneLeave) {
    TestWindow w;
    int leaves = 0;
    auto tracks = New<_clsTracks>();
    auto sink = com::EventSink::Create();
    sink->On(dispid::MouseLeave, [&] { ++leaves; });
    auto conn = com::EventConnection::Connect(tracks.Get(), DIID_clsTracksEvents, sink.Get());
    tracks->StartMouseTracking(w.hWnd);
    // However late the first comes on a busy machine, no second follows it.
    constexpr int kPatienceMs = 30000, kAfterMs = 60;
    QElapsedTimer clock;
    clock.start();
    while (leaves == 0 && clock.elapsed() < kPatienceMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clock.restart();
    while (clock.elapsed() < kAfterMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(leaves, 1);
}

TEST(Tracking, StartedTrackerOutlivesItsOwnerUntilTheWindowGoes) {
    TestWindow w;
    const int before = win::IsWindow(w.hWnd) ? 0 : -1;
    {
        auto tracks = New<_clsTracks>();
        tracks->StartMouseTracking(w.hWnd);
    }
    EXPECT_EQ(before, 0);
    // Still subclassed and still answering: the registry holds the tracker.
    EXPECT_NE(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), w.OwnProc());
    // The WM_MOUSELEAVE send returns 0, and the window procedure does not see the message.
    EXPECT_EQ(win::SendMessageA(w.hWnd, win::WM_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(w.Count(win::WM_MOUSELEAVE), 0);

    // A second tracker for the same window is refused before anything changes.
    auto second = New<_clsTracks>();
    // The window is already tracked, so a second tracker throws.
    EXPECT_THROW(second->StartMouseTracking(w.hWnd), vb::Error);

    win::DestroyWindow(w.hWnd);
    // Destroying the window still delivers WM_DESTROY to its own procedure once.
    EXPECT_EQ(w.Count(win::WM_DESTROY), 1);  // the window's own procedure still ran
}

TEST(Tracking, ToolsAndTheirTexts) {
    TestWindow a, b;
    auto tips = New<_clsToolTip>();
    ASSERT_NE(tips->hWnd(), 0);
    EXPECT_EQ(tips->AddTool(a.hWnd, "first"), kTrue);
    // A repeat of a window already added returns kFalse and keeps the first text.
    EXPECT_EQ(tips->AddTool(a.hWnd, "second"), kFalse);  // already a tool
    EXPECT_EQ(tips->ToolText(a.hWnd), "first");
    EXPECT_EQ(tips->ToolText(b.hWnd), "");
    // Setting text for a window that is not a tool is ignored, so only one tool exists.
    tips->ToolText(b.hWnd, "ignored");
    EXPECT_EQ(tips->ToolCount(), 1);

    const std::string longer = "a much longer text than any handed in before";
    tips->ToolText(a.hWnd, longer);
    // A longer text replaces the old one whole.
    EXPECT_EQ(tips->ToolText(a.hWnd), longer);

    tips->MaxTipWidth(0);
    // A width of 0 reads back as -1.
    EXPECT_EQ(tips->MaxTipWidth(), -1);
    tips->MaxTipWidth(120);
    EXPECT_EQ(tips->MaxTipWidth(), 120);

    tips->Margin(ttMarginTop, 4);
    EXPECT_EQ(tips->Margin(ttMarginTop), 4);
    // An unknown margin constant reads 0.
    EXPECT_EQ(tips->Margin(static_cast<ttMarginConstants>(7)), 0);

    EXPECT_EQ(tips->RemoveTool(a.hWnd), kTrue);
    // Removing a tool twice returns kFalse the second time.
    EXPECT_EQ(tips->RemoveTool(a.hWnd), kFalse);
    EXPECT_EQ(tips->ToolCount(), 0);
}

}  // namespace
