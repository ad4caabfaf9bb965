#pragma once
// The peers the mail suites talk to, all on 127.0.0.1 and started by the
// test itself: a real SMTP server (aiosmtpd, plain, STARTTLS or TLS from the
// first byte, with an AUTH LOGIN account) that keeps every message and what
// Python's email package made of it; a scripted peer for what real servers
// will not do; a certificate made by openssl for the run; and a recorder of a
// sender's events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "mail/clsMail.h"
#include "platform/net/TestHooks.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace mailtest {

namespace fs = std::filesystem;

inline constexpr const char* kPython = "/usr/bin/python3";

// The mail ports the program dials by default go to a port held refused
// whenever no test server stands in for them, so a send that escapes its
// test's server never reaches a mail server of this machine.
inline constexpr int32_t kMailPorts[] = {25, 465, 587};
inline void RefuseMailPort(int32_t port) { net::testhooks::MapPort(port, tktest::ProcessRefusedPort()); }
inline const bool kMailPortsRefused = [] {
    for (const int32_t port : kMailPorts) RefuseMailPort(port);
    return true;
}();

inline std::string scriptPath(const char* name) { return (tktest::sourceDir() / "tests" / "mail" / name).string(); }

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A python peer that prints "PORT <n>" when it serves and stops when its
// standard input closes.
class Peer {
public:
    explicit Peer(std::vector<std::string> args) : child_(std::move(args)) {
        const std::string line = child_.ReadLine(30000);
        if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
        EXPECT_GT(port_, 0) << "the peer did not start";
    }
    int32_t port() const { return port_; }

private:
    daotest::ChildProcess child_;
    int32_t port_ = 0;
};

// A self-signed certificate for localhost and 127.0.0.1.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& tag = "tk-cert") : dir_(tag) {
        const std::string cmd =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
            " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
            key() + "' -out '" + cert() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make a certificate";
    }
    std::string cert() const { return (dir_ / "cert.pem").string(); }
    std::string key() const { return (dir_ / "key.pem").string(); }

private:
    tktest::ScratchDir dir_;
};

// SSL_CERT_FILE names the certificate for as long as this lives.
class TrustedBundle : public tktest::ScopedEnv {
public:
    explicit TrustedBundle(const std::string& file) : ScopedEnv("SSL_CERT_FILE", file) {}
};

inline constexpr const char* kUser = "pooladmin";
inline constexpr const char* kPassword = "s3cret pass";

// aiosmtpd with an account kUser / kPassword.
class SmtpServer {
public:
    enum class Tls { None, StartTls, Implicit };
    // eightBit false: the server's EHLO reply lists no 8BITMIME.
    explicit SmtpServer(Tls tls = Tls::None, const TestCertificate* cert = nullptr, bool account = true,
                        bool eightBit = true)
        : peer_(args(tls, cert, account, eightBit)) {}
    int32_t port() const { return peer_.port(); }
    const fs::path& folder() const { return out_.path(); }

    // The n-th message kept (1-based): what the server parsed, once it is there.
    QJsonObject Message(int n) const {
        const auto file = out_ / (fileStem(n) + ".json");
        if (!waitFor([&] { return fs::exists(file); })) return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(file))).object();
    }
    std::string RawMessage(int n) const { return readFile(out_ / (fileStem(n) + ".eml")); }
    int MessageCount() const {
        int n = 0;
        while (fs::exists(out_ / (fileStem(n + 1) + ".json"))) ++n;
        return n;
    }
    // One line per login the server saw: the mechanism and whether TLS was on.
    std::string AuthLog() const { return readFile(out_ / "auth.log"); }

private:
    static std::string fileStem(int n) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%03d", n);
        return buffer;
    }
    std::vector<std::string> args(Tls tls, const TestCertificate* cert, bool account, bool eightBit) const {
        std::vector<std::string> a{kPython, scriptPath("smtp_server.py"), out_.path().string()};
        if (tls != Tls::None) {
            a.insert(a.end(), {"--tls", tls == Tls::StartTls ? "starttls" : "implicit", "--cert", cert->cert(), "--key",
                               cert->key()});
        }
        if (account) a.insert(a.end(), {"--user", kUser, "--password", kPassword});
        if (!eightBit) a.push_back("--no-8bitmime");
        return a;
    }
    tktest::ScratchDir out_{"tk-smtp"};
    Peer peer_;
};

// The JSON object a command prints; `failure` says what went wrong when it fails.
inline QJsonObject JsonPrintedBy(const std::string& command, const std::string& failure) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_TRUE(pipe && ::pclose(pipe) == 0) << failure;
    return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

// What the real server would make of the message in a file (the JSON it keeps
// beside each message it receives), for bytes that reached another peer.
inline QJsonObject DescribeMessage(const std::string& file) {
    return JsonPrintedBy(std::string(kPython) + " '" + scriptPath("smtp_server.py") + "' --describe '" + file + "'",
                         "the message could not be described: " + file);
}

// What the mail readers of peers make of the display names in message files
// (see read_names.py): each reader's names of From, To and Cc.
inline QJsonObject ReadNames(const std::vector<std::string>& files) {
    std::string command = std::string(kPython) + " '" + scriptPath("read_names.py") + "'";
    for (const auto& file : files) command += " '" + file + "'";
    return JsonPrintedBy(command, "the readers could not read the messages");
}

// The scripted peer: Script is its JSON script (see scripted_peer.py).
class ScriptedPeer {
public:
    explicit ScriptedPeer(const std::string& script = "{}")
        : peer_({kPython, scriptPath("scripted_peer.py"), (dir_ / "lines.log").string(), script}) {}
    int32_t port() const { return peer_.port(); }
    // Every line the peer received, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "lines.log", std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The commands received (lines before DATA's go-ahead and after the end of data).
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        bool inData = false;
        for (const auto& line : Lines()) {
            if (inData) {
                if (line == ".") inData = false;
                continue;
            }
            out.push_back(line);
            if (line == "DATA") inData = true;
        }
        return out;
    }
    // The bytes of the n-th message's data as they crossed the wire.
    std::string Data(int n) const { return readFile(dir_ / ("lines.log.data" + std::to_string(n))); }

private:
    tktest::ScratchDir dir_{"tk-peer"};
    Peer peer_;
};

// A sender's events, in order.
struct Outcome {
    std::vector<std::string> statuses;
    std::vector<int32_t> progress;
    std::vector<std::string> failures;
    int successes = 0;
    std::vector<std::string> order;  // "status:...", "progress:n", "failed", "success"

    void Watch(clsMail& m) {
        m.Status.Connect([this](const std::string& s) {
            statuses.push_back(s);
            order.push_back("status:" + s);
        });
        m.Progress.Connect([this](int32_t p) {
            progress.push_back(p);
            order.push_back("progress:" + std::to_string(p));
        });
        m.SendFailed.Connect([this](const std::string& e) {
            failures.push_back(e);
            order.push_back("failed");
        });
        m.SendSuccesful.Connect([this] {
            ++successes;
            order.push_back("success");
        });
    }
    int Endings() const { return successes + static_cast<int>(failures.size()); }
};

// This computer's name as the sender sees it, for as long as this lives: the
// checks must not depend on whether the machine's own name resolves.
class LocalHostName {
public:
    explicit LocalHostName(const std::string& name) { net::testhooks::SetHostName(name); }
    ~LocalHostName() { net::testhooks::SetHostName(""); }
    LocalHostName(const LocalHostName&) = delete;
    LocalHostName& operator=(const LocalHostName&) = delete;
};

// A sender pointed at a local server with a valid sender and recipient.
inline void Address(clsMail& m, int32_t port, const std::string& host = "127.0.0.1") {
    m.SMTPHost(host);
    m.SMTPPort(port);
    m.From("pool@example.org");
    m.FromDisplayName("Pool Office");
    m.Recipient("bob@example.org");
    m.RecipientDisplayName("Bob");
    m.Subject("Week 1");
    m.Message("Hello");
}

}  // namespace mailtest
