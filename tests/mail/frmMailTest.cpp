// The mail dialog: its recipients (remembered, added, chosen), the refusal
// without recipients, the two routes and the route that sends nothing, the
// mail program's absence, and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "mail/frmMail.h"
#include "mail/frmRecipients.h"
#include "mail/frmStatus.h"
#include "platform/win/Host.h"
#include "platform/forms/Globals.h"
#include "tests/mail/MailPeers.h"
#include "tests/mail/MailWindows.h"

using namespace mailtest;

// The suite is named after its window; inside this namespace the window
// itself is ::frmMail.
namespace windowtest {

namespace {

namespace fs = std::filesystem;
namespace SMTP = modBase::ProgramIni::SMTP;

// A stand-in mail program first on PATH that writes its arguments, each
// followed by a zero byte, to a file.
class FakeMailProgram {
public:
    explicit FakeMailProgram(bool installed = true) {
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        if (installed) {
            // The script writes to a temporary file and then renames it, so Started never sees a
            // half-written log.
            const auto script = dir_ / "xdg-email";
            std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << log()
                                  << ".tmp'\nmv '" << log() << ".tmp' '" << log() << "'\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        ::setenv("PATH", installed ? (dir_.path().string() + ":" + savedPath_).c_str() : dir_.path().c_str(), 1);
    }
    ~FakeMailProgram() { ::setenv("PATH", savedPath_.c_str(), 1); }
    std::string log() const { return (dir_ / "args.log").string(); }
    bool Started() const { return fs::exists(log()); }
    std::vector<std::string> Arguments() const {
        // Blocks until the script has produced its log, then splits it at the zero bytes so
        // arguments with spaces or line breaks stay whole.
        waitFor([&] { return Started(); });
        std::ifstream in(log(), std::ios::binary);
        std::vector<std::string> args;
        for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
        return args;
    }

private:
    tktest::ScratchDir dir_{"tk-fakemail"};
    std::string savedPath_;
};

class frmMail : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        pool_ = std::make_unique<poolfixture::OpenPool>();
        // Member 3's address has surrounding spaces, so the tests can tell where the dialog trims
        // and where it shows the stored value.
        pool_->db().Execute("UPDATE tblMembers SET Mail='  alice@example.org ' WHERE MemID=3;", dao::dbFailOnError);
        Program(SMTP::Name, "Display", "Pool Office");
        Program(SMTP::Name, "Address", "pool@example.org");
        Program(SMTP::Name, "Server", "127.0.0.1");
        // One connection attempt and a five-second message timeout keep the SMTP cases short.
        Program(SMTP::Name, "ConnectRetry", "1");
        Program(SMTP::Name, "MessageTimeout", "5");
    }
    void TearDown() override {
        pool_.reset();
        WindowTest::TearDown();
    }
    void Route(const char* setting) { Program("Mail", "Setting", setting); }
    std::string Report() {
        const auto path = Dir() / "report.txt";
        std::ofstream(path, std::ios::binary) << "STANDINGS\r\n1. Bob\r\n";
        return path.string();
    }
    // Shows the dialog modal and presses Send while it is up; presses Close
    // on a status window that finished, and Cancel if the dialog stays open.
    void ShowAndSend(::frmMail& dialog, bool throughStatusWindow = false) {
        ::frmMail* d = &dialog;
        // Show(vbModal) blocks, so these actions are queued before the dialog opens and run from
        // inside its modal loop.
        WhenReady([d] { return d->Visible(); }, [d] { d->cmdSend.Press(); });
        // The status window's Close is pressed only once it is enabled and visible, waiting at
        // most 15000 ms.
        if (throughStatusWindow)
            WhenReady(
                [] {
                    for (forms::Form* f : forms::Forms())
                        if (auto* s = dynamic_cast<::frmStatus*>(f)) return s->cmdClose.Enabled() && s->Visible();
                    return false;
                },
                [] {
                    for (forms::Form* f : forms::Forms())
                        if (auto* s = dynamic_cast<::frmStatus*>(f)) s->cmdClose.Press();
                },
                15000);
        dialog.Show(forms::vbModal);
    }

private:
    std::unique_ptr<poolfixture::OpenPool> pool_;
};

}  // namespace

TEST_F(frmMail, RemembersAddressesAddsOthersAndShowsThem) {
    // The stored list names member 3, an unknown "x", member 1 (no address) and member 2. Only 3
    // and 2 yield recipients, in stored order.
    modBase::WriteIniValue(modBase::PoolIni::Settings::Recipients, "3,x,1,2", modBase::PoolIniPath);
    ::frmMail dialog;
    dialog.Load();
    dialog.PreloadAddresses();  // member 1 has no address; "x" matches nobody
    ASSERT_EQ(dialog.Recipients().size(), 2U);
    EXPECT_EQ(dialog.Recipients()[0].Name, "alice");
    EXPECT_EQ(dialog.Recipients()[0].Address, "alice@example.org");
    // The preloaded text joins the stored, untrimmed addresses with "; ", which keeps alice's
    // spaces.
    EXPECT_EQ(dialog.txtSend.Text(), "  alice@example.org ; bob@example.org");
    dialog.AddAddress(" Dan ", "dan@example.org");
    // Adding an address rebuilds the text from the trimmed addresses.
    EXPECT_EQ(dialog.txtSend.Text(), "alice@example.org; bob@example.org; dan@example.org");
    dialog.FileName(Report());
    dialog.Subject("Week 1 Standings");
    dialog.Body("Standings attached.");
    EXPECT_EQ(dialog.txtFile.Text(), "Report File");
    EXPECT_EQ(dialog.Caption(), "Mail Report...");

    dialog.Show();
    const QImage shot = Shot(dialog);
    Save(shot, "frmMail");
    // Inked counts the pixels in the area that differ from the given colour: white for the address
    // box, and the corner pixel's background for the note.
    EXPECT_GT(Inked(shot, Area(dialog.txtSend, dialog), 0xFFFFFF), 100);        // the addresses
    EXPECT_GT(Inked(shot, Area(dialog.lblName3, dialog), At(shot, 2, 2)), 50);  // the note
    const QRect note = Area(dialog.lblName3, dialog);
    bool red = false;
    for (int x = note.left(); x <= note.right() && !red; ++x)
        for (int y = note.top(); y <= note.bottom() && !red; ++y) {
            const QRgb c = At(shot, x, y);
            red = qRed(c) > 150 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    EXPECT_TRUE(red) << "the note is dark red";

    // Choosing with the picker replaces every recipient, the added ones too.
    WhenReady(
        [] {
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmRecipients*>(f)) return p->Visible();
            return false;
        },
        [] {
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmRecipients*>(f)) {
                    p->lstMembers.ItemValue("mem3", false);
                    p->cmdSave.Press();
                }
        });
    dialog.cmdList.Press();
    ASSERT_EQ(dialog.Recipients().size(), 1U);
    EXPECT_EQ(dialog.txtSend.Text(), "bob@example.org");
    EXPECT_EQ(modBase::ReadIniValue(modBase::PoolIni::Settings::Recipients, modBase::PoolIniPath), "2");

    // A caller that hides the box: the choice is used but not remembered.
    dialog.HideSavedList(true);
    bool boxShown = true;
    // With the save box hidden, re-ticking member 3 brings the untrimmed text back, but the
    // remembered list stays "2".
    WhenReady(
        [] {
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmRecipients*>(f)) return p->Visible();
            return false;
        },
        [&boxShown] {
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmRecipients*>(f)) {
                    boxShown = p->chkSave.Visible();
                    p->lstMembers.ItemValue("mem3", true);
                    p->cmdSave.Press();
                }
        });
    dialog.cmdList.Press();
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(dialog.txtSend.Text(), "  alice@example.org ; bob@example.org");
    EXPECT_EQ(modBase::ReadIniValue(modBase::PoolIni::Settings::Recipients, modBase::PoolIniPath), "2");
    dialog.Unload();
}

TEST_F(frmMail, WithoutRecipientsSendRefusesAndStaysOpen) {
    Route("2");
    ScriptedPeer peer;
    Program(SMTP::Name, "Port", std::to_string(peer.port()));
    ::frmMail dialog;
    dialog.Load();
    dialog.Show();
    dialog.cmdSend.Press();
    // Exactly one message is shown, and the peer receives no line at all, so the refusal happens
    // before any connection.
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "No recipients were included on the email.");
    EXPECT_TRUE(dialog.Visible());
    EXPECT_TRUE(peer.Lines().empty());
    // Esc in the message text leaves it, as Cancel does.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the message text's own widget, so Esc there closes the dialog without
    // reaching Send.
    QApplication::sendEvent(win::WidgetOf(dialog.txtBody.hWnd()), &esc);
    EXPECT_FALSE(dialog.Visible());
    dialog.Unload();
}

// A route that sends nothing never closes the dialog as if the mail went:
// nothing set, 0, the -1 Pool Options saves for no route chosen, or a number
// that names no route (which is also said, once, as a setting not understood).
TEST_F(frmMail, RoutesOtherThanOneAndTwoSendNothingAndSaySo) {
    const std::string noRoute =
        "No eMail system is chosen in Pool Setup, so nothing was sent.  Choose one on its eMail page, and send again.";
    const std::string notUnderstood =
        "The setting Setting in [Mail] of pkw.ini is not understood, so its default (0) is used.";
    const struct {
        const char* setting;
        std::vector<std::string> said;
    } cases[] = {
        {"", {noRoute}},   {"0", {noRoute}}, {"-1", {noRoute}}, {"7", {notUnderstood, noRoute}},
        {"-5", {noRoute}},  // the setting was named once already this run
        {"3", {noRoute}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        FakeMailProgram program;
        if (*c.setting) Route(c.setting);
        ScriptedPeer peer;
        Program(SMTP::Name, "Port", std::to_string(peer.port()));
        ::frmMail dialog;
        dialog.Load();
        dialog.AddAddress("Bob", "bob@example.org");
        dialog.Show();
        // Only the messages shown by this press are compared, since earlier cases' messages are
        // still in the list.
        const size_t before = Messages().size();
        dialog.cmdSend.Press();
        // For each route the dialog stays open, the pointer is back to default, the mail program
        // never starts and the peer gets nothing.
        EXPECT_EQ(std::vector<std::string>(Messages().begin() + static_cast<std::ptrdiff_t>(before), Messages().end()),
                  c.said);
        EXPECT_TRUE(dialog.Visible());
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        EXPECT_FALSE(program.Started());
        EXPECT_TRUE(peer.Lines().empty());
        dialog.Unload();
    }
}

TEST_F(frmMail, TheMailProgramGetsTheAddressLineSubjectBodyAndACopyOfTheFile) {
    Route("1");
    struct Case {
        std::vector<std::string> addresses;
        bool withFile;
        std::string mailto;
    };
    for (const Case& c :
         {Case{{"bob@example.org", "alice@example.org"}, true, "mailto:bob@example.org,alice@example.org"},
          Case{{"bob@example.org"}, false, "mailto:bob@example.org"}}) {
        FakeMailProgram program;
        ::frmMail dialog;
        dialog.Load();
        for (const auto& a : c.addresses) dialog.AddAddress("x", a);
        const std::string report = Report();
        if (c.withFile) dialog.FileName(report);
        dialog.Subject("Week 1");
        dialog.Body("See the file.");
        ShowAndSend(dialog);
        EXPECT_FALSE(dialog.Visible());
        dialog.Unload();
        // The report is removed before the arguments are read, so reading args[6] shows the
        // program was given a separate copy.
        fs::remove(report);  // as the report object does once the dialog is gone
        const auto args = program.Arguments();
        // The subject is at 2 and the body at 4, followed by a blank line. With a file, "--attach"
        // and the copy's path add two arguments, giving 8 in all. The mailto address joins the
        // recipients with commas.
        ASSERT_GE(args.size(), 6U);
        EXPECT_EQ(args[2], "Week 1");
        EXPECT_EQ(args[4], "See the file.\r\n\r\n");
        EXPECT_EQ(args.back(), c.mailto);
        const bool attached = args.size() == 8U && args[5] == "--attach";
        EXPECT_EQ(attached, c.withFile);
        if (attached) {
            std::ifstream copy(args[6], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "STANDINGS\r\n1. Bob\r\n");
        }
    }
}

TEST_F(frmMail, WithoutAMailProgramTheErrorShowsAndTheDialogStaysOpen) {
    Route("1");
    FakeMailProgram none(false);
    ::frmMail dialog;
    dialog.Load();
    dialog.AddAddress("Bob", "bob@example.org");
    dialog.Show();
    dialog.cmdSend.Press();
    ASSERT_EQ(Messages().size(), 1U);
    // rfind(..., 0) only checks that the message begins with the error number.
    EXPECT_EQ(Messages()[0].rfind("Error #429: ", 0), 0U) << Messages()[0];
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    dialog.Unload();
}

TEST_F(frmMail, TheSmtpRouteSendsTheBodyAsTypedWithTheStoredLogin) {
    Route("2");
    ScriptedPeer peer;
    Program(SMTP::Name, "Port", std::to_string(peer.port()));
    Program(SMTP::Name, "RequireLogin", "1");
    Program(SMTP::Name, "ClearTextLogin", "1");
    Program(SMTP::Name, "LoginUser", "pooladmin");
    // The password is stored encoded, so the test shows it is decoded before the login.
    Program(SMTP::Name, "Password", modBase::EncodeText("stored pass"));
    ::frmMail dialog;
    dialog.Load();
    dialog.AddAddress("Bob", "bob@example.org");
    dialog.FileName(Report());
    dialog.Subject("Week 1");
    dialog.Body("Line one\nLine two");
    ShowAndSend(dialog, true);
    EXPECT_FALSE(dialog.Visible());
    const auto lines = peer.Lines();
    const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // EncodeBase64String appends CRLF, and the 9-byte user name encodes to 12 characters; the
    // peer's lines hold only those 12.
    EXPECT_TRUE(has(clsMail::EncodeBase64String("pooladmin").substr(0, 12)));
    EXPECT_TRUE(has("c3RvcmVkIHBhc3M="));  // "stored pass"
    const std::string data = peer.Data(1);
    // The body's bare LF is sent as CRLF and followed by a blank line.
    EXPECT_NE(data.find("\r\nLine one\r\nLine two\r\n\r\n"), std::string::npos);
    EXPECT_NE(data.find("filename=\"report.txt\""), std::string::npos);
    // The file goes as a text/plain part named after the report's file name, with the parameter
    // folded onto a tab-led line.
    EXPECT_NE(data.find("Content-Type: text/plain;\r\n\tname=\"report.txt\""), std::string::npos);
    dialog.Unload();
}

}  // namespace windowtest
