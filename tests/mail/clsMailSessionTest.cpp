// The SMTP conversation: TLS and login against a real server, the failures a
// scripted peer provokes (each with its exact SendFailed text, within its
// time-out, with QUIT where the session sends it), and the session's rules.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mail/clsMail.h"
#include "platform/net/Resolver.h"
#include "platform/net/TestHooks.h"
#include "platform/vb/Strings.h"
#include "tests/mail/MailPeers.h"

using namespace mailtest;

namespace {

// Each test points a clsMail at a local server or a ScriptedPeer, lets an Outcome watch its
// signals, and runs Send, which returns only once the send has ended. The checks then read the
// Outcome's statuses, progress, failures and successes, and the commands or log lines the server
// recorded. Tests that need port 465 map it to the peer's real port first and call
// RefuseMailPort(465) once Send returns. kTimeout is the exact SendFailed text for any wait that
// runs out, and it is compared verbatim, CRLF included.
constexpr const char* kTimeout = "Timeout occurred: The SMTP Host did not respond to the request\r\n";
// Room over a time-out for a machine many times busier than an idle one, yet
// far short of the minute the default time-outs would take.
constexpr int kBusyRoomMs = 20000;

// Exact-match linear search. An empty vector gives false.
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Turns on authentication with the shared test user. It leaves ClearTextLogin alone, so over a
// plain connection the session still withholds the password.
void loginWith(clsMail& m, const std::string& password = kPassword) {
    m.UseAuthentication(true);
    m.UserName(kUser);
    m.Password(password);
}

}  // namespace

// ---- TLS and login on a real server -------------------------------------------------------

TEST(clsMail, PlainSendReachesTheServer) {
    // No TLS is offered here, and no login is configured on the client, so the send runs straight
    // from greeting to QUIT.
    SmtpServer server(SmtpServer::Tls::None, nullptr, false);
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, server.port());
    m.Send();
    // Streaming the first failure text makes a failed assertion show why. The guard is needed
    // because failures may be empty.
    ASSERT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    const auto msg = server.Message(1);
    EXPECT_EQ(msg["mail_from"].toString(), "pool@example.org");
    EXPECT_FALSE(msg["tls"].toBool());
    // The exact order of statuses for a plain send without a login. No login status appears
    // because none was asked for.
    const std::vector<std::string> expected = {"Connecting to Server...",
                                               "Initializing Communications...",
                                               "Sending Sender Information...",
                                               "Sending Recipient Information...",
                                               "Sending Message...",
                                               "Transmission Complete...",
                                               "Closing Connection..."};
    EXPECT_EQ(o.statuses, expected);
    ASSERT_FALSE(o.progress.empty());
    EXPECT_EQ(o.progress.back(), 100);
    // This compares each value with its predecessor but stops before the last element. So {10, 20,
    // 100, 100} passes: i=1 compares 20 with 10, i=2 compares 100 with 20, and the final 100 is
    // free to repeat.
    for (size_t i = 1; i + 1 < o.progress.size(); ++i) EXPECT_NE(o.progress[i], o.progress[i - 1]);
}

TEST(clsMail, LoginHappensOnlyAfterStartTls) {
    TestCertificate cert;
    TrustedBundle trust(cert.cert());
    SmtpServer server(SmtpServer::Tls::StartTls, &cert);
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, server.port());
    loginWith(m);
    m.Send();
    ASSERT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    // AuthLog holds one line per login with its mechanism and whether TLS was up. "tls=True" shows
    // that AUTH came only after STARTTLS had succeeded.
    EXPECT_EQ(server.AuthLog(), "LOGIN tls=True\n");
    const auto msg = server.Message(1);
    EXPECT_TRUE(msg["tls"].toBool());
    EXPECT_EQ(msg["auth_user"].toString(), kUser);
    EXPECT_TRUE(contains(o.statuses, "Host Login OK!"));
}

TEST(clsMail, Port465IsTlsFromTheFirstByte) {
    TestCertificate cert;
    TrustedBundle trust(cert.cert());
    SmtpServer server(SmtpServer::Tls::Implicit, &cert);
    // Redirects the session's connections to 465 onto the server's real port. This lets the
    // port-465 rule (TLS before any SMTP) be tested without binding a privileged port.
    net::testhooks::MapPort(465, server.port());
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, 465);
    loginWith(m);
    m.Send();
    // This runs before the first ASSERT, so a failing assertion that returns early cannot leave
    // 465 mapped to a server that is about to be destroyed.
    RefuseMailPort(465);
    ASSERT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    EXPECT_TRUE(server.Message(1)["tls"].toBool());
    EXPECT_EQ(server.AuthLog(), "LOGIN tls=True\n");
}

TEST(clsMail, WithoutTlsNoPasswordIsSentUnlessAllowed) {
    // Both attempts share this one server. The inner block destroys its clsMail and Outcome before
    // the second attempt starts.
    SmtpServer server;  // offers AUTH LOGIN over plain text
    {
        Outcome o;
        clsMail m;
        o.Watch(m);
        Address(m, server.port());
        loginWith(m);
        m.Send();
        ASSERT_EQ(o.failures.size(), 1U);
        EXPECT_EQ(o.failures[0],
                  "The server offers no encryption, so the password was not sent (see [SMTP] ClearTextLogin in "
                  "pkw.ini)\r\n");
        EXPECT_TRUE(contains(o.statuses, "Host Login Failed!"));
        EXPECT_EQ(o.successes, 0);
        // An empty AuthLog and zero messages prove the password never left the client and nothing
        // was delivered.
        EXPECT_EQ(server.AuthLog(), "");
        EXPECT_EQ(server.MessageCount(), 0);
    }
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, server.port());
    loginWith(m);
    // Permits the password over the plain connection, which the server then logs as tls=False.
    m.ClearTextLogin(true);
    m.Send();
    ASSERT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    EXPECT_EQ(server.AuthLog(), "LOGIN tls=False\n");
}

TEST(clsMail, StartTlsIsUsedWheneverOfferedAlsoWithoutALogin) {
    TestCertificate cert;
    TrustedBundle trust(cert.cert());
    SmtpServer server(SmtpServer::Tls::StartTls, &cert, false);
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, server.port());
    m.Send();
    ASSERT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    EXPECT_TRUE(server.Message(1)["tls"].toBool());
}

TEST(clsMail, AnUntrustedCertificateFailsTheSend) {
    // The two certificates differ, and only the other one is trusted, so the server's certificate
    // cannot be verified.
    TestCertificate cert("tk-cert-server");
    TestCertificate other("tk-cert-other");
    TrustedBundle trust(other.cert());
    SmtpServer server(SmtpServer::Tls::StartTls, &cert);
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, server.port());
    loginWith(m);
    m.Send();
    ASSERT_EQ(o.failures.size(), 1U);
    EXPECT_EQ(o.successes, 0);
    // One text naming the host and the reason.
    EXPECT_EQ(o.failures[0].rfind("The certificate of 127.0.0.1 could not be verified (", 0), 0U) << o.failures[0];
    EXPECT_EQ(server.AuthLog(), "");
    EXPECT_EQ(server.MessageCount(), 0);
}

// ---- failures ----------------------------------------------------------------------------

TEST(clsMail, FailuresEndWithOneSendFailedWithinTheirTimeOut) {
    // One row per provoked failure. `absent` lists commands that must never reach the peer, such
    // as RCPT after MAIL was refused.
    struct Case {
        const char* name;
        std::string script;  // "" = nothing listening
        std::function<void(clsMail&)> setup;
        std::string failure;  // "" = success expected; "*" = the socket's own text
        int seconds;          // the time-out that bounds it
        bool quit;            // QUIT is the last command
        std::vector<std::string> absent;
    };
    // A null reply in a script leaves the peer silent, which forces the time-out. An array sends
    // its pieces separately, which tests the reassembly of split replies. Rows with an empty
    // failure expect delivery despite an odd reply.
    const std::vector<Case> cases = {
        {"nothing listening", "", {}, "*", 1, false, {}},
        {"silent after connect", R"({"greeting": null, "replies": {"EHLO": null}})", {}, kTimeout, 2, true, {}},
        {"451 to MAIL FROM",
         R"({"replies": {"MAIL": "451 Try again later\r\n"}})",
         {},
         "Try again later\r\n",
         2,
         true,
         {"RCPT TO: <bob@example.org>"}},
        {"550 to RCPT TO",
         R"({"replies": {"RCPT": "550 No such user here\r\n"}})",
         {},
         "No such user here\r\n",
         2,
         true,
         {"DATA"}},
        {"552 to the end of data",
         R"({"replies": {".": "552 Too much mail data\r\n"}})",
         {},
         "Too much mail data\r\n",
         2,
         true,
         {}},
        {"535 to the login",
         R"({"replies": {"PASS": "535 Authentication credentials invalid\r\n"}})",
         [](clsMail& m) { loginWith(m), m.ClearTextLogin(true); },
         "Authentication credentials invalid\r\n",
         2,
         true,
         {"MAIL FROM: <pool@example.org>"}},
        {"silence after 354", R"({"replies": {".": null}})", {}, kTimeout, 2, true, {}},
        {"a login never confirmed",
         R"({"replies": {"PASS": null}})",
         [](clsMail& m) { loginWith(m), m.ClearTextLogin(true); },
         "Host Login Failed!\r\n",
         5,
         true,
         {}},
        // 0 would leave no time for any reply: the time-out before it stays.
        {"a message time-out of 0", "{}", [](clsMail& m) { m.MessageTimeout(0); }, "", 2, true, {}},
        {"a reply split inside its code",
         R"({"replies": {"EHLO": ["25", "0 hello\r\n"], "MAIL": ["250-a\r\n", "250 b\r\n"]}})",
         {},
         "",
         2,
         true,
         {}},
        // Any positive completion answers the greeting.
        {"another 2xx to EHLO", R"({"replies": {"EHLO": "220 welcome again\r\n"}})", {}, "", 2, true, {}},
        {"a server without EHLO is greeted with HELO",
         R"({"replies": {"EHLO": "502 not implemented\r\n"}})",
         {},
         "",
         2,
         true,
         {}},
        // Nothing after the send has ended is a second ending.
        {"a refused QUIT after success", R"({"replies": {"QUIT": "500 no\r\n"}})", {}, "", 2, true, {}},
        {"a refused QUIT after a failure",
         R"({"replies": {"RCPT": "550 No such user here\r\n", "QUIT": "500 no\r\n"}})",
         {},
         "No such user here\r\n",
         2,
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ScriptedPeer> peer;
        // With no script nothing listens, and the address falls back to a port the process
        // refuses.
        if (!c.script.empty()) peer = std::make_unique<ScriptedPeer>(c.script);
        Outcome o;
        clsMail m;
        o.Watch(m);
        Address(m, peer ? peer->port() : tktest::ProcessRefusedPort());
        // One connect attempt and two-second waits keep every row near its `seconds` bound instead
        // of the default minute.
        m.ConnectRetry(1);
        m.ConnectTimeout(2);
        m.MessageTimeout(2);
        // Setup runs after the defaults, so a row's MessageTimeout(0) overrides the 2 set just
        // above.
        if (c.setup) c.setup(m);
        // The step that stalls starts with the last status before the
        // failure (other than the failed login's own); from there the failure
        // comes once its time-out ends, not after some longer wait.
        QElapsedTimer clock;
        clock.start();
        qint64 stepStarted = 0, failedAt = -1;
        m.Status.Connect([&](const std::string& s) {
            // In "a login never confirmed" the failure follows Host Login Failed! at once.
            // Counting that status would measure almost nothing instead of the five-second wait
            // before it.
            if (failedAt < 0 && s != "Host Login Failed!") stepStarted = clock.elapsed();
        });
        m.SendFailed.Connect([&](const std::string&) { failedAt = clock.elapsed(); });
        m.Send();
        if (failedAt >= 0) {
            // With seconds = 2 the stalled step may last at most 2 * 1000 + 20000 = 22000 ms.
            EXPECT_LE(failedAt - stepStarted, c.seconds * 1000 + kBusyRoomMs);
        }
        // Bounds the whole send as well, so that retries or a second wait cannot stack up unseen.
        EXPECT_LE(clock.elapsed(), c.seconds * 1000 + kBusyRoomMs);
        // Exactly one success or one failure, never both and never two of either.
        EXPECT_EQ(o.Endings(), 1);
        // Nothing moves the percentage once the send has ended.
        const auto ended = std::find_if(o.order.begin(), o.order.end(),
                                        [](const std::string& e) { return e == "failed" || e == "success"; });
        EXPECT_TRUE(
            std::none_of(ended, o.order.end(), [](const std::string& e) { return e.rfind("progress:", 0) == 0; }));
        if (c.failure.empty()) {
            EXPECT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
        } else {
            ASSERT_EQ(o.failures.size(), 1U);
            // "*" stands for the socket's refusal text when nothing listens.
            if (c.failure == "*")
                EXPECT_EQ(o.failures[0], "Connection refused\r\n");
            else
                EXPECT_EQ(o.failures[0], c.failure);
            // A failed send must not also report the end of transmission.
            EXPECT_FALSE(contains(o.statuses, "Transmission Complete..."));
        }
        // Without a peer there is no command log to inspect.
        if (!peer) continue;
        const auto commands = peer->Commands();
        ASSERT_FALSE(commands.empty());
        // Whether QUIT is the very last command recorded must match the row's `quit` flag.
        EXPECT_EQ(commands.back() == "QUIT", c.quit);
        for (const auto& line : c.absent) EXPECT_FALSE(contains(commands, line)) << line;
    }
}

// ---- the greeting ----------------------------------------------------------------------------

// Nothing is said before the server's greeting is complete, plain or over TLS
// from the first byte: a strict server drops a client that speaks first. A
// greeting that refuses the session ends the send in one failure with the
// server's words, and nothing but QUIT is sent.
TEST(clsMail, NothingIsSaidBeforeTheServerGreets) {
    TestCertificate cert;
    TrustedBundle trust(cert.cert());
    // A JSON fragment with the certificate and key that makes a scripted peer speak TLS from the
    // first byte. It is spliced into the port-465 scripts.
    const std::string tls = R"("tls_cert": ")" + cert.cert() + R"(", "tls_key": ")" + cert.key() + "\"";
    struct Case {
        const char* name;
        std::string script;
        bool implicitTls;
        std::string failure;  // "" = delivered
    };
    const std::vector<Case> cases = {
        {"a greeting after a pause", R"({"strict": true, "greet_after": 1.5})", false, ""},
        {"a greeting in two pieces", R"({"strict": true, "greeting": ["220-peer.example ESMTP\r\n", "220 ready\r\n"]})",
         false, ""},
        {"a greeting after a pause on port 465", R"({"strict": true, "greet_after": 1.5, )" + tls + "}", true, ""},
        {"a 554 greeting", R"({"greeting": "554 5.7.1 No SMTP service here\r\n"})", false,
         "5.7.1 No SMTP service here\r\n"},
        {"a 554 greeting on port 465", R"({"greeting": "554 5.7.1 No SMTP service here\r\n", )" + tls + "}", true,
         "5.7.1 No SMTP service here\r\n"},
        {"a 554 greeting and a hang-up", R"({"greeting": ["554 Go away\r\n", "<close>"]})", false, "Go away\r\n"},
        // Each line's words, without the codes that mark the lines.
        {"a two-line 554 greeting",
         R"({"greeting": "554-5.3.2 peer.example This server does not accept mail\r\n554 5.3.2 See the policy\r\n"})",
         false, "5.3.2 peer.example This server does not accept mail 5.3.2 See the policy\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.script);
        // For implicit-TLS rows, 465 is mapped to this peer so that the session applies its
        // port-465 handshake.
        if (c.implicitTls) net::testhooks::MapPort(465, peer.port());
        Outcome o;
        clsMail m;
        o.Watch(m);
        Address(m, c.implicitTls ? 465 : peer.port());
        m.ConnectRetry(1);
        m.Send();
        // Unmapped before any check, as in the 465 test above, so a failing check cannot leave the
        // mapping behind.
        RefuseMailPort(465);
        EXPECT_EQ(o.Endings(), 1);
        const auto commands = peer.Commands();
        if (c.failure.empty()) {
            EXPECT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
            ASSERT_FALSE(commands.empty());
            // EHLO must be the first command even when the greeting is slow or comes in pieces.
            EXPECT_EQ(commands.front(), "EHLO example.org");
            EXPECT_EQ(commands.back(), "QUIT");
        } else {
            EXPECT_EQ(o.failures, std::vector<std::string>{c.failure});
            EXPECT_FALSE(contains(o.statuses, "Sending Sender Information..."));
            // After a refused greeting every recorded command must be QUIT. This also holds when
            // the peer hung up and recorded none.
            for (const auto& line : commands) EXPECT_EQ(line, "QUIT");
        }
        // A line starting with <early> would be one the peer received before it had finished
        // greeting.
        for (const auto& line : commands) EXPECT_NE(line.rfind("<early>", 0), 0U) << line;
    }
}

// A server on port 465 that speaks no TLS: the handshake fails, and the one
// failure says the secure connection to the server failed before the TLS
// library's own words.
TEST(clsMail, AFailedHandshakeSaysTheSecureConnectionFailed) {
    // A plain SMTP greeting behind port 465, where the session expects a TLS handshake first.
    ScriptedPeer peer(R"({"greeting": "220 peer.example ESMTP\r\n"})");
    net::testhooks::MapPort(465, peer.port());
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, 465);
    m.ConnectRetry(1);
    m.Send();
    RefuseMailPort(465);
    EXPECT_EQ(o.Endings(), 1);
    ASSERT_EQ(o.failures.size(), 1U);
    const std::string failure = vb::Trim(vb::Replace(o.failures[0], "\r\n", ""));
    const std::string start = "The secure connection to 127.0.0.1 failed (";
    EXPECT_EQ(failure.rfind(start, 0), 0U) << failure;
    EXPECT_GT(failure.size(), start.size() + 2) << failure;
    EXPECT_EQ(failure.substr(failure.size() - 2), ").") << failure;
}

// ---- the session's rules ---------------------------------------------------------------------

TEST(clsMail, AnOpenSessionCarriesTwoSendsWithoutANewGreetingOrQuit) {
    ScriptedPeer peer;
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, peer.port());
    // Connect opens the session up front. The two Sends then reuse it, so neither greets again nor
    // sends QUIT; only Disconnect closes it with QUIT.
    ASSERT_TRUE(m.Connect());
    m.Send();
    m.Send();
    EXPECT_EQ(o.successes, 2);
    auto commands = peer.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "EHLO example.org"), 1);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "MAIL FROM: <pool@example.org>"), 2);
    EXPECT_FALSE(contains(commands, "QUIT"));
    m.Disconnect();
    EXPECT_EQ(peer.Commands().back(), "QUIT");
}

// EHLO and HELO always name the client: the sender's domain, else this
// computer's name, else the connection's own address. A refused EHLO,
// whatever its 5xx code, is followed by HELO with the same name.
TEST(clsMail, TheGreetingAlwaysNamesTheClientAndARefusedEhloFallsBackToHelo) {
    // Read once; the "*" rows accept this name or the address literal.
    const std::string host = net::GetHostName();
    struct Case {
        const char* name;
        const char* from;
        std::string script;
        std::vector<std::string> greetings;  // "*" = this computer's name or its address literal
        std::string failure;                 // "" = delivered
    };
    const std::vector<Case> cases = {
        {"the sender's domain", "pool@example.org", "{}", {"EHLO example.org"}, ""},
        {"no sender yet", "", "{}", {"EHLO *"}, ""},
        {"501 to EHLO",
         "pool@example.org",
         R"({"replies": {"EHLO": "501 Syntax: EHLO hostname\r\n"}})",
         {"EHLO example.org", "HELO example.org"},
         ""},
        {"500 to EHLO", "", R"({"replies": {"EHLO": "500 unknown command\r\n"}})", {"EHLO *", "HELO *"}, ""},
        {"HELO refused as well",
         "pool@example.org",
         R"({"replies": {"EHLO": "501 Syntax: EHLO hostname\r\n", "HELO": "501 Syntax: HELO hostname\r\n"}})",
         {"EHLO example.org", "HELO example.org"},
         "Syntax: HELO hostname\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.script);
        Outcome o;
        clsMail m;
        o.Watch(m);
        Address(m, peer.port());
        m.From(c.from);
        m.ConnectRetry(1);
        m.ConnectTimeout(5);
        m.MessageTimeout(5);
        m.Send();
        if (c.failure.empty())
            EXPECT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
        else
            EXPECT_EQ(o.failures, std::vector<std::string>{c.failure});
        const auto commands = peer.Commands();
        ASSERT_GE(commands.size(), c.greetings.size());
        for (size_t i = 0; i < c.greetings.size(); ++i) {
            const std::string& want = c.greetings[i];
            // Rows without a trailing '*' must match the command exactly.
            if (want.back() != '*') {
                EXPECT_EQ(commands[i], want);
                continue;
            }
            const std::string verb = want.substr(0, want.size() - 1);
            ASSERT_EQ(commands[i].rfind(verb, 0), 0U) << commands[i];
            const std::string named = commands[i].substr(verb.size());
            EXPECT_TRUE(named == host || named == "[127.0.0.1]") << named;
        }
        // MAIL FROM must follow the greetings exactly when the row expects delivery. When HELO is
        // also refused, the next command, if there is one, must not be MAIL FROM.
        EXPECT_EQ(commands.size() > c.greetings.size() && commands[c.greetings.size()].rfind("MAIL FROM", 0) == 0,
                  c.failure.empty());
    }
}

TEST(clsMail, LoginIsOfferedOnlyByAuthLoginAndAuthEqualsLoginMarksTheSender) {
    // Here AUTH appears only as "AUTH PLAIN LOGIN" and "AUTH=LOGIN". The session must skip its
    // login yet still add AUTH=<sender> to MAIL FROM.
    ScriptedPeer peer(R"({"replies": {"EHLO": "250-hello\r\n250-AUTH PLAIN LOGIN\r\n250 AUTH=LOGIN\r\n"}})");
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, peer.port());
    loginWith(m);
    m.ClearTextLogin(true);
    m.Send();
    EXPECT_EQ(o.successes, 1);
    EXPECT_TRUE(contains(o.statuses, "Login Not Supported by Host, Continuing..."));
    const auto commands = peer.Commands();
    EXPECT_TRUE(contains(commands, "EHLO example.org"));
    EXPECT_FALSE(contains(commands, "AUTH LOGIN"));
    EXPECT_TRUE(contains(commands, "MAIL FROM: <pool@example.org> AUTH=pool@example.org"));
}

// The AUTH and MAIL replies carry 334 prompts. The USER reply accepts the login with 235. Every
// other command gets 250.
TEST(clsMail, PromptsAreAnsweredOnlyDuringTheSendersOwnLogin) {
    // A prompt it cannot read gets "*"; a password prompt out of turn gets "*" too.
    ScriptedPeer peer(R"({"replies": {"AUTH": "334 Q2hhbGxlbmdlOg==\r\n", "USER": "235 fine\r\n",
                                      "MAIL": "334 UGFzc3dvcmQ6\r\n", "*": "250 ok\r\n"}})");
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, peer.port());
    loginWith(m);
    m.ClearTextLogin(true);
    m.Send();
    EXPECT_EQ(o.successes, 1) << (o.failures.empty() ? "" : o.failures[0]);
    // Lines are everything the peer received, including answers to prompts. Exactly two of them
    // are "*": one for the prompt during the login and one for the prompt after MAIL.
    const auto lines = peer.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*"), 2);
    EXPECT_FALSE(contains(lines, clsMail::EncodeBase64String(kPassword).substr(0, 16)));
    EXPECT_TRUE(contains(o.statuses, "Host Login OK!"));
}

TEST(clsMail, AServerThatHangsUpFailsTheSendAtOnce) {
    // The peer answers EHLO and then closes, and MAIL would get no reply at all. Only noticing the
    // close can end the send well before the one-minute default.
    ScriptedPeer peer(R"({"replies": {"EHLO": ["250 hello\r\n", "<close>"], "MAIL": null}})");
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, peer.port());
    QElapsedTimer clock;
    clock.start();
    m.Send();  // the default message time-out is a minute
    EXPECT_LT(clock.elapsed(), kBusyRoomMs);
    EXPECT_EQ(o.failures, std::vector<std::string>{"The SMTP Host closed the connection\r\n"});
    EXPECT_EQ(o.successes, 0);
}

TEST(clsMail, AWaitStartedBeforeMidnightLastsItsFullTime) {
    // A null greeting leaves the peer connected but silent, so the session waits out its whole
    // connect time-out.
    ScriptedPeer peer(R"({"greeting": null})");
    // Seconds since midnight: five before it, one more at every look.
    double now = 86395.0;
    double greeted = -1, failed = -1;
    Outcome o;
    clsMail m;
    o.Watch(m);
    Address(m, peer.port());
    m.ConnectRetry(1);
    // A 60-second wait at one fake second per look means about sixty looks, with no real minute
    // spent.
    m.ConnectTimeout(60);
    m.SecondsClock = [&now] {
        now += 1.0;
        if (now >= 86400.0) now -= 86400.0;
        return static_cast<float>(now);
    };
    // The wait ends where the session starts closing, before the failure is told.
    m.Status.Connect([&](const std::string& s) {
        // The wait runs from the greeting status to the closing status, so these two marks bound
        // it.
        if (s == "Initializing Communications...") greeted = now;
        if (s == "Closing Connection...") failed = now;
    });
    m.Send();
    ASSERT_EQ(o.failures.size(), 1U);
    EXPECT_EQ(o.failures[0], kTimeout);
    ASSERT_GE(greeted, 0);
    // A wrap is undone by adding a day. For example, greeted = 86397 and failed = 58 give 58 +
    // 86400 - 86397 = 61, which lies within 60 to 62.
    const double waited = failed + (failed < greeted ? 86400.0 : 0.0) - greeted;
    EXPECT_GE(waited, 60.0);
    EXPECT_LE(waited, 62.0);
}
