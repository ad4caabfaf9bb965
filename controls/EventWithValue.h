#pragma once
// A member that is an event and a read-only property under one name, as
// hosts know several list members ("RowSelected" is both the current row
// and the event raised when it changes). Connect to it as to any event; call
// it without arguments to read the value. The owner raises it with Raise.
#include <functional>
#include <utility>

#include "platform/vb/Event.h"

template <class Value, class... Args>
class EventWithValue : public vb::Event<Args...> {
public:
    explicit EventWithValue(std::function<Value()> read) : read_(std::move(read)) {}
    // Declaring this hides the event's own call operator: raising goes
    // through Raise, so a host's read can never raise the event by mistake.
    Value operator()() const { return read_(); }

private:
    std::function<Value()> read_;
};
