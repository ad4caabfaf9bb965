#pragma once
// A timer object that raises Fired at a set interval without a window. A
// running timer is also held by its thread's timer table, so it lives on
// after its owner let it go, until its Interval is set to 0.
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsTimer final : public _clsTimer, public com::IConnectionPointContainer, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override;

    vb::Variant Tag() override { return tag_; }
    void Tag(const vb::Variant& value) override { tag_ = value; }
    void TagRef(const vb::Variant& value) override { tag_ = value; }
    int32_t Interval() override { return interval_; }
    void Interval(const int32_t& value) override;
    void PulseTimer() override;

    int32_t TimerID() const { return timerId_; }

private:
    clsTimer() = default;
    ~clsTimer() override;
    void StartThreadTimer();
    void StopThreadTimer();

    vb::Variant tag_;
    int32_t interval_ = 0;
    int32_t timerId_ = 0;
    com::ConnectionPoint fired_{*static_cast<_clsTimer*>(this), DIID_clsTimerEvents};
};

// The number of slots of a thread's timer table.
inline constexpr int kTimerSlots = 100;

}  // namespace Pewterkit
