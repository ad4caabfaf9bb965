#include "platform/net/Winsock.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QString>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/net/TestHooks.h"
#include "platform/net/Trust.h"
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

namespace {

QSslConfiguration trustedConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(TrustedAuthorities());
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

int32_t errorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError: return sckConnectionRefused;
        case QAbstractSocket::HostNotFoundError: return sckHostNotFound;
        case QAbstractSocket::SocketTimeoutError: return sckTimedout;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError: return sckSecureChannelFailed;
        default: return sckOtherError;
    }
}

}  // namespace

struct Winsock::Impl {
    Winsock& owner;
    QSslSocket socket;
    // Receives the queued event calls; destroyed with the control, so an event
    // still queued then is dropped.
    QObject context;
    bool errored = false;
    bool peerClosed = false;
    bool closing = false;
    std::string certificateProblem;  // why the server's certificate was refused

    explicit Impl(Winsock& o) : owner(o) { Wire(); }

    // Events run from the event loop, after the socket's own signal has
    // returned, so a handler may close or reuse the control.
    void Post(std::function<void()> call) {
        QMetaObject::invokeMethod(&context, std::move(call), Qt::QueuedConnection);
    }

    void Wire() {
        QObject::connect(&socket, &QSslSocket::connected, &context, [this] {
            if (!owner.implicitTls_) Post([this] { owner.ConnectEvent.Raise(); });
        });
        QObject::connect(&socket, &QSslSocket::encrypted, &context, [this] {
            if (owner.implicitTls_)
                Post([this] { owner.ConnectEvent.Raise(); });
            else
                Post([this] { owner.EncryptedEvent.Raise(); });
        });
        QObject::connect(&socket, &QSslSocket::readyRead, &context, [this] {
            Post([this] {
                const auto waiting = socket.bytesAvailable();
                if (waiting > 0) owner.DataArrival.Raise(static_cast<int32_t>(waiting));
            });
        });
        QObject::connect(&socket, &QSslSocket::bytesWritten, &context, [this](qint64 written) {
            const auto remaining = static_cast<int32_t>(socket.bytesToWrite());
            Post([this, written, remaining] { owner.SendProgress.Raise(static_cast<int32_t>(written), remaining); });
        });
        QObject::connect(&socket, &QSslSocket::disconnected, &context, [this] {
            if (closing) return;
            peerClosed = true;
            Post([this] { owner.CloseEvent.Raise(); });
        });
        QObject::connect(&socket, &QSslSocket::sslErrors, &context, [this](const QList<QSslError>& errors) {
            if (!errors.isEmpty() && certificateProblem.empty())
                certificateProblem = errors.front().errorString().toStdString();
        });
        QObject::connect(&socket, &QSslSocket::errorOccurred, &context, [this](QAbstractSocket::SocketError error) {
            // The peer ending the connection is the Close event, not an error.
            if (error == QAbstractSocket::RemoteHostClosedError || closing) return;
            errored = true;
            const int32_t number = errorNumber(error);
            // A failed handshake says so before the TLS library's words.
            std::string text = socket.errorString().toStdString();
            if (error == QAbstractSocket::SslHandshakeFailedError && !certificateProblem.empty())
                text = CertificateFailureText(owner.host_, certificateProblem);
            else if (number == sckSecureChannelFailed)
                text = SecureChannelFailureText(owner.host_, text);
            Post([this, number, text] { owner.ErrorEvent.Raise(number, text); });
        });
    }
};

Winsock::Winsock() : impl_(std::make_unique<Impl>(*this)) {}

Winsock::~Winsock() {
    impl_->closing = true;
    impl_->socket.abort();
}

int16_t Winsock::State() const {
    if (impl_->errored) return sckError;
    if (impl_->peerClosed) return sckClosing;
    switch (impl_->socket.state()) {
        case QAbstractSocket::HostLookupState: return sckResolvingHost;
        case QAbstractSocket::ConnectingState: return sckConnecting;
        case QAbstractSocket::ConnectedState:
            return implicitTls_ && !impl_->socket.isEncrypted() ? sckConnecting : sckConnected;
        case QAbstractSocket::ClosingState: return sckClosing;
        default: return sckClosed;
    }
}

bool Winsock::Encrypted() const { return impl_->socket.isEncrypted(); }

void Winsock::Connect() {
    impl_->errored = false;
    impl_->peerClosed = false;
    impl_->closing = false;
    impl_->certificateProblem.clear();
    impl_->socket.setSslConfiguration(trustedConfiguration());
    const QString host = QString::fromStdString(host_);
    const auto port = static_cast<quint16>(testhooks::MappedPort(port_));
    if (implicitTls_)
        impl_->socket.connectToHostEncrypted(host, port);
    else
        impl_->socket.connectToHost(host, port);
}

void Winsock::SendData(const std::string& text) {
    const std::string bytes = vb::ToAnsi(text);
    impl_->socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void Winsock::SendData(const std::vector<uint8_t>& bytes) {
    impl_->socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void Winsock::GetData(std::string& data) {
    const QByteArray bytes = impl_->socket.readAll();
    data = vb::FromAnsi(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void Winsock::Close() {
    impl_->closing = true;
    // What was handed over (a last QUIT) still goes out, as far as the
    // network takes it without waiting.
    impl_->socket.flush();
    impl_->socket.abort();
    impl_->errored = false;
    impl_->peerClosed = false;
}

void Winsock::StartTLS() { impl_->socket.startClientEncryption(); }

std::string Winsock::LocalIP() const {
    if (impl_->socket.state() != QAbstractSocket::ConnectedState) return {};
    QHostAddress address = impl_->socket.localAddress();
    // An IPv4 connection on a dual-stack socket reports a mapped address.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) address = QHostAddress(v4);
    return address.toString().toStdString();
}

}  // namespace net
