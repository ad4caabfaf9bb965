// The login dialog on the fixture pool: who is listed, which passwords
// match, the attempt count, the remembered login (and its clearing), and
// what the main window does with the outcome.
#include <gtest/gtest.h>

#include <QTimer>

#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;
namespace PoolSection = modBase::PoolIni::PoolSection;

constexpr const char* kPoolID = "ABCDEF20230901120000GHIJKL";
constexpr const char* kWrong = "Unable to properly authenticate your access to the database.";

class frmLoginTest : public frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        path = FixturePool();
        Execute(path, "UPDATE tblMembers SET Password='Secret' WHERE MemID=1;");
        modBase::CurrentPoolID = kPoolID;
        modBase::PoolIniPath = modBase::DataFolder + kPoolID + ".ini";
    }

    // Shows the dialog, lets `act` drive it while it is modal, and returns LoginOK's result.
    bool Run(const std::function<void(frmLogin&)>& act) {
        auto dlg = std::make_unique<frmLogin>();
        // Ends with this call, so that it never fires later for a dialog that was not shown.
        QTimer whileShown;
        whileShown.setSingleShot(true);
        QObject::connect(&whileShown, &QTimer::timeout, [&] {
            act(*dlg);
            if (dlg->Visible()) dlg->cmdCancel_Click();
        });
        whileShown.start(0);
        const bool ok = dlg->LoginOK(path);
        forms::Release(dlg);
        return ok;
    }
    std::string Remembered(const modBase::IniKey& key) {
        return modBase::ReadIniValue(kPoolID, key.Key, "<none>", modBase::PoolIniPath);
    }

    std::string path;
};

TEST_F(frmLoginTest, ListsActiveMembersBelowLevelThreeByName) {
    std::vector<std::string> listed;
    Run([&](frmLogin& d) {
        for (int32_t i = 0; i < d.lstUsers.ListCount(); ++i) listed.push_back(d.lstUsers.List(i));
        EXPECT_EQ(d.txtFile.ToolTipText(), path);
        EXPECT_EQ(d.Caption(), "Database Login");
        Settle();
        const QImage shot = Grab(d);
        SavePng(shot, "frmLogin.png");
        // The help panel's pale yellow at the left, the button-face page at the right.
        EXPECT_EQ(shot.pixelColor(40, 200).rgb() & 0xFFFFFF, 0xFFFFE0u);
        EXPECT_NE(shot.pixelColor(400, 150).rgb() & 0xFFFFFF, 0xFFFFE0u);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"alice", "Bob", "Pool Administrator"}));
}

// Rows put below the database layer, as a damaged or foreign file could hold
// them: a level that is not a number is no level, and when nobody is left to
// log in the user is told so instead of meeting an empty list.
TEST_F(frmLoginTest, ALevelThatIsNotANumberLetsNobodyInAndAnEmptyListIsSaid) {
    const struct {
        const char* what;
        const char* sql;
        std::vector<std::string> listed;
    } cases[] = {
        {"the administrator's level is text",
         "UPDATE tblMembers SET Security='admin' WHERE MemID=1;",
         {"alice", "Bob"}},
        {"every level is text", "UPDATE tblMembers SET Security='admin';", {}},
        {"nobody is active", "UPDATE tblMembers SET Active=0;", {}},
    };
    const std::string nobody =
        "No member can log in to this pool: none is an active Pool Administrator, Pool Assistant or Network User. "
        "The pool's member list may be damaged.";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        path = FixturePool("hostile" + std::to_string(++n) + ".fdb");
        RawSql(path, c.sql);
        messages.clear();
        bool shown = false;
        std::vector<std::string> listed;
        const bool ok = Run([&](frmLogin& d) {
            shown = true;
            for (int32_t i = 0; i < d.lstUsers.ListCount(); ++i) listed.push_back(d.lstUsers.List(i));
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(shown, !c.listed.empty());
        EXPECT_EQ(messages, c.listed.empty() ? std::vector<std::string>{nobody} : std::vector<std::string>{});
    }
}

struct AttemptCase {
    const char* member;
    const char* typed;
    bool matches;
};

TEST_F(frmLoginTest, PasswordsMatchWithoutRegardToCaseOrSurroundingBlanks) {
    const AttemptCase cases[] = {
        {"Pool Administrator", "Secret", true},
        {"Pool Administrator", "sECRET", true},
        {"Pool Administrator", "  secret ", true},
        {"Pool Administrator", "Secrets", false},
        {"Pool Administrator", "", false},
        {"Bob", "", true},
        {"Bob", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " / '" + c.typed + "'");
        messages.clear();
        modBase::CurrentUserName.clear();
        const bool ok = Run([&](frmLogin& d) {
            d.lstUsers.Text(c.member);
            d.txtPassword.Text(c.typed);
            d.cmdSave_Click();
        });
        EXPECT_EQ(ok, c.matches);
        EXPECT_EQ(messages.empty(), c.matches);
        if (c.matches) {
            EXPECT_EQ(modBase::CurrentUserName, c.member);
            EXPECT_EQ(modBase::CurrentSecurity, std::string(c.member) == "Bob" ? 2 : 0);
        }
    }
}

TEST_F(frmLoginTest, NoChoiceIsNotCountedAndTheThirdWrongPasswordEndsIt) {
    int attempts = -1;
    bool visibleAfterTwo = false;
    const bool ok = Run([&](frmLogin& d) {
        d.lstUsers.ListIndex(-1);
        d.cmdSave_Click();
        d.lstUsers.Text("Pool Administrator");
        d.txtPassword.Text("nope");
        d.cmdSave_Click();
        d.cmdSave_Click();
        visibleAfterTwo = d.Visible();
        d.cmdSave_Click();
        attempts = d.Attempts();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(visibleAfterTwo);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"A member needs to be selected from the list.", kWrong, kWrong, kWrong}));
}

TEST_F(frmLoginTest, ARememberedLoginComesBackAndUntickingForgetsThePassword) {
    ASSERT_TRUE(Run([](frmLogin& d) {
        d.lstUsers.Text("Pool Administrator");
        d.txtPassword.Text("Secret");
        d.chkPassword.Value(forms::vbChecked);
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Remembered(PoolSection::LastUserID), "1");
    EXPECT_EQ(Remembered(PoolSection::RememberPassword), "-1");
    EXPECT_EQ(modBase::DecodeText(Remembered(PoolSection::LastUserKey)).substr(0, 6), "Secret");

    // Preselected and filled in: OK alone logs in.
    ASSERT_TRUE(Run([](frmLogin& d) {
        EXPECT_EQ(d.lstUsers.Text(), "Pool Administrator");
        EXPECT_EQ(d.chkPassword.Value(), forms::vbChecked);
        EXPECT_EQ(d.txtPassword.Text(), "Secret");
        d.chkPassword.Value(forms::vbUnchecked);
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Remembered(PoolSection::RememberPassword), "0");
    EXPECT_EQ(Remembered(PoolSection::LastUserKey), "");

    // A remembered member who has since become inactive is not preselected.
    Execute(path, "UPDATE tblMembers SET Active=False WHERE MemID=1;");
    Run([](frmLogin& d) { EXPECT_EQ(d.lstUsers.ListIndex(), -1); });
}

// A password in letters outside the code page is remembered like any other,
// and a switch left set by an older run with no password kept ticks nothing.
TEST_F(frmLoginTest, ARememberedCyrillicPasswordComesBackAfterARestart) {
    const std::string cyrillic = "\u041F\u0430\u0440\u043E\u043B\u044C";
    Execute(path, "UPDATE tblMembers SET Password='" + cyrillic + "' WHERE MemID=1;");
    ASSERT_TRUE(Run([&](frmLogin& d) {
        d.lstUsers.Text("Pool Administrator");
        d.txtPassword.Text(cyrillic);
        d.chkPassword.Value(forms::vbChecked);
        d.cmdSave_Click();
    }));
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(Remembered(PoolSection::RememberPassword), "-1");
    ASSERT_NE(Remembered(PoolSection::LastUserKey), "");
    // The next start reads the file afresh.
    ASSERT_TRUE(Run([&](frmLogin& d) {
        EXPECT_EQ(d.chkPassword.Value(), forms::vbChecked);
        EXPECT_EQ(d.txtPassword.Text(), cyrillic);
        d.cmdSave_Click();
    }));

    modBase::WriteIniValue(kPoolID, PoolSection::LastUserKey.Key, "", modBase::PoolIniPath);
    Run([](frmLogin& d) {
        EXPECT_EQ(d.lstUsers.Text(), "Pool Administrator");
        EXPECT_EQ(d.chkPassword.Value(), forms::vbUnchecked);
        EXPECT_EQ(d.txtPassword.Text(), "");
    });
}

TEST_F(frmLoginTest, TheMainWindowOpensThePoolOnlyAfterALogin) {
    frmMain& m = Show();
    AnswerLogin({"Pool Administrator", "wrong"}, 3);
    EXPECT_FALSE(m.OpenDB(path));
    EXPECT_FALSE(modBase::PoolOpen);
    AnswerLogin({"", "", std::nullopt, true});
    EXPECT_FALSE(m.OpenDB(path));
    EXPECT_FALSE(modBase::PoolOpen);
    EXPECT_EQ(m.lblTitle.Caption(), "Pickwarden");
    AnswerLogin({"Pool Administrator", "secret"});
    EXPECT_TRUE(m.OpenDB(path));
    EXPECT_EQ(m.statusBar.PanelText("keyLogin"), "Login: Pool Administrator");
}

}  // namespace
