#pragma once
// How long the program waits for another copy's lock on a pool.
//
// A statement that finds the pool locked by another copy (one that is
// writing to it) waits for the lock, up to the busy time (SetBusyTimeout),
// and then raises 3260. One user action (a click, a key, a menu choice:
// whatever runs between two moments the window waits for input) runs many
// statements, and were each to wait the whole busy time, the window would
// stay frozen for a multiple of it. While a UserActions lives, the statements
// of one action share one allowance of the busy time: the first that waits
// may use all of it, and once it is spent the others give up at once, so that
// the action ends with the locked message after one busy time at most.
// Without one, each statement waits the busy time of its own (a program
// without windows, a tool).
#include <functional>

namespace dao {

class UserActions {
public:
    // `shown(true)`: a statement of the action under way begins to wait for
    // another copy's lock, for the window to show that it waits;
    // `shown(false)`: that wait is over (it gave up, or the action that waited
    // has ended). Only one lives at a time.
    explicit UserActions(std::function<void(bool waiting)> shown);
    ~UserActions();
    UserActions(const UserActions&) = delete;
    UserActions& operator=(const UserActions&) = delete;

    // The action under way has ended (the window waits for input again): the
    // next statement belongs to a new one, with the whole busy time.
    void ActionEnded();
};

// Whether a message that the pool is locked is the first of the action under
// way (and from now on it is not): the parts of one action that give up on
// the lock after the first say nothing more, since their message would only
// repeat it. Always true without a UserActions.
bool FirstLockedMessageOfAction();

}  // namespace dao
