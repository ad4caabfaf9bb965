/*
 * Holds the trust texts: the authorities come from the secure sockets library, and each failure
 * text names the host and the reason.
 */
#include "platform/net/Trust.h"

#include "platform/net/detail/SecureSockets.h"

namespace net {

std::string TrustedAuthoritiesPem(std::string& why) {
    const detail::SecureSockets* sockets = detail::LoadSecureSockets(why);
    // When loading fails, the result is "" and the loader has already filled `why`.
    return sockets ? sockets->trustedAuthoritiesPem() : std::string();
}

std::string CertificateFailureText(const std::string& host, const std::string& reason) {
    return "The certificate of " + host + " could not be verified (" + reason +
           "), so the connection was not made. The server's authority must be trusted by the system or named "
           "by SSL_CERT_FILE.";
}

std::string UncheckedCertificateText(const std::string& host, const std::string& why) {
    return "The certificate of " + host + " could not be checked (" + why + "), so the connection was not made.";
}

std::string SecureChannelFailureText(const std::string& host, const std::string& detail) {
    // An empty detail ends the sentence at "failed.".
    return "The secure connection to " + host + " failed" + (detail.empty() ? "." : " (" + detail + ").");
}

}  // namespace net
