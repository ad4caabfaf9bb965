#pragma once
// Events by dispatch identifier. A server object keeps one ConnectionPoint per
// event interface and fires identifiers at the sinks its owner connected; the
// owner connects an EventSink, whose handlers run synchronously, through an
// EventConnection that disconnects when it goes.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Ptr.h"

namespace com {

// The server side: embedded in the object that raises the events; its
// references count on that object.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IUnknown& owner, const IID& eventIid) : owner_(owner), iid_(eventIid) {}

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    HRESULT GetConnectionInterface(IID* out) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    const IID& EventIid() const { return iid_; }
    bool HasSinks() const { return !sinks_.empty(); }
    // Calls every connected sink with the identifier; the list is copied first
    // so that a sink may disconnect or release the raiser meanwhile.
    void Fire(DISPID id) const;
    // Drops every connection (the raiser is ending).
    void Clear() { sinks_.clear(); }

private:
    struct Slot {
        uint32_t cookie;
        Ptr<IDispatch> sink;
    };
    IUnknown& owner_;
    IID iid_;
    std::vector<Slot> sinks_;
    uint32_t lastCookie_ = 0;
};

// The client side: an IDispatch that runs a handler per dispatch identifier.
class EventSink final : public IDispatch, private ObjectBase {
public:
    static Ptr<EventSink> Create();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    HRESULT Invoke(DISPID id) override;

    void On(DISPID id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

private:
    EventSink() = default;
    ~EventSink() override = default;
    std::map<DISPID, std::function<void()>> handlers_;
};

// One owner's connection of a sink to an object's event interface. It keeps a
// reference to the connection point, and so to the raiser, as the platform's
// connections do; releasing the connection releases both.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    EventConnection(EventConnection&& o) noexcept;
    EventConnection& operator=(EventConnection&& o) noexcept;
    ~EventConnection() { Disconnect(); }

    // Connects sink to the event interface eventIid of source. Throws vb::Error
    // when the object raises no such events.
    static EventConnection Connect(IUnknown* source, const IID& eventIid, IUnknown* sink);
    void Disconnect();
    bool Connected() const { return static_cast<bool>(point_); }

private:
    Ptr<IConnectionPoint> point_;
    uint32_t cookie_ = 0;
};

}  // namespace com
