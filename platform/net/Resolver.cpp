/*
 * Answers host-name questions. GetHostName returns the name set through testhooks when it is
 * non-empty, otherwise the system's. LookupIPv4 checks the name's syntax first, then returns the
 * first IPv4 result from getaddrinfo.
 */
#include "platform/net/Resolver.h"

#include "platform/net/TestHooks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace net {

namespace {

constexpr size_t kHostNameBuffer = 256;
constexpr size_t kMaxNameLength = 253;
constexpr size_t kMaxLabelLength = 63;

// Accepts at most 253 characters in labels of 1 to 63 letters, digits, "-" or "_". For example,
// ".a" and "a..b" fail, while "a.b." passes.
bool isHostNameSyntax(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    size_t label = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '.') {
            // A single trailing dot names the root and is allowed.
            if (label == 0) return false;
            label = 0;
            continue;
        }
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
        if (++label > kMaxLabelLength) return false;
    }
    return true;
}

struct AddrInfoFree {
    void operator()(addrinfo* p) const { freeaddrinfo(p); }
};

std::string& hostNameOverride() {
    static std::string name;
    return name;
}

}  // namespace

namespace testhooks {
void SetHostName(const std::string& name) { hostNameOverride() = name; }
}  // namespace testhooks

std::string GetHostName() {
    if (!hostNameOverride().empty()) return hostNameOverride();
    char buffer[kHostNameBuffer] = {};
    // The buffer starts zeroed and one byte is held back, so a truncated name still ends in zero.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::optional<std::array<uint8_t, 4>> LookupIPv4(const std::string& name) {
    if (!isHostNameSyntax(name)) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type gives one result for each address rather than one for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &raw) != 0 || raw == nullptr) return std::nullopt;
    std::unique_ptr<addrinfo, AddrInfoFree> list(raw);
    const auto* in = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
    std::array<uint8_t, 4> bytes{};
    // s_addr is already in network order and is copied byte for byte.
    std::memcpy(bytes.data(), &in->sin_addr.s_addr, bytes.size());
    return bytes;
}

}  // namespace net
