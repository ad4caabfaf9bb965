// The subclassing core through clsBase, created by class identifier as an
// outside client would: dispatch order and responses, bookkeeping in window
// properties, the WM_DESTROY clean-up and the errors of a subscription.
#include "tests/winsupport/PewterkitTestSupport.h"

#include "platform/win/TestHooks.h"

namespace {

using namespace Pewterkit;
using pktest::Handler;
using pktest::TestWindow;

// These are private message numbers above WM_USER. kOtherMsg serves as a second message on the
// same window.
constexpr int32_t kMsg = win::WM_USER + 100;
constexpr int32_t kOtherMsg = win::WM_USER + 101;

class Subclassing : public ::testing::Test {
protected:
    void SetUp() override { base = New<_clsBase>(); }
    // Send passes wParam 7 and lParam 0, and returns what the whole chain answered.
    int32_t Send(int32_t msg = kMsg) { return win::SendMessageA(w.hWnd, static_cast<win::UINT>(msg), 7, 0); }
    int32_t Prop(const std::string& name) { return win::GetPropA(w.hWnd, name); }
    // The handle in decimal is the prefix of every property name the core stores on the window.
    std::string H() { return std::to_string(w.hWnd); }

    com::Ptr<_clsBase> base;
    TestWindow w;
    std::vector<std::string> log;
};

TEST_F(Subclassing, EveryClassIsCreatedByItsIdentifier) {
    EXPECT_TRUE(New<_clsBase>());
    EXPECT_TRUE(New<_clsForm>());
    EXPECT_TRUE(New<_clsScrollbar>());
    EXPECT_TRUE(New<_clsTimer>());
    EXPECT_TRUE(New<_clsTracks>());
    EXPECT_TRUE(New<_clsToolTip>());
    EXPECT_TRUE(New<_clsDC>());
    EXPECT_TRUE(New<_clsMetrics>());
    // The scroll bar also answers as a message handler.
    EXPECT_TRUE(New<_clsScrollbar>().As<_Windows>(IID__Windows));
    // A class the library does not serve.
    const com::CLSID stranger = IID__clsDC;
    // This is an interface identifier used as a class identifier, so creation throws.
    EXPECT_THROW(com::CreateObjectRaw(stranger, com::IID_IUnknown), vb::Error);
}

TEST_F(Subclassing, SecondSubscribedRunsFirstAndTheFirstDecides) {
    w.result = 99;
    auto first = Handler::Create("first", log, 1);
    auto second = Handler::Create("second", log, 2);
    base->AttachMessage(first.Get(), w.hWnd, kMsg);
    base->AttachMessage(second.Get(), w.hWnd, kMsg);

    // Handlers run newest first, so the first subscriber runs last. Its consume answer keeps the
    // window out, and its value 1 is returned.
    EXPECT_EQ(Send(), 1);  // winConsume: the window's own procedure never sees it
    EXPECT_EQ(log, (std::vector<std::string>{"second:" + std::to_string(kMsg), "first:" + std::to_string(kMsg)}));
    EXPECT_EQ(w.Count(kMsg), 0u);
    EXPECT_EQ(base->CurrentMessage(), kMsg);

    first->response = winPostProcess;
    second->response = winPreProcess;  // only the first subscriber's answer counts
    log.clear();
    w.onMessage = [&](win::UINT m) {
        if (m == kMsg) log.push_back("window");
    };
    // With PostProcess from the first subscriber, the window procedure runs once after the
    // handlers and its 99 becomes the result. Second's PreProcess has no effect.
    EXPECT_EQ(Send(), 99);
    EXPECT_EQ(log.back(), "window");
    EXPECT_EQ(w.Count(kMsg), 1);

    base->DetachMessage(first.Get(), w.hWnd, kMsg);
    base->DetachMessage(second.Get(), w.hWnd, kMsg);
}

TEST_F(Subclassing, PreProcessRunsThePreviousProcedureOnceBeforeTheHandler) {
    w.result = 99;
    auto only = Handler::Create("h", log, 5);
    only->response = winPreProcess;
    w.onMessage = [&](win::UINT m) {
        if (m == kMsg) log.push_back("window");
    };
    base->AttachMessage(only.Get(), w.hWnd, kMsg);
    // The window procedure runs first, but the handler's 5, not the window's 99, is returned.
    EXPECT_EQ(Send(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"window", "h:" + std::to_string(kMsg)}));
    base->DetachMessage(only.Get(), w.hWnd, kMsg);
}

TEST_F(Subclassing, MessageWithoutHandlersGoesStraightOnAndOldProcIsReachable) {
    w.result = 42;
    // The window is not yet subclassed, so this returns 0 without calling anything.
    EXPECT_EQ(base->CallOldWindowProc(w.hWnd, kMsg, 0, 0), 0);  // not subclassed: nothing called
    EXPECT_EQ(w.Count(kMsg), 0);
    auto h = Handler::Create("h", log);
    base->AttachMessage(h.Get(), w.hWnd, kMsg);
    // A message nobody subscribed to passes straight to the window's procedure, and its 42 comes
    // back unchanged.
    EXPECT_EQ(Send(kOtherMsg), 42);
    // The stored previous procedure is reached directly. Neither call reaches handler h.
    EXPECT_EQ(base->CallOldWindowProc(w.hWnd, kMsg, 0, 0), 42);
    EXPECT_TRUE(log.empty());
    base->DetachMessage(h.Get(), w.hWnd, kMsg);
}

TEST_F(Subclassing, BookkeepingLivesInPropertiesAndGoesWithTheLastSubscription) {
    const win::LONG own = w.OwnProc();
    auto a = Handler::Create("a", log);
    auto b = Handler::Create("b", log);
    auto c = Handler::Create("c", log);
    base->AttachMessage(a.Get(), w.hWnd, kMsg);
    const win::LONG shared = win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC);
    EXPECT_NE(shared, own);
    // The property named by the bare handle holds the window's original procedure.
    EXPECT_EQ(Prop(H()), own);

    pktest::ExpectLibraryError([&] { base->AttachMessage(a.Get(), w.hWnd, kMsg); }, 13082,
                               "Message already handled by another class");
    // The refused duplicate leaves the per-message subscriber count at 1.
    EXPECT_EQ(Prop(H() + "#" + std::to_string(kMsg) + "C"), 1);

    base->AttachMessage(a.Get(), w.hWnd, kOtherMsg);  // same object, another message
    // The per-window subscription count rises to 2, while the window keeps the one shared
    // procedure.
    EXPECT_EQ(Prop("C" + H()), 2);
    EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), shared);

    base->AttachMessage(b.Get(), w.hWnd, kMsg);
    base->AttachMessage(c.Get(), w.hWnd, kMsg);
    base->DetachMessage(b.Get(), w.hWnd, kMsg);  // the middle one
    Send();
    // The remaining two still run newest first.
    EXPECT_EQ(log, (std::vector<std::string>{"c:" + std::to_string(kMsg), "a:" + std::to_string(kMsg)}));
    EXPECT_EQ(Prop(H() + "#" + std::to_string(kMsg) + "C"), 2);
    // After the middle removal the count is 2 and the third slot reads 0.
    EXPECT_EQ(Prop(H() + "#" + std::to_string(kMsg) + "#3"), 0);

    base->DetachMessage(b.Get(), w.hWnd, kMsg);  // not subscribed any more: passed over
    for (auto* obj : {a.Get(), c.Get()}) base->DetachMessage(obj, w.hWnd, kMsg);
    base->DetachMessage(a.Get(), w.hWnd, kOtherMsg);
    // Only the last subscription's removal restores the procedure and clears every property.
    EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), own);
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
}

TEST_F(Subclassing, DestroyWithoutAHandlerRestoresTheProcedureBeforeItRuns) {
    const win::LONG own = w.OwnProc();
    auto a = Handler::Create("a", log);
    base->AttachMessage(a.Get(), w.hWnd, kMsg);
    // No one subscribed to WM_DESTROY, so the core tears down its hook for it.
    win::SendMessageA(w.hWnd, win::WM_DESTROY, 0, 0);
    ASSERT_EQ(w.Count(win::WM_DESTROY), 1);
    for (const auto& s : w.seen) {
        if (s.msg == win::WM_DESTROY) {
            // The original procedure is back in place by the time the window's own handler sees
            // WM_DESTROY.
            EXPECT_EQ(s.procAtCall, own);
        }
    }
    // Both the stored procedure and the window count are gone after the destroy.
    EXPECT_EQ(Prop(H()), 0);
    EXPECT_EQ(Prop("C" + H()), 0);
    // The subscriber still finds and removes its own entry; nothing is left.
    base->DetachMessage(a.Get(), w.hWnd, kMsg);
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
    // And a new subscription subclasses the window afresh.
    base->AttachMessage(a.Get(), w.hWnd, kMsg);
    EXPECT_NE(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), own);
    base->DetachMessage(a.Get(), w.hWnd, kMsg);
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
}

TEST_F(Subclassing, HandlersMayLeaveDuringDispatch) {
    auto a = Handler::Create("a", log, 1);
    auto b = Handler::Create("b", log, 2);
    base->AttachMessage(a.Get(), w.hWnd, kMsg);
    base->AttachMessage(b.Get(), w.hWnd, kMsg);
    b->during = [&] { base->DetachMessage(b.Get(), w.hWnd, kMsg); };
    a->during = [&] { base->DetachMessage(a.Get(), w.hWnd, kMsg); };
    // Both handlers remove themselves while dispatch is under way, yet both still run and a's 1 is
    // returned.
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(log.size(), 2u);
    // The last removal, made inside dispatch, still restores the procedure and clears every
    // property.
    EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), w.OwnProc());
    EXPECT_EQ(win::PropCount(w.hWnd), 0);
}

TEST_F(Subclassing, FailedSubscriptionsLeaveTheWindowAsItWas) {
    auto a = Handler::Create("a", log);
    // An invalid handle raises 13083, while detaching from it raises nothing.
    pktest::ExpectLibraryError([&] { base->AttachMessage(a.Get(), 0x7ABCDE, kMsg); }, 13083, "Invalid window");
    base->DetachMessage(a.Get(), 0x7ABCDE, kMsg);  // quiet

    win::testhooks::RefuseProcChanges(true);
    // When the procedure cannot be replaced, 13081 is raised and no properties are left.
    pktest::ExpectLibraryError([&] { base->AttachMessage(a.Get(), w.hWnd, kMsg); }, 13081, "Can't subclass window");
    win::testhooks::RefuseProcChanges(false);
    EXPECT_EQ(win::PropCount(w.hWnd), 0);

    // A store refused at each step of the attach in turn.
    for (int storesAllowed = 0; storesAllowed < 4; ++storesAllowed) {
        // 0 to 3 stores succeed before one is refused. Each case raises error 5 and rolls back
        // every property and the procedure. -1 lifts the limit.
        win::testhooks::FailPropStoresAfter(storesAllowed);
        pktest::ExpectLibraryError([&] { base->AttachMessage(a.Get(), w.hWnd, kMsg); }, 5,
                                   vb::ErrorText(vb::err::InvalidCall));
        win::testhooks::FailPropStoresAfter(-1);
        EXPECT_EQ(win::PropCount(w.hWnd), 0) << storesAllowed;
        EXPECT_EQ(win::GetWindowLongA(w.hWnd, win::GWL_WNDPROC), w.OwnProc()) << storesAllowed;
    }

    TestWindow foreign;
    win::testhooks::MarkForeign(foreign.hWnd);
    // A window marked foreign raises 13084.
    pktest::ExpectLibraryError([&] { base->AttachMessage(a.Get(), foreign.hWnd, kMsg); }, 13084,
                               "Can't modify external window");
}

}  // namespace
