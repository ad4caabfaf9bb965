/*
 * Carries events from a source to its sinks. ConnectionPoint keeps each advised sink under a
 * cookie from an increasing counter, and Fire calls Invoke with a DISPID on every sink. EventSink
 * is a pure dispatch sink that maps DISPIDs to handlers. EventConnection finds a source's
 * connection point through IConnectionPointContainer, advises a sink on it and holds the point and
 * the cookie; Disconnect, or assigning another connection over it, unadvises.
 */
#include "platform/com/Events.h"

#include "platform/com/Errors.h"

namespace com {

HRESULT ConnectionPoint::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only IUnknown and IConnectionPoint are answered; the AddRef gives the caller its own
    // reference.
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        AddRef();
        *out = static_cast<IConnectionPoint*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* out) {
    if (!out) return E_POINTER;
    *out = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    // A sink may answer for the event interface itself or only as IDispatch.
    void* itf = nullptr;
    // The sink is stored as IDispatch whichever query succeeded, since Fire only ever calls
    // Invoke.
    if (Failed(sink->QueryInterface(iid_, &itf)) && Failed(sink->QueryInterface(IID_IDispatch, &itf)))
        return CONNECT_E_CANNOTCONNECT;
    // The counter is incremented first, so cookies start at 1 and each one is new.
    sinks_.push_back({++lastCookie_, Ptr<IDispatch>::Attach(static_cast<IDispatch*>(itf))});
    *cookie = lastCookie_;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->cookie == cookie) {
            Ptr<IDispatch> keep = std::move(it->sink);  // released after the list is consistent
            sinks_.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

void ConnectionPoint::Fire(DISPID id) const {
    // Firing works on a copy that holds its own references, so a handler that unadvises during
    // Fire neither breaks the loop nor frees a sink still being called.
    std::vector<Ptr<IDispatch>> copy;
    copy.reserve(sinks_.size());
    for (const Slot& s : sinks_) copy.push_back(s.sink);
    for (auto& sink : copy) sink->Invoke(id);
}

Ptr<EventSink> EventSink::Create() { return Ptr<EventSink>::Attach(new EventSink()); }

HRESULT EventSink::QueryInterface(const IID& iid, void** out) {
    // Answers for any event interface: it is a pure dispatch sink.
    if (!out) return E_POINTER;
    // Every interface query succeeds with the dispatch interface, so Advise's first query always
    // does.
    AddRef();
    *out = static_cast<IDispatch*>(this);
    (void)iid;
    return S_OK;
}

HRESULT EventSink::Invoke(DISPID id) {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return S_OK;  // an event nobody handles is not an error
    auto handler = it->second;               // the handler may replace itself
    handler();
    return S_OK;
}

EventConnection::EventConnection(EventConnection&& o) noexcept
    : point_(std::move(o.point_)), cookie_(std::exchange(o.cookie_, 0)) {}

// The current connection is unadvised before this one takes over the other's point and cookie; the
// other is left holding cookie 0.
EventConnection& EventConnection::operator=(EventConnection&& o) noexcept {
    if (this != &o) {
        Disconnect();
        point_ = std::move(o.point_);
        cookie_ = std::exchange(o.cookie_, 0);
    }
    return *this;
}

EventConnection EventConnection::Connect(IUnknown* source, const IID& eventIid, IUnknown* sink) {
    if (!source || !sink) ThrowForHResult(E_POINTER, "connecting events");
    void* raw = nullptr;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, &raw);
    if (Failed(hr)) ThrowForHResult(hr, "connecting events: the object raises no events");
    auto container = Ptr<IConnectionPointContainer>::Attach(static_cast<IConnectionPointContainer*>(raw));
    IConnectionPoint* point = nullptr;
    hr = container->FindConnectionPoint(eventIid, &point);
    if (Failed(hr)) ThrowForHResult(hr, "connecting events: no event interface " + eventIid.ToString());
    EventConnection c;
    c.point_ = Ptr<IConnectionPoint>::Attach(point);
    hr = c.point_->Advise(sink, &c.cookie_);
    if (Failed(hr)) {
        // The point is cleared so the connection being discarded by the throw holds nothing.
        c.point_.Reset();
        ThrowForHResult(hr, "connecting events");
    }
    return c;
}

void EventConnection::Disconnect() {
    if (point_) {
        // Point and cookie are cleared after unadvising, so a second Disconnect does nothing.
        point_->Unadvise(cookie_);
        point_.Reset();
        cookie_ = 0;
    }
}

}  // namespace com
