#include "platform/net/Trust.h"

#include <QSslConfiguration>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace net {

namespace {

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

}  // namespace

QList<QSslCertificate> TrustedAuthorities() { return systemAuthorities() + namedAuthorities().certificates; }

std::string TrustedAuthoritiesPem() { return systemAuthoritiesPem() + namedAuthorities().pem; }

std::string CertificateFailureText(const std::string& host, const std::string& reason) {
    return "The certificate of " + host + " could not be verified (" + reason +
           "), so the connection was not made. The server's authority must be trusted by the system or named "
           "by SSL_CERT_FILE.";
}

std::string SecureChannelFailureText(const std::string& host, const std::string& detail) {
    return "The secure connection to " + host + " failed" + (detail.empty() ? "." : " (" + detail + ").");
}

}  // namespace net
