/*
 * Sends one ICMP echo request to an IPv4 address and waits up to the timeout for its reply. A
 * datagram ICMP socket is tried first, a raw one only when that fails. The request carries the
 * process id, a fixed sequence and the Internet checksum. Reads run in a poll loop until the
 * deadline, skipping anything that is not a matching echo reply; the first match fills the reply
 * with sender, round-trip time and payload.
 */
#include "platform/net/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/shell/Fd.h"

namespace net {

namespace {

constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kHeaderSize = 8;
constexpr size_t kReceiveBuffer = 2048;
constexpr uint16_t kSequence = 1;

// Adds big-endian 16-bit words, padding an odd last byte with a zero low byte, folds carries back
// (0x1FFFE becomes 0xFFFF) and complements the sum.
uint16_t checksum(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (bytes.size() % 2) sum += static_cast<uint32_t>(bytes.back() << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::vector<uint8_t> echoRequest(uint16_t id, const std::string& data) {
    std::vector<uint8_t> packet(kHeaderSize + data.size(), 0);
    packet[0] = kEchoRequest;
    packet[4] = static_cast<uint8_t>(id >> 8);
    packet[5] = static_cast<uint8_t>(id);
    packet[6] = static_cast<uint8_t>(kSequence >> 8);
    packet[7] = static_cast<uint8_t>(kSequence);
    std::memcpy(packet.data() + kHeaderSize, data.data(), data.size());
    // Summed while bytes 2 and 3 are still zero, so the checksum field counts as zero.
    const uint16_t sum = checksum(packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);
    return packet;
}

// The ICMP message inside what one socket read gave: a raw socket delivers
// the IP header in front of it, a datagram socket does not.
std::vector<uint8_t> icmpPart(const uint8_t* bytes, size_t size, bool raw) {
    size_t offset = 0;
    if (raw) {
        if (size < 1) return {};
        // The low four bits of the first byte count 32-bit words: 0x45 gives a 20-byte offset.
        offset = static_cast<size_t>(bytes[0] & 0x0F) * 4;
    }
    // Anything shorter than an ICMP header comes back empty, which the loop skips.
    if (size < offset + kHeaderSize) return {};
    return {bytes + offset, bytes + size};
}

}  // namespace

EchoReply IcmpSendEcho(const std::array<uint8_t, 4>& destination, const std::string& data, uint32_t timeoutMs) {
    EchoReply reply;
    bool raw = false;
    shell::Fd sock(::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
    shell::Fd rawSock(sock.get() < 0 ? ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1);
    const int fd = sock.get() >= 0 ? sock.get() : rawSock.get();
    // With neither socket open, or when sending fails below, the reply is returned as constructed,
    // before any status is set.
    if (fd < 0) return reply;
    raw = sock.get() < 0;

    sockaddr_in to{};
    to.sin_family = AF_INET;
    std::memcpy(&to.sin_addr.s_addr, destination.data(), destination.size());
    const auto id = static_cast<uint16_t>(::getpid());
    const auto packet = echoRequest(id, data);
    const auto started = std::chrono::steady_clock::now();
    if (::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) return reply;

    const auto deadline = started + std::chrono::milliseconds(timeoutMs);
    uint8_t buffer[kReceiveBuffer];
    reply.Status = IP_REQ_TIMED_OUT;
    for (;;) {
        // Recomputed on every pass so skipped packets never stretch the wait: with 1000 ms and 300
        // ms spent on other traffic, poll gets 700.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return reply;
        pollfd p{fd, POLLIN, 0};
        // A poll error or expiry returns the timed-out status.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return reply;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n <= 0) continue;
        const auto icmp = icmpPart(buffer, static_cast<size_t>(n), raw);
        // A raw socket also sees other traffic, our own request on loopback included.
        if (icmp.empty() || icmp[0] != kEchoReply) continue;
        // Bytes 4 and 5 hold the identifier; only on a raw socket is it compared with ours.
        if (raw && (icmp[4] << 8 | icmp[5]) != id) continue;
        std::memcpy(reply.Address.data(), &from.sin_addr.s_addr, reply.Address.size());
        reply.Status = IP_SUCCESS;
        // Measured from before the send, so it includes sending and skipped packets.
        reply.RoundTripTime = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        reply.Data.assign(icmp.begin() + kHeaderSize, icmp.end());
        reply.DataSize = static_cast<uint16_t>(reply.Data.size());
        return reply;
    }
}

}  // namespace net
