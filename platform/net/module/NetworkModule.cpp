// libTallykeepNet.so: the socket control's TLS socket on Qt's network
// library, and the trusted authorities (the system's store and the bundle
// named by SSL_CERT_FILE). Loaded by the program at first use; it calls
// nothing of the program's.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>

#include "platform/net/Winsock.h"
#include "platform/net/detail/NetworkModule.h"

namespace net::detail {

namespace {

// ---- the trusted authorities ------------------------------------------------------------

// The system's authorities, read once: reading and parsing the whole store
// costs more than a connection to a near server.
const QList<QSslCertificate>& systemAuthorities() {
    static const QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    return authorities;
}

const std::string& systemAuthoritiesPem() {
    static const std::string pem = [] {
        QByteArray text;
        for (const auto& certificate : systemAuthorities()) text += certificate.toPem();
        return text.toStdString();
    }();
    return pem;
}

// The bundle named by SSL_CERT_FILE, looked at for every connection so that
// a changed variable or file counts at once, and parsed again only then.
struct NamedBundle {
    std::string path;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    QList<QSslCertificate> certificates;
    std::string pem;
};

NamedBundle namedAuthorities() {
    static std::mutex guard;
    static NamedBundle last;
    const char* bundle = std::getenv("SSL_CERT_FILE");
    if (!bundle || !*bundle) return {};
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(bundle, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(bundle, ec);
    const std::lock_guard<std::mutex> lock(guard);
    if (ec || last.path != bundle || last.written != written || last.size != size) {
        last = NamedBundle{
            bundle, written, size, QSslCertificate::fromPath(QString::fromLocal8Bit(bundle), QSsl::Pem), {}};
        for (const auto& certificate : last.certificates) last.pem += certificate.toPem().toStdString();
    }
    return last;
}

QList<QSslCertificate> trustedAuthorities() { return systemAuthorities() + namedAuthorities().certificates; }

std::string trustedAuthoritiesPem() { return systemAuthoritiesPem() + namedAuthorities().pem; }

// ---- the socket -----------------------------------------------------------------------------

QSslConfiguration trustedConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trustedAuthorities());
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

class TlsSocket final : public Socket {
public:
    explicit TlsSocket(SocketEvents& events) : events_(events) { Wire(); }
    ~TlsSocket() override {
        closing_ = true;
        socket_.abort();
    }

    int16_t State() const override {
        if (errored_) return sckError;
        if (peerClosed_) return sckClosing;
        switch (socket_.state()) {
            case QAbstractSocket::HostLookupState: return sckResolvingHost;
            case QAbstractSocket::ConnectingState: return sckConnecting;
            case QAbstractSocket::ConnectedState:
                return implicitTls_ && !socket_.isEncrypted() ? sckConnecting : sckConnected;
            case QAbstractSocket::ClosingState: return sckClosing;
            default: return sckClosed;
        }
    }

    bool Encrypted() const override { return socket_.isEncrypted(); }

    void Connect(const std::string& host, uint16_t port, bool implicitTls) override {
        errored_ = false;
        peerClosed_ = false;
        closing_ = false;
        implicitTls_ = implicitTls;
        certificateProblem_.clear();
        socket_.setSslConfiguration(trustedConfiguration());
        if (implicitTls)
            socket_.connectToHostEncrypted(QString::fromStdString(host), port);
        else
            socket_.connectToHost(QString::fromStdString(host), port);
    }

    void Write(const char* bytes, size_t size) override { socket_.write(bytes, static_cast<qint64>(size)); }

    std::string ReadAll() override { return socket_.readAll().toStdString(); }

    void Close() override {
        closing_ = true;
        // What was handed over (a last QUIT) still goes out, as far as the
        // network takes it without waiting.
        socket_.flush();
        socket_.abort();
        errored_ = false;
        peerClosed_ = false;
    }

    void StartTLS() override { socket_.startClientEncryption(); }

    std::string LocalAddress() const override {
        if (socket_.state() != QAbstractSocket::ConnectedState) return {};
        QHostAddress address = socket_.localAddress();
        // An IPv4 connection on a dual-stack socket reports a mapped address.
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped) address = QHostAddress(v4);
        return address.toString().toStdString();
    }

private:
    // Events run from the event loop, after the socket's own signal has
    // returned. The context is destroyed with the socket, so an event still
    // queued then is dropped.
    void Post(std::function<void()> call) {
        QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
    }

    void Wire() {
        QObject::connect(&socket_, &QSslSocket::connected, &context_, [this] {
            if (!implicitTls_) Post([this] { events_.Connected(); });
        });
        QObject::connect(&socket_, &QSslSocket::encrypted, &context_, [this] {
            if (implicitTls_)
                Post([this] { events_.Connected(); });
            else
                Post([this] { events_.Encrypted(); });
        });
        QObject::connect(&socket_, &QSslSocket::readyRead, &context_, [this] {
            Post([this] {
                const auto waiting = socket_.bytesAvailable();
                if (waiting > 0) events_.DataArrived(static_cast<int32_t>(waiting));
            });
        });
        QObject::connect(&socket_, &QSslSocket::bytesWritten, &context_, [this](qint64 written) {
            const auto remaining = static_cast<int32_t>(socket_.bytesToWrite());
            Post([this, written, remaining] { events_.Sent(static_cast<int32_t>(written), remaining); });
        });
        QObject::connect(&socket_, &QSslSocket::disconnected, &context_, [this] {
            if (closing_) return;
            peerClosed_ = true;
            Post([this] { events_.PeerClosed(); });
        });
        QObject::connect(&socket_, &QSslSocket::sslErrors, &context_, [this](const QList<QSslError>& errors) {
            if (!errors.isEmpty() && certificateProblem_.empty())
                certificateProblem_ = errors.front().errorString().toStdString();
        });
        QObject::connect(&socket_, &QSslSocket::errorOccurred, &context_, [this](QAbstractSocket::SocketError error) {
            // The peer ending the connection is the Close event, not an error.
            if (error == QAbstractSocket::RemoteHostClosedError || closing_) return;
            errored_ = true;
            const int32_t number = errorNumber(error);
            const std::string text = socket_.errorString().toStdString();
            const std::string problem =
                error == QAbstractSocket::SslHandshakeFailedError ? certificateProblem_ : std::string();
            Post([this, number, text, problem] { events_.Failed(number, text, problem); });
        });
    }

    SocketEvents& events_;
    QSslSocket socket_;
    QObject context_;
    bool implicitTls_ = false;
    bool errored_ = false;
    bool peerClosed_ = false;
    bool closing_ = false;
    std::string certificateProblem_;
};

Socket* newSocket(SocketEvents& events) { return new TlsSocket(events); }

const NetworkModule kModule{&newSocket, &trustedAuthoritiesPem};

}  // namespace

}  // namespace net::detail

extern "C" __attribute__((visibility("default"))) const net::detail::NetworkModule* tk_network_module() {
    return &net::detail::kModule;
}
