// The message format byte for byte: one table of messages, made with a fixed
// clock and zone, compared with the bytes a scripted peer received between
// the go-ahead and the end of data; the same messages through a real server,
// whose mail parser must find no defect and the attachments equal to the files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "mail/clsMail.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Date.h"
#include "platform/vb/Strings.h"
#include "tests/mail/MailPeers.h"

using namespace mailtest;

namespace {

constexpr const char* kBoundary = "----_=_NextPart_000_00046366.78821759";
constexpr const char* kDate = "Date: Thu, 10 Dec 2026 18:55:02 +0100\r\n";
// A message's Message-ID differs from message to message: the golden texts
// hold this line where it stands, and the bytes sent are compared with it in
// its place once its form is checked (ReadMessageId).
constexpr const char* kMessageId = "Message-ID: <ID>\r\n";

std::string fileBytes(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

std::string base64Lines(const std::string& data) {
    const std::string all = QByteArray::fromStdString(data).toBase64().toStdString();
    std::string out;
    for (size_t i = 0; i < all.size(); i += 76) out += all.substr(i, 76) + "\r\n";
    return out;
}

// The header lines every MIME message of the table starts with.
std::string mimeHead(const std::string& to = "To: \"Bob\" <bob@example.org>\r\n",
                     const std::string& subject = "Subject: Week 1\r\n") {
    return std::string(kDate) + "From: \"Pool Office\" <pool@example.org>\r\n" + to + subject + kMessageId +
           "MIME-Version: 1.0\r\nX-Priority: 3\r\nX-MSMail-Priority: Normal\r\nX-Mailer: Mailsprout 6.105\r\n";
}

std::string textPart(const char* encoding = "7bit", const char* type = "text/plain;",
                     const char* charset = "iso-8859-1") {
    return std::string("Content-Type: ") + type + "\r\n\tcharset=\"" + charset +
           "\"\r\nContent-Transfer-Encoding: " + encoding + "\r\n";
}

// The golden peer takes 8-bit text, as the real server does, so that both see the same bytes.
constexpr const char* kEightBitPeer = R"({"replies": {"EHLO": "250-hello\r\n250-8BITMIME\r\n250 AUTH LOGIN\r\n"}})";

std::string multipartHead() {
    return std::string("Content-Type: multipart/mixed;\r\n\tboundary=\"") + kBoundary +
           "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" + kBoundary + "\r\n";
}

std::string base64Part(const std::string& name, const std::string& data) {
    return std::string("--") + kBoundary + "\r\nContent-Type: application/octet-stream;\r\n\tname=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n\tfilename=\"" + name +
           "\"\r\n\r\n" + base64Lines(data) + "\r\n";
}

struct Golden {
    using Setup = std::function<void(clsMail&, const tktest::ScratchDir&)>;
    using Files = std::vector<std::pair<std::string, std::string>>;  // file name, content
    Golden(const char* n, Setup s, std::string d, Files a = {})
        : name(n), setup(std::move(s)), data(std::move(d)), attachments(std::move(a)) {}
    const char* name;
    Setup setup;
    std::string data;  // what crosses the wire between the go-ahead and the end of data
    Files attachments;
};

std::string attach(const tktest::ScratchDir& dir, const std::string& name, const std::string& content) {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

std::vector<Golden> goldenMessages() {
    std::string words;
    for (int i = 0; i < 200; ++i) words += "abcdefghi ";
    const std::string a57 = fileBytes(57), a58 = fileBytes(58), a45(45, 'A');
    std::string uu45 = "M";
    for (int i = 0; i < 15; ++i) uu45 += "04%!";
    const std::string plainHead = std::string(kDate) +
                                  "From: \"Pool Office\" <pool@example.org>\r\nTo: \"Bob\" <bob@example.org>\r\n"
                                  "Subject: Week 1\r\n" +
                                  kMessageId;
    return {
        {"MIME without attachments", [](clsMail& m, auto&) { m.Message("Hello\r\n."); },
         mimeHead() + textPart() + "\r\nHello\r\n..\r\n\r\n"},
        {"MIME with 57 bytes",
         [a57](clsMail& m, const tktest::ScratchDir& d) { m.Attachment(attach(d, "a57.bin", a57)); },
         mimeHead() + multipartHead() + textPart() + "\r\nHello\r\n\r\n" + base64Part("a57.bin", a57) + "--" +
             kBoundary + "--\r\n",
         {{"a57.bin", a57}}},
        {"MIME with 58 bytes and a second file",
         [a58, a57](clsMail& m, const tktest::ScratchDir& d) {
             m.Attachment(attach(d, "a58.bin", a58) + ";" + attach(d, "b57.bin", a57));
         },
         mimeHead() + multipartHead() + textPart() + "\r\nHello\r\n\r\n" + base64Part("a58.bin", a58) +
             base64Part("b57.bin", a57) + "--" + kBoundary + "--\r\n",
         {{"a58.bin", a58}, {"b57.bin", a57}}},
        {"uuencode of 1 and 45 bytes",
         [a45](clsMail& m, const tktest::ScratchDir& d) {
             m.EncodeType(1);
             m.Attachment(attach(d, "one.bin", "a") + ";" + attach(d, "m45.bin", a45));
         },
         plainHead + "\r\nHello\r\n\r\nbegin 600 one.bin\r\n!80==\r\nend\r\nbegin 600 m45.bin\r\n" + uu45 +
             "\r\nend\r\n",
         {{"one.bin", "a"}, {"m45.bin", a45}}},
        {"HTML with a content base",
         [](clsMail& m, auto&) {
             m.AsHTML(true);
             m.ContentBase("server\\pool");
             m.Message("<b>Hello</b>");
         },
         mimeHead() + textPart("7bit", "text/html;") +
             "Content-Base: \"http://server/pool/\"\r\n\r\n<b>Hello</b>\r\n\r\n"},
        {"Cc with a short name list, Reply-to and a receipt",
         [](clsMail& m, auto&) {
             m.CcRecipient("carol@example.org;dan@example.org");
             m.CcDisplayName("Carol");
             m.ReplyToAddress("office@example.org");
             m.Receipt(true);
         },
         std::string(kDate) +
             "From: \"Pool Office\" <pool@example.org>\r\nTo: \"Bob\" <bob@example.org>\r\n"
             "Cc: \"Carol\" <carol@example.org>, \r\n    <dan@example.org>\r\nReply-to: <office@example.org>\r\n"
             "Subject: Week 1\r\n" +
             kMessageId +
             "MIME-Version: 1.0\r\nX-Priority: 3\r\nX-MSMail-Priority: Normal\r\n"
             "X-Mailer: Mailsprout 6.105\r\nDisposition-Notification-To: \"Pool Office\" <pool@example.org>\r\n" +
             textPart() + "\r\nHello\r\n\r\n"},
        {"empty names",
         [](clsMail& m, auto&) {
             m.Recipient("a@example.org;b@example.org;c@example.org");
             m.RecipientDisplayName(";Bee;");
         },
         mimeHead("To: <a@example.org>, \r\n    \"Bee\" <b@example.org>, \r\n     <c@example.org>\r\n") + textPart() +
             "\r\nHello\r\n\r\n"},
        {"a line of 2,000 characters", [words](clsMail& m, auto&) { m.Message(words); },
         mimeHead() + textPart() + "\r\n" + words.substr(0, 990) + "\r\n" + words.substr(990, 990) + "\r\n" +
             words.substr(1980) + "\r\n\r\n"},
        {"a lone dot line and bare line feeds", [](clsMail& m, auto&) { m.Message("one\n.\ntwo\n"); },
         mimeHead() + textPart() + "\r\none\r\n..\r\ntwo\r\n\r\n\r\n"},
        {"bare carriage returns", [](clsMail& m, auto&) { m.Message("one\r.\rtwo\r\nthree\r"); },
         mimeHead() + textPart() + "\r\none\r\n..\r\ntwo\r\nthree\r\n\r\n\r\n"},
        {"headers cannot be injected",
         [](clsMail& m, auto&) {
             m.FromDisplayName("Pool \"Office\"\r\nBcc: evil@example.com");
             m.RecipientDisplayName("Bob\\\r\nX-Evil: 1");
             m.Subject("Week 1\r\nBcc: evil@example.com");
         },
         std::string(kDate) + "From: \"Pool \\\"Office\\\"  Bcc: evil@example.com\" <pool@example.org>\r\n" +
             "To: \"Bob\\\\  X-Evil: 1\" <bob@example.org>\r\nSubject: Week 1  Bcc: evil@example.com\r\n" + kMessageId +
             "MIME-Version: 1.0\r\nX-Priority: 3\r\nX-MSMail-Priority: Normal\r\nX-Mailer: Mailsprout 6.105\r\n" +
             textPart() + "\r\nHello\r\n\r\n"},
        {"8-bit text in the ANSI code page", [](clsMail& m, auto&) { m.Message("Caf\xC3\xA9 \xC2\xBD"); },
         mimeHead() + textPart("8bit", "text/plain;", "windows-1252") + "\r\nCaf\xE9 \xBD\r\n\r\n"},
        // One letter the code page lacks: the whole text goes in UTF-8, and says so.
        {"text the ANSI code page cannot hold",
         [](clsMail& m, auto&) { m.Message("Caf\xC3\xA9 \xE2\x86\x92 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"); },
         mimeHead() + textPart("8bit", "text/plain;", "utf-8") +
             "\r\nCaf\xC3\xA9 \xE2\x86\x92 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\n\r\n"},
        {"uuencode with text the ANSI code page cannot hold",
         [](clsMail& m, auto&) {
             m.EncodeType(1);
             m.Message("\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82");
         },
         plainHead +
             "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: 8bit\r\n"
             "\r\n\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82\r\n\r\n"},
        // Long headers fold at blanks within 78 characters; a word too long
        // to fold goes as encoded words, which may be cut anywhere.
        {"a long subject folds at blanks",
         [](clsMail& m, auto&) {
             std::string subject = "Standings after week 1 for the office pool";
             for (int i = 1; i <= 5; ++i) subject += " and the member number 0" + std::to_string(i);
             m.Subject(subject);
         },
         mimeHead("To: \"Bob\" <bob@example.org>\r\n",
                  "Subject: Standings after week 1 for the office pool and the member number 01\r\n"
                  " and the member number 02 and the member number 03 and the member number 04\r\n"
                  " and the member number 05\r\n") +
             textPart() + "\r\nHello\r\n\r\n"},
        {"a subject word too long to fold", [](clsMail& m, auto&) { m.Subject("See " + std::string(100, 'x')); },
         mimeHead("To: \"Bob\" <bob@example.org>\r\n", "Subject: =?utf-8?Q?See_" + std::string(51, 'x') +
                                                           "?=\r\n =?utf-8?Q?" + std::string(49, 'x') + "?=\r\n") +
             textPart() + "\r\nHello\r\n\r\n"},
        {"a long display name folds inside its quotes",
         [](clsMail& m, auto&) {
             m.RecipientDisplayName("Robert the Treasurer of the Office Pool and Keeper of the Weekly Standings");
         },
         mimeHead("To: \"Robert the Treasurer of the Office Pool and Keeper of the Weekly\r\n"
                  " Standings\" <bob@example.org>\r\n") +
             textPart() + "\r\nHello\r\n\r\n"},
        // A text file says the charset its bytes are in; a long file name
        // goes in numbered pieces.
        {"text files in UTF-8 and windows-1252, and a long file name",
         [](clsMail& m, const tktest::ScratchDir& d) {
             m.Attachment(attach(d, "report.txt", "\xEF\xBB\xBFJos\xC3\xA9") + ";" + attach(d, "latin.txt", "Jos\xE9") +
                          ";" +
                          attach(d, "Standings_of_the_office_pool_after_week_one_with_every_member_2026.bin", "a"));
         },
         mimeHead() + multipartHead() + textPart() + "\r\nHello\r\n\r\n--" + kBoundary +
             "\r\nContent-Type: text/plain;\r\n\tcharset=\"utf-8\";\r\n\tname=\"report.txt\"\r\n"
             "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
             "\tfilename=\"report.txt\"\r\n\r\n" +
             base64Lines("\xEF\xBB\xBFJos\xC3\xA9") + "\r\n--" + kBoundary +
             "\r\nContent-Type: text/plain;\r\n\tcharset=\"windows-1252\";\r\n\tname=\"latin.txt\"\r\n"
             "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
             "\tfilename=\"latin.txt\"\r\n\r\n" +
             base64Lines("Jos\xE9") + "\r\n--" + kBoundary +
             "\r\nContent-Type: application/octet-stream;\r\n"
             "\tname*0*=utf-8''Standings_of_the_office_pool_after_week_one_with_every_memb;\r\n"
             "\tname*1*=er_2026.bin\r\n"
             "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
             "\tfilename*0*=utf-8''Standings_of_the_office_pool_after_week_one_with_every_;\r\n"
             "\tfilename*1*=member_2026.bin\r\n\r\n" +
             base64Lines("a") + "\r\n--" + kBoundary + "--\r\n",
         {{"report.txt", "\xEF\xBB\xBFJos\xC3\xA9"},
          {"latin.txt", "Jos\xE9"},
          {"Standings_of_the_office_pool_after_week_one_with_every_member_2026.bin", "a"}}},
        {"names, subject and file name outside ASCII",
         [](clsMail& m, const tktest::ScratchDir& d) {
             m.FromDisplayName(
                 "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
                 "ez");
             m.Recipient("bob@example.org;zoe@example.org");
             m.RecipientDisplayName("Bob;Zo\xC3\xAB \"Z\", Smith");
             m.Subject(
                 "R\xC3\xA9sultats de la semaine 1 \xE2\x80\x93 le classement g\xC3\xA9n\xC3\xA9ral et les gains");
             m.Attachment(attach(d, "R\xC3\xA9sum\xC3\xA9.txt", "abc"));
         },
         std::string(kDate) +
             "From: =?utf-8?Q?Jos=C3=A9_N=C3=BA=C3=B1ez?= <pool@example.org>\r\n"
             "To: \"Bob\" <bob@example.org>, \r\n    =?utf-8?Q?Zo=C3=AB_=22Z=22=2C?= Smith <zoe@example.org>\r\n"
             "Subject: =?utf-8?Q?R=C3=A9sultats_de_la_semaine_1_=E2=80=93_le_classement_?=\r\n"
             " =?utf-8?Q?g=C3=A9n=C3=A9ral_et_les_gains?=\r\n" +
             kMessageId +
             "MIME-Version: 1.0\r\nX-Priority: 3\r\nX-MSMail-Priority: Normal\r\nX-Mailer: Mailsprout 6.105\r\n" +
             multipartHead() + textPart() + "\r\nHello\r\n\r\n--" + kBoundary +
             "\r\nContent-Type: text/plain;\r\n\tname*=utf-8''R%C3%A9sum%C3%A9.txt\r\n"
             "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n"
             "\tfilename*=utf-8''R%C3%A9sum%C3%A9.txt\r\n\r\n" +
             base64Lines("abc") + "\r\n--" + kBoundary + "--\r\n",
         {{"R\xC3\xA9sum\xC3\xA9.txt", "abc"}}},
    };
}

// The Message-ID of a message as it crossed, checked to stand once in the
// header and in the standard form (RFC 5322 3.6.4: "<" dot-atom-text "@"
// dot-atom-text or a domain literal ">"), and replaced in `data` by the
// golden placeholder; "" when there is none.
std::string TakeMessageId(std::string& data) {
    static const std::regex form(
        R"(<[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@)"
        R"(([A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*|\[[!-Z^-~]*\])>)");
    const std::string field = "\r\nMessage-ID: ";
    const size_t headEnd = data.find("\r\n\r\n");
    const size_t at = data.find(field);
    if (at == std::string::npos || at > headEnd) {
        ADD_FAILURE() << "no Message-ID";
        return {};
    }
    const size_t again = data.find(field, at + 1);
    EXPECT_TRUE(again == std::string::npos || again > headEnd) << "a second Message-ID";
    const size_t start = at + field.size();
    const size_t end = data.find("\r\n", start);
    const std::string id = data.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    data.replace(start, end - start, "<ID>");
    return id;
}

std::string DomainOfMessageId(const std::string& id) {
    const size_t at = id.rfind('@');
    return at == std::string::npos ? std::string() : id.substr(at + 1, id.size() - at - 2);
}

// A sender with the golden clock and zone, addressed to the port.
struct GoldenSender {
    explicit GoldenSender(int32_t port) {
        const char* tz = std::getenv("TZ");
        hadZone = tz != nullptr;
        if (tz) savedZone = tz;
        ::setenv("TZ", "CET-1", 1);
        mail = std::make_unique<clsMail>();
        mail->NowClock = [] {
            return vb::Date(vb::DateSerial(2026, 12, 10).serial + vb::TimeSerial(18, 55, 2).serial);
        };
        forms::App.Version(6, 105, 0);
        Address(*mail, port);
        mail->ConnectTimeout(5);
        mail->MessageTimeout(10);
        outcome.Watch(*mail);
    }
    ~GoldenSender() {
        if (hadZone)
            ::setenv("TZ", savedZone.c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    Outcome outcome;
    std::unique_ptr<clsMail> mail;
    bool hadZone = false;
    std::string savedZone;
};

}  // namespace

TEST(clsMail, GoldenMessagesCrossTheWireByteForByte) {
    ScriptedPeer peer(kEightBitPeer);
    int n = 0;
    for (const auto& g : goldenMessages()) {
        SCOPED_TRACE(g.name);
        tktest::ScratchDir files("tk-golden");
        GoldenSender s(peer.port());
        g.setup(*s.mail, files);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        std::string data = peer.Data(++n);
        EXPECT_EQ(DomainOfMessageId(TakeMessageId(data)), "example.org");
        EXPECT_EQ(data, g.data);
    }
}

TEST(clsMail, GoldenMessagesParseCleanlyOnARealServer) {
    SmtpServer server;
    int n = 0;
    for (const auto& g : goldenMessages()) {
        SCOPED_TRACE(g.name);
        tktest::ScratchDir files("tk-golden");
        GoldenSender s(server.port());
        g.setup(*s.mail, files);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        const QJsonObject parsed = server.Message(++n);
        ASSERT_FALSE(parsed.isEmpty());
        EXPECT_TRUE(parsed["defects"].toArray().isEmpty())
            << QJsonDocument(parsed["defects"].toArray()).toJson().toStdString();
        // What the server saw is what crossed the wire, less the doubled dots.
        std::string expected = g.data;
        for (size_t at; (at = expected.find("\r\n..")) != std::string::npos;) expected.erase(at + 2, 1);
        std::string raw = server.RawMessage(n);
        EXPECT_EQ(DomainOfMessageId(TakeMessageId(raw)), "example.org");
        EXPECT_TRUE(raw == expected || raw + "\r\n" == expected) << raw;
        std::vector<std::pair<std::string, std::string>> files_seen;
        for (const auto& part : parsed["parts"].toArray()) {
            const auto o = part.toObject();
            if (!o["filename"].isString()) continue;
            files_seen.emplace_back(o["filename"].toString().toStdString(),
                                    QByteArray::fromBase64(o["payload"].toString().toLatin1()).toStdString());
        }
        for (const auto& uu : parsed["uu"].toArray()) {
            const auto o = uu.toObject();
            files_seen.emplace_back(o["name"].toString().toStdString(),
                                    QByteArray::fromBase64(o["data"].toString().toLatin1()).toStdString());
        }
        EXPECT_EQ(files_seen, g.attachments);
        const auto headers = parsed["headers"].toObject();
        EXPECT_FALSE(headers.contains("Bcc"));
        EXPECT_FALSE(headers.contains("X-Evil"));
    }
}

// Every message carries one Message-ID of the standard form, its own, under
// the sender's domain; a sender without a domain (checks off) names this
// computer, and a computer without a host name the address literal of the
// connection's end.
TEST(clsMail, EveryMessageCarriesOneMessageIdOfItsOwn) {
    SmtpServer server;
    ScriptedPeer peer;
    struct Case {
        const char* what;
        std::function<void(clsMail&, const tktest::ScratchDir&)> setup;
        const char* hostName;  // this computer's name, "" for the machine's own
        const char* domain;
        bool toServer;  // else to the scripted peer, which takes a sender without a domain
    };
    const Case cases[] = {
        {"a MIME message", [](clsMail&, auto&) {}, "", "example.org", true},
        {"a second one at the same second", [](clsMail&, auto&) {}, "", "example.org", true},
        {"uuencoded without MIME with a file",
         [](clsMail& m, const tktest::ScratchDir& d) {
             m.EncodeType(1);
             m.Attachment(attach(d, "one.bin", "a"));
         },
         "", "example.org", true},
        {"a receipt, Cc and a file",
         [](clsMail& m, const tktest::ScratchDir& d) {
             m.Receipt(true);
             m.CcRecipient("carol@example.org");
             m.Attachment(attach(d, "one.bin", "a"));
         },
         "", "example.org", true},
        {"a sender in a subdomain", [](clsMail& m, auto&) { m.From("pool@mail.office-pool.example.net"); }, "",
         "mail.office-pool.example.net", true},
        {"a sender without a domain",
         [](clsMail& m, auto&) {
             m.EmailAddressValidation(0);
             m.From("pool");
         },
         "pool-host.example", "pool-host.example", false},
        {"and a computer without a host name",
         [](clsMail& m, auto&) {
             m.EmailAddressValidation(0);
             m.From("pool");
         },
         "no host name!", "[127.0.0.1]", false},
    };
    std::set<std::string> ids;
    int delivered = 0, scripted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tktest::ScratchDir files("tk-message-id");
        LocalHostName host(c.hostName);
        GoldenSender s(c.toServer ? server.port() : peer.port());
        c.setup(*s.mail, files);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        if (c.toServer) {
            ASSERT_FALSE(server.Message(++delivered).isEmpty());
        }
        std::string data = c.toServer ? server.RawMessage(delivered) : peer.Data(++scripted);
        const std::string id = TakeMessageId(data);
        EXPECT_EQ(DomainOfMessageId(id), c.domain);
        EXPECT_TRUE(ids.insert(id).second) << "the Message-ID of an earlier message: " << id;
    }
}

namespace {

QJsonObject mailbox(const std::string& name, const std::string& address) {
    return QJsonObject{{"name", QString::fromStdString(name)}, {"address", QString::fromStdString(address)}};
}

}  // namespace

// What a mail reader shows of names, a subject and a file name with letters
// outside ASCII: exactly what the pool holds, however long, with a comma or
// quotes in a name.
TEST(clsMail, NamesSubjectAndFileNamesOutsideAsciiReachTheReaderIntact) {
    SmtpServer server;
    tktest::ScratchDir files("tk-names");
    const std::string sender =
        "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
        "ez \xE2\x80\x94 Tr\xC3\xA9sorier de la poule du bureau";
    const std::string zoe = "Zo\xC3\xAB \"Z\", Smith";
    const std::string carol = "Ca\xC5\x82ol \xE2\x82\xAC\xE2\x82\xAC";  // letters the ANSI code page lacks
    const std::string subject =
        "R\xC3\xA9sultats de la semaine 1 \xE2\x80\x93 le classement g\xC3\xA9n\xC3\xA9ral, les gains et \xC2\xBD "
        "point";
    const std::string file = "Classement g\xC3\xA9n\xC3\xA9ral de la semaine num\xC3\xA9ro un (d\xC3\xA9tail).txt";
    GoldenSender s(server.port());
    clsMail& m = *s.mail;
    m.FromDisplayName(sender);
    m.Recipient("bob@example.org;zoe@example.org");
    m.RecipientDisplayName("Bob;" + zoe);
    m.CcRecipient("carol@example.org");
    m.CcDisplayName(carol);
    m.Subject(subject);
    m.Message("Caf\xC3\xA9 \xC2\xBD");
    m.Attachment(attach(files, file, "data"));
    m.Send();
    ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
    const QJsonObject parsed = server.Message(1);
    ASSERT_FALSE(parsed.isEmpty());
    EXPECT_TRUE(parsed["defects"].toArray().isEmpty());
    const QJsonObject shown = parsed["shown"].toObject();
    ASSERT_FALSE(shown.contains("error")) << shown["error"].toString().toStdString();
    SCOPED_TRACE(QJsonDocument(shown).toJson().toStdString());
    EXPECT_EQ(shown["from"].toArray(), QJsonArray{mailbox(sender, "pool@example.org")});
    EXPECT_EQ(shown["to"].toArray(), (QJsonArray{mailbox("Bob", "bob@example.org"), mailbox(zoe, "zoe@example.org")}));
    EXPECT_EQ(shown["cc"].toArray(), QJsonArray{mailbox(carol, "carol@example.org")});
    EXPECT_EQ(shown["subject"].toString().toStdString(), subject);
    EXPECT_EQ(shown["filenames"].toArray(), QJsonArray{QString::fromStdString(file)});
    EXPECT_EQ(shown["texts"].toArray(), QJsonArray{QString::fromStdString("Caf\xC3\xA9 \xC2\xBD\r\n")});
    // The server takes 8-bit text, so the body goes as it is, announced as such.
    EXPECT_EQ(parsed["mail_options"].toArray(), QJsonArray{"BODY=8BITMIME"});
    // Every header line stays within 76 characters; nothing but ASCII crosses in a header.
    const std::string raw = server.RawMessage(1);
    const std::string head = raw.substr(0, raw.find("\r\n\r\n"));
    for (const auto& line : vb::Split(head, "\r\n")) {
        EXPECT_LE(line.size(), 76U) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x80; })) << line;
    }
}

// 8-bit text to a server that does not take it goes quoted-printable, and a
// reader gets back exactly the text: the "=", blanks at line ends, dots
// opening lines and lines far longer than the limit included.
TEST(clsMail, EightBitTextIsQuotedPrintableWhereTheServerDoesNotTakeIt) {
    ScriptedPeer peer;  // its EHLO reply lists no 8BITMIME
    std::string longLine;
    for (int i = 0; i < 30; ++i) longLine += "d\xC3\xA9j\xC3\xA0 ";
    const std::string text =
        "Caf\xC3\xA9 = 100% \xC2\xBD \r\n.\r\n.hidden\r\ntrailing blank \r\ntrailing tab\t\r\n" + longLine + "\r\nend";
    GoldenSender s(peer.port());
    s.mail->Message(text);
    s.mail->Send();
    ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
    const auto commands = peer.Commands();
    EXPECT_TRUE(std::find(commands.begin(), commands.end(), "MAIL FROM: <pool@example.org>") != commands.end());
    const std::string data = peer.Data(1);
    const std::string head = data.substr(0, data.find("\r\n\r\n") + 2);
    EXPECT_EQ(head.substr(head.find("Content-Type: ")), textPart("quoted-printable", "text/plain;", "windows-1252"));
    const std::string body = data.substr(data.find("\r\n\r\n") + 4);
    for (const auto& line : vb::Split(body, "\r\n")) {
        EXPECT_LE(line.size(), 76U) << line;
        EXPECT_TRUE(line.empty() || line[0] != '.') << "a dot opens a line: " << line;
        EXPECT_TRUE(line.empty() || (line.back() != ' ' && line.back() != '\t')) << "a blank ends a line: " << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x80; })) << line;
    }
    // What a reader makes of the bytes that crossed.
    tktest::ScratchDir dir("tk-qp");
    const auto eml = dir / "message.eml";
    std::ofstream(eml, std::ios::binary) << data;
    const QJsonObject shown = DescribeMessage(eml.string())["shown"].toObject();
    ASSERT_FALSE(shown.contains("error")) << shown["error"].toString().toStdString();
    EXPECT_EQ(shown["texts"].toArray(), QJsonArray{QString::fromStdString(text + "\r\n\r\n")});
}

// Members' names in Cyrillic, Greek, CJK and with an emoji, in a mail body and
// in the mailed report file, reach a reader whole: through a server that
// takes 8-bit text, through one that does not, and without MIME. The report
// file says which charset it is written in, whichever the writer chose.
TEST(clsMail, NamesInEveryScriptReachTheReaderWholeInBodyAndAttachment) {
    const std::vector<std::string> names = {
        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",  // Cyrillic
        "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82 \xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82",  // Greek
        "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E",                                   // CJK
        "\xF0\x9F\xA6\x8A Fox",                                                               // an emoji
        "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
        "ez",
    };
    std::string body = "Standings after week 1:";
    for (const auto& n : names) body += "\r\n" + n;
    tktest::ScratchDir files("tk-scripts");
    struct File {
        const char* name;
        std::string bytes;
        QJsonValue charset;  // as declared
        std::vector<std::string> holds;
    };
    const std::vector<File> reports = {
        {"report.txt", "\xEF\xBB\xBF" + body, "utf-8", names},
        {"plain.txt", body, "utf-8", names},
        {"latin.txt",
         "Jos\xE9 N\xFA\xF1"
         "ez",
         "windows-1252",
         {names.back()}},
        {"ascii.txt", "Bob", QJsonValue(), {"Bob"}},
    };
    std::string paths;
    for (const auto& f : reports) paths += (paths.empty() ? "" : ";") + attach(files, f.name, f.bytes);

    struct Route {
        const char* name;
        bool eightBitServer;
        int32_t encoding;
    };
    const Route routes[] = {{"a server that takes 8-bit text", true, 0},
                            {"a server that does not", false, 0},
                            {"uuencode without MIME", true, 1}};
    SmtpServer server;
    ScriptedPeer peer;  // its EHLO reply lists no 8BITMIME
    int delivered = 0, scripted = 0;
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        GoldenSender s(r.eightBitServer ? server.port() : peer.port());
        s.mail->EncodeType(r.encoding);
        s.mail->Message(body);
        s.mail->Attachment(paths);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        QJsonObject parsed;
        if (r.eightBitServer) {
            parsed = server.Message(++delivered);
        } else {
            tktest::ScratchDir dir("tk-scripts-qp");
            const auto eml = dir / "message.eml";
            std::ofstream(eml, std::ios::binary) << peer.Data(++scripted);
            parsed = DescribeMessage(eml.string());
        }
        ASSERT_FALSE(parsed.isEmpty());
        EXPECT_TRUE(parsed["defects"].toArray().isEmpty())
            << QJsonDocument(parsed["defects"].toArray()).toJson().toStdString();
        const QJsonObject shown = parsed["shown"].toObject();
        ASSERT_FALSE(shown.contains("error")) << shown["error"].toString().toStdString();
        const QJsonArray texts = shown["texts"].toArray();
        ASSERT_FALSE(texts.isEmpty());
        const std::string text = texts.at(0).toString().toStdString();
        for (const auto& n : names) EXPECT_NE(text.find(n), std::string::npos) << n << " in " << text;
        if (r.encoding != 0) continue;
        // The text part and each report file, as declared.
        const QJsonArray parts = parsed["parts"].toArray();
        ASSERT_EQ(parts.size(), 1 + static_cast<qsizetype>(reports.size()));
        EXPECT_EQ(parts.at(0).toObject()["charset"].toString(), "utf-8");
        const QJsonArray fileTexts = shown["attachment_texts"].toArray();
        ASSERT_EQ(fileTexts.size(), static_cast<qsizetype>(reports.size()));
        for (size_t i = 0; i < reports.size(); ++i) {
            SCOPED_TRACE(reports[i].name);
            const QJsonObject part = parts.at(static_cast<qsizetype>(i) + 1).toObject();
            EXPECT_EQ(part["charset"], reports[i].charset);
            EXPECT_EQ(QByteArray::fromBase64(part["payload"].toString().toLatin1()).toStdString(), reports[i].bytes);
            const std::string read = fileTexts.at(static_cast<qsizetype>(i)).toString().toStdString();
            for (const auto& n : reports[i].holds) EXPECT_NE(read.find(n), std::string::npos) << n << " in " << read;
            EXPECT_EQ(read.find('?'), std::string::npos) << read;
        }
    }
}

// A subject of 1,215 characters and long names, plain and not, reach a real
// server, which refuses a line of more than 1,000 octets, folded within 78
// characters a line (a name's word longer than that stays whole on its
// line), and a reader unfolds them back to exactly the text.
TEST(clsMail, LongHeadersFoldWithin78CharactersAndReadBackWhole) {
    std::string subject = "Standings";
    while (subject.size() + 10 <= 1215) subject += " week 1 of";
    subject += std::string(1215 - subject.size(), '!');
    ASSERT_EQ(subject.size(), 1215U);
    const std::string longWord(120, 'R');
    const std::string plainName =
        "Robert the Treasurer of the Office Pool and Keeper of the Weekly Standings " + longWord;
    const std::string name = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD the Keeper of the Weekly Standings of the Office Pool";
    const struct {
        const char* what;
        std::string subject;
    } cases[] = {{"a plain subject", subject},
                 {"a subject outside ASCII", "\xCE\xA0\xCE\xB1\xCF\x81\xCE\xAC\xCF\x82 " + subject}};
    SmtpServer server;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GoldenSender s(server.port());
        s.mail->Subject(c.subject);
        s.mail->FromDisplayName(plainName);
        s.mail->RecipientDisplayName(name);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        const QJsonObject parsed = server.Message(++n);
        ASSERT_FALSE(parsed.isEmpty());
        EXPECT_TRUE(parsed["defects"].toArray().isEmpty());
        const QJsonObject shown = parsed["shown"].toObject();
        EXPECT_EQ(shown["subject"].toString().toStdString(), c.subject);
        EXPECT_EQ(shown["from"].toArray(), QJsonArray{mailbox(plainName, "pool@example.org")});
        EXPECT_EQ(shown["to"].toArray(), QJsonArray{mailbox(name, "bob@example.org")});
        const std::string raw = server.RawMessage(n);
        // Only the line of the name's one long word is longer.
        for (const auto& line : vb::Split(raw.substr(0, raw.find("\r\n\r\n")), "\r\n"))
            EXPECT_LE(line.size(), line.find(longWord) == std::string::npos ? 78U : 130U) << line;
    }
}

namespace {

// The encoded words of a header line (RFC 2047), with where each starts.
std::vector<std::pair<size_t, std::string>> encodedWordsIn(const std::string& line) {
    static const std::regex word(R"(=\?[^?\s]+\?[QqBb]\?[^?\s]*\?=)");
    std::vector<std::pair<size_t, std::string>> out;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it)
        out.emplace_back(static_cast<size_t>(it->position()), it->str());
    return out;
}

// A name of `count` CJK characters, a club's name over and over.
std::string cjkName(size_t count) {
    const std::vector<std::string> letters = {
        "\xE5\x8C\x97", "\xE4\xBA\xAC", "\xE5\xB8\x82", "\xE6\x9C\x9D", "\xE9\x98\xB3", "\xE5\x8C\xBA",
        "\xE8\xB6\xB3", "\xE7\x90\x83", "\xE9\xA2\x84", "\xE6\xB5\x8B", "\xE8\x81\x94", "\xE8\xB5\x9B",
        "\xE7\xA7\x98", "\xE4\xB9\xA6", "\xE5\xA4\x84"};  // 北京市朝阳区足球预测联赛秘书处
    std::string out;
    for (size_t i = 0; i < count; ++i) out += letters[i % letters.size()];
    return out;
}

}  // namespace

// Display names in every script, long and short, as sender and among other
// recipients, read back as typed by the parsers of the mail readers peers
// run: Python's email (default, strict and compat32 policies), Perl's
// Encode::MIME::Header (strict and lenient), Jakarta Mail and mutt. A name
// too long for one encoded word goes as several of at most 75 characters
// each, on folded lines of their own, which RFC 2047 readers join; no line
// passes 78 characters. Python's email before 2026 keeps the blank between
// two encoded words of a display name: there the name must read as typed but
// for one blank where two words meet.
TEST(clsMail, DisplayNamesReadBackAsTypedInEveryReader) {
    const std::string omega = "\xCE\xA9mega \xF0\x9F\x8F\x88";                      // Ωmega 🏈
    const std::string petrov = "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";  // Петров
    const std::string papa =
        "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85"  // Παπαδόπου
        "\xCE\xBB\xCE\xBF\xCF\x82";                                                 // λος
    const std::string pushkin =                                                     // Александр Сергеевич Пушкин
        "\xD0\x90\xD0\xBB\xD0\xB5\xD0\xBA\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB4\xD1\x80 "
        "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB3\xD0\xB5\xD0\xB5\xD0\xB2\xD0\xB8\xD1\x87 "
        "\xD0\x9F\xD1\x83\xD1\x88\xD0\xBA\xD0\xB8\xD0\xBD";
    const std::string zoe =  // Ζωή Παπαδοπούλου-Καραγιάννη
        "\xCE\x96\xCF\x89\xCE\xAE \xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCE\xBF\xCF\x80\xCE\xBF\xCF\x8D\xCE\xBB"
        "\xCE\xBF\xCF\x85-\xCE\x9A\xCE\xB1\xCF\x81\xCE\xB1\xCE\xB3\xCE\xB9\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xB7";
    const std::string tokyo =  // 東京都渋谷区サッカー予想大会 事務局長
        "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\xB8\x8B\xE8\xB0\xB7\xE5\x8C\xBA\xE3\x82\xB5\xE3\x83\x83\xE3\x82"
        "\xAB\xE3\x83\xBC\xE4\xBA\x88\xE6\x83\xB3\xE5\xA4\xA7\xE4\xBC\x9A \xE4\xBA\x8B\xE5\x8B\x99\xE5\xB1\x80\xE9"
        "\x95\xB7";
    const std::string member =  // 東京都渋谷区サッカー予想大会事務局長: an ordinary member's name of 18 letters
        "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\xB8\x8B\xE8\xB0\xB7\xE5\x8C\xBA\xE3\x82\xB5\xE3\x83\x83\xE3\x82"
        "\xAB\xE3\x83\xBC\xE4\xBA\x88\xE6\x83\xB3\xE5\xA4\xA7\xE4\xBC\x9A\xE4\xBA\x8B\xE5\x8B\x99\xE5\xB1\x80\xE9"
        "\x95\xB7";
    const std::string korean =  // 대한민국 축구 예측 리그 사무국장 김민준
        "\xEB\x8C\x80\xED\x95\x9C\xEB\xAF\xBC\xEA\xB5\xAD \xEC\xB6\x95\xEA\xB5\xAC \xEC\x98\x88\xEC\xB8\xA1 "
        "\xEB\xA6\xAC\xEA\xB7\xB8 \xEC\x82\xAC\xEB\xAC\xB4\xEA\xB5\xAD\xEC\x9E\xA5 \xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4"
        "\x80";
    const std::string kana =  // やまだ たろう（サッカーよそうたいかい）
        "\xE3\x82\x84\xE3\x81\xBE\xE3\x81\xA0 \xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86\xEF\xBC\x88\xE3\x82\xB5\xE3\x83"
        "\x83\xE3\x82\xAB\xE3\x83\xBC\xE3\x82\x88\xE3\x81\x9D\xE3\x81\x86\xE3\x81\x9F\xE3\x81\x84\xE3\x81\x8B\xE3"
        "\x81\x84\xEF\xBC\x89";
    const std::string ivan = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD the Keeper of the Weekly Standings of the Office Pool";
    std::string longWord;
    for (int i = 0; i < 30; ++i) longWord += "\xCE\xA9";  // ΩΩΩ…: sixty bytes, no blank
    const std::string sender200 = cjkName(200);

    struct Message {
        const char* what;
        std::string from;
        std::vector<std::string> to, cc;
        bool receipt;  // a Disposition-Notification-To line too, the longest field name
        std::string subject = "Week 1";
    };
    const std::vector<Message> messages = {
        {"long names among others",
         papa,
         {"Bob the Treasurer of the Pool", petrov, omega, papa, zoe},
         {omega, petrov, pushkin, tokyo, longWord},
         false},
        {"an 18-letter CJK member", member, {member, korean, kana}, {ivan, member}, true},
        {"a 200-letter CJK sender", sender200, {tokyo}, {sender200, member}, true},
        // Plain ASCII that a reader would decode were it sent as it stands.
        {"ASCII names shaped like encoded words",
         "=?utf-8?q?x?=",
         {"=?utf-8?q?x?=", "Smith =?iso-8859-1?q?J=F6rg?= Jones", "a=?b?q?c?=d", "=?utf-8?B?eA==?= (Bob, Jr.)"},
         {"Who=? Me?=", "=?="},
         true,
         "=?utf-8?q?Week_1?= results"},
    };
    SmtpServer server;
    std::vector<std::string> files;
    for (const auto& message : messages) {
        SCOPED_TRACE(message.what);
        GoldenSender s(server.port());
        clsMail& m = *s.mail;
        const auto list = [](const std::vector<std::string>& names, const char* prefix) {
            std::string addresses, joined;
            for (size_t i = 0; i < names.size(); ++i) {
                addresses += (i ? ";" : "") + std::string(prefix) + std::to_string(i) + "@example.org";
                joined += (i ? ";" : "") + names[i];
            }
            return std::pair{addresses, joined};
        };
        m.FromDisplayName(message.from);
        const auto [to, toNames] = list(message.to, "to");
        m.Recipient(to);
        m.RecipientDisplayName(toNames);
        const auto [cc, ccNames] = list(message.cc, "cc");
        m.CcRecipient(cc);
        m.CcDisplayName(ccNames);
        m.Receipt(message.receipt);
        m.Subject(message.subject);
        m.Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        ASSERT_FALSE(server.Message(static_cast<int>(files.size()) + 1).isEmpty());
        files.push_back((server.folder() / (std::to_string(files.size() + 1001).substr(1) + ".eml")).string());
    }
    const QJsonObject read = ReadNames(files);
    const QJsonArray results = read["messages"].toArray();
    ASSERT_EQ(results.size(), static_cast<qsizetype>(messages.size()));
    const bool pythonKeepsBlank = read["python_keeps_blank"].toBool();
    // The fewest encoded words each long name can go in, wherever it stands: a
    // reader that keeps a blank between two of them shows one more blank for
    // every word more.
    const std::map<std::string, int> fewestWords = {{zoe, 2},    {pushkin, 2}, {tokyo, 2},    {member, 2},
                                                    {korean, 2}, {kana, 2},    {longWord, 2}, {sender200, 14}};
    const std::vector<std::string> readers = {
        "python-default", "python-strict", "python-compat32", "perl-strict", "perl-lenient", "java", "mutt"};
    for (size_t n = 0; n < messages.size(); ++n) {
        const Message& message = messages[n];
        SCOPED_TRACE(message.what);
        const std::string raw = server.RawMessage(static_cast<int>(n) + 1);
        const std::string head = raw.substr(0, raw.find("\r\n\r\n"));
        SCOPED_TRACE(head);
        const QJsonObject result = results.at(static_cast<qsizetype>(n)).toObject();
        EXPECT_EQ(server.Message(static_cast<int>(n) + 1)["shown"].toObject()["subject"].toString().toStdString(),
                  message.subject);
        EXPECT_TRUE(result["defects"].toArray().isEmpty())
            << QJsonDocument(result["defects"].toArray()).toJson().toStdString();
        const std::pair<const char*, std::vector<std::string>> fields[] = {
            {"From", {message.from}}, {"To", message.to}, {"Cc", message.cc}};
        for (const auto& [field, typed] : fields) {
            const QJsonArray words = result["encoded_words"].toObject()[field].toArray();
            ASSERT_EQ(words.size(), static_cast<qsizetype>(typed.size())) << field;
            for (size_t i = 0; i < typed.size(); ++i) {
                const auto fewest = fewestWords.find(typed[i]);
                if (fewest != fewestWords.end()) {
                    EXPECT_EQ(words.at(static_cast<qsizetype>(i)).toInt(), fewest->second) << field << " " << typed[i];
                }
            }
        }
        for (const auto& reader : readers) {
            SCOPED_TRACE(reader);
            const QJsonObject names = result["names"].toObject()[QString::fromStdString(reader)].toObject();
            const bool keepsBlank = pythonKeepsBlank && reader.rfind("python-", 0) == 0 && reader != "python-compat32";
            for (const auto& [field, typed] : fields) {
                SCOPED_TRACE(field);
                const QJsonArray got = names[field].toArray();
                const QJsonArray words = result["encoded_words"].toObject()[field].toArray();
                ASSERT_EQ(got.size(), static_cast<qsizetype>(typed.size()));
                for (size_t i = 0; i < typed.size(); ++i) {
                    const std::string name = got.at(static_cast<qsizetype>(i)).toString().toStdString();
                    const int joints = std::max(words.at(static_cast<qsizetype>(i)).toInt() - 1, 0);
                    if (!keepsBlank || joints == 0) {
                        EXPECT_EQ(name, typed[i]);
                        continue;
                    }
                    // The name as typed, but for one blank where two encoded words meet.
                    const auto blankless = [](std::string text) {
                        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
                        return text;
                    };
                    EXPECT_EQ(blankless(name), blankless(typed[i]));
                    EXPECT_EQ(name.size(), typed[i].size() + static_cast<size_t>(joints)) << name;
                }
            }
        }
        // Lines within 78 characters, those with encoded words within 76;
        // every encoded word within 75, apart from what stands beside it, and
        // each after the first of a name on a folded line of its own, so that
        // a name takes no more of them than it must.
        for (const auto& line : vb::Split(head, "\r\n")) {
            const auto words = encodedWordsIn(line);
            EXPECT_LE(line.size(), words.empty() ? 78U : 76U) << line;
            EXPECT_EQ(line.find("?= =?"), std::string::npos) << line;
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x80; })) << line;
            for (const auto& [at, word] : words) {
                EXPECT_LE(word.size(), 75U) << word;
                const size_t end = at + word.size();
                EXPECT_TRUE(at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t')) << line;
                EXPECT_TRUE(end == line.size() || line[end] == ' ') << line;
            }
        }
    }
}

// Without MIME (uuencoded files) a body outside ASCII keeps to what the
// server takes: a line of 1,500 characters and Cyrillic text, to a server
// that offers 8BITMIME and to one that does not (which gets 7-bit bytes
// only), both refusing lines over 1,000 octets; short Cyrillic lines, and
// one of the full 998 bytes a line may hold, go as they are where 8BITMIME
// is offered. The reader gets the text and the files
// back whole, a file whose last uuencoded line opens with a dot included.
TEST(clsMail, AUuencodedMailOutsideAsciiReachesEveryServerWhole) {
    std::string longLine;
    while (vb::Len(longLine) + 7 <= 1500) longLine += "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2 ";  // Петров
    longLine += std::string(static_cast<size_t>(1500 - vb::Len(longLine)), '=');
    ASSERT_EQ(vb::Len(longLine), 1500);
    const std::string week = "\xD0\x9D\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8F 1\r\n";  // Неделя 1
    std::string line998;
    for (int i = 0; i < 499; ++i) line998 += "\xD0\x9F";  // the most a line may hold: 499 x П
    tktest::ScratchDir files("tk-uu");
    const std::string paths =
        attach(files, "fourteen.bin", fileBytes(14)) + ";" + attach(files, "data.bin", fileBytes(100));
    const struct {
        const char* what;
        std::string body;
        bool eightBit;  // the server offers 8BITMIME
        const char* transfer;
    } cases[] = {
        {"a long line, 8BITMIME offered", week + longLine + "\r\n.end", true, "quoted-printable"},
        {"a long line, 7-bit only", week + longLine + "\r\n.end", false, "quoted-printable"},
        {"short lines, 8BITMIME offered", week + ".end", true, "8bit"},
        {"a line of 998 bytes, 8BITMIME offered", week + line998 + "\r\n.end", true, "8bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool eightBit = c.eightBit;
        const std::string& body = c.body;
        SmtpServer server(SmtpServer::Tls::None, nullptr, true, eightBit);
        GoldenSender s(server.port());
        s.mail->EncodeType(1);
        s.mail->Message(body);
        s.mail->Attachment(paths);
        s.mail->Send();
        ASSERT_EQ(s.outcome.successes, 1) << (s.outcome.failures.empty() ? "" : s.outcome.failures[0]);
        const QJsonObject parsed = server.Message(1);
        ASSERT_FALSE(parsed.isEmpty());
        EXPECT_TRUE(parsed["defects"].toArray().isEmpty())
            << QJsonDocument(parsed["defects"].toArray()).toJson().toStdString();
        EXPECT_EQ(parsed["headers"].toObject()["Content-Transfer-Encoding"].toString().toStdString(), c.transfer);
        const QJsonObject shown = parsed["shown"].toObject();
        ASSERT_FALSE(shown.contains("error")) << shown["error"].toString().toStdString();
        const QJsonArray texts = shown["texts"].toArray();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].toString().toStdString().substr(0, body.size() + 4), body + "\r\n\r\n");
        const QJsonArray uu = parsed["uu"].toArray();
        ASSERT_EQ(uu.size(), 2);
        EXPECT_EQ(uu[0].toObject()["name"].toString(), "fourteen.bin");
        EXPECT_EQ(QByteArray::fromBase64(uu[0].toObject()["data"].toString().toLatin1()).toStdString(), fileBytes(14));
        EXPECT_EQ(QByteArray::fromBase64(uu[1].toObject()["data"].toString().toLatin1()).toStdString(), fileBytes(100));
        if (std::string(c.transfer) == "8bit") {
            EXPECT_EQ(parsed["mail_options"].toArray(), QJsonArray{"BODY=8BITMIME"});
        }
        const std::string raw = server.RawMessage(1);
        if (!eightBit) {
            EXPECT_TRUE(std::all_of(raw.begin(), raw.end(), [](unsigned char byte) { return byte < 0x80; }));
            EXPECT_TRUE(parsed["mail_options"].toArray().isEmpty());
        }
        for (const auto& line : vb::Split(raw, "\r\n")) EXPECT_LE(line.size(), 998U);
    }
}
