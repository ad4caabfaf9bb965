// The procedure table, message sending and the default procedure.
#include <QCoreApplication>
#include <QMetaObject>
#include <map>
#include <vector>

#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Ids look like code addresses: even, above the first 64 KiB.
constexpr LONG kFirstProcId = 0x00401000;
constexpr LONG kProcIdStep = 0x10;
constexpr LPARAM kFirstPointerToken = 0x7E000000;

struct ProcTable {
    std::map<LONG, WindowProcFn> procs;
    std::map<WNDPROC, LONG> byPointer;
    LONG next = kFirstProcId;
};

ProcTable& Procs() {
    static ProcTable t;
    return t;
}

struct PointerTable {
    std::map<LPARAM, void*> live;
    LPARAM next = kFirstPointerToken;
};

PointerTable& Pointers() {
    static PointerTable t;
    return t;
}

// Messages that arrived from Qt events and whether DefWindowProcA saw them.
struct EventFrame {
    HWND hWnd;
    UINT msg;
    bool reachedDefault;
};
std::vector<EventFrame>& Frames() {
    static std::vector<EventFrame> f;
    return f;
}

void NoteDefaultReached(HWND hWnd, UINT msg) {
    auto& frames = Frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->hWnd == hWnd && it->msg == msg) {
            it->reachedDefault = true;
            return;
        }
    }
}

}  // namespace

LONG AddressOf(WNDPROC proc) {
    if (!proc) return 0;
    auto& t = Procs();
    if (auto it = t.byPointer.find(proc); it != t.byPointer.end()) return it->second;
    const LONG id = t.next;
    t.next += kProcIdStep;
    t.procs[id] = proc;
    t.byPointer[proc] = id;
    return id;
}

LONG RegisterWindowProc(WindowProcFn proc) {
    if (!proc) return 0;
    auto& t = Procs();
    const LONG id = t.next;
    t.next += kProcIdStep;
    t.procs[id] = std::move(proc);
    return id;
}

void ReleaseWindowProc(LONG procId) {
    auto& t = Procs();
    for (auto it = t.byPointer.begin(); it != t.byPointer.end(); ++it) {
        if (it->second == procId) return;  // plain functions stay
    }
    t.procs.erase(procId);
}

LRESULT CallWindowProcA(LONG procId, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& t = Procs();
    auto it = t.procs.find(procId);
    if (it == t.procs.end()) return 0;
    // Copy: the procedure may release itself while it runs.
    WindowProcFn fn = it->second;
    return fn(hWnd, msg, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    NoteDefaultReached(hWnd, msg);
    auto* rec = detail::Find(hWnd);
    if (!rec) return 0;
    switch (msg) {
        case WM_MOUSEWHEEL:
            // Unhandled wheel turns go up to the parent, as the platform does;
            // for a widget Qt paints, Qt passes the ignored event up itself.
            if (rec->painting != Painting::OwnerDrawn) return 0;
            return SendMessageA(GetParent(hWnd), msg, wParam, lParam);
        case WM_PAINT: rec->invalid = false; return 0;
        default: return 0;
    }
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* rec = detail::Find(hWnd);
    if (!rec) return 0;
    return CallWindowProcA(rec->proc, hWnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, void* lParam) {
    LParamPointer token(lParam);
    return SendMessageA(hWnd, msg, wParam, token.token());
}

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!detail::Find(hWnd) || !QCoreApplication::instance()) return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] { detail::Guarded("posted message", [&] { SendMessageA(hWnd, msg, wParam, lParam); }); },
        Qt::QueuedConnection);
    return TRUE;
}

LParamPointer::LParamPointer(void* p) : token_(0) {
    if (!p) return;
    auto& t = Pointers();
    token_ = t.next++;
    t.live[token_] = p;
}

LParamPointer::~LParamPointer() {
    if (token_) Pointers().live.erase(token_);
}

void* PointerFromLParamRaw(LPARAM lParam) {
    auto& t = Pointers();
    auto it = t.live.find(lParam);
    return it == t.live.end() ? nullptr : it->second;
}

namespace detail {

bool DispatchFromEvent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Frames().push_back({hWnd, msg, false});
    struct Pop {
        ~Pop() { Frames().pop_back(); }
    } pop;
    SendMessageA(hWnd, msg, wParam, lParam);
    return Frames().back().reachedDefault;
}

}  // namespace detail
}  // namespace win
