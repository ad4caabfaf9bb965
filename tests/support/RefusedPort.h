#pragma once
// A port on 127.0.0.1 that refuses every connection for as long as this
// lives: a socket bound to it that never listens. Being held bound, the port
// cannot be taken by another program meanwhile, so a test that needs
// "nothing there" never meets somebody else's server on it (a port merely
// found free and let go may be anyone's a moment later).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace tktest {

class RefusedPort {
public:
    RefusedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("no port on 127.0.0.1 could be held for the test");
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusedPort() { ::close(fd_); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int32_t port() const { return port_; }

private:
    int fd_ = -1;
    int32_t port_ = 0;
};

// One refused port held for the test process's whole run: where a well-known
// port (21, 25, 465, 587) goes whenever no test server stands in for it, so no
// test ever dials the real service of this machine.
inline int32_t ProcessRefusedPort() {
    static const RefusedPort port;
    return port.port();
}

}  // namespace tktest
