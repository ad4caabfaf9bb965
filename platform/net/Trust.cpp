#include "platform/net/Trust.h"

#include "platform/net/detail/NetworkModule.h"
#include "platform/vb/ProgramModule.h"

namespace net {

namespace detail {

const NetworkModule* LoadNetworkModule(std::string& why) {
    return vb::LoadProgramModuleApi<NetworkModule>(kNetworkModuleFile, kNetworkModuleEntry, why);
}

}  // namespace detail

std::string TrustedAuthoritiesPem(std::string& why) {
    const detail::NetworkModule* module = detail::LoadNetworkModule(why);
    return module ? module->TrustedAuthoritiesPem() : std::string();
}

std::string CertificateFailureText(const std::string& host, const std::string& reason) {
    return "The certificate of " + host + " could not be verified (" + reason +
           "), so the connection was not made. The server's authority must be trusted by the system or named "
           "by SSL_CERT_FILE.";
}

}  // namespace net
