// libtk_sockets.so: the control's socket on Qt's TLS socket and the trusted
// authorities, kept out of the program's start (see detail/SecureSockets.h).
#include "platform/net/detail/SecureSockets.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/net/Winsock.h"

namespace net::detail {

namespace {

// ---- the trusted authorities --------------------------------------------------------

// The system's authorities, read once: reading and parsing the whole store
// costs more than a connection to a near server.
const QList<QSslCertificate>& systemAuthorities() {
    // A function-local static: the first call reads the store, and later changes to the store are
    // not seen during this run.
    static const QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    return authorities;
}

// Built once from the same cached list, in its order.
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
    // The SSL_CERT_FILE value the cached certificates were read for.
    std::string path;
    // Together with size, the file's stamp, compared on each call; a change in either reparses the
    // file.
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    QList<QSslCertificate> certificates;
    // The same certificates as one PEM text, filled after parsing.
    std::string pem;
};

// Returns a copy made under the lock, so a caller keeps a consistent snapshot while another thread
// reparses. An unset or empty variable gives an empty bundle.
NamedBundle namedAuthorities() {
    static std::mutex guard;
    static NamedBundle last;
    const char* bundle = std::getenv("SSL_CERT_FILE");
    if (!bundle || !*bundle) return {};
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(bundle, ec);
    // When the time cannot be read, size becomes 0 and ec stays set; a failed size read sets ec
    // too. Any such error rebuilds the cache on every call, so a missing file is never served from
    // the cache.
    const auto size = ec ? 0 : std::filesystem::file_size(bundle, ec);
    // Only the comparison and rebuild are serialised; the filesystem checks above run unlocked.
    const std::lock_guard<std::mutex> lock(guard);
    if (ec || last.path != bundle || last.written != written || last.size != size) {
        last = NamedBundle{
            bundle, written, size, QSslCertificate::fromPath(QString::fromLocal8Bit(bundle), QSsl::Pem), {}};
        for (const auto& certificate : last.certificates) last.pem += certificate.toPem().toStdString();
    }
    return last;
}

// The lists are joined as they are, so a certificate present in both appears twice.
QList<QSslCertificate> trustedAuthorities() { return systemAuthorities() + namedAuthorities().certificates; }

// Same order as trustedAuthorities, so this text matches the list connections use.
std::string trustedAuthoritiesPem() { return systemAuthoritiesPem() + namedAuthorities().pem; }

// ---- the socket ----------------------------------------------------------------------

QSslConfiguration trustedConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trustedAuthorities());
    // With peer verification required, a chain that fails the check ends the handshake and reaches
    // errorOccurred as a handshake failure.
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

// All three TLS errors share one number; every unlisted error falls to sckOtherError.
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

// Wraps one QSslSocket and forwards its signals to the listener as Qt emits them. The connections
// use socket_ as their context, so they go with the socket.
class QtSecureSocket final : public SecureSocket {
public:
    explicit QtSecureSocket(SocketListener& listener) : listener_(listener) {
        QObject::connect(&socket_, &QSslSocket::connected, &socket_, [this] { listener_.Connected(); });
        QObject::connect(&socket_, &QSslSocket::encrypted, &socket_, [this] { listener_.Encrypted(); });
        QObject::connect(&socket_, &QSslSocket::readyRead, &socket_, [this] { listener_.DataArrived(); });
        QObject::connect(&socket_, &QSslSocket::bytesWritten, &socket_,
                         [this](qint64 written) { listener_.Sent(written, socket_.bytesToWrite()); });
        QObject::connect(&socket_, &QSslSocket::disconnected, &socket_, [this] { listener_.Disconnected(); });
        // Keeps only the first reason of the first batch; Connect clears it for the next
        // connection.
        QObject::connect(&socket_, &QSslSocket::sslErrors, &socket_, [this](const QList<QSslError>& errors) {
            if (!errors.isEmpty() && certificateProblem_.empty())
                certificateProblem_ = errors.front().errorString().toStdString();
        });
        QObject::connect(&socket_, &QSslSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError error) {
            // The peer closing is reported through disconnected alone.
            if (error == QAbstractSocket::RemoteHostClosedError) return;
            // The certificate reason goes with every failure; the flag tells the listener whether
            // it applies (only for a handshake failure).
            listener_.Failed(errorNumber(error), socket_.errorString().toStdString(),
                             error == QAbstractSocket::SslHandshakeFailedError, certificateProblem_);
        });
    }

    ~QtSecureSocket() override {
        // Nothing more reaches the listener, which may be going too.
        QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
        socket_.abort();
    }

    // The caller supplies implicitTls because the socket does not keep it. With implicit TLS, TCP
    // up and the handshake pending, this gives 6 (sckConnecting); once encrypted, 7. Every state
    // not listed gives sckClosed.
    int16_t State(bool implicitTls) const override {
        switch (socket_.state()) {
            case QAbstractSocket::HostLookupState: return sckResolvingHost;
            case QAbstractSocket::ConnectingState: return sckConnecting;
            case QAbstractSocket::ConnectedState:
                return implicitTls && !socket_.isEncrypted() ? sckConnecting : sckConnected;
            case QAbstractSocket::ClosingState: return sckClosing;
            default: return sckClosed;
        }
    }

    bool IsEncrypted() const override { return socket_.isEncrypted(); }

    // The configuration is rebuilt for each connection so that a changed SSL_CERT_FILE bundle
    // applies at once.
    void Connect(const std::string& host, uint16_t port, bool implicitTls) override {
        certificateProblem_.clear();
        socket_.setSslConfiguration(trustedConfiguration());
        if (implicitTls)
            socket_.connectToHostEncrypted(QString::fromStdString(host), port);
        else
            socket_.connectToHost(QString::fromStdString(host), port);
    }

    void Write(const char* data, int64_t size) override { socket_.write(data, size); }
    int64_t BytesAvailable() const override { return socket_.bytesAvailable(); }

    std::string ReadAll() override {
        const QByteArray bytes = socket_.readAll();
        // Built with an explicit length so that zero bytes survive.
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    // Flush hands buffered data to the system as far as it goes without waiting; abort then drops
    // the rest and closes at once.
    void FlushAndAbort() override {
        socket_.flush();
        socket_.abort();
    }

    // Discards anything not yet written.
    void Abort() override { socket_.abort(); }
    void StartTLS() override { socket_.startClientEncryption(); }

    std::string LocalIP() const override {
        if (socket_.state() != QAbstractSocket::ConnectedState) return {};
        QHostAddress address = socket_.localAddress();
        // An IPv4 connection on a dual-stack socket reports a mapped address.
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped) address = QHostAddress(v4);
        return address.toString().toStdString();
    }

private:
    // Caller-owned; it must stay valid while the socket can still emit, which ends in the
    // destructor.
    SocketListener& listener_;
    QSslSocket socket_;
    std::string certificateProblem_;  // why the server's certificate was refused
};

// The caller owns the new socket and deletes it through the virtual destructor.
SecureSocket* open(SocketListener& listener) { return new QtSecureSocket(listener); }

constexpr SecureSockets kSockets{open, trustedAuthoritiesPem};

}  // namespace

}  // namespace net::detail

// An unmangled, default-visible name, so the program can find it by name after loading the
// library; the table lives as long as the library stays loaded.
extern "C" __attribute__((visibility("default"))) const net::detail::SecureSockets* tk_secure_sockets() {
    return &net::detail::kSockets;
}
