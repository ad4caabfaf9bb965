#pragma once
// The one trust rule of every secure connection the program makes (mail and
// FTP alike): a server's certificate must chain to one of the system's
// authorities or to one in the PEM bundle named by SSL_CERT_FILE, and name the
// host. A certificate that fails is reported in one text naming the host and
// the reason; there is no way to accept it anyway.
#include <string>

namespace net {

// The authorities as one PEM text ("" when none can be read). When the
// secure sockets library that reads them cannot be loaded, `why` says why in
// the loader's words (naming the library); else it is left as it was.
std::string TrustedAuthoritiesPem(std::string& why);
std::string CertificateFailureText(const std::string& host, const std::string& reason);
// A certificate that could not be checked at all, because the authorities
// could not be had: that, and why (the library missing, say), without the
// advice on SSL_CERT_FILE, which would not help.
std::string UncheckedCertificateText(const std::string& host, const std::string& why);
// A secure connection that failed for another reason (the handshake itself):
// that it failed, then the TLS library's own words.
std::string SecureChannelFailureText(const std::string& host, const std::string& detail);

}  // namespace net
