#include "winsupport/clsTracks.h"

#include <map>
#include <memory>
#include <string>

#include "platform/win/Window.h"

namespace Pewterkit {

namespace {

constexpr uint32_t kArmFlags = win::TME_HOVER | win::TME_LEAVE;                       // 3
constexpr uint32_t kCancelFlags = win::TME_CANCEL | win::TME_HOVER | win::TME_LEAVE;  // 0x80000003

using Registry = std::map<std::string, com::Ptr<clsTracks>>;

// TrackedWindows: exists only while it has entries. Kept for the thread's
// whole life otherwise (never torn down at exit, when the window layer may
// already be gone).
std::unique_ptr<Registry>& TrackedWindows() {
    thread_local auto* holder = new std::unique_ptr<Registry>();
    return *holder;
}

std::string Key(int32_t hWnd) { return std::to_string(hWnd); }

com::Ptr<clsTracks> Lookup(int32_t hWnd) {
    auto& reg = TrackedWindows();
    if (!reg) return {};
    auto it = reg->find(Key(hWnd));
    return it == reg->end() ? com::Ptr<clsTracks>() : it->second;
}

win::LRESULT TrackingWindowProc(win::HWND hWnd, win::UINT Message, win::WPARAM wParam, win::LPARAM lParam) {
    com::Ptr<clsTracks> tracker = Lookup(hWnd);
    if (!tracker) return 0;
    try {
        return tracker->HandleMessage(hWnd, Message, wParam, lParam);
    } catch (const std::exception& e) {
        ReportStrayError("a tracked window's message failed", e);
        return 0;
    }
}

void RemoveEntry(int32_t hWnd) {
    auto& reg = TrackedWindows();
    if (!reg) return;
    auto it = reg->find(Key(hWnd));
    if (it == reg->end()) return;
    com::Ptr<clsTracks> drop = std::move(it->second);  // released after the registry is consistent
    reg->erase(it);
    if (reg->empty()) reg.reset();
}

}  // namespace

com::HRESULT clsTracks::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsTracks>::Attach(new clsTracks());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsTracks::QueryInterface(const com::IID& iid, void** out) {
    auto* self = static_cast<_clsTracks*>(this);
    return Query(iid, out,
                 {{com::IID_IUnknown, self},
                  {com::IID_IDispatch, self},
                  {IID__clsTracks, self},
                  {com::IID_IConnectionPointContainer, static_cast<com::IConnectionPointContainer*>(this)}});
}

com::HRESULT clsTracks::FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    if (iid != events_.EventIid()) return com::CONNECT_E_NOCONNECTION;
    events_.AddRef();
    *out = &events_;
    return com::S_OK;
}

clsTracks::~clsTracks() {
    if (tracking_) StopTracking();
}

int clsTracks::TrackedWindowCount() {
    auto& reg = TrackedWindows();
    return reg ? static_cast<int>(reg->size()) : 0;
}

void clsTracks::StartMouseTracking(int32_t TrackWnd) {
    // A window already tracked by another object is refused before its
    // procedure is touched: chaining a second tracker would forward its
    // messages to the tracking procedure itself.
    if (com::Ptr<clsTracks> holder = Lookup(TrackWnd); holder && holder.Get() != this)
        throw vb::Error(vb::err::KeyAlreadyAssociated, "", vb::ErrorText(vb::err::KeyAlreadyAssociated));
    if (tracking_ && TrackWnd == hWnd_) {
        ArmTracking();
        return;
    }
    if (tracking_) StopTracking();
    hWnd_ = TrackWnd;
    const win::LONG prev = win::SetWindowLongA(TrackWnd, win::GWL_WNDPROC, win::AddressOf(&TrackingWindowProc));
    if (prev == 0) return;  // not a window: nothing to track
    prevProc_ = prev;
    auto& reg = TrackedWindows();
    if (!reg) reg = std::make_unique<Registry>();
    (*reg)[Key(TrackWnd)] = com::Ptr<clsTracks>(this);
    ArmTracking();
    tracking_ = true;
}

void clsTracks::ArmTracking() {
    win::TRACKMOUSEEVENT tme;
    tme.dwFlags = kArmFlags;
    tme.hwndTrack = hWnd_;
    tme.dwHoverTime = static_cast<uint32_t>(hoverTime_);
    win::TrackMouseEvent(&tme);
}

void clsTracks::StopTracking() {
    tracking_ = false;
    if (!TrackedWindows()) return;
    win::SetWindowLongA(hWnd_, win::GWL_WNDPROC, prevProc_);
    win::TRACKMOUSEEVENT tme;
    tme.dwFlags = kCancelFlags;
    tme.hwndTrack = hWnd_;
    win::TrackMouseEvent(&tme);
    if (Lookup(hWnd_).Get() == this) RemoveEntry(hWnd_);
}

int32_t clsTracks::HandleMessage(int32_t hWnd, uint32_t Message, int32_t wParam, int32_t lParam) {
    switch (Message) {
        case win::WM_MOUSELEAVE: events_.Fire(dispid::MouseLeave); return 0;
        case win::WM_MOUSEHOVER: events_.Fire(dispid::MouseHover); return 0;
        case win::WM_MOUSEMOVE: ArmTracking(); return win::CallWindowProcA(prevProc_, hWnd, Message, wParam, lParam);
        case win::WM_NCDESTROY: {
            // The window is gone for good: its entry goes too, so that a later
            // window given the same handle is not taken for this one.
            const int32_t prev = prevProc_;
            tracking_ = false;
            RemoveEntry(hWnd);
            return win::CallWindowProcA(prev, hWnd, Message, wParam, lParam);
        }
        default: return win::CallWindowProcA(prevProc_, hWnd, Message, wParam, lParam);
    }
}

}  // namespace Pewterkit
