/*
 * Each Recorder registers a window procedure whose lambda appends every message to the public log
 * and then passes it on to DefWindowProcA; count and last read that log. TestWindow makes a
 * HostWidget and attaches it with the recorder's procedure id, and deletes it on destruction. A
 * TestWindow must therefore be declared after its Recorder, so that it is destroyed first.
 */
#pragma once
// A window procedure that records what reaches it, for the window tests.
#include <vector>

#include "platform/win/Host.h"

namespace wintest {

struct Message {
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

class Recorder {
public:
    Recorder() {
        // The lambda captures this, which is why copying is deleted: a copy would log into the
        // original's vector.
        proc_ = win::RegisterWindowProc([this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
            log.push_back({m, w, l});
            return win::DefWindowProcA(h, m, w, l);
        });
    }
    ~Recorder() { win::ReleaseWindowProc(proc_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    win::LONG proc() const { return proc_; }
    int count(win::UINT msg) const {
        int n = 0;
        for (const auto& m : log) n += m.msg == msg;
        return n;
    }
    // The search walks from the end, so the newest matching message is returned, or nullptr if
    // none matched.
    const Message* last(win::UINT msg) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->msg == msg) return &*it;
        return nullptr;
    }
    std::vector<Message> log;

private:
    win::LONG proc_;
};

// An owner-drawn widget with a handle whose procedure is the recorder.
struct TestWindow {
    explicit TestWindow(Recorder& rec, int w = 200, int h = 100) : widget(new win::HostWidget) {
        widget->resize(w, h);
        win::AttachOptions o;
        o.procId = rec.proc();
        hwnd = win::AttachWidget(widget, o);
    }
    ~TestWindow() { delete widget; }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    win::HostWidget* widget;
    win::HWND hwnd;
};

}  // namespace wintest
