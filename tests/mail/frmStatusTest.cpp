// The sending-status window: settings from the caller or the settings file,
// the hand-over to its sender, the status lines, no closing while sending,
// its remembered place, and its picture after a success and after a failure.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <QImage>
#include <QListWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modBase.h"
#include "mail/frmStatus.h"
#include "platform/forms/Globals.h"
#include "tests/mail/MailPeers.h"
#include "tests/mail/MailWindows.h"

using namespace mailtest;

// The suite is named after its window; inside this namespace the window
// itself is ::frmStatus.
namespace windowtest {

namespace {

namespace SMTP = modBase::ProgramIni::SMTP;
// The message time-out, in seconds, of sends that should never wait it out:
// room for a busy machine to pass a large attachment to the peer.
constexpr int32_t kPatientTimeout = 60;

class frmStatus : public WindowTest {
protected:
    // Sends through a fresh window and presses Close once it may be pressed;
    // `atEnd` sees the window just before that.
    void RunSend(::frmStatus& form, const std::function<void(::frmStatus&)>& atEnd = {}) {
        WhenReady([&] { return form.cmdClose.Enabled(); },
                  [&] {
                      if (atEnd) atEnd(form);
                      form.cmdClose.Press();
                  });
        form.Send();
    }
    std::vector<std::string> Lines(const ::frmStatus& form) const {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < form.lstStatus.ListCount(); ++i) lines.push_back(form.lstStatus.List(i));
        return lines;
    }
};

}  // namespace

TEST_F(frmStatus, SettingsTakeStoredValuesForEmptyTextsAndMinusOne) {
    ::frmStatus form;
    form.Load();
    form.Settings("", -1, false, "", "", -1, -1, -1, -1);
    auto v = form.SettingsValues();
    EXPECT_EQ(v.Server, "");
    EXPECT_EQ(v.Encoding, 0);
    EXPECT_EQ(v.ConnectTimeout, 10);
    EXPECT_EQ(v.RetryCount, 5);
    EXPECT_EQ(v.MessageTimeout, 60);
    EXPECT_EQ(v.Port, 25);

    Program(SMTP::Name, "Server", "mail.example.org");
    Program(SMTP::Name, "ConnectTimeout", "12.5");
    Program(SMTP::Name, "ConnectRetry", "3 tries");
    Program(SMTP::Name, "Port", "abc");
    Program(SMTP::Name, "LoginUser", "stored");
    Program(SMTP::Name, "Password", modBase::EncodeText("kept secret"));
    form.Settings("", -1, true, "", "", -1, -1, 30, -1);
    v = form.SettingsValues();
    EXPECT_EQ(v.Server, "mail.example.org");
    EXPECT_EQ(v.ConnectTimeout, 12);
    // A number with a word after it, or a word, is the key's default.
    EXPECT_EQ(v.RetryCount, 5);
    EXPECT_EQ(v.MessageTimeout, 30);
    EXPECT_EQ(v.Port, 25);
    EXPECT_EQ(v.UserName, "stored");
    EXPECT_EQ(v.Password, "kept secret");
    form.Settings("given.example.org", 1, false, "typed", "typed pass", 7, 2, 9, 2525);
    v = form.SettingsValues();
    EXPECT_EQ(v.Server, "given.example.org");
    EXPECT_EQ(v.Encoding, 1);
    EXPECT_EQ(v.UserName, "typed");
    EXPECT_EQ(v.Password, "typed pass");
    EXPECT_EQ(v.Port, 2525);
    form.Unload();
}

// A place in the settings that is not a number is named, left before top,
// once each, and the window opens at the default place.
TEST_F(frmStatus, APlaceNotUnderstoodIsNamedLeftFirstAndTheDefaultIsUsed) {
    Program(SMTP::Name, "FormLeft", "abc");
    Program(SMTP::Name, "FormTop", "-99999999999");
    auto form = std::make_unique<::frmStatus>();
    form->Load();
    ASSERT_EQ(Messages().size(), 2U);
    EXPECT_NE(Messages()[0].find("FormLeft"), std::string::npos) << Messages()[0];
    EXPECT_NE(Messages()[1].find("FormTop"), std::string::npos) << Messages()[1];
    EXPECT_EQ(form->Left(), 720);
    EXPECT_EQ(form->Top(), 720);
    form->Unload();
}

TEST_F(frmStatus, ASuccessfulSendListsItsStepsAndShowsOneHundredPercent) {
    ScriptedPeer peer;
    Program(SMTP::Name, "Display", "Pool Office");
    Program(SMTP::Name, "Address", "pool@example.org");
    Program(SMTP::Name, "LoginUser", "stored");
    Program(SMTP::Name, "FormLeft", "1500");
    Program(SMTP::Name, "FormTop", "1200");
    auto form = std::make_unique<::frmStatus>();
    form->Load();
    form->Settings("127.0.0.1", -1, false, "", "", -1, 1, kPatientTimeout, peer.port());
    form->AddRecipient("Bob", "bob@example.org");
    form->AddRecipient("Alice", "alice@example.org");
    form->Subject("Week 1");
    form->Message("Standings attached.");
    std::vector<bool> closeRefused;
    form->Mailer()->Status.Connect([&](const std::string&) {
        if (closeRefused.empty()) closeRefused = {!form->Unload(), !form->CloseRequested()};
    });
    std::string recipients, names, user;
    QImage shot;
    RunSend(*form, [&](::frmStatus& f) {
        recipients = f.Mailer()->Recipient();
        names = f.Mailer()->RecipientDisplayName();
        user = f.Mailer()->UserName();
        shot = Shot(f);
    });
    EXPECT_EQ(closeRefused, (std::vector<bool>{true, true}));
    EXPECT_EQ(recipients, "bob@example.org;alice@example.org");
    EXPECT_EQ(names, "Bob;Alice");
    EXPECT_EQ(user, "") << "without the login flag the stored user is not handed over";
    const auto lines = Lines(*form);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines.front(), "Connecting to Server...");
    EXPECT_EQ(lines[lines.size() - 3], "Transmission Complete...");
    EXPECT_EQ(lines[lines.size() - 2], "Operation completed successfully.");
    EXPECT_EQ(form->lblProgress.Caption(), "100%");
    EXPECT_FALSE(form->Sending());
    form->lstStatus.ListIndex(0);
    form->lstStatus.DblClick.Raise();  // shows a line too wide for the list
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "Connecting to Server...");

    Save(shot, "frmStatus-success");
    const QRect list = Area(form->lstStatus, *form);
    EXPECT_EQ(At(shot, list.right() - 4, list.bottom() - 4), 0xFFFFFFu);  // the list's own background
    EXPECT_GT(Inked(shot, list.adjusted(2, 2, -2, -2), 0xFFFFFF), 100);   // its lines are drawn
    EXPECT_GT(Inked(shot, Area(form->lblProgress, *form), At(shot, 2, 2)), 10);

    form->Move(2400, 1800);
    ASSERT_TRUE(form->Unload());
    EXPECT_EQ(modBase::ReadIniValue(SMTP::FormLeft, modBase::ProgramIniPath), "2400");
    EXPECT_EQ(modBase::ReadIniValue(SMTP::FormTop, modBase::ProgramIniPath), "1800");
    forms::Release(form);
    const auto commands = peer.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "RCPT TO: <alice@example.org>"), commands.end());
}

// Stored time-outs the sender cannot use are named once each and their
// defaults used, so that the send goes through rather than stop at its
// first reply.
TEST_F(frmStatus, StoredTimeOutsOutOfRangeAreNamedOnceAndTheSendUsesTheDefaults) {
    ScriptedPeer peer;
    Program(SMTP::Name, "Address", "pool@example.org");
    Program(SMTP::Name, "ConnectTimeout", "121");
    Program(SMTP::Name, "MessageTimeout", "0");
    auto form = std::make_unique<::frmStatus>();
    form->Load();
    for (int twice = 0; twice < 2; ++twice) form->Settings("127.0.0.1", -1, false, "", "", -1, 1, -1, peer.port());
    const auto v = form->SettingsValues();
    EXPECT_EQ(v.ConnectTimeout, 10);
    EXPECT_EQ(v.MessageTimeout, 60);
    ASSERT_EQ(Messages().size(), 2U);
    EXPECT_EQ(Messages()[0],
              "The setting ConnectTimeout in [SMTP] of pkw.ini is not understood, so its default (10) is used.");
    EXPECT_EQ(Messages()[1],
              "The setting MessageTimeout in [SMTP] of pkw.ini is not understood, so its default (60) is used.");
    form->AddRecipient("Bob", "bob@example.org");
    form->Subject("Week 1");
    form->Message("Standings attached.");
    RunSend(*form);
    const auto lines = Lines(*form);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Operation completed successfully."), lines.end()) << lines.back();
    EXPECT_EQ(Messages().size(), 2U);
    ASSERT_TRUE(form->Unload());
    forms::Release(form);
}

TEST_F(frmStatus, BadInputEndsAsOneLineAndNothingIsSent) {
    ScriptedPeer peer;
    Program(SMTP::Name, "Address", "nobody");
    ::frmStatus form;
    form.Load();
    form.Settings("no such host!", -1, false, "", "", -1, 1, 5, 0);
    form.AddRecipient("Bob", "bob.example.org");
    form.AddAttachment((Dir() / "missing.txt").string());
    form.Subject("Week 1");
    form.Message("x");
    QImage shot;
    RunSend(form, [&](::frmStatus& f) { shot = Shot(f); });
    const auto lines = Lines(form);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0],
              "Operation failed: Invalid Host Name...Invalid Remote Port...Missing or Invalid Sender E-mail "
              "Address...Missing or Invalid Recipient E-mail Address...The file you tried to attach does not "
              "exist...");
    EXPECT_EQ(form.lblProgress.Caption(), "");
    EXPECT_TRUE(form.cmdClose.Enabled());
    EXPECT_TRUE(peer.Lines().empty());
    Save(shot, "frmStatus-failure");
    const QRect list = Area(form.lstStatus, form);
    EXPECT_GT(Inked(shot, list.adjusted(2, 2, -2, -2), 0xFFFFFF), 100);
    EXPECT_EQ(Inked(shot, Area(form.lblProgress, form), At(shot, 2, 2)), 0);  // the percentage is empty
    form.Unload();
}

TEST_F(frmStatus, AFailedSendClearsThePercentageAndListsItsReason) {
    const std::string attachment = (Dir() / "standings.txt").string();
    std::ofstream(attachment, std::ios::binary) << std::string(300000, 'x');
    struct Case {
        const char* name;
        const char* script;
        bool login;
        std::string reasonLine;
        bool sent = false;  // the message went out before the refusal
    };
    const Case cases[] = {
        {"refused at the end of data", R"({"replies": {".": "552 Too much mail data\r\n"}})", false,
         "Operation failed: Too much mail data...", true},
        {"a login the server offers without TLS", "{}", true,
         "Operation failed: The server offers no encryption, so the password was not sent (see [SMTP] "
         "ClearTextLogin in pkw.ini)..."},
        // One line of words, without the marks of the reply's lines.
        {"a refusal of two lines at the greeting",
         R"({"greeting": "554-5.3.2 peer.example This server does not accept mail\r\n554 5.3.2 See the policy\r\n"})",
         false, "Operation failed: 5.3.2 peer.example This server does not accept mail 5.3.2 See the policy..."},
    };
    Program(SMTP::Name, "Address", "pool@example.org");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.script);
        ::frmStatus form;
        form.Load();
        form.Settings("127.0.0.1", -1, c.login, "user", "secret", -1, 1, kPatientTimeout, peer.port());
        form.AddRecipient("Bob", "bob@example.org");
        form.AddAttachment(attachment);
        form.Subject("Week 1");
        form.Message("x");
        bool sawPercent = false;
        form.Mailer()->Progress.Connect([&](int32_t p) { sawPercent = sawPercent || (p > 0 && p < 100); });
        QImage shot;
        QRect reasonRect, shown;
        int lineHeight = 0;
        bool wider = false;
        RunSend(form, [&](::frmStatus& f) {
            shot = Shot(f);
            QWidget* w = forms::WidgetOf(f.lstStatus);
            auto* list = qobject_cast<QListWidget*>(w) ? qobject_cast<QListWidget*>(w) : w->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            QListWidgetItem* reason = list->item(list->count() - 1);
            list->scrollToItem(reason);
            reasonRect = list->visualItemRect(reason);
            shown = list->viewport()->rect();
            lineHeight = list->fontMetrics().height();
            wider = list->fontMetrics().horizontalAdvance(reason->text()) > shown.width();
        });
        if (c.login) Save(shot, "frmStatus-no-encryption");
        // A reason wider than the list reads whole: it wraps onto more lines
        // within the list's width.
        if (wider) {
            EXPECT_TRUE(shown.contains(reasonRect)) << "the reason runs past the list";
            EXPECT_GE(reasonRect.height(), 2 * lineHeight);
        }
        EXPECT_TRUE(!c.login || wider) << "the case meant to be wider than the list is not";
        const auto lines = Lines(form);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.reasonLine);
        EXPECT_EQ(form.lblProgress.Caption(), "");
        if (c.login) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "Host Login Failed!"), lines.end());
        } else if (c.sent) {
            EXPECT_TRUE(sawPercent);
        }
        form.Unload();
    }
}

// The test button of the mail settings sends with the values typed on the
// tab before they are first saved: no sender yet, so the greeting must name
// the client some other way, and a refusal must say that the test failed.
TEST_F(frmStatus, ATestBeforeTheFirstSaveGreetsWithADomainAndAFailureSaysSo) {
    const auto sendTest = [&](int32_t port) {
        auto form = std::make_unique<::frmStatus>();
        form->Load();
        form->Settings("127.0.0.1", 0, false, "", "", 5, 1, 5, port);
        form->AddRecipient("Bob", "bob@example.org");
        form->Subject("Self-Test Mail");
        form->Message("x");
        RunSend(*form);
        auto lines = Lines(*form);
        form->Unload();
        forms::Release(form);
        return lines;
    };
    {
        SmtpServer server;
        const auto lines = sendTest(server.port());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[lines.size() - 2], "Operation completed successfully.");
        const QJsonObject delivered = server.Message(1);
        ASSERT_FALSE(delivered.isEmpty()) << "nothing was delivered";
        EXPECT_FALSE(delivered["greeting_name"].toString().isEmpty());
        EXPECT_EQ(delivered["rcpt_tos"].toArray().at(0).toString(), "bob@example.org");
    }
    {
        ScriptedPeer peer(R"({"replies": {"EHLO": "501 Syntax: EHLO hostname\r\n",
                                          "HELO": "501 Syntax: HELO hostname\r\n"}})");
        const auto lines = sendTest(peer.port());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Operation failed: Syntax: HELO hostname...");
        const auto commands = peer.Commands();
        ASSERT_GE(commands.size(), 2U);
        EXPECT_EQ(commands[0].rfind("EHLO ", 0), 0U);
        EXPECT_GT(commands[0].size(), 5U) << "the greeting names the client";
        EXPECT_EQ(commands[1], "HELO " + commands[0].substr(5));
    }
}

// Each recipient reaches the sender whole, however the name is written: a
// name holding ";", "," or a quote, and one outside ASCII holding ";", is read
// at its own address by every reader of the mail tests, and a file whose
// name holds ";" goes as one attachment. Mutt shows no double quote in a
// display name, however the name is sent: it reads that name without them.
TEST_F(frmStatus, EveryRecipientIsReadUnderTheirOwnNameAtTheirOwnAddress) {
    const std::vector<std::pair<std::string, std::string>> recipients = {
        {"Smith; John", "first@example.org"},
        {"Montgomery-Fitzwilliam, Alexander", "second@example.org"},
        {"Bob \"the Boss\" O'Neil", "third@example.org"},
        {"\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2; \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",  // Петров; Иван
         "fourth@example.org"},
    };
    const std::string attachment = (Dir() / "week 1; final.txt").string();
    std::ofstream(attachment, std::ios::binary) << "Standings";
    SmtpServer server;
    ::frmStatus form;
    form.Load();
    form.Settings("127.0.0.1", 0, false, "", "", -1, 1, kPatientTimeout, server.port());
    form.Sender("Pool Office", "pool@example.org");
    for (const auto& [name, address] : recipients) form.AddRecipient(name, address);
    form.AddAttachment(attachment);
    form.Subject("Week 1");
    form.Message("Standings attached.");
    RunSend(form);
    const auto lines = Lines(form);
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2], "Operation completed successfully.") << lines.back();
    form.Unload();
    const QJsonObject delivered = server.Message(1);
    ASSERT_FALSE(delivered.isEmpty()) << "nothing was delivered";
    QJsonArray addresses;
    for (const auto& r : recipients) addresses.append(QString::fromStdString(r.second));
    EXPECT_EQ(delivered["rcpt_tos"].toArray(), addresses);
    EXPECT_EQ(delivered["shown"].toObject()["filenames"].toArray(), QJsonArray{"week 1; final.txt"});

    const QJsonObject read = ReadNames({(server.folder() / "001.eml").string()});
    const QJsonObject result = read["messages"].toArray().at(0).toObject();
    const std::string raw = server.RawMessage(1);
    SCOPED_TRACE(raw.substr(0, raw.find("\r\n\r\n")));
    for (const char* reader :
         {"python-default", "python-strict", "python-compat32", "perl-strict", "perl-lenient", "java", "mutt"}) {
        SCOPED_TRACE(reader);
        const QJsonArray names = result["names"].toObject()[reader].toObject()["To"].toArray();
        const QJsonArray at = result["addresses"].toObject()[reader].toObject()["To"].toArray();
        ASSERT_EQ(names.size(), static_cast<qsizetype>(recipients.size()));
        ASSERT_EQ(at.size(), static_cast<qsizetype>(recipients.size()));
        for (size_t i = 0; i < recipients.size(); ++i) {
            std::string typed = recipients[i].first;
            if (std::string_view(reader) == "mutt") std::erase(typed, '"');
            EXPECT_EQ(names.at(static_cast<qsizetype>(i)).toString().toStdString(), typed);
            EXPECT_EQ(at.at(static_cast<qsizetype>(i)).toString().toStdString(), recipients[i].second);
        }
    }
}

}  // namespace windowtest
