// The procedure table, message sending and the default procedure.
#include <QCoreApplication>
#include <QMetaObject>
#include <map>
#include <vector>

#include "platform/win/HandleTable.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

// Ids look like code addresses: even, above the first 64 KiB.
constexpr LONG kFirstProcId = 0x00401000;
constexpr LONG kProcIdStep = 0x10;
constexpr LPARAM kFirstPointerToken = 0x7E000000;

struct ProcTable {
    HandleTable<LONG, WindowProcFn> procs{kFirstProcId, kProcIdStep};
    std::map<WNDPROC, LONG> byPointer;  // one id per plain function
};

ProcTable& Procs() {
    static ProcTable t;
    return t;
}

// Pointers passed in an LPARAM as tokens for the duration of one send.
HandleTable<LPARAM, void*>& Pointers() {
    static HandleTable<LPARAM, void*> t{kFirstPointerToken};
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
    const LONG id = t.procs.Insert(proc);
    t.byPointer[proc] = id;
    return id;
}

LONG RegisterWindowProc(WindowProcFn proc) {
    if (!proc) return 0;
    return Procs().procs.Insert(std::move(proc));
}

void ReleaseWindowProc(LONG procId) {
    auto& t = Procs();
    for (auto it = t.byPointer.begin(); it != t.byPointer.end(); ++it) {
        if (it->second == procId) return;  // plain functions stay
    }
    t.procs.Erase(procId);
}

LRESULT CallWindowProcA(LONG procId, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WindowProcFn* found = Procs().procs.Find(procId);
    if (!found) return 0;
    // Copy: the procedure may release itself while it runs.
    WindowProcFn fn = *found;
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
    token_ = Pointers().Insert(p);
}

LParamPointer::~LParamPointer() {
    if (token_) Pointers().Erase(token_);
}

void* PointerFromLParamRaw(LPARAM lParam) {
    return Pointers().With(lParam, static_cast<void*>(nullptr), [](void* p) { return p; });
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
