#include "platform/net/Winsock.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <map>

#include "platform/net/TestHooks.h"
#include "platform/net/Trust.h"
#include "platform/net/detail/NetworkModule.h"
#include "platform/vb/Strings.h"

namespace net {

namespace testhooks {
namespace {
std::map<int32_t, int32_t>& portMap() {
    static std::map<int32_t, int32_t> map;
    return map;
}
}  // namespace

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

// The socket itself comes from the network module, made at the first
// Connect; until then the control is closed.
struct Winsock::Impl final : detail::SocketEvents {
    Winsock& owner;
    std::unique_ptr<detail::Socket> socket;
    // A module that could not be loaded: the control is in error until the
    // next Connect tries again.
    bool unavailable = false;
    // Receives the queued failure of a module that could not be loaded;
    // destroyed with the control, so a failure still queued then is dropped.
    QObject context;

    explicit Impl(Winsock& o) : owner(o) {}

    void Connected() override { owner.ConnectEvent.Raise(); }
    void Encrypted() override { owner.EncryptedEvent.Raise(); }
    void DataArrived(int32_t waiting) override { owner.DataArrival.Raise(waiting); }
    void Sent(int32_t written, int32_t remaining) override { owner.SendProgress.Raise(written, remaining); }
    void PeerClosed() override { owner.CloseEvent.Raise(); }
    void Failed(int32_t number, const std::string& text, const std::string& certificateProblem) override {
        owner.ErrorEvent.Raise(
            number, certificateProblem.empty() ? text : CertificateFailureText(owner.host_, certificateProblem));
    }

    // The module's socket, made on first use; false (and the Error event
    // posted) when the module cannot be loaded.
    bool Ready() {
        unavailable = false;
        if (socket) return true;
        std::string why;
        if (const detail::NetworkModule* module = detail::LoadNetworkModule(why)) {
            socket.reset(module->NewSocket(*this));
            return true;
        }
        unavailable = true;
        const std::string text = "The network module could not be loaded: " + why;
        QMetaObject::invokeMethod(
            &context, [this, text] { Failed(sckOtherError, text, {}); }, Qt::QueuedConnection);
        return false;
    }
};

Winsock::Winsock() : impl_(std::make_unique<Impl>(*this)) {}

Winsock::~Winsock() = default;

int16_t Winsock::State() const {
    if (impl_->unavailable) return sckError;
    return impl_->socket ? impl_->socket->State() : sckClosed;
}

bool Winsock::Encrypted() const { return impl_->socket && impl_->socket->Encrypted(); }

void Winsock::Connect() {
    if (!impl_->Ready()) return;
    impl_->socket->Connect(host_, static_cast<uint16_t>(testhooks::MappedPort(port_)), implicitTls_);
}

void Winsock::SendData(const std::string& text) {
    if (!impl_->socket) return;
    const std::string bytes = vb::ToAnsi(text);
    impl_->socket->Write(bytes.data(), bytes.size());
}

void Winsock::SendData(const std::vector<uint8_t>& bytes) {
    if (impl_->socket) impl_->socket->Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Winsock::GetData(std::string& data) {
    data = impl_->socket ? vb::FromAnsi(impl_->socket->ReadAll()) : std::string();
}

void Winsock::Close() {
    impl_->unavailable = false;
    if (impl_->socket) impl_->socket->Close();
}

void Winsock::StartTLS() {
    if (impl_->socket) impl_->socket->StartTLS();
}

std::string Winsock::LocalIP() const { return impl_->socket ? impl_->socket->LocalAddress() : std::string(); }

}  // namespace net
