// The mail sender: its properties and deferred errors, the address and host
// checks, the encoders, the message format byte for byte (through a scripted
// peer that keeps the wire bytes, and through a real server that parses
// them), the SMTP conversation with TLS and login, and its failures.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mail/clsMail.h"
#include "platform/forms/Globals.h"
#include "platform/net/Resolver.h"
#include "platform/net/TestHooks.h"
#include "platform/vb/Date.h"
#include "tests/mail/MailPeers.h"
#include "tests/support/TestPaths.h"

using namespace mailtest;

namespace {

// Fills n bytes with (i * 7 + seed) & 0xFF, so runs mix every byte value without being random; for
// example i = 37 gives 259 & 0xFF = 3.
std::string bytes(size_t n, int seed = 0) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
    return s;
}

std::string writeFile(const tktest::ScratchDir& dir, const std::string& name, const std::string& content) {
    const auto path = dir / name;
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// A reserved name that never resolves.
constexpr const char* kUnresolvable = "tk-no-such-host.invalid";

// A sender that files nothing itself: the Send of a pre-send failure needs no server.
std::string failureOf(clsMail& m) {
    // Outcome watches the sender's end events; exactly one ending is expected per Send, whichever
    // way it ends.
    Outcome o;
    o.Watch(m);
    m.Send();
    EXPECT_EQ(o.Endings(), 1);
    // Deferred messages arrive as a single failure text, each ending in CRLF, so only the first
    // entry is returned; the cases compare that whole text.
    return o.failures.empty() ? std::string("(no failure)") : o.failures[0];
}

}  // namespace

// ---- properties and deferred errors ---------------------------------------------------

TEST(clsMail, DefaultsAndRangeRules) {
    clsMail m;
    EXPECT_EQ(m.SMTPPort(), 25);
    EXPECT_EQ(m.SMTPHostValidation(), 3);
    EXPECT_EQ(m.EmailAddressValidation(), 1);
    EXPECT_EQ(m.Delimiter(), ";");
    EXPECT_EQ(m.Priority(), 3);
    // Out-of-range values are ignored, not clamped: 0 and 21 leave the retry count at 5, and 0,
    // 121, 600 and -10 leave the timeout at 10, while 120 is accepted.
    for (int32_t bad : {0, 21}) m.ConnectRetry(bad);
    for (int32_t bad : {0, 121, 600, -10}) m.ConnectTimeout(bad);
    EXPECT_EQ(m.ConnectRetry(), 5);
    EXPECT_EQ(m.ConnectTimeout(), 10);
    m.ConnectTimeout(120);
    EXPECT_EQ(m.ConnectTimeout(), 120);
    // Zero is ignored and a negative value is taken as its magnitude: -30 gives 30 and -INT32_MAX
    // gives INT32_MAX. INT32_MIN is ignored because its magnitude does not fit in int32_t.
    for (int32_t bad : {0, INT32_MIN}) m.MessageTimeout(bad);
    EXPECT_EQ(m.MessageTimeout(), 60);
    m.MessageTimeout(-30);
    EXPECT_EQ(m.MessageTimeout(), 30);
    m.MessageTimeout(-INT32_MAX);
    EXPECT_EQ(m.MessageTimeout(), INT32_MAX);
    // Only the first character of a longer delimiter is kept.
    m.Delimiter(",;");
    EXPECT_EQ(m.Delimiter(), ",");
}

TEST(clsMail, FiledMessagesReachSendFailedTogetherAndNothingIsSent) {
    tktest::ScratchDir dir("tk-mailprops");
    const std::string present = writeFile(dir, "present.txt", "x");
    struct Case {
        const char* name;
        std::function<void(clsMail&)> setup;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"port 0 files its message and keeps 25",
         [](clsMail& m) {
             // An invalid port does not change the stored value; the error is filed and comes out
             // only at Send.
             const int32_t before = m.SMTPPort();
             m.SMTPPort(0);
             EXPECT_EQ(m.SMTPPort(), before);
         },
         "Invalid Remote Port\r\n"},
        {"a later valid port withdraws it", [](clsMail& m) { m.SMTPPort(0), m.SMTPPort(587); }, ""},
        {"an invalid item in the list", [](clsMail& m) { m.Recipient("bob@example.org;bad"); },
         "Missing or Invalid Recipient E-mail Address\r\n"},
        {"set again to a valid list",
         [](clsMail& m) { m.Recipient("bob@example.org;bad"), m.Recipient("bob@example.org"); }, ""},
        {"no validation files nothing",
         [](clsMail& m) { m.EmailAddressValidation(0), m.Recipient("bob@example.org;bad"); }, ""},
        {"an empty list is refused at Send", [](clsMail& m) { m.Recipient(""); },
         "No Recipient E-mail Address Specified\r\n"},
        {"100 addresses pass",
         [](clsMail& m) {
             std::string to, cc, bcc;
             for (int i = 0; i < 60; ++i) to += (i ? ";" : "") + std::string("t") + std::to_string(i) + "@x.org";
             for (int i = 0; i < 30; ++i) cc += (i ? ";" : "") + std::string("c") + std::to_string(i) + "@x.org";
             for (int i = 0; i < 10; ++i) bcc += (i ? ";" : "") + std::string("b") + std::to_string(i) + "@x.org";
             m.Recipient(to), m.CcRecipient(cc), m.BccRecipient(bcc);
         },
         ""},
        {"101 do not",
         [](clsMail& m) {
             std::string to;
             for (int i = 0; i < 101; ++i) to += (i ? ";" : "") + std::string("t") + std::to_string(i) + "@x.org";
             m.Recipient(to);
         },
         "Too many recipients\r\n"},
        {"a missing file after an existing one",
         [&](clsMail& m) {
             m.Attachment(present + ";" + (dir / "missing.txt").string());
             EXPECT_EQ(m.AttachmentCount(), 2);
         },
         "The file you tried to attach does not exist\r\n"},
        {"two messages in the order filed", [](clsMail& m) { m.From("nobody"), m.SMTPPort(70000); },
         "Missing or Invalid Sender E-mail Address\r\nInvalid Remote Port\r\n"},
        {"HTML needs MIME", [](clsMail& m) { m.AsHTML(true), m.EncodeType(1); },
         "Sending HTML requires MIME encoding\r\n"},
        // Any encoding but MIME sends no MIME headers.
        {"HTML needs MIME whatever else is set", [](clsMail& m) { m.AsHTML(true), m.EncodeType(2); },
         "Sending HTML requires MIME encoding\r\n"},
        {"a list's items stay whole", [](clsMail& m) { m.Recipient(std::vector<std::string>{"bob@example.org;bad"}); },
         "Missing or Invalid Recipient E-mail Address\r\n"},
        {"a host that cannot resolve", [](clsMail& m) { m.SMTPHost("no such host!"); }, "Invalid Host Name\r\n"},
        {"a command hidden in an address",
         [](clsMail& m) { m.Recipient("bob@example.org>\r\nRCPT TO:<victim@example.com"); },
         "Missing or Invalid Recipient E-mail Address\r\n"},
        {"the same with validation off is still refused at Send",
         [](clsMail& m) { m.EmailAddressValidation(0), m.CcRecipient("c@example.org>\r\nDATA"); },
         "Invalid Cc: Recipient E-mail Address\r\n"},
    };
    // Each case uses a fresh sender so filed errors cannot carry over between cases. An empty
    // expected failure means Send went past its own checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsMail m;
        // The sender is aimed at a port that refuses connections. One retry and a one-second
        // timeout keep the cases that do connect short.
        Address(m, tktest::ProcessRefusedPort());
        m.ConnectRetry(1);
        m.ConnectTimeout(1);
        c.setup(m);
        const std::string failure = failureOf(m);
        if (c.failure.empty())
            // Nothing filed: the send went ahead and met the closed port.
            EXPECT_NE(failure.find("refused"), std::string::npos) << failure;
        else
            EXPECT_EQ(failure, c.failure);
    }
}

TEST(clsMail, ListsJoinWithTheCurrentDelimiterAndValuesAreNormalised) {
    clsMail m;
    m.Recipient("a@x.org;b@x.org");
    // The list is stored as items, not as text, so reading it back joins the items with whichever
    // delimiter is current, here the comma.
    m.Delimiter(",;");
    EXPECT_EQ(m.Recipient(), "a@x.org,b@x.org");
    m.ContentBase("HTTP://server\\folder");
    EXPECT_EQ(m.ContentBase(), "HTTP://server/folder/");
    m.ContentBase("server\\folder");
    EXPECT_EQ(m.ContentBase(), "http://server/folder/");
    m.Priority(2);
    EXPECT_EQ(m.Priority(), 2);
    {
        // LocalHostName overrides this computer's name only for the life of the object, which is
        // why it sits in its own block.
        const LocalHostName local("127.0.0.1");
        m.SMTPHost("");  // an empty host becomes this computer's name
        EXPECT_EQ(m.SMTPHost(), "127.0.0.1");
    }
    // Surrounding spaces are trimmed before the host is checked and stored.
    m.SMTPHost("  127.0.0.1  ");
    EXPECT_EQ(m.SMTPHost(), "127.0.0.1");
    // A computer whose own name does not resolve has no default host: the
    // last good one stays and the error is filed.
    const LocalHostName unresolvable(kUnresolvable);
    m.SMTPHost("");
    EXPECT_EQ(m.SMTPHost(), "127.0.0.1");
    // The deferred error from the failed default host reaches Send even though a valid host is
    // still stored.
    EXPECT_EQ(failureOf(m), "Invalid Host Name\r\n");
}

TEST(clsMail, AddressAndHostChecks) {
    clsMail m;
    const struct {
        const char* address;
        bool valid;
    } addresses[] = {
        {"bob@example.org", true},    {"bob.example.org", false},     {"a@b@example.org", false},
        {"@example.org", false},      {"b ob@example.org", false},    {"bob@example.org\r\n", false},
        {"<bob@example.org>", false}, {"b\x01ob@example.org", false}, {"bob@club.info", true},
        {"bob@shop.BIZ", true},       {"bob@localhost", false},       {"bob@10.1.2.3", true},
    };
    // In this table a domain needs a dot (bob@localhost fails), a dotted IPv4 domain passes, and
    // spaces, control characters, angle brackets, line breaks and a second @ all fail.
    for (const auto& a : addresses) EXPECT_EQ(m.IsValidEmailAddress(a.address), a.valid) << a.address;
    // The explicit length keeps the embedded zero byte in the string; a plain C string would end
    // at it.
    EXPECT_FALSE(m.IsValidEmailAddress(std::string("b\0b@example.org", 15)));
    const struct {
        const char* host;
        bool valid;
    } hosts[] = {
        {"mail.example.co", true}, {"mail.example.o", true},     {"mail.example.x1", false}, {"localhost", false},
        {"239.255.255.255", true}, {"240.0.0.1", false},         {"10.0.0.256", false},      {"-1.-1.-1.-1", true},
        {"host.", true},           {" mail.example.com ", true},
    };
    // A last label containing a digit fails, while a one-letter label passes. Dotted addresses
    // fail above 239 in the first part or above 255 in any part.
    for (const auto& h : hosts) EXPECT_EQ(clsMail::IsValidHost(h.host), h.valid) << h.host;
    // The four parts are packed in network order into the low byte first: 192 = 0xC0 and 168 =
    // 0xA8 end up as 0x0201A8C0. An address with three parts gives 0.
    EXPECT_EQ(clsMail::DottedToAddress("192.168.1.2"), 0x0201A8C0U);
    EXPECT_EQ(clsMail::DottedToAddress("1.2.3"), 0U);
    std::string name;
    {
        const LocalHostName local("127.0.0.1");
        // With an empty name, the local computer's name is put into name and then resolved.
        EXPECT_EQ(m.GetIPAddress(name), "127.0.0.1");
        EXPECT_EQ(name, "127.0.0.1");
    }
    {
        const LocalHostName local(kUnresolvable);
        name.clear();
        // A name that does not resolve gives an empty address, but name still receives the local
        // name.
        EXPECT_EQ(m.GetIPAddress(name), "");
        EXPECT_EQ(name, kUnresolvable);
    }
    name = " localhost ";
    // A name passed in is trimmed in place before it is resolved.
    EXPECT_EQ(m.GetIPAddress(name), "127.0.0.1");
    EXPECT_EQ(name, "localhost");
}

// ---- encoders ---------------------------------------------------------------------------

TEST(clsMail, EncodersAndTheZoneText) {
    const auto b64 = [](const std::string& s) {
        const auto out = clsMail::EncodeBase64({s.begin(), s.end()});
        return std::string(out.begin(), out.end());
    };
    const std::string b57 = bytes(57), b58 = bytes(58);
    // 57 bytes fill exactly one 76-character line, so the output is Qt's Base64 plus one CRLF.
    EXPECT_EQ(b64(b57), QByteArray::fromStdString(b57).toBase64().toStdString() + "\r\n");
    const std::string full58 = QByteArray::fromStdString(b58).toBase64().toStdString();
    // 58 bytes give 80 characters (20 groups of 4), broken after 76 with a CRLF after each line;
    // the second line holds the remaining 4.
    EXPECT_EQ(b64(b58), full58.substr(0, 76) + "\r\n" + full58.substr(76) + "\r\n");
    EXPECT_EQ(full58.substr(76).size(), 4U);
    EXPECT_EQ(clsMail::EncodeBase64String(""), "");
    // The UTF-8 input reaches the encoder as one byte, so the text is converted to the ANSI code
    // page before encoding.
    EXPECT_EQ(clsMail::EncodeBase64String("\xC2\xBD"), "vQ==\r\n");  // "½" in the ANSI code page

    // The first character is the length plus 32 ('!' for 1 byte, 'M' for 45 bytes). Input of 64
    // bytes, over the 45-byte line, yields an empty string.
    EXPECT_EQ(clsMail::UUEncodeLine("a"), "!80==");
    EXPECT_EQ(clsMail::UUEncodeLine("ab"), "\"86(=");
    EXPECT_EQ(
        clsMail::UUEncodeLine(std::string(45, 'A')), "M" + std::string() + [] {
            std::string s;
            for (int i = 0; i < 15; ++i) s += "04%!";
            return s;
        }());
    EXPECT_EQ(clsMail::UUEncodeLine(std::string(64, 'A')), "");
    // Zero sextets are written as '`' rather than space, and '#' is 32 + 3.
    EXPECT_EQ(clsMail::UUEncodeLine(std::string(3, '\0')), "#````");

    const struct {
        const char* in;
        const char* out;
    } decodes[] = {{"VXNlcm5hbWU6", "Username:"},
                   {"UGFzc3dvcmQ6", "Password:"},
                   {"YQ==", "a"},
                   {"YWI=", "ab"},
                   {"bad!", ""},
                   {"", ""}};
    // Input that is not valid Base64 decodes to an empty string, as empty input does.
    for (const auto& d : decodes) EXPECT_EQ(clsMail::DecodeBase64(d.in), d.out) << d.in;

    const struct {
        int32_t bias;
        const char* text;
    } zones[] = {{300, "-0500"}, {-60, "+0100"}, {-330, "+0530"}, {0, "+0000"}, {210, "-0330"}};
    // The bias is in minutes with the opposite sign to the offset: 300 gives -0500, and 210 = 3 h
    // 30 min gives -0330.
    for (const auto& z : zones) EXPECT_EQ(clsMail::TimeZoneTextOf(z.bias), z.text) << z.bias;
}

TEST(clsMail, PrepareMessage) {
    std::string words;
    // The input is 200 ten-character words. The last space at or before column 998 is at index
    // 989, so each piece is 990 characters.
    for (int i = 0; i < 200; ++i) words += "abcdefghi ";
    const std::string solid(2000, 'x');
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"empty", "", ""},
        {"a dot line is doubled", "Hello\r\n.", "Hello\r\n.."},
        {"CR alone is the line break", "a\r.b", "a\r..b"},
        {"one line", ".x", "..x"},
        {"long lines break after a space", words,
         words.substr(0, 990) + "\r\n" + words.substr(990, 990) + "\r\n" + words.substr(1980)},
        {"or after 998 characters", solid, solid.substr(0, 998) + "\r\n" + solid.substr(998, 998) + "\r\n" + "xxxx"},
        {"a piece starting with a dot", std::string(998, 'y') + ".z", std::string(998, 'y') + "\r\n..z"},
    };
    for (const auto& c : cases) EXPECT_EQ(clsMail::PrepareMessage(c.in), c.out) << c.name;

    clsMail m;
    // Setting the message turns bare LF into CRLF and dot-doubles, as PrepareMessage does.
    m.Message("one\n.\ntwo");  // a text box's bare line feeds
    EXPECT_EQ(m.Message(), "one\r\n..\r\ntwo");
    EXPECT_FALSE(m.EightBit());
    // A byte above 127 in the message sets EightBit.
    m.Message("Caf\xC3\xA9");
    EXPECT_TRUE(m.EightBit());
}
