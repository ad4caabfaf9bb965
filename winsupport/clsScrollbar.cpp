/*
 * Drives a window's standard horizontal and vertical scroll bars with a Min, Max, Value,
 * SmallChange and LargeChange model, and raises Change when a bar's position differs from the last
 * one reported. Create hooks one window's scroll and wheel messages, and WindowProc turns them
 * into Scroll and Wheel steps that move the position through Value. Range, page and position live
 * in the bar itself and are read back on each query. Enabled, visible, small-change and
 * last-reported values are cached per bar.
 */
#include "winsupport/clsScrollbar.h"

#include "platform/win/Window.h"
#include "winsupport/SubclassCore.h"

namespace Pewterkit {

namespace {

constexpr win::UINT kMessages[] = {win::WM_HSCROLL, win::WM_VSCROLL, win::WM_MOUSEWHEEL};
constexpr win::UINT kFrameChangedFlags =
    win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_FRAMECHANGED;  // 0x27
// Used when the system reports zero wheel lines or the query leaves lines at 0.
constexpr int32_t kDefaultWheelLines = 3;
// One notch of wheel rotation in delta units, as in Win32's WHEEL_DELTA.
constexpr int32_t kWheelNotch = 120;

// Request codes of the scroll messages.
enum Request {
    // These match the standard SB_ request codes carried in the low word of wParam.
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbReleased = 4,
    kThumbDragged = 5,
    kTop = 6,
    kBottom = 7,
    kEndScroll = 8
};

}  // namespace

com::HRESULT clsScrollbar::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsScrollbar>::Attach(new clsScrollbar());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsScrollbar::QueryInterface(const com::IID& iid, void** out) {
    auto* self = static_cast<_clsScrollbar*>(this);
    return Query(iid, out,
                 {{com::IID_IUnknown, self},
                  {com::IID_IDispatch, self},
                  {IID__clsScrollbar, self},
                  {IID__Windows, static_cast<_Windows*>(this)},
                  {com::IID_IConnectionPointContainer, static_cast<com::IConnectionPointContainer*>(this)}});
}

com::HRESULT clsScrollbar::FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    if (iid != change_.EventIid()) return com::CONNECT_E_NOCONNECTION;
    change_.AddRef();
    *out = &change_;
    return com::S_OK;
}

clsScrollbar::~clsScrollbar() {
    try {
        Unsubscribe();
    } catch (const std::exception&) {}
    core::ForgetHandler(this);
}

void clsScrollbar::Unsubscribe() {
    // With no window, nothing was subscribed.
    if (hWnd_ == 0) return;
    for (win::UINT m : kMessages) core::DetachMessage(this, hWnd_, static_cast<int32_t>(m));
}

void clsScrollbar::Create(int32_t hWnd) {
    // Drops the hooks of any previous window before taking the new one.
    Unsubscribe();
    hWnd_ = hWnd;
    // Let the window recompute its frame so that the standard bars can appear.
    win::SetParent(hWnd, win::GetParent(hWnd));
    win::SetWindowPos(hWnd, win::HWND_NOTOPMOST, 0, 0, 0, 0, kFrameChangedFlags);
    if (hWnd == 0) return;
    for (win::UINT m : kMessages) core::AttachMessage(this, hWnd, static_cast<int32_t>(m));
    uint32_t lines = 0;
    win::SystemParametersInfoA(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The wheel line count is read once per Create, so a later system change is not seen until
    // Create runs again.
    wheelLines_ = (static_cast<int32_t>(lines) <= 0) ? kDefaultWheelLines : static_cast<int32_t>(lines);
}

clsScrollbar::Info clsScrollbar::Read(enumSCROLLBARVALUES bar, uint32_t mask) const {
    Info info;
    // Returns a default-constructed Info when there is no window or the read fails.
    if (hWnd_ == 0) return info;
    win::SCROLLINFO si;
    si.fMask = mask;
    if (!win::GetScrollInfo(hWnd_, bar, &si)) return info;
    info.min = si.nMin;
    info.max = si.nMax;
    info.page = static_cast<int32_t>(si.nPage);
    info.pos = si.nPos;
    info.track = si.nTrackPos;
    return info;
}

void clsScrollbar::WriteRange(enumSCROLLBARVALUES bar, int32_t min, int32_t max, bool withPage, int32_t page) {
    win::SCROLLINFO si;
    si.fMask = win::SIF_RANGE | (withPage ? win::SIF_PAGE : 0u);
    si.nMin = min;
    si.nMax = max;
    si.nPage = static_cast<uint32_t>(page);
    win::SetScrollInfo(hWnd_, bar, &si, win::TRUE);
}

VBBool clsScrollbar::Enabled(enumSCROLLBARVALUES bar) { return ToVB(enabled_[Index(bar)]); }

void clsScrollbar::Enabled(enumSCROLLBARVALUES bar, VBBool value) {
    // Only the two real bars are cached; other values still reach EnableScrollBar.
    if (bar == sbHorz || bar == sbVert) enabled_[Index(bar)] = value != 0;
    win::EnableScrollBar(hWnd_, static_cast<win::UINT>(bar), value != 0 ? win::ESB_ENABLE_BOTH : win::ESB_DISABLE_BOTH);
}

int32_t clsScrollbar::LargeChange(enumSCROLLBARVALUES bar) { return Read(bar, win::SIF_PAGE).page; }

void clsScrollbar::LargeChange(enumSCROLLBARVALUES bar, int32_t value) {
    if (hWnd_ == 0) return;
    Info i = Read(bar, win::SIF_ALL);
    // Keeps Max fixed while the page changes: with range top 109 and page 10, Max is 99; a
    // LargeChange of 20 writes a top of 119 and page 20, and Max stays 99.
    WriteRange(bar, i.min, CheckedAdd(CheckedSub(i.max, i.page), value), true, value);
}

int32_t clsScrollbar::Min(enumSCROLLBARVALUES bar) { return Read(bar, win::SIF_RANGE).min; }

void clsScrollbar::Min(enumSCROLLBARVALUES bar, int32_t value) {
    if (hWnd_ == 0) return;
    // The range top is recomputed as Max plus the page, so both survive a new Min.
    const int32_t top = CheckedAdd(Max(bar), LargeChange(bar));
    WriteRange(bar, value, top, false, 0);
}

int32_t clsScrollbar::Max(enumSCROLLBARVALUES bar) {
    Info i = Read(bar, win::SIF_RANGE | win::SIF_PAGE);
    // Max is the range top less the page, the last position a full page can start at.
    return CheckedSub(i.max, i.page);
}

void clsScrollbar::Max(enumSCROLLBARVALUES bar, int32_t value) {
    if (hWnd_ == 0) return;
    // Writes the top as the new Max plus the page; the bar may then pull the position into range,
    // so a change is checked.
    const int32_t top = CheckedAdd(value, LargeChange(bar));
    WriteRange(bar, Min(bar), top, false, 0);
    RaiseChangeIfMoved(bar);
}

int32_t clsScrollbar::SmallChange(enumSCROLLBARVALUES bar) { return smallChange_[Index(bar)]; }

void clsScrollbar::SmallChange(enumSCROLLBARVALUES bar, int32_t value) { smallChange_[Index(bar)] = value; }

int32_t clsScrollbar::Value(enumSCROLLBARVALUES bar) { return Read(bar, win::SIF_POS).pos; }

void clsScrollbar::Value(enumSCROLLBARVALUES bar, int32_t value) {
    // Writing the current position is skipped, so no event fires for it.
    if (hWnd_ == 0 || value == Value(bar)) return;
    win::SCROLLINFO si;
    si.fMask = win::SIF_POS;
    si.nPos = value;
    win::SetScrollInfo(hWnd_, bar, &si, win::TRUE);
    RaiseChangeIfMoved(bar);
}

VBBool clsScrollbar::Visible(enumSCROLLBARVALUES bar) { return ToVB(visible_[Index(bar)]); }

void clsScrollbar::Visible(enumSCROLLBARVALUES bar, VBBool value) {
    visible_[Index(bar)] = value != 0;
    win::ShowScrollBar(hWnd_, bar, value != 0 ? win::TRUE : win::FALSE);
}

void clsScrollbar::Orientation(enumSCROLLORIENTATION value) {
    orientation_ = value;
    const bool horz = value == sbHorizontal || value == sbBoth;
    const bool vert = value == sbVertical || value == sbBoth;
    win::ShowScrollBar(hWnd_, win::SB_HORZ, horz ? win::TRUE : win::FALSE);
    win::ShowScrollBar(hWnd_, win::SB_VERT, vert ? win::TRUE : win::FALSE);
}

void clsScrollbar::RaiseChangeIfMoved(enumSCROLLBARVALUES bar) {
    // Compares with the position last reported for this bar, so Change fires once per distinct
    // position.
    if (Value(bar) == lastValue_[Index(bar)]) return;
    change_.Fire(dispid::Change);
    lastValue_[Index(bar)] = Value(bar);  // the owner may have moved the bar meanwhile
}

int32_t clsScrollbar::WindowProc(int32_t, int32_t Message, int32_t wParam, int32_t) {
    const auto msg = static_cast<win::UINT>(Message);
    // The low word of wParam carries the request code; the other parameters go unused and 0 is
    // always returned.
    if (msg == win::WM_HSCROLL) Scroll(sbHorz, win::LOWORD(wParam));
    if (msg == win::WM_VSCROLL) Scroll(sbVert, win::LOWORD(wParam));
    if (msg == win::WM_MOUSEWHEEL) Wheel(wParam);
    return 0;
}

// Every step writes through Value, so each move is announced at once; the
// bounds are applied after page and thumb steps, as the bar itself allows
// the position to reach Max + 1.
void clsScrollbar::Scroll(enumSCROLLBARVALUES bar, int request) {
    const int32_t small = smallChange_[Index(bar)];
    switch (request) {
        case kLineUp: {
            // Line steps clamp before writing, so on these requests the position stays within Min
            // to Max.
            const int32_t v = CheckedSub(Value(bar), small);
            Value(bar, v < Min(bar) ? Min(bar) : v);
            break;
        }
        case kLineDown: {
            const int32_t v = CheckedAdd(Value(bar), small);
            Value(bar, v > Max(bar) ? Max(bar) : v);
            break;
        }
        case kPageUp:
            Value(bar, CheckedSub(Value(bar), LargeChange(bar)));
            if (Value(bar) < Min(bar)) Value(bar, Min(bar));
            break;
        case kPageDown:
            Value(bar, CheckedAdd(Value(bar), LargeChange(bar)));
            if (Value(bar) > Max(bar)) Value(bar, Max(bar));
            break;
        case kThumbDragged:
            Value(bar, Read(bar, win::SIF_TRACKPOS).track);
            if (Value(bar) < Min(bar)) Value(bar, Min(bar));
            if (Value(bar) > Max(bar)) Value(bar, Max(bar));
            break;
        case kTop: Value(bar, Min(bar)); break;
        case kBottom: Value(bar, Max(bar)); break;
        case kEndScroll: break;
        default: return;  // thumb released and unknown requests do nothing at all
    }
    // Each Value write above has already raised Change, so this normally finds nothing new;
    // kEndScroll reaches only this check.
    RaiseChangeIfMoved(bar);
}

void clsScrollbar::Wheel(int32_t wParam) {
    const int32_t delta = win::GET_WHEEL_DELTA_WPARAM(wParam);
    // Forward rotation gives a positive delta and so a negative step: 120 with SmallChange 1 and 3
    // lines gives -3, and -240 gives +6; deltas smaller than one notch give 0.
    const int32_t notches = -delta / kWheelNotch;
    const int32_t step = CheckedMul(CheckedMul(notches, smallChange_[Index(sbVert)]), wheelLines_);
    const int32_t target = CheckedAdd(Value(sbVert), step);
    Value(sbVert, target > Max(sbVert) ? Max(sbVert) : target);
    RaiseChangeIfMoved(sbVert);
}

}  // namespace Pewterkit
