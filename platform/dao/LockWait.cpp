// The waits for another copy's lock: SQLite asks this module, through the
// busy handler of every connection, whether a statement that found the pool
// locked goes on waiting.
#include "platform/dao/LockWait.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/dao/detail/Internal.h"

namespace dao {

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// The pauses between two looks at the lock, as SQLite's own busy time-out
// takes them: short at first, since most writes are short.
constexpr Ms kPauses[] = {Ms(1), Ms(2), Ms(5), Ms(10), Ms(15), Ms(20), Ms(25), Ms(25), Ms(25), Ms(50), Ms(50), Ms(100)};

Ms PauseAfter(int looks) { return kPauses[std::min<size_t>(static_cast<size_t>(looks), std::size(kPauses) - 1)]; }

struct Waits {
    std::mutex lock;
    bool perAction = false;
    std::function<void(bool)> shown;
    // The part of the busy time the action under way has waited.
    Clock::duration spent{};
    bool waitShown = false;
    // Whether the action under way has already said that the pool is locked.
    bool lockedTold = false;
};

Waits& TheWaits() {
    static Waits* const waits = new Waits;  // never destroyed: a statement may run during exit
    return *waits;
}

// When the statement waiting on this thread without a shared allowance
// began to wait.
thread_local Clock::time_point t_waitBegan;

// A statement of its own: waits the busy time from its first look.
bool WaitAlone(int waitMs, int looks) {
    const Clock::time_point now = Clock::now();
    if (looks == 0) t_waitBegan = now;
    const Clock::duration left = Ms(waitMs) - (now - t_waitBegan);
    if (left <= Clock::duration::zero()) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(PauseAfter(looks), left));
    return true;
}

// A statement of a user action: waits what is left of the action's
// allowance, and tells the window when it begins.
bool WaitInAction(Waits& waits, int waitMs, int looks) {
    std::function<void(bool)> shown;
    Clock::duration left;
    {
        std::lock_guard guard(waits.lock);
        left = Ms(waitMs) - waits.spent;
        if (left <= Clock::duration::zero()) {
            // The wait is over, in vain: the pointer need not say it waits
            // while the locked message is read.
            if (waits.waitShown) shown = waits.shown;
            waits.waitShown = false;
        }
    }
    if (left <= Clock::duration::zero()) {
        if (shown) shown(false);
        return false;
    }
    {
        std::lock_guard guard(waits.lock);
        if (looks == 0) {
            shown = waits.shown;
            waits.waitShown = true;
        }
    }
    if (shown) shown(true);
    const Clock::time_point began = Clock::now();
    std::this_thread::sleep_for(std::min<Clock::duration>(PauseAfter(looks), left));
    std::lock_guard guard(waits.lock);
    waits.spent += Clock::now() - began;
    return true;
}

}  // namespace

UserActions::UserActions(std::function<void(bool waiting)> shown) {
    Waits& waits = TheWaits();
    std::lock_guard guard(waits.lock);
    waits.perAction = true;
    waits.shown = std::move(shown);
    waits.spent = {};
    waits.waitShown = false;
}

UserActions::~UserActions() {
    ActionEnded();
    Waits& waits = TheWaits();
    std::lock_guard guard(waits.lock);
    waits.perAction = false;
    waits.shown = nullptr;
}

void UserActions::ActionEnded() {
    Waits& waits = TheWaits();
    std::function<void(bool)> shown;
    {
        std::lock_guard guard(waits.lock);
        waits.spent = {};
        waits.lockedTold = false;
        if (waits.waitShown) shown = waits.shown;
        waits.waitShown = false;
    }
    if (shown) shown(false);
}

bool FirstLockedMessageOfAction() {
    Waits& waits = TheWaits();
    std::lock_guard guard(waits.lock);
    if (!waits.perAction) return true;
    return !std::exchange(waits.lockedTold, true);
}

namespace detail {

int WaitForLock(void* connection, int looks) {
    const int waitMs = static_cast<const Connection*>(connection)->waitMs;
    if (waitMs <= 0) return 0;
    Waits& waits = TheWaits();
    bool perAction = false;
    {
        std::lock_guard guard(waits.lock);
        perAction = waits.perAction;
    }
    return (perAction ? WaitInAction(waits, waitMs, looks) : WaitAlone(waitMs, looks)) ? 1 : 0;
}

}  // namespace detail

}  // namespace dao
