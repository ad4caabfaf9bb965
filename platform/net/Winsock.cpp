/*
 * Wraps a secure socket, loaded and made at the first Connect, as the Winsock control, turning the
 * socket's listener callbacks into the control's events, each queued onto the event loop through a
 * QObject that Impl owns. State combines three flags kept in Impl (errored, peerClosed, closing)
 * with the socket's own state. Connect clears these flags, and Close sets closing so that
 * callbacks caused by the abort raise nothing. With implicit TLS, ConnectEvent waits for the
 * handshake; otherwise it fires on the TCP connect, and EncryptedEvent follows a later StartTLS.
 */
#include "platform/net/Winsock.h"

#include <QObject>
#include <functional>
#include <map>

#include "platform/net/TestHooks.h"
#include "platform/net/Trust.h"
#include "platform/net/detail/SecureSockets.h"
#include "platform/vb/Strings.h"

namespace net {

namespace testhooks {
namespace {
std::map<int32_t, int32_t>& portMap() {
    static std::map<int32_t, int32_t> map;
    return map;
}
}  // namespace

// A target of 0 removes the mapping, so MappedPort hands the port back unchanged: MapPort(21,
// 2121) makes Connect dial 2121 for port 21 until MapPort(21, 0).
void MapPort(int32_t from, int32_t to) {
    if (to == 0)
        portMap().erase(from);
    else
        portMap()[from] = to;
}

int32_t MappedPort(int32_t port) {
    const auto it = portMap().find(port);
    return it == portMap().end() ? port : it->second;
}
}  // namespace testhooks

// The socket itself comes from libtk_sockets.so, made at the first Connect.
struct Winsock::Impl final : detail::SocketListener {
    Winsock& owner;
    std::unique_ptr<detail::SecureSocket> socket;
    // Receives the queued event calls; destroyed with the control, so an event
    // still queued then is dropped.
    QObject context;
    bool errored = false;
    bool peerClosed = false;
    bool closing = false;

    explicit Impl(Winsock& o) : owner(o) {}

    // Events run from the event loop, after the socket's own signal has
    // returned, so a handler may close or reuse the control.
    void Post(std::function<void()> call) {
        QMetaObject::invokeMethod(&context, std::move(call), Qt::QueuedConnection);
    }

    void Connected() override {
        // With implicit TLS, ConnectEvent is raised from Encrypted instead, so handlers never see
        // an implicit-TLS connection before its handshake ends.
        if (!owner.implicitTls_) Post([this] { owner.ConnectEvent.Raise(); });
    }
    void Encrypted() override {
        if (owner.implicitTls_)
            Post([this] { owner.ConnectEvent.Raise(); });
        else
            Post([this] { owner.EncryptedEvent.Raise(); });
    }
    void DataArrived() override {
        Post([this] {
            // The count is read when the queued call runs, not when the data came; if an earlier
            // handler already read it all, or the socket is gone, no event is raised.
            const auto waiting = socket ? socket->BytesAvailable() : 0;
            if (waiting > 0) owner.DataArrival.Raise(static_cast<int32_t>(waiting));
        });
    }
    void Sent(int64_t written, int64_t remaining) override {
        Post([this, written, remaining] {
            owner.SendProgress.Raise(static_cast<int32_t>(written), static_cast<int32_t>(remaining));
        });
    }
    void Disconnected() override {
        // closing is set by Close and the destructor, so the disconnect their own abort causes
        // raises no CloseEvent.
        if (closing) return;
        // peerClosed makes State report sckClosing until Close or Connect clears it.
        peerClosed = true;
        Post([this] { owner.CloseEvent.Raise(); });
    }
    void Failed(int32_t number, const std::string& text, bool handshake, const std::string& certificate) override {
        if (closing) return;
        // A failed handshake says so before the TLS library's words.
        std::string said = text;
        // A certificate text takes precedence over the secure-channel text when both could apply.
        if (handshake && !certificate.empty())
            said = CertificateFailureText(owner.host_, certificate);
        else if (number == sckSecureChannelFailed)
            said = SecureChannelFailureText(owner.host_, text);
        Fail(number, said);
    }
    void Fail(int32_t number, const std::string& text) {
        // errored makes State report sckError at once, before the queued ErrorEvent is delivered.
        errored = true;
        Post([this, number, text] { owner.ErrorEvent.Raise(number, text); });
    }
};

Winsock::Winsock() : impl_(std::make_unique<Impl>(*this)) {}

Winsock::~Winsock() {
    impl_->closing = true;
    if (impl_->socket) impl_->socket->Abort();
}

int16_t Winsock::State() const {
    // An error outranks a peer close, which outranks the socket's own state.
    if (impl_->errored) return sckError;
    if (impl_->peerClosed) return sckClosing;
    return impl_->socket ? impl_->socket->State(implicitTls_) : sckClosed;
}

bool Winsock::Encrypted() const { return impl_->socket && impl_->socket->IsEncrypted(); }

void Winsock::Connect() {
    impl_->errored = false;
    impl_->peerClosed = false;
    impl_->closing = false;
    // The socket is made once and reused by later Connects on the same control.
    if (!impl_->socket) {
        std::string why;
        const detail::SecureSockets* sockets = detail::LoadSecureSockets(why);
        if (!sockets) {
            // A load failure arrives through ErrorEvent like a network error; the socket stays
            // null, so the next Connect tries the load again.
            impl_->Fail(sckOtherError, "The network could not be used: " + why);
            return;
        }
        impl_->socket.reset(sockets->open(*impl_));
    }
    impl_->socket->Connect(host_, static_cast<uint16_t>(testhooks::MappedPort(port_)), implicitTls_);
}

void Winsock::SendData(const std::string& text) {
    // Without a socket the bytes are dropped and no event is raised.
    const std::string bytes = vb::ToAnsi(text);
    if (impl_->socket) impl_->socket->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void Winsock::SendData(const std::vector<uint8_t>& bytes) {
    if (impl_->socket)
        impl_->socket->Write(reinterpret_cast<const char*>(bytes.data()), static_cast<int64_t>(bytes.size()));
}

void Winsock::GetData(std::string& data) {
    data = impl_->socket ? vb::FromAnsi(impl_->socket->ReadAll()) : std::string();
}

void Winsock::Close() {
    impl_->closing = true;
    // What was handed over (a last QUIT) still goes out, as far as the
    // network takes it without waiting.
    if (impl_->socket) impl_->socket->FlushAndAbort();
    // Cleared after the abort so State goes back to reporting the socket's own state.
    impl_->errored = false;
    impl_->peerClosed = false;
}

void Winsock::StartTLS() {
    if (impl_->socket) impl_->socket->StartTLS();
}

std::string Winsock::LocalIP() const { return impl_->socket ? impl_->socket->LocalIP() : std::string(); }

}  // namespace net
