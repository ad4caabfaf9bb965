// The network layer: the socket control against an in-process server, host
// look-ups, the echo, content types, the zone bias and the mail program's
// automation object (with a stand-in mail program on PATH).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <netinet/in.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/ContentTypes.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/MailProgram.h"
#include "platform/net/Resolver.h"
#include "platform/net/TestHooks.h"
#include "platform/net/Winsock.h"
#include "platform/net/ZoneBias.h"
#include "platform/vb/Error.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Polls `done` while running the Qt event loop in slices of up to 20 ms until it holds or `ms` has
// passed. It tests `done` once more at the end, so a condition met during the last slice still
// counts. Queued socket and process signals are only delivered inside these processEvents calls.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The control's events as they arrive.
struct Recorded {
    int connects = 0, closes = 0;
    std::vector<int32_t> errors;
    std::vector<std::string> errorTexts;
    int64_t progressSent = 0;
    explicit Recorded(net::Winsock& s) {
        s.ConnectEvent.Connect([this] { ++connects; });
        s.CloseEvent.Connect([this] { ++closes; });
        s.ErrorEvent.Connect([this](int32_t n, const std::string& d) {
            errors.push_back(n);
            errorTexts.push_back(d);
        });
        // Sums the first argument of each progress event. The round trip below expects the total
        // to reach exactly the number of bytes the peer received.
        s.SendProgress.Connect([this](int32_t sent, int32_t) { progressSent += sent; });
    }
};

}  // namespace

// Checks a full round trip against a local QTcpServer: connect, send text and bytes, receive a
// reply, then see the peer close.
TEST(Winsock, ConnectsSendsInTheAnsiCodePageReceivesAndSeesThePeerClose) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    net::Winsock sock;
    Recorded events(sock);
    std::string received;
    sock.DataArrival.Connect([&](int32_t) {
        std::string part;
        sock.GetData(part);
        received += part;
    });
    EXPECT_EQ(sock.State(), net::sckClosed);
    sock.RemoteHost("127.0.0.1");
    sock.RemotePort(server.serverPort());
    sock.Connect();
    // The client's connect event and the server's pending connection can arrive in either order,
    // so both are awaited together.
    ASSERT_TRUE(waitFor([&] { return events.connects == 1 && server.hasPendingConnections(); }));
    EXPECT_EQ(sock.State(), net::sckConnected);
    QTcpSocket* peer = server.nextPendingConnection();

    // The text is given as UTF-8 and goes out in the ANSI code page. That is 10 bytes in ("price
    // ", two bytes, CR LF), but only 9 on the wire.
    sock.SendData(std::string("price \xC2\xBD\r\n"));  // "½" is one byte, 0xBD
    // Byte vectors go out unchanged. So 9 + 2 = 11 bytes in all reach the peer, which is the size
    // awaited next.
    sock.SendData(std::vector<uint8_t>{0x00, 0xFF});
    QByteArray got;
    ASSERT_TRUE(waitFor([&] {
        got += peer->readAll();
        return got.size() >= 11;
    }));
    EXPECT_EQ(got, QByteArray("price \xBD\r\n\x00\xFF", 11));
    EXPECT_TRUE(waitFor([&] { return events.progressSent == 11; }));

    // The peer sends 10 bytes in the code page. GetData gives them back as UTF-8, in which the
    // single 0xBD byte becomes two bytes again.
    peer->write("250 ok \xBD\r\n");
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return received.size() >= 10; }));
    EXPECT_EQ(received, "250 ok \xC2\xBD\r\n");

    peer->close();
    ASSERT_TRUE(waitFor([&] { return events.closes == 1; }));
    // After the peer's close the control stays in sckClosing until the program itself calls Close.
    EXPECT_EQ(sock.State(), net::sckClosing);
    EXPECT_TRUE(events.errors.empty());
    sock.Close();
    EXPECT_EQ(sock.State(), net::sckClosed);
}

// A connect to a port that refuses raises the error event, moves to sckError, and never fires the
// connect event.
TEST(Winsock, ARefusedConnectionRaisesErrorAndStateNine) {
    net::Winsock sock;
    Recorded events(sock);
    sock.RemoteHost("127.0.0.1");
    // The test relies on the port that tktest::RefusedPort provides answering with a refusal.
    const tktest::RefusedPort refused;
    sock.RemotePort(refused.port());
    sock.Connect();
    ASSERT_TRUE(waitFor([&] { return !events.errors.empty(); }));
    EXPECT_EQ(events.errors[0], net::sckConnectionRefused);
    EXPECT_FALSE(events.errorTexts[0].empty());
    EXPECT_EQ(sock.State(), net::sckError);
    EXPECT_EQ(events.connects, 0);
    sock.Close();
    EXPECT_EQ(sock.State(), net::sckClosed);
}

// net::testhooks::MapPort redirects connects aimed at one port to another. The control still
// reports the port it was given.
TEST(Winsock, AMappedPortSendsTheConnectionElsewhere) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const tktest::RefusedPort refused;
    const int32_t wellKnown = refused.port();
    net::testhooks::MapPort(wellKnown, server.serverPort());
    net::Winsock sock;
    Recorded events(sock);
    sock.RemoteHost("127.0.0.1");
    sock.RemotePort(wellKnown);
    sock.Connect();
    EXPECT_TRUE(waitFor([&] { return events.connects == 1; }));
    EXPECT_EQ(sock.RemotePort(), wellKnown);
    // Mapping to 0 removes the entry, after which MappedPort returns the port itself.
    net::testhooks::MapPort(wellKnown, 0);
    EXPECT_EQ(net::testhooks::MappedPort(wellKnown), wellKnown);
}

TEST(NetLookup, NamesAndDottedAddressesResolveAndImpossibleNamesAreNotLookedUp) {
    using Bytes = std::array<uint8_t, 4>;
    // Both the name and the dotted form come back as the four address bytes in network order.
    EXPECT_EQ(net::LookupIPv4("localhost"), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(net::LookupIPv4("127.0.0.1"), (Bytes{127, 0, 0, 1}));
    // Names with empty labels, spaces, punctuation or control characters are expected to yield no
    // value rather than a failed look-up.
    for (const char* impossible : {"", "bad host!", "a..b", ".lead", "semi;colon", "new\nline"})
        EXPECT_FALSE(net::LookupIPv4(impossible).has_value()) << impossible;
    EXPECT_FALSE(net::GetHostName().empty());
}

TEST(NetContentTypes, ExtensionsFindTheirTypesInAnyCase) {
    EXPECT_EQ(net::ContentTypeOf(".txt"), "text/plain");
    EXPECT_EQ(net::ContentTypeOf(".TXT"), "text/plain");
    EXPECT_EQ(net::ContentTypeOf(".pdf"), "application/pdf");
    // Unknown extensions, a lone dot, an empty string and an extension without its dot all give an
    // empty optional.
    for (const char* none : {".nosuchextension", ".", "", "txt"}) EXPECT_FALSE(net::ContentTypeOf(none)) << none;
}

// The bias is minutes to add to local time to reach UTC. In POSIX TZ strings a positive offset
// lies west, so "EST5" gives 5 × 60 = 300 and "IST-5:30" gives -(5 × 60 + 30) = -330.
TEST(NetZoneBias, TheBiasIsMinutesToAddToLocalTime) {
    // The caller's TZ is copied before the loop overwrites it, so it can be restored or unset
    // afterwards.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    const struct {
        const char* tz;
        int32_t bias;
    } cases[] = {{"UTC0", 0}, {"EST5", 300}, {"CET-1", -60}, {"IST-5:30", -330}, {"NST3:30", 210}};
    for (const auto& c : cases) {
        ::setenv("TZ", c.tz, 1);
        EXPECT_EQ(net::ZoneBias(), c.bias) << c.tz;
    }
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
}

TEST(NetEcho, LoopbackAnswersWithTheSameData) {
    // Opens a probe socket only to learn whether this user may send ICMP: first the unprivileged
    // datagram kind, then raw. The probe is closed at once.
    const int dgram = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const int raw = dgram < 0 ? ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1;
    if (dgram < 0 && raw < 0) GTEST_SKIP() << "this system allows no ICMP socket to this user";
    ::close(dgram >= 0 ? dgram : raw);
    // The payload mixes letters with high and control bytes. The reply must carry every byte back
    // unchanged, and DataSize must equal its length.
    const std::string data = "abcdefghijklmnopqrstuvwxyz\x01\xFF\x80xyz!";
    const net::EchoReply reply = net::IcmpSendEcho({127, 0, 0, 1}, data, 1000);
    EXPECT_EQ(reply.Status, net::IP_SUCCESS);
    EXPECT_EQ(reply.Address, (std::array<uint8_t, 4>{127, 0, 0, 1}));
    EXPECT_EQ(reply.Data, data);
    EXPECT_EQ(reply.DataSize, data.size());
}

// ---- the mail program ----------------------------------------------------------------

namespace {

// A stand-in mail program first on PATH: it writes its arguments, each
// followed by a zero byte, to the file named by TK_FAKE_MAIL_LOG.
class FakeMailProgram {
public:
    // The stand-in ends with `status`, as the launcher does when the mail program did (0) or did not take the message.
    explicit FakeMailProgram(int status = 0) {
        // The script is named as the desktop's mail launcher and placed in a fresh scratch folder.
        const auto script = dir_ / "xdg-email";
        // The arguments go to a temporary file first and are then renamed into place. Arguments()
        // waits only for the log to exist, so this keeps it from reading a half-written file.
        std::ofstream(script)
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$TK_FAKE_MAIL_LOG.tmp\"\n"
               "mv \"$TK_FAKE_MAIL_LOG.tmp\" \"$TK_FAKE_MAIL_LOG\"\nexit "
            << status << "\n";
        // The script needs owner execute permission, or PATH look-up cannot run it.
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (dir_.path().string() + ":" + savedPath_).c_str(), 1);
        ::setenv("TK_FAKE_MAIL_LOG", log().c_str(), 1);
    }
    // Only PATH is put back; TK_FAKE_MAIL_LOG is left set.
    ~FakeMailProgram() { ::setenv("PATH", savedPath_.c_str(), 1); }
    std::string log() const { return (dir_ / "args.log").string(); }
    // Waits up to five seconds for the log, then splits it on zero bytes. This returns one string
    // per argument, even for arguments with spaces or newlines.
    std::vector<std::string> Arguments() const {
        waitFor([&] { return fs::exists(log()); });
        std::ifstream in(log(), std::ios::binary);
        std::vector<std::string> args;
        std::string arg;
        while (std::getline(in, arg, '\0')) args.push_back(arg);
        return args;
    }

private:
    tktest::ScratchDir dir_{"tk-mailprog"};
    std::string savedPath_;
};

}  // namespace

// Display must pass each field as its own argument, with no shell in between. The attachment must
// be a private copy that outlives the caller's file.
TEST(NetMailProgram, DisplayStartsTheMailProgramWithAnArgumentListAndAPrivateCopy) {
    FakeMailProgram program;
    tktest::ScratchDir files("tk-attach");
    const auto original = files / "report.txt";
    std::ofstream(original) << "week one\r\n";

    auto app = net::MailApplication::Create("Outlook.application");
    auto item = app->CreateItem(net::olMailItem);
    item->To = "a@example.org; b o@example.net";
    // Shell syntax in the subject must reach the program as plain text. The expected list compares
    // it byte for byte.
    item->Subject = "Standings; $(touch /tmp/x) `id`";
    item->Body = "Line 1\r\n\"quoted\" & more\r\n\r\n";
    item->AddAttachment(original.string());
    fs::remove(original);  // the caller deletes its file once the item has taken it
    item->Display();

    const auto& copies = item->AttachmentCopies();
    ASSERT_EQ(copies.size(), 1U);
    const std::vector<std::string> expected = {
        "--utf8",   "--subject", item->Subject, "--body",
        item->Body, "--attach",  copies[0],     "mailto:a@example.org,b%20o@example.net"};
    EXPECT_EQ(program.Arguments(), expected);
    std::ifstream copy(copies[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "week one\r\n");
    // The copy keeps the original file name.
    EXPECT_EQ(fs::path(copies[0]).filename(), "report.txt");
    struct stat info{};
    // The folder two levels above the copy is expected to be readable by its owner only (mode
    // 0700).
    ASSERT_EQ(::stat(fs::path(copies[0]).parent_path().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
}

// Both a missing launcher and an identifier other than the mail application raise error 429. The
// lambda returns 0 if Create does not throw.
TEST(NetMailProgram, NoMailProgramOrAnUnknownIdentifierIsError429) {
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    tktest::ScratchDir empty("tk-nopath");
    ::setenv("PATH", empty.path().c_str(), 1);
    auto number = [](const std::string& id) {
        try {
            net::MailApplication::Create(id);
        } catch (const vb::Error& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(number("Outlook.application"), net::kErrCannotCreateObject);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(number("Word.Application"), net::kErrCannotCreateObject);
}

// Exit status 3 from the launcher becomes a vb::Error whose text names the reason. Destroying the
// item afterwards still removes its attachment copy.
TEST(NetMailProgram, ALauncherThatFailsIsAnErrorWithItsReasonAndTheCopiesGo) {
    FakeMailProgram program(3);
    tktest::ScratchDir files("tk-attach");
    const auto original = files / "notes.txt";
    std::ofstream(original) << "x";
    std::string copy;
    {
        // The identifier is matched without regard to case ("outlook.application" works here).
        auto item = net::MailApplication::Create("outlook.application")->CreateItem(net::olMailItem);
        item->To = "a@example.org";
        item->AddAttachment(original.string());
        copy = item->AttachmentCopies().at(0);
        try {
            item->Display();
            ADD_FAILURE() << "a failed hand-over passed as shown";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Description(),
                      "The message could not be handed to the mail program: no mail program is set up on this "
                      "desktop.");
        }
    }
    // The copy is gone once the item's scope has ended, even though Display failed.
    EXPECT_FALSE(fs::exists(copy));
}

// A launcher that ends at once ends inside Display's own wait; the item must
// still read its status afterwards, every time, whether it took the message
// or not.
TEST(NetMailProgram, ALauncherThatEndsAtOnceIsReadSafelyEveryTime) {
    // The rounds alternate between exit 0 and exit 4, to catch any race between the launcher
    // ending and its status being read.
    constexpr int kRounds = 200;
    tktest::ScratchDir dir("tk-launchers");
    auto standIn = [&](int status) {
        const auto script = dir / ("exit" + std::to_string(status));
        std::ofstream(script) << "#!/bin/sh\nexit " << status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    };
    const std::string takes = standIn(0), refuses = standIn(4);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const bool refused = round % 2 == 1;
        // MailItem is built directly with the path of the launcher to run, bypassing PATH and
        // MailApplication.
        net::MailItem item(refused ? refuses : takes);
        item.To = "a@example.org";
        try {
            item.Display();
            EXPECT_FALSE(refused) << "a refused hand-over passed as shown";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(refused) << e.Description();
            EXPECT_EQ(e.Description(), "The message could not be handed to the mail program: the mail program failed.");
        }
        // Stops at the first failing round, so one fault does not produce up to 200 reports.
        if (HasFailure()) break;
    }
}

// An item that was never displayed still deletes the copies it made in AddAttachment when it is
// destroyed.
TEST(NetMailProgram, CopiesOfAnItemNeverShownAreRemovedWithIt) {
    FakeMailProgram program;
    tktest::ScratchDir files("tk-attach");
    const auto original = files / "notes.txt";
    std::ofstream(original) << "x";
    std::string copy;
    {
        auto item = net::MailApplication::Create("outlook.application")->CreateItem(net::olMailItem);
        item->AddAttachment(original.string());
        copy = item->AttachmentCopies().at(0);
        EXPECT_TRUE(fs::exists(copy));
    }
    EXPECT_FALSE(fs::exists(copy));
}
