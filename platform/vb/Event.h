#pragma once
// An event a class raises to its owner. Handlers run synchronously in the order
// they were connected; arguments the raiser passes by reference can be changed
// by a handler (a key set to 0 is swallowed).
#include <functional>
#include <utility>
#include <vector>

namespace vb {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Disconnect.
    int Connect(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Disconnect(int id) {
        std::erase_if(handlers_, [id](const Slot& s) { return s.id == id; });
    }
    void DisconnectAll() { handlers_.clear(); }
    bool HasHandlers() const { return !handlers_.empty(); }

    // RaiseEvent. A copy of the list is walked, so a handler may connect or
    // disconnect (or rebuild the raiser) while the event is being raised.
    template <class... A>
    void Raise(A&&... args) const {
        auto copy = handlers_;
        for (auto& s : copy) s.fn(std::forward<A>(args)...);
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

private:
    struct Slot {
        int id;
        Handler fn;
    };
    std::vector<Slot> handlers_;
    int lastId_ = 0;
};

}  // namespace vb
