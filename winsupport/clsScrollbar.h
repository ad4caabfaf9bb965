/*
 * Declares a reference-counted object that exposes the per-bar settings of one window's horizontal
 * and vertical scroll bars through _clsScrollbar, answers QueryInterface and FindConnectionPoint,
 * and acts as a message handler through WindowProc. The constructor is private, so instances come
 * only from CreateInstance. Per-bar state sits in two-element arrays indexed through Index. Create
 * receives the window handle that hWnd_ keeps. change_ is the event source that
 * FindConnectionPoint hands out.
 */
#pragma once
// The two standard frame scroll bars of a window as a pair of scroll-bar
// objects (Min, Max, Value, SmallChange, LargeChange, Visible, Enabled per
// bar). It handles the window's scroll and wheel messages through the
// subclassing core and raises Change whenever a bar's position has moved.
#include <array>

#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsScrollbar final : public _clsScrollbar,
                           public _Windows,
                           public com::IConnectionPointContainer,
                           private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    // Invoke always returns NoLateBinding's result, so nothing is dispatched by DISPID.
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override;

    void Create(int32_t hWnd) override;
    VBBool Enabled(enumSCROLLBARVALUES bar) override;
    void Enabled(enumSCROLLBARVALUES bar, VBBool value) override;
    int32_t LargeChange(enumSCROLLBARVALUES bar) override;
    void LargeChange(enumSCROLLBARVALUES bar, int32_t value) override;
    int32_t Min(enumSCROLLBARVALUES bar) override;
    void Min(enumSCROLLBARVALUES bar, int32_t value) override;
    int32_t Max(enumSCROLLBARVALUES bar) override;
    void Max(enumSCROLLBARVALUES bar, int32_t value) override;
    int32_t SmallChange(enumSCROLLBARVALUES bar) override;
    void SmallChange(enumSCROLLBARVALUES bar, int32_t value) override;
    int32_t Value(enumSCROLLBARVALUES bar) override;
    void Value(enumSCROLLBARVALUES bar, int32_t value) override;
    VBBool Visible(enumSCROLLBARVALUES bar) override;
    void Visible(enumSCROLLBARVALUES bar, VBBool value) override;
    enumSCROLLORIENTATION Orientation() override { return orientation_; }
    void Orientation(enumSCROLLORIENTATION value) override;

    // As a message handler: the previous procedure always runs after it.
    winMessage Response() override { return winPostProcess; }
    // The argument is ignored, so the getter above keeps returning winPostProcess.
    void Response(winMessage) override {}
    int32_t WindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) override;

private:
    clsScrollbar() = default;
    ~clsScrollbar() override;

    // Five values for one bar, all zero until filled; Read returns one of these by value.
    struct Info {
        int32_t min = 0, max = 0, page = 0, pos = 0, track = 0;
    };
    Info Read(enumSCROLLBARVALUES bar, uint32_t mask) const;
    void WriteRange(enumSCROLLBARVALUES bar, int32_t min, int32_t max, bool withPage, int32_t page);
    void Unsubscribe();
    void RaiseChangeIfMoved(enumSCROLLBARVALUES bar);
    void Scroll(enumSCROLLBARVALUES bar, int request);
    void Wheel(int32_t wParam);
    // Maps sbHorz to slot 0 and every other value to slot 1, so sbBoth also lands on slot 1.
    static size_t Index(enumSCROLLBARVALUES bar) { return bar == sbHorz ? 0 : 1; }

    int32_t hWnd_ = 0;
    // Both bars start with a small change of 1.
    std::array<int32_t, 2> smallChange_{1, 1};
    // Both bars start out hidden and disabled in these flags.
    std::array<bool, 2> visible_{false, false};
    std::array<bool, 2> enabled_{false, false};
    enumSCROLLORIENTATION orientation_ = sbBoth;
    int32_t wheelLines_ = 0;
    // One stored value per bar, indexed through Index, starting at 0 for both.
    std::array<int32_t, 2> lastValue_{0, 0};
    // The event source is bound to this object's _clsScrollbar interface with the
    // DIID_clsScrollbarEvents event interface.
    com::ConnectionPoint change_{*static_cast<_clsScrollbar*>(this), DIID_clsScrollbarEvents};
};

}  // namespace Pewterkit
