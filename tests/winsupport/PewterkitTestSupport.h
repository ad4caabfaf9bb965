#pragma once
// Helpers for suites that use the library through the registry: test
// windows with a recording procedure, a message handler object of the test's
// own, and checks of library errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/win/Window.h"
#include "tests/support/TestPaths.h"
#include "winsupport/Pewterkit.h"

namespace pktest {

// A top-level test window whose own procedure records what reaches it and
// answers with `result`.
class TestWindow {
public:
    struct Seen {
        win::UINT msg;
        win::WPARAM wParam;
        win::LONG procAtCall;  // the window's procedure while this message ran
    };
    TestWindow() {
        procId_ = win::RegisterWindowProc([this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
            seen.push_back({m, w, win::GetWindowLongA(h, win::GWL_WNDPROC)});
            if (onMessage) onMessage(m);
            return m == win::WM_DESTROY || m == win::WM_NCDESTROY ? win::DefWindowProcA(h, m, w, l) : result;
        });
        static int serial = 0;
        className_ = "pktest" + std::to_string(++serial);
        win::WNDCLASSA wc;
        wc.lpfnWndProc = procId_;
        wc.lpszClassName = className_.c_str();
        win::RegisterClassA(wc);
        hWnd = win::CreateWindowExA(0, className_.c_str(), "test", 0, 0, 0, 200, 100, 0, 0, 0, nullptr);
    }
    ~TestWindow() {
        if (win::IsWindow(hWnd)) win::DestroyWindow(hWnd);
        win::ReleaseWindowProc(procId_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    win::LONG OwnProc() const { return procId_; }
    int Count(win::UINT msg) const {
        int n = 0;
        for (const auto& s : seen) n += s.msg == msg;
        return n;
    }

    win::HWND hWnd = 0;
    win::LRESULT result = 0;
    std::vector<Seen> seen;
    std::function<void(win::UINT)> onMessage;

private:
    win::LONG procId_ = 0;
    std::string className_;
};

// A message handler of the test's own, as an outside subscriber writes it.
class Handler final : public Pewterkit::_Windows, private com::ObjectBase {
public:
    static com::Ptr<Handler> Create(std::string name, std::vector<std::string>& log, int32_t result = 0) {
        return com::Ptr<Handler>::Attach(new Handler(std::move(name), log, result));
    }
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override {
        return Query(iid, out,
                     {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {Pewterkit::IID__Windows, this}});
    }
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return com::DISP_E_MEMBERNOTFOUND; }
    Pewterkit::winMessage Response() override { return response; }
    void Response(Pewterkit::winMessage value) override { response = value; }
    int32_t WindowProc(int32_t, int32_t Message, int32_t, int32_t) override {
        log_.push_back(name_ + ":" + std::to_string(Message));
        if (during) during();
        return result_;
    }

    Pewterkit::winMessage response = Pewterkit::winConsume;
    std::function<void()> during;

private:
    Handler(std::string name, std::vector<std::string>& log, int32_t result)
        : name_(std::move(name)), log_(log), result_(result) {}
    ~Handler() override = default;
    std::string name_;
    std::vector<std::string>& log_;
    int32_t result_;
};

// Runs f and checks that it raised the library error n with its source and text.
template <class F>
void ExpectLibraryError(F&& f, int32_t n, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no error " << n;
    } catch (const vb::Error& e) {
        if (n <= 1000) {
            EXPECT_EQ(e.Number(), n);
            EXPECT_EQ(e.Source(), "");
        } else {
            EXPECT_EQ(e.Number(), Pewterkit::ErrorNumber(n));
            EXPECT_EQ(e.Source(), "Pewterkit.WindowProc");
        }
        EXPECT_EQ(e.Description(), text);
    }
}

}  // namespace pktest
