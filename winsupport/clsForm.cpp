/*
 * Subclasses a top-level window through the core message hooks to clamp its tracking size, raise
 * start, progress and stop events for moving and sizing, and optionally keep its caption drawn
 * active. AttachForm records the window and subscribes the size-and-move messages, plus the
 * activation messages when KeepFocus is set. WindowProc then routes each message to a helper, and
 * WM_DESTROY or destruction undoes the subscriptions through DetachForm. MinSize and MaxSize only
 * store limits that MinMaxInfo applies on each WM_GETMINMAXINFO.
 */
#include "winsupport/clsForm.h"

#include <iterator>

#include "platform/win/Window.h"
#include "winsupport/SubclassCore.h"

namespace Pewterkit {

namespace {

// Subscribed on every attach; WM_ENTERSIZEMOVE is hooked though WindowProc takes no action on it.
constexpr uint32_t kSizeMoveMessages[] = {win::WM_ENTERSIZEMOVE, win::WM_EXITSIZEMOVE, win::WM_GETMINMAXINFO,
                                          win::WM_MOVE,          win::WM_MOVING,       win::WM_SIZING};
// Subscribed only with KeepFocus, and DetachForm walks this same list when keepFocus_ is set.
constexpr uint32_t kKeepFocusMessages[] = {win::WM_NCACTIVATE, win::WM_ACTIVATEAPP, win::WM_ACTIVATE, win::WM_DESTROY};
// Caption deactivations answered by drawing it active again at once.
constexpr int32_t kRedrawActiveBelow = 2;

}  // namespace

com::HRESULT clsForm::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsForm>::Attach(new clsForm());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsForm::QueryInterface(const com::IID& iid, void** out) {
    // IUnknown and IDispatch both resolve to the _clsForm base, so every identity query returns
    // the same pointer.
    auto* self = static_cast<_clsForm*>(this);
    return Query(iid, out,
                 {{com::IID_IUnknown, self},
                  {com::IID_IDispatch, self},
                  {IID__clsForm, self},
                  {IID__Windows, static_cast<_Windows*>(this)},
                  {com::IID_IConnectionPointContainer, static_cast<com::IConnectionPointContainer*>(this)}});
}

com::HRESULT clsForm::FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    if (iid != events_.EventIid()) return com::CONNECT_E_NOCONNECTION;
    events_.AddRef();
    *out = &events_;
    return com::S_OK;
}

clsForm::~clsForm() {
    try {
        DetachForm();
    } catch (const std::exception&) {}
    // Runs even when detaching threw, so the core drops this object as a handler.
    core::ForgetHandler(this);
}

void clsForm::Subscribe(const uint32_t* messages, size_t count, size_t& done) {
    // done advances only after each AttachMessage returns, so after a throw it counts exactly the
    // messages subscribed from this list.
    for (; done < count; ++done) core::AttachMessage(this, hWnd_, static_cast<int32_t>(messages[done]));
}

void clsForm::AttachForm(int32_t hWnd, VBBool KeepFocus) {
    // A second attach while a window is held is ignored; DetachForm clears hWnd_ to allow the
    // next.
    if (hWnd_ != 0) return;
    hWnd_ = hWnd;
    size_t sizeMoveDone = 0, keepFocusDone = 0;
    try {
        Subscribe(kSizeMoveMessages, std::size(kSizeMoveMessages), sizeMoveDone);
        if (KeepFocus != 0) Subscribe(kKeepFocusMessages, std::size(kKeepFocusMessages), keepFocusDone);
    } catch (...) {
        // Undo what was subscribed, so nothing outlives a failed attach.
        for (size_t i = 0; i < sizeMoveDone; ++i)
            core::DetachMessage(this, hWnd, static_cast<int32_t>(kSizeMoveMessages[i]));
        for (size_t i = 0; i < keepFocusDone; ++i)
            core::DetachMessage(this, hWnd, static_cast<int32_t>(kKeepFocusMessages[i]));
        hWnd_ = 0;
        throw;
    }
    // Set only after every subscription succeeded, so DetachForm, which checks attached_, never
    // sees a half attach.
    keepFocus_ = KeepFocus != 0;
    attached_ = true;
}

void clsForm::DetachForm() {
    if (!attached_) return;
    for (uint32_t m : kSizeMoveMessages) core::DetachMessage(this, hWnd_, static_cast<int32_t>(m));
    if (keepFocus_)
        for (uint32_t m : kKeepFocusMessages) core::DetachMessage(this, hWnd_, static_cast<int32_t>(m));
    keepFocus_ = false;
    attached_ = false;
    hWnd_ = 0;
}

void clsForm::MinSize(const int32_t& Width, const int32_t& Height) {
    minWidth_ = Width;
    minHeight_ = Height;
}

void clsForm::MaxSize(const int32_t& Width, const int32_t& Height) {
    maxWidth_ = Width;
    maxHeight_ = Height;
}

winMessage clsForm::Response() {
    const auto m = static_cast<uint32_t>(core::CurrentMessage());
    // WM_DESTROY, WM_ACTIVATE and WM_ACTIVATEAPP answer winPostProcess; every other hooked
    // message, including WM_NCACTIVATE whose result NcActivate supplies, answers winConsume.
    return (m == win::WM_DESTROY || m == win::WM_ACTIVATE || m == win::WM_ACTIVATEAPP) ? winPostProcess : winConsume;
}

int32_t clsForm::WindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) {
    switch (static_cast<uint32_t>(Message)) {
        case win::WM_DESTROY: DetachForm(); break;
        case win::WM_ACTIVATE:
            // A deactivation restarts the count, so the next caption deactivation is again redrawn
            // active.
            if (wParam == 0) deactivateCount_ = 0;
            break;
        case win::WM_ACTIVATEAPP: ActivateApp(wParam); break;
        case win::WM_GETMINMAXINFO: MinMaxInfo(lParam); break;
        case win::WM_NCACTIVATE: return NcActivate(hWnd, wParam, lParam);
        case win::WM_SIZING:
            // Start events fire once per drag and progress events on each message; WM_EXITSIZEMOVE
            // then fires the matching stop events and clears both flags.
            if (!sizing_) {
                sizing_ = true;
                events_.Fire(dispid::StartResizing);
            }
            events_.Fire(dispid::Resizing);
            break;
        case win::WM_MOVING:
            if (!moving_) {
                moving_ = true;
                events_.Fire(dispid::StartMoving);
            }
            events_.Fire(dispid::Moving);
            break;
        case win::WM_EXITSIZEMOVE:
            if (moving_) {
                moving_ = false;
                events_.Fire(dispid::StopMoving);
            }
            if (sizing_) {
                sizing_ = false;
                events_.Fire(dispid::StopResizing);
            }
            break;
        default: break;
    }
    return 0;
}

void clsForm::ActivateApp(int32_t wParam) {
    if (wParam != 0) {
        // Gaining activation draws the caption active through the original procedure; losing it
        // resets the count and draws it inactive.
        core::CallOldWindowProc(hWnd_, win::WM_NCACTIVATE, 1, 0);
        return;
    }
    deactivateCount_ = 0;
    core::CallOldWindowProc(hWnd_, win::WM_NCACTIVATE, 0, 0);
}

int32_t clsForm::NcActivate(int32_t hWnd, int32_t wParam, int32_t lParam) {
    if (wParam != 0) return core::CallOldWindowProc(hWnd, win::WM_NCACTIVATE, wParam, lParam);
    // Example: after a reset the first deactivation makes the count 1, below 2, so the caption is
    // drawn inactive and then active again; a second one before any reset makes it 2 and the
    // caption stays inactive.
    ++deactivateCount_;
    const int32_t result = core::CallOldWindowProc(hWnd, win::WM_NCACTIVATE, 0, lParam);
    if (deactivateCount_ < kRedrawActiveBelow) core::CallOldWindowProc(hWnd_, win::WM_NCACTIVATE, 1, 0);
    return result;
}

void clsForm::MinMaxInfo(int32_t lParam) const {
    auto* info = win::PointerFromLParam<win::MINMAXINFO>(lParam);
    if (!info) return;
    // Each pair applies only when both values are positive; the defaults of 0, or MaxSize(800, 0),
    // leave the system's limits in place.
    if (maxWidth_ > 0 && maxHeight_ > 0) info->ptMaxTrackSize = {maxWidth_, maxHeight_};
    if (minWidth_ > 0 && minHeight_ > 0) info->ptMinTrackSize = {minWidth_, minHeight_};
}

}  // namespace Pewterkit
