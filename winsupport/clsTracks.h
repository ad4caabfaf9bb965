#pragma once
// Tells its owner when the mouse has rested over a window (MouseHover) and
// when it has left it (MouseLeave). A started tracker is held by its thread's
// registry of tracked windows, so it stays alive, and its window stays
// subclassed, after the owner has released it.
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsTracks final : public _clsTracks, public com::IConnectionPointContainer, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override;

    int32_t hWnd() override { return hWnd_; }
    void hWnd(int32_t value) override { hWnd_ = value; }
    int32_t HoverTime() override { return hoverTime_; }
    void HoverTime(int32_t value) override { hoverTime_ = value; }
    int32_t prevProc() override { return prevProc_; }
    void prevProc(int32_t value) override { prevProc_ = value; }
    void StartMouseTracking(int32_t TrackWnd) override;

    // The tracked window's messages, from the shared tracking procedure.
    int32_t HandleMessage(int32_t hWnd, uint32_t Message, int32_t wParam, int32_t lParam);

    // The number of windows the calling thread's registry holds (for checks).
    static int TrackedWindowCount();

private:
    clsTracks() = default;
    ~clsTracks() override;
    void ArmTracking();
    void StopTracking();

    static constexpr int32_t kDefaultHoverTime = 400;
    int32_t hWnd_ = 0;
    int32_t hoverTime_ = kDefaultHoverTime;
    int32_t prevProc_ = 0;
    bool tracking_ = false;
    com::ConnectionPoint events_{*static_cast<_clsTracks*>(this), DIID_clsTracksEvents};
};

}  // namespace Pewterkit
