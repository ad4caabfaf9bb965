/*
 * Subscribes handler objects to single messages of a window and routes those messages through
 * SharedWindowProc, keeping all per-window state in the window's properties. AttachMessage checks
 * the window, appends the handler's per-thread id as the next handler of the message, raises the
 * window's subscription count and, at the first subscription, swaps in the shared procedure while
 * saving the old one under the window's own number. SharedWindowProc reads those properties on
 * every message and runs the handlers from the newest slot down. It calls the saved procedure
 * before them, after them or not at all. DetachMessage closes the gap in the handler list and puts
 * the old procedure back when the last subscription goes. Handler ids and the current message live
 * in thread_local state, so ids stored by attaching on one thread only resolve when dispatch and
 * detach happen on that same thread.
 */
#include "winsupport/SubclassCore.h"

#include <map>

#include "platform/com/Ptr.h"
#include "winsupport/LibraryObject.h"

namespace Pewterkit::core {

namespace {

// Window properties hold 32-bit values, so handlers are stored as small ids
// of a per-thread table rather than as addresses.
class HandlerTable {
public:
    // Returns the object's id, assigning the next one on first sight. Ids start at 1 and lastId_
    // only grows, so 0 always means "no handler" and a forgotten id is never handed out again.
    int32_t IdOf(_Windows* obj) {
        if (auto it = ids_.find(obj); it != ids_.end()) return it->second;
        int32_t id = ++lastId_;
        ids_[obj] = id;
        objects_[id] = obj;
        return id;
    }
    // Unlike IdOf this never registers the object: an object that never subscribed on this thread
    // gets 0.
    int32_t FindId(_Windows* obj) const {
        auto it = ids_.find(obj);
        return it == ids_.end() ? 0 : it->second;
    }
    // Gives nullptr for 0 or for a forgotten id; SharedWindowProc skips such slots, so property
    // entries that outlive their object do no harm.
    _Windows* Lookup(int32_t id) const {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    // Drops both directions of the mapping together; window properties still holding the id are
    // left as they are.
    void Forget(_Windows* obj) {
        if (auto it = ids_.find(obj); it != ids_.end()) {
            objects_.erase(it->second);
            ids_.erase(it);
        }
    }

private:
    // Kept in step with objects_: every pair added or erased in one is added or erased in the
    // other.
    std::map<_Windows*, int32_t> ids_;
    std::map<int32_t, _Windows*> objects_;
    int32_t lastId_ = 0;
};

struct ThreadState {
    int32_t currentMessage = 0;
    bool lastStoreOk = true;
    HandlerTable handlers;
};

// Constructed on first use in each thread, so each thread has its own handler ids and current
// message.
ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

// The core treats a 0 read as "not set" throughout: no previous procedure, no count, or an empty
// handler slot.
int32_t Prop(int32_t hWnd, const std::string& name) { return win::GetPropA(hWnd, name); }

// Every store of the core goes through here and sets LastStoreOk.
bool Store(int32_t hWnd, const std::string& name, int32_t value) {
    bool ok = win::SetPropA(hWnd, name, value) != win::FALSE;
    State().lastStoreOk = ok;
    return ok;
}

win::LONG SharedProcId() { return win::AddressOf(&SharedWindowProc); }

// Reports false with external still false for a handle that is no window at all, and false with
// external true for a live window of another process, so AttachMessage can raise a different error
// for each.
bool IsOwnWindow(int32_t hWnd, bool& external) {
    external = false;
    if (!win::IsWindow(hWnd)) return false;
    uint32_t pid = 0;
    win::GetWindowThreadProcessId(hWnd, &pid);
    external = pid != win::GetCurrentProcessId();
    return !external;
}

// Takes handler n of the message away and stores the count it had before it.
void RemoveNewHandler(int32_t hWnd, int32_t Message, int32_t n) {
    Store(hWnd, HandlerName(hWnd, Message, n), 0);
    Store(hWnd, HandlerCountName(hWnd, Message), n - 1);
}

// Gives the window the shared procedure and keeps its previous one in h.
void Subclass(int32_t hWnd, int32_t Message, int32_t n) {
    // A 0 from SetWindowLongA is taken as a failed swap, so the handler just added is rolled back.
    win::LONG prev = win::SetWindowLongA(hWnd, win::GWL_WNDPROC, SharedProcId());
    if (prev == 0) {
        RemoveNewHandler(hWnd, Message, n);
        RaiseLibraryError(kErrCantSubclass);
    }
    // Without the saved procedure the window could never be restored, so the swap is reversed
    // before the handler is rolled back.
    if (!Store(hWnd, PrevProcName(hWnd), prev)) {
        win::SetWindowLongA(hWnd, win::GWL_WNDPROC, prev);
        RemoveNewHandler(hWnd, Message, n);
        RaiseLibraryError(vb::err::InvalidCall);
    }
}

// Restores only when a previous procedure is recorded, then clears the record; SharedWindowProc
// then returns 0 at once for this window.
void Unsubclass(int32_t hWnd) {
    if (int32_t prev = Prop(hWnd, PrevProcName(hWnd)); prev != 0) win::SetWindowLongA(hWnd, win::GWL_WNDPROC, prev);
    Store(hWnd, PrevProcName(hWnd), 0);
}

// Runs handler n: the pre-processing call of the previous procedure when it
// is the first subscriber and asks for it, then its WindowProc. A handler
// that fails does not take the window procedure down with it.
void RunHandler(_Windows* handler, int32_t n, int32_t prev, bool& prevCalled, int32_t& result, win::HWND hWnd,
                win::UINT Message, win::WPARAM wParam, win::LPARAM lParam) {
    try {
        // Only the handler in slot 1, the oldest and the last one run by the loop, can ask for
        // pre-processing, and prevCalled keeps the previous procedure to one call per message.
        if (n == 1 && handler->Response() == winPreProcess && !prevCalled) {
            prevCalled = true;
            win::CallWindowProcA(prev, hWnd, Message, wParam, lParam);
        }
        // Each handler overwrites result, so the return value comes from the last handler run, the
        // one in the lowest live slot.
        result = handler->WindowProc(hWnd, static_cast<int32_t>(Message), wParam, lParam);
    } catch (const std::exception& e) {
        ReportStrayError("a message handler failed", e);
    }
}

// A Response that fails counts as no post-processing, so the previous procedure is then not called
// after the handlers.
bool WantsPostProcess(_Windows* handler) {
    try {
        return handler->Response() == winPostProcess;
    } catch (const std::exception& e) {
        ReportStrayError("a message handler's Response failed", e);
        return false;
    }
}

win::LRESULT PassOn(int32_t prev, win::HWND hWnd, win::UINT Message, win::WPARAM wParam, win::LPARAM lParam) {
    // On WM_DESTROY of a window still subscribed, the old procedure is put back and both the saved
    // procedure and the subscription count are cleared before the message reaches it; handler
    // entries of each message stay behind.
    if (Message == win::WM_DESTROY && Prop(hWnd, SubscriptionCountName(hWnd)) > 0) {
        // The window is going: give it back its own procedure first.
        win::SetWindowLongA(hWnd, win::GWL_WNDPROC, prev);
        Store(hWnd, PrevProcName(hWnd), 0);
        Store(hWnd, SubscriptionCountName(hWnd), 0);
    }
    return win::CallWindowProcA(prev, hWnd, Message, wParam, lParam);
}

}  // namespace

// For hWnd 100, message 15 and slot 2 these names give "100", "C100", "100#15C" and "100#15#2".
std::string PrevProcName(int32_t hWnd) { return std::to_string(hWnd); }
std::string SubscriptionCountName(int32_t hWnd) { return "C" + std::to_string(hWnd); }
std::string HandlerCountName(int32_t hWnd, int32_t Message) {
    return std::to_string(hWnd) + "#" + std::to_string(Message) + "C";
}
std::string HandlerName(int32_t hWnd, int32_t Message, int32_t n) {
    return std::to_string(hWnd) + "#" + std::to_string(Message) + "#" + std::to_string(n);
}

// A handler may subscribe once to each message of a window; a second attach of the same object
// raises kErrAlreadyHandled.
void AttachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) {
    bool external = false;
    if (!IsOwnWindow(hWnd, external)) RaiseLibraryError(external ? kErrExternalWindow : kErrInvalidWindow);
    if (!winObject) RaiseLibraryError(vb::err::InvalidCall);
    auto& handlers = State().handlers;
    const int32_t count = Prop(hWnd, HandlerCountName(hWnd, Message));
    // An id of 0 means the object never subscribed on this thread, so it cannot be in the list and
    // the scan is skipped.
    if (int32_t existing = handlers.FindId(winObject); existing != 0) {
        for (int32_t n = 1; n <= count; ++n)
            if (Prop(hWnd, HandlerName(hWnd, Message, n)) == existing) RaiseLibraryError(kErrAlreadyHandled);
    }
    const int32_t n = count + 1;
    // The count is stored before the entry so that, if the entry store fails, only the count needs
    // to be put back.
    if (!Store(hWnd, HandlerCountName(hWnd, Message), n)) RaiseLibraryError(vb::err::InvalidCall);
    // IdOf registers the object only here, after the count store has worked.
    if (!Store(hWnd, HandlerName(hWnd, Message, n), handlers.IdOf(winObject))) {
        Store(hWnd, HandlerCountName(hWnd, Message), count);
        RaiseLibraryError(vb::err::InvalidCall);
    }
    const int32_t subscriptions = Prop(hWnd, SubscriptionCountName(hWnd));
    // Only the first subscription subclasses; Subclass rolls back the new handler itself when it
    // fails.
    if (subscriptions == 0) Subclass(hWnd, Message, n);
    if (!Store(hWnd, SubscriptionCountName(hWnd), subscriptions + 1)) {
        RemoveNewHandler(hWnd, Message, n);
        // If the count is still 0 the window was subclassed by this very call, so that is undone
        // too.
        if (Prop(hWnd, SubscriptionCountName(hWnd)) == 0) Unsubclass(hWnd);
        RaiseLibraryError(vb::err::InvalidCall);
    }
}

// Returns quietly for a dead or foreign window, an object without an id, an empty list or an
// object not in the list.
void DetachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) {
    bool external = false;
    if (!IsOwnWindow(hWnd, external)) return;
    const int32_t id = State().handlers.FindId(winObject);
    const int32_t count = Prop(hWnd, HandlerCountName(hWnd, Message));
    if (id == 0 || count == 0) return;
    int32_t n = 1;
    while (n <= count && Prop(hWnd, HandlerName(hWnd, Message, n)) != id) ++n;
    if (n > count) return;
    // Shifts later entries down one slot, e.g. count 3 with the object in slot 1: slot 1 takes
    // slot 2, slot 2 takes slot 3, slot 3 is cleared and the count becomes 2, so the newest-first
    // order is kept.
    for (int32_t k = n; k < count; ++k)
        Store(hWnd, HandlerName(hWnd, Message, k), Prop(hWnd, HandlerName(hWnd, Message, k + 1)));
    Store(hWnd, HandlerName(hWnd, Message, count), 0);
    Store(hWnd, HandlerCountName(hWnd, Message), count - 1);
    const int32_t subscriptions = Prop(hWnd, SubscriptionCountName(hWnd));
    // After the WM_DESTROY clean-up the count is gone while entries remain;
    // it stays 0 then, so a later subscription subclasses the window afresh.
    if (subscriptions <= 1) {
        Unsubclass(hWnd);
        Store(hWnd, SubscriptionCountName(hWnd), 0);
        return;
    }
    // More subscriptions remain, so the shared procedure stays in place.
    Store(hWnd, SubscriptionCountName(hWnd), subscriptions - 1);
}

// The last message handed to a handler on this thread; it is not reset after dispatch.
int32_t CurrentMessage() { return State().currentMessage; }

// Returns 0 without calling anything when the window has no saved procedure.
int32_t CallOldWindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) {
    int32_t prev = Prop(hWnd, PrevProcName(hWnd));
    if (prev == 0) return 0;
    return win::CallWindowProcA(prev, hWnd, static_cast<win::UINT>(Message), wParam, lParam);
}

win::LRESULT SharedWindowProc(win::HWND hWnd, win::UINT Message, win::WPARAM wParam, win::LPARAM lParam) {
    const int32_t msg = static_cast<int32_t>(Message);
    const int32_t prev = Prop(hWnd, PrevProcName(hWnd));
    // A window with no saved procedure, e.g. after Unsubclass, gets 0 and no procedure is called.
    if (prev == 0) return 0;
    const int32_t count = Prop(hWnd, HandlerCountName(hWnd, msg));
    if (count == 0) return PassOn(prev, hWnd, Message, wParam, lParam);

    int32_t result = 0;
    bool prevCalled = false;
    com::Ptr<_Windows> last;
    // Runs from the newest slot down to slot 1.
    for (int32_t n = count; n >= 1; --n) {
        _Windows* handler = State().handlers.Lookup(Prop(hWnd, HandlerName(hWnd, msg, n)));
        if (!handler) continue;
        com::Ptr<_Windows> hold(handler);  // the handler may be released by its own call
        State().currentMessage = msg;
        // Ends as the handler in the lowest live slot; only its Response decides on
        // post-processing.
        last = hold;
        RunHandler(handler, n, prev, prevCalled, result, hWnd, Message, wParam, lParam);
    }
    // The post-processing call happens only when no pre-processing call was made, and its result
    // replaces the handlers' result.
    if (last && !prevCalled && WantsPostProcess(last.Get()))
        result = win::CallWindowProcA(prev, hWnd, Message, wParam, lParam);
    return result;
}

// Affects the calling thread's table only.
void ForgetHandler(_Windows* winObject) { State().handlers.Forget(winObject); }

}  // namespace Pewterkit::core
