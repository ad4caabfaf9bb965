/*
 * Runs clsTimer objects on windowless system timers and routes each tick back to the object that
 * owns it. StartThreadTimer gets a timer id from SetTimer and stores a strong reference in the
 * first free slot of a per-thread table. ThreadTimerProc scans the table up to the highest slot
 * ever used, finds the object whose id matches the tick and calls PulseTimer, which fires Fired.
 * StopThreadTimer kills the system timer and clears the slot.
 */
#include "winsupport/clsTimer.h"

#include <array>

#include "platform/win/Window.h"

namespace Pewterkit {

namespace {

struct TimerTable {
    // Slot 0 stays unused, so with kTimerSlots at 100 the valid indexes run from 1 to 100.
    std::array<com::Ptr<clsTimer>, kTimerSlots + 1> slots;  // 1-based
    // Scans stop at this index; emptied slots below it are simply skipped.
    int highest = 0;                                        // never lowered
};

// Kept for the thread's whole life: a timer still running when the process
// ends is simply not called again.
TimerTable& Table() {
    thread_local TimerTable* table = new TimerTable();
    return *table;
}

void ThreadTimerProc(win::HWND, win::UINT, int32_t idEvent, uint32_t) {
    auto& t = Table();
    for (int i = 1; i <= t.highest; ++i) {
        if (t.slots[i] && t.slots[i]->TimerID() == idEvent) {
            // The local reference keeps the object alive while its handler runs, even if the
            // handler sets Interval to 0 and the slot is cleared.
            com::Ptr<clsTimer> hold = t.slots[i];
            try {
                hold->PulseTimer();
            } catch (const std::exception& e) {
                // Exceptions are caught here and do not leave the system callback.
                ReportStrayError("a timer's Fired handler failed", e);
            }
            return;
        }
    }
}

}  // namespace

com::HRESULT clsTimer::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsTimer>::Attach(new clsTimer());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsTimer::QueryInterface(const com::IID& iid, void** out) {
    auto* self = static_cast<_clsTimer*>(this);
    return Query(iid, out,
                 {{com::IID_IUnknown, self},
                  {com::IID_IDispatch, self},
                  {IID__clsTimer, self},
                  {com::IID_IConnectionPointContainer, static_cast<com::IConnectionPointContainer*>(this)}});
}

com::HRESULT clsTimer::FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    if (iid != fired_.EventIid()) return com::CONNECT_E_NOCONNECTION;
    fired_.AddRef();
    *out = &fired_;
    return com::S_OK;
}

clsTimer::~clsTimer() {
    if (interval_ > 0) {
        interval_ = 0;
        StopThreadTimer();
    }
}

void clsTimer::Interval(const int32_t& value) {
    const int32_t v = value;
    if (v > 0) {
        // Setting the same positive interval again does nothing, so a running period is not
        // restarted.
        if (v == interval_) return;
        if (interval_ != 0) StopThreadTimer();
        interval_ = v;
        StartThreadTimer();
        return;
    }
    // Zero or a negative value stops a running timer; for example, Interval(-5) on a stopped timer
    // changes nothing.
    if (interval_ > 0) {
        interval_ = 0;
        StopThreadTimer();
    }
}

void clsTimer::PulseTimer() { fired_.Fire(dispid::Fired); }

void clsTimer::StartThreadTimer() {
    // With no window, the system chooses the id, and ThreadTimerProc uses it to find this object.
    timerId_ = win::SetTimer(0, 0, static_cast<uint32_t>(interval_), &ThreadTimerProc);
    if (timerId_ == 0) {
        // Interval is reset to 0 before the error is raised.
        interval_ = 0;
        RaiseLibraryError(winCantCreateTimer);
    }
    auto& t = Table();
    for (int i = 1; i <= kTimerSlots; ++i) {
        if (!t.slots[i]) {
            // Only the first free slot is taken.
            t.slots[i] = com::Ptr<clsTimer>(this);
            if (i > t.highest) t.highest = i;
            return;
        }
    }
    // No slot: the system timer would fire into nothing, so it goes again;
    // Interval keeps the value asked for and Fired does not come.
    win::KillTimer(0, timerId_);
    timerId_ = 0;
    RaiseLibraryError(winTooManyTimers);
}

void clsTimer::StopThreadTimer() {
    // A zero id means no system timer is held, so there is nothing to kill or unlist.
    if (timerId_ == 0) return;
    auto& t = Table();
    for (int i = 1; i <= t.highest; ++i) {
        if (t.slots[i] && t.slots[i]->TimerID() == timerId_) {
            win::KillTimer(0, timerId_);
            timerId_ = 0;
            com::Ptr<clsTimer> drop = std::move(t.slots[i]);  // may end this object last
            t.slots[i].Reset();
            return;
        }
    }
}

}  // namespace Pewterkit
