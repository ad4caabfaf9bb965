#pragma once
// Host names: the local computer's name and the IPv4 address of a name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace net {

// The local computer's host name; "" when it cannot be read.
std::string GetHostName();

// The first IPv4 address of a host name or of a dotted address, its bytes in
// network order. A name that cannot be a host name (empty labels, blanks,
// characters other than letters, digits, "-" and ".") is refused without a
// look-up.
std::optional<std::array<uint8_t, 4>> LookupIPv4(const std::string& name);

}  // namespace net
