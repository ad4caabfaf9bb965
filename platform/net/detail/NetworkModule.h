#pragma once
// The TLS socket and the trusted authorities live in a module of their own,
// libTallykeepNet.so, mapped when the first secure connection or FTP session
// needs it: Qt's network library brings the Kerberos and proxy libraries
// with it, and loading them at every start cost every user, mail or not.
//
// The module shares no code of ours with the program: what crosses is this
// header's interfaces and standard strings.
#include <cstddef>
#include <cstdint>
#include <string>

namespace net::detail {

// What a module socket reports to its control, always from the event loop
// (never from inside a call to the socket), so a handler may close or reuse it.
class SocketEvents {
public:
    virtual void Connected() = 0;  // after the handshake when the TLS is implicit
    virtual void Encrypted() = 0;  // a StartTLS finished
    virtual void DataArrived(int32_t waiting) = 0;
    virtual void Sent(int32_t written, int32_t remaining) = 0;
    virtual void PeerClosed() = 0;
    // `number` is the control's error number; `certificateProblem` is why the
    // server's certificate was refused, "" when it was not.
    virtual void Failed(int32_t number, const std::string& text, const std::string& certificateProblem) = 0;

protected:
    ~SocketEvents() = default;
};

class Socket {
public:
    virtual ~Socket() = default;
    // The control's state values.
    virtual int16_t State() const = 0;
    virtual bool Encrypted() const = 0;
    virtual void Connect(const std::string& host, uint16_t port, bool implicitTls) = 0;
    virtual void Write(const char* bytes, size_t size) = 0;
    virtual std::string ReadAll() = 0;
    virtual void Close() = 0;
    virtual void StartTLS() = 0;
    // The local end's address ("192.0.2.7", "::1"); "" when not connected.
    virtual std::string LocalAddress() const = 0;
};

struct NetworkModule {
    Socket* (*NewSocket)(SocketEvents& events);
    // The system's authorities plus those of SSL_CERT_FILE, as one PEM text.
    std::string (*TrustedAuthoritiesPem)();
};

inline constexpr const char* kNetworkModuleFile = "libTallykeepNet.so";
inline constexpr const char* kNetworkModuleEntry = "tk_network_module";

// The module, loaded once; nullptr when it cannot be, with `why` saying why.
const NetworkModule* LoadNetworkModule(std::string& why);

}  // namespace net::detail
