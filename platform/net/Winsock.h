#pragma once
// The TCP client socket control: a remote host and port, a state, Connect,
// SendData, GetData and Close, and events raised from the event loop (never
// from inside a call to the control). Text handed to SendData goes out in the
// ANSI code page; data read with GetData comes back from it.
//
// Beyond the plain control it speaks TLS: ImplicitTLS makes Connect encrypt
// from the first byte (the Connect event then follows the handshake), and
// StartTLS upgrades an open connection (the Encrypted event follows). The
// server's certificate is checked against the system's authorities plus the
// bundle named by SSL_CERT_FILE; a check that fails raises Error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Event.h"

namespace net {

// State values.
inline constexpr int16_t sckClosed = 0;
inline constexpr int16_t sckResolvingHost = 4;
inline constexpr int16_t sckConnecting = 6;
inline constexpr int16_t sckConnected = 7;
inline constexpr int16_t sckClosing = 8;
inline constexpr int16_t sckError = 9;

// Error numbers of the Error event.
inline constexpr int32_t sckConnectionRefused = 10061;
inline constexpr int32_t sckTimedout = 10060;
inline constexpr int32_t sckHostNotFound = 11001;
inline constexpr int32_t sckConnectAborted = 10053;
inline constexpr int32_t sckSecureChannelFailed = 10090;
inline constexpr int32_t sckOtherError = 10050;

class Winsock {
public:
    Winsock();
    ~Winsock();
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;

    const std::string& RemoteHost() const { return host_; }
    void RemoteHost(std::string host) { host_ = std::move(host); }
    int32_t RemotePort() const { return port_; }
    void RemotePort(int32_t port) { port_ = port; }
    bool ImplicitTLS() const { return implicitTls_; }
    void ImplicitTLS(bool on) { implicitTls_ = on; }

    int16_t State() const;
    bool Encrypted() const;

    void Connect();
    void SendData(const std::string& text);
    void SendData(const std::vector<uint8_t>& bytes);
    // Everything received and not yet read.
    void GetData(std::string& data);
    void Close();
    // Starts the TLS handshake on the open connection.
    void StartTLS();
    // The local end's IP address while connected ("192.0.2.7", "::1"), else "".
    std::string LocalIP() const;

    vb::Event<> ConnectEvent;
    vb::Event<> CloseEvent;
    vb::Event<int32_t> DataArrival;                     // bytes waiting
    vb::Event<int32_t, int32_t> SendProgress;           // bytes sent since the last report, bytes remaining
    vb::Event<int32_t, const std::string&> ErrorEvent;  // number, description
    vb::Event<> EncryptedEvent;                         // StartTLS finished

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    int32_t port_ = 0;
    bool implicitTls_ = false;
};

}  // namespace net
