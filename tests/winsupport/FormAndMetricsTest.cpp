// clsForm (size limits, move and size notices, the kept-active caption) and
// clsMetrics (system metrics and fonts by kind).
#include "tests/winsupport/PewterkitTestSupport.h"

#include "platform/gdi/Gdi.h"

namespace {

using namespace Pewterkit;
using pktest::TestWindow;

// Each test connects a sink to six move and size events of a new clsForm. Each event appends its
// name to heard in the order raised.
class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        form = New<_clsForm>();
        sink = com::EventSink::Create();
        const std::pair<com::DISPID, const char*> names[] = {{dispid::Moving, "Moving"},
                                                             {dispid::Resizing, "Resizing"},
                                                             {dispid::StartMoving, "StartMoving"},
                                                             {dispid::StopMoving, "StopMoving"},
                                                             {dispid::StartResizing, "StartResizing"},
                                                             {dispid::StopResizing, "StopResizing"}};
        for (auto [id, name] : names) sink->On(id, [this, n = std::string(name)] { heard.push_back(n); });
        conn = com::EventConnection::Connect(form.Get(), DIID_clsFormEvents, sink.Get());
    }
    // The connection is dropped before the sink and the form are released.
    void TearDown() override { conn.Disconnect(); }
    // SendMessageA runs the message through whatever procedure the form has put on the window,
    // before the test window's own.
    void Send(win::UINT msg, int32_t wParam = 0) { win::SendMessageA(w.hWnd, msg, wParam, 0); }

    TestWindow w;
    com::Ptr<_clsForm> form;
    com::Ptr<com::EventSink> sink;
    com::EventConnection conn;
    std::vector<std::string> heard;
};

// The first WM_SIZING raises StartResizing before Resizing. WM_EXITSIZEMOVE raises the stop event
// of the kind under way and ends it, so the following WM_MOVING starts a new move.
TEST_F(Forms, MovingAndSizingAreReportedOnceAtEachEnd) {
    form->AttachForm(w.hWnd);
    Send(win::WM_SIZING);
    Send(win::WM_SIZING);
    Send(win::WM_EXITSIZEMOVE);
    Send(win::WM_MOVING);
    Send(win::WM_EXITSIZEMOVE);
    EXPECT_EQ(heard, (std::vector<std::string>{"StartResizing", "Resizing", "Resizing", "StopResizing", "StartMoving",
                                               "Moving", "StopMoving"}));
    EXPECT_EQ(w.Count(win::WM_SIZING) + w.Count(win::WM_MOVING), 0);  // consumed
}

TEST_F(Forms, SizeLimitsApplyOnlyWhenBothValuesAreSet) {
    form->AttachForm(w.hWnd);
    form->MinSize(100, 80);
    form->MaxSize(0, 500);  // a width of 0 leaves the maximum to the system
    win::MINMAXINFO info{};
    // The maximum is preset to {1, 2} so that a value left untouched can be seen after the
    // message.
    info.ptMaxTrackSize = {1, 2};
    win::SendMessageA(w.hWnd, win::WM_GETMINMAXINFO, 0, &info);
    EXPECT_EQ(info.ptMinTrackSize.x, 100);
    EXPECT_EQ(info.ptMinTrackSize.y, 80);
    EXPECT_EQ(info.ptMaxTrackSize.x, 1);
    // With both values non-zero, the maximum width is written.
    form->MaxSize(640, 500);
    win::SendMessageA(w.hWnd, win::WM_GETMINMAXINFO, 0, &info);
    EXPECT_EQ(info.ptMaxTrackSize.x, 640);
}

TEST_F(Forms, KeepFocusRedrawsTheCaptionActiveOnceAndDetachesAtDestroy) {
    // The second argument kTrue keeps the caption drawn active. The record is cleared so counts
    // start from here.
    form->AttachForm(w.hWnd, kTrue);
    w.seen.clear();
    Send(win::WM_NCACTIVATE, 0);  // first deactivation: inactive, then active again
    ASSERT_EQ(w.Count(win::WM_NCACTIVATE), 2);
    EXPECT_EQ(w.seen[0].wParam, 0);
    EXPECT_EQ(w.seen[1].wParam, 1);
    Send(win::WM_NCACTIVATE, 0);  // the second stays inactive
    EXPECT_EQ(w.Count(win::WM_NCACTIVATE), 3);
    Send(win::WM_ACTIVATE, 0);  // resets the count and reaches the window after the handler
    EXPECT_EQ(w.Count(win::WM_ACTIVATE), 1);

    // At WM_DESTROY the form puts back the window's own procedure and leaves no properties on it,
    // and the message still reaches the window once.
    win::SendMessageA(w.hWnd, win::WM_DESTROY, 0, 0);
    EXPECT_EQ(w.Count(win::WM_DESTROY), 1);
    EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), w.OwnProc());
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
}

TEST_F(Forms, AttachOnSomethingThatIsNoWindowFailsAndLeavesItDetached) {
    // Because 13083 is above 1000, ExpectLibraryError checks it through Pewterkit::ErrorNumber
    // with the source Pewterkit.WindowProc.
    pktest::ExpectLibraryError([&] { form->AttachForm(0x7ABCDE); }, 13083, "Invalid window");
    form->AttachForm(w.hWnd);  // not stuck: the failed attach stored nothing
    Send(win::WM_MOVING);
    // One WM_MOVING gives the two names StartMoving and Moving.
    EXPECT_EQ(heard.size(), 2u);
}

TEST(Metrics, ValuesAndFontsOfTheSystem) {
    auto metrics = New<_clsMetrics>();
    // The values stay 0 until GetMetrics fills them.
    EXPECT_EQ(metrics->CaptionHeight(), 0);  // before the first read
    ASSERT_EQ(metrics->GetMetrics(), kTrue);
    EXPECT_GT(metrics->ScrollWidth(), 0);
    const int32_t caption = metrics->FontHandle(CaptionFont);
    EXPECT_NE(caption, 0);
    EXPECT_EQ(metrics->FontHandle(CaptionFont), caption);  // cached

    const int32_t bold = metrics->BoldenedFontHandle(MenuFont);
    gdi::LOGFONTA lf{};
    gdi::GetObjectA(bold, sizeof lf, &lf);
    EXPECT_GE(lf.lfWeight, 700);
    // The test deletes the bold font handle itself.
    gdi::DeleteObject(bold);

    const int32_t screen = gdi::GetDC(0);
    const StdFont font = metrics->Font(screen, MessageFont);
    EXPECT_FALSE(font.Name.empty());
    EXPECT_GT(font.Size, 0);
    gdi::ReleaseDC(0, screen);

    try {
        // A kind of 7 is refused with SubscriptOutOfRange.
        metrics->FontHandle(static_cast<enumMetricFontTypes>(7));
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::SubscriptOutOfRange);
    }
    EXPECT_TRUE(metrics->CleanUp().IsEmpty());
}

}  // namespace
