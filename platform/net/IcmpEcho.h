#pragma once
// One ICMP echo ("ping"): an ICMP datagram socket where the system allows
// it, a raw socket when running as root, otherwise no echo at all (the
// status then says so and nothing is sent).
#include <array>
#include <cstdint>
#include <string>

namespace net {

inline constexpr uint32_t IP_SUCCESS = 0;
inline constexpr uint32_t IP_REQ_TIMED_OUT = 11010;
inline constexpr uint32_t IP_GENERAL_FAILURE = 11050;

// The echo reply as the caller reads it.
struct EchoReply {
    std::array<uint8_t, 4> Address{};  // the replying address, network order
    uint32_t Status = IP_GENERAL_FAILURE;
    uint32_t RoundTripTime = 0;  // milliseconds
    uint16_t DataSize = 0;
    std::string Data;  // the echoed bytes
};

// Sends `data` to the IPv4 address (bytes in network order) and waits up to
// `timeoutMs` for the answer.
EchoReply IcmpSendEcho(const std::array<uint8_t, 4>& destination, const std::string& data, uint32_t timeoutMs);

}  // namespace net
