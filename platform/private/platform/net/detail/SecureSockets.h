#pragma once
// What the socket control and the FTP calls take from Qt's network support,
// which lives in the program's own library libtk_sockets.so, loaded when the
// first connection starts (platform/win/OwnLibrary.h): a TCP socket that
// speaks TLS and checks a server against the trusted authorities (Trust.h),
// and those authorities as one PEM text.
#include <cstdint>
#include <string>

#include "platform/win/OwnLibrary.h"

namespace net::detail {

inline constexpr const char* kSocketsLibrary = "libtk_sockets.so";
// Its entry point, handing out the SecureSockets below.
inline constexpr const char* kSocketsEntry = "tk_secure_sockets";

// What a socket tells its control, from inside the socket's own signals.
class SocketListener {
public:
    virtual void Connected() = 0;  // the TCP connection is made
    virtual void Encrypted() = 0;  // a TLS handshake finished
    virtual void DataArrived() = 0;
    virtual void Sent(int64_t written, int64_t remaining) = 0;
    virtual void Disconnected() = 0;
    // An error as the control numbers it, in Qt's words; `handshake` when a
    // TLS handshake failed, with the first reason the server's certificate
    // was refused in `certificate` ("" when it was not). The peer ending the
    // connection is Disconnected, not an error.
    virtual void Failed(int32_t number, const std::string& text, bool handshake, const std::string& certificate) = 0;

protected:
    ~SocketListener() = default;
};

class SecureSocket {
public:
    virtual ~SecureSocket() = default;
    // The control's state value (sckClosed, sckResolvingHost...): with
    // `implicitTls`, connected counts once the handshake is done.
    virtual int16_t State(bool implicitTls) const = 0;
    virtual bool IsEncrypted() const = 0;
    // Connects trusting only the trusted authorities; with `implicitTls` the
    // handshake starts at once.
    virtual void Connect(const std::string& host, uint16_t port, bool implicitTls) = 0;
    virtual void Write(const char* data, int64_t size) = 0;
    virtual int64_t BytesAvailable() const = 0;
    virtual std::string ReadAll() = 0;
    // Sends what was written, as far as the network takes it without
    // waiting, and drops the connection.
    virtual void FlushAndAbort() = 0;
    virtual void Abort() = 0;
    virtual void StartTLS() = 0;
    // The local end's address while connected, an IPv4 one unmapped; else "".
    virtual std::string LocalIP() const = 0;
};

struct SecureSockets {
    // A socket that reports to `listener`; the caller owns it.
    SecureSocket* (*open)(SocketListener& listener);
    std::string (*trustedAuthoritiesPem)();
};

// The library, loaded once; nullptr with `why` saying why it could not be.
inline const SecureSockets* LoadSecureSockets(std::string& why) {
    return win::OwnLibraryTable<SecureSockets>(kSocketsLibrary, kSocketsEntry, why);
}

}  // namespace net::detail
