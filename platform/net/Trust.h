#pragma once
// The one trust rule of every secure connection the program makes (mail and
// FTP alike): a server's certificate must chain to one of the system's
// authorities or to one in the PEM bundle named by SSL_CERT_FILE, and name the
// host. A certificate that fails is reported in one text naming the host and
// the reason; there is no way to accept it anyway.
#include <string>

namespace net {

// The authorities as one PEM text ("" when none can be read).
std::string TrustedAuthoritiesPem();
std::string CertificateFailureText(const std::string& host, const std::string& reason);
// A secure connection that failed for another reason (the handshake itself):
// that it failed, then the TLS library's own words.
std::string SecureChannelFailureText(const std::string& host, const std::string& detail);

}  // namespace net
