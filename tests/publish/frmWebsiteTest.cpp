// The publishing dialog: the page boxes by the week's state, the home page's
// address as typed, publishing into a folder and by FTP with what it keeps
// in the pool settings file, and its picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/shell/Launcher.h"
#include "publish/frmWebsite.h"
#include "tests/publish/PublishPool.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

namespace fs = std::filesystem;
namespace Settings = modBase::PoolIni::Settings;
using publishtest::FtpServer;
using publishtest::kPassword;
using publishtest::kUser;

// The first part of every connection failure message; the tests append the server's refusal or the
// client's own reason after the blank line.
constexpr const char* kCannotConnect =
    "Pickwarden: Unable to connect to the FTP server.  Either the address is invalid, or the user name and password "
    "are incorrect.\r\n\r\n";

// SetUp and TearDown both set CurrentSecurity back to 0, so a test that lowers it cannot leak into
// the next one. Launch recording is on only for each test's life, and SetUp clears it, so
// Launched() counts only that test's launches.
class frmWebsiteTest : public publishtest::PublishPool {
protected:
    void SetUp() override {
        PublishPool::SetUp();
        // OnlyThePoolAdministratorMayPublish sets 1 and then finds Save disabled, so 0 is the
        // level that may publish.
        modBase::CurrentSecurity = 0;
        shell::testhooks::RecordLaunches(true);
        shell::testhooks::ClearLaunched();
    }
    void TearDown() override {
        shell::testhooks::RecordLaunches(false);
        modBase::CurrentSecurity = 0;
        PublishPool::TearDown();
    }

    // Shows the dialog for week n as the Pool Center does, `act` driving it;
    // cancelled afterwards when still open.
    void Drive(int weekNumber, const std::function<void(frmWebsite&)>& act) {
        // This is reset on each call, because a test that drives the dialog twice would otherwise
        // read the first run's result.
        stayedOpen = false;
        auto dialog = std::make_unique<frmWebsite>();
        dialog->WeekID = Week(weekNumber);
        dialog->WeekDescription = "Week #0" + std::to_string(weekNumber) + ": test";
        frmWebsite* d = dialog.get();
        // The zero timer fires only once Show's modal loop is running, so `act` works on a shown
        // dialog. Capturing by reference is sound because Drive stays inside Show until the dialog
        // closes. If `act` leaves the dialog open, Cancel is needed here, or Show would never
        // return.
        QTimer::singleShot(0, [&, d] {
            act(*d);
            stayedOpen = d->Visible();
            if (d->Visible()) d->cmdCancel_Click();
        });
        dialog->Show(forms::vbModal);
        forms::Release(dialog);
    }
    std::string Setting(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::PoolIniPath); }
    // Each of the five boxes becomes three characters: "e" or "-" for enabled, "x" or "_" for
    // checked, then a space. For example, "-_ e_ -_ ex ex " means Entry is disabled, Picks is
    // enabled and unchecked, Running is disabled, and Week and Season are both enabled and
    // checked.
    static std::string Boxes(const frmWebsite& d) {
        std::string s;
        for (const forms::CheckBox* b : {&d.chkEntry, &d.chkPicks, &d.chkRunning, &d.chkWeek, &d.chkSeason})
            s += std::string(b->Enabled() ? "e" : "-") + (b->Value() == forms::vbChecked ? "x " : "_ ");
        return s;
    }

    bool stayedOpen = false;
};

// For a completed week, only the Week and Season pages start checked, and folder mode is the
// default. Test stays disabled in that mode. Save writes the two pages named by clsWeb::PageName,
// plus pkwHome.htm, and stores the folder, mode "0" and AutoLaunchBrowser "-1".
TEST_F(frmWebsiteTest, CompletedWeekPublishesItsStandingsIntoTheFolder) {
    Drive(1, [&](frmWebsite& d) {
        EXPECT_EQ(d.Caption(), "Pool Website...");
        EXPECT_EQ(d.WeekLbl.Caption(), "Week #01: test");
        EXPECT_EQ(Boxes(d), "-_ e_ -_ ex ex ");
        EXPECT_TRUE(d.optFolder.Value());
        EXPECT_FALSE(d.cmdTest.Enabled());
        EXPECT_TRUE(d.cmdSave.Enabled());
        d.txtHome.Text(site_.path().string());
        EXPECT_EQ(d.txtPage.Text(), site_.path().string() + "/pkwHome.htm");
        // Several passes of the event loop let the dialog lay itself out and paint before it is
        // grabbed.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QWidget* w = forms::WidgetOf(d);
        ASSERT_NE(w, nullptr);
        const QImage shot = w->grab().toImage();
        // The help panel's yellow and the page's button face beside the groups.
        const int32_t face = modBase::TranslateColor(forms::vbButtonFace);
        // This swaps the lowest and third bytes of TranslateColor's value to get the 0xRRGGBB form
        // the probes use. For example, 0x00C0D0E0 becomes 0xE0D0C0.
        const uint32_t faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
        // Each probe is an x and y point in the grab together with the colour expected there.
        tktest::SaveScreenshot(shot, "frmWebsite-completed.png", {{30, 300, 0xFFFFE0}, {218, 300, faceRgb}});
        d.cmdSave_Click();
    });
    EXPECT_FALSE(stayedOpen);
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one message, so it never reads an empty vector.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    for (const char* prefix : {"pkwWeek", "pkwSeason"})
        EXPECT_TRUE(fs::exists(SiteFile(clsWeb::PageName(prefix, Week(1))))) << prefix;
    EXPECT_TRUE(fs::exists(SiteFile("pkwHome.htm")));
    EXPECT_EQ(Setting(Settings::Intranet), site_.path().string());
    EXPECT_EQ(Setting(Settings::PublishWebMode), "0");
    EXPECT_EQ(Setting(Settings::AutoLaunchBrowser), "-1");
    // The launch box was left as the dialog set it, so exactly one page is expected to be
    // launched.
    EXPECT_EQ(shell::testhooks::Launched().size(), 1U);
}

// While the network is open and the week is not running, only Entry is enabled and checked. Once
// the week is locked, Entry, Picks and Running are enabled and checked, and Week and Season are
// disabled.
TEST_F(frmWebsiteTest, OpenWeekKeepsEveryonesPicksBackUntilTheyAreLocked) {
    Run("UPDATE tblSchedule SET IsNetworkOpen=-1, RunningOK=0 WHERE WeekID=" + std::to_string(Week(2)));
    Drive(2, [&](frmWebsite& d) { EXPECT_EQ(Boxes(d), "ex -_ -_ -_ -_ "); });
    Run("UPDATE tblSchedule SET IsNetworkOpen=0, RunningOK=-1 WHERE WeekID=" + std::to_string(Week(2)));
    Drive(2, [&](frmWebsite& d) { EXPECT_EQ(Boxes(d), "ex ex ex -_ -_ "); });
}

TEST_F(frmWebsiteTest, HomePageAddressFollowsTheModeAndTheTexts) {
    struct Case {
        bool ftp;
        const char* folder;
        const char* address;
        const char* directory;
        const char* shown;
    };
    const Case cases[] = {
        {false, "/srv/site", "", "", "/srv/site/pkwHome.htm"},
        {false, "/srv/site/", "", "", "/srv/site/pkwHome.htm"},
        {false, "", "", "", "/pkwHome.htm"},
        {true, "", "ftp.pool.example", "", "http://www.pool.example/pkwHome.htm"},
        {true, "", "ftp.pool.example", "pages", "http://www.pool.example/pages/pkwHome.htm"},
        {true, "", "ftp.pool.example", "/pages/", "http://www.pool.example/pages/pkwHome.htm"},
        {true, "", "", "", "http:///pkwHome.htm"},
        // The FTP server's port is no part of the pages' address.
        {true, "", "ftp.pool.example:2121", "pages", "http://www.pool.example/pages/pkwHome.htm"},
        {true, "", "[2001:db8::1]:2121", "", "http://[2001:db8::1]/pkwHome.htm"},
    };
    // The stored mode is read once, before any switching, so each case can check that choosing a
    // mode writes nothing.
    const std::string storedMode = Setting(Settings::PublishWebMode);
    Drive(1, [&](frmWebsite& d) {
        for (const auto& c : cases) {
            d.optMode_Click(c.ftp ? 1 : 0);
            d.txtHome.Text(c.folder);
            d.txtAddress.Text(c.address);
            d.txtPath.Text(c.directory);
            EXPECT_EQ(d.txtPage.Text(), c.shown) << c.folder << c.address << c.directory;
            // Switching keeps nothing until OK.
            EXPECT_EQ(Setting(Settings::PublishWebMode), storedMode);
            // The user box is enabled only in FTP mode.
            EXPECT_EQ(d.txtUser.Enabled(), c.ftp);
        }
    });
}

// A mode chosen and then left by Escape or Cancel is not kept: the dialog
// opens again on the stored mode, which only an OK that published changes.
TEST_F(frmWebsiteTest, EscapeAndCancelLeaveTheStoredModeAsItWas) {
    struct Case {
        const char* stored;
        bool cancelByEscape;
    };
    // Each stored mode is tried once with Escape and once with Cancel.
    const Case cases[] = {{"0", true}, {"1", true}, {"0", false}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored + (c.cancelByEscape ? ", Escape" : ", Cancel"));
        // The mode is written before the dialog opens, so the dialog starts on it, as the
        // assertion at the top of the lambda checks.
        modBase::WriteIniValue(Settings::PublishWebMode, c.stored, modBase::PoolIniPath);
        Drive(1, [&](frmWebsite& d) {
            const bool ftp = std::string(c.stored) == "1";
            ASSERT_EQ(d.optFTP.Value(), ftp);
            // The other mode, chosen as a click chooses it.
            auto* other = static_cast<QAbstractButton*>(forms::WidgetOf(ftp ? d.optFolder : d.optFTP));
            other->click();
            // This lets the click's handlers run before both option values are read.
            QApplication::processEvents();
            EXPECT_EQ(d.optFTP.Value(), !ftp);
            EXPECT_EQ(d.optFolder.Value(), ftp);
            if (c.cancelByEscape) {
                // Escape is pressed with focus on the just-clicked option, where a user would be.
                other->setFocus();
                focuskeys::Press(Qt::Key_Escape, "\x1b");
            } else {
                d.cmdCancel_Click();
            }
            EXPECT_FALSE(d.Visible());
        });
        // Whichever way the dialog was left, the file still holds the stored mode, and a second
        // opening shows that same mode.
        EXPECT_EQ(Setting(Settings::PublishWebMode), c.stored);
        Drive(1, [&](frmWebsite& d) { EXPECT_EQ(d.optFTP.Value(), std::string(c.stored) == "1"); });
    }
}

// Enter in the FTP boxes moves to the next box; it publishes nothing. Enter
// on the Save button (the last box's next stop) is what publishes.
TEST_F(frmWebsiteTest, EnterInTheFtpBoxesMovesToTheNextBox) {
    // Focus starts in the address box, and each Enter must land on the next control in the list.
    // An ASSERT failure leaves only the lambda, and Drive then cancels the dialog if it is still
    // open.
    Drive(1, [&](frmWebsite& d) {
        d.optMode_Click(1);
        d.txtAddress.SetFocus();
        QApplication::processEvents();
        const std::vector<const forms::Control*> stops = {&d.txtUser, &d.txtPass, &d.txtPath, &d.cmdSave};
        for (const forms::Control* next : stops) {
            focuskeys::Enter();
            ASSERT_TRUE(d.Visible()) << "Enter published and closed the dialog";
            const forms::Control* focus = d.ActiveControl();
            EXPECT_EQ(focus ? focus->Name() : "nothing", next->Name());
        }
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        // No FTP address stored confirms that none of the Enters saved anything.
        EXPECT_EQ(Setting(Settings::FTP), "");
    });
}

// With a wrong password, Save leaves the dialog open and stores nothing. The same password padded
// with spaces then succeeds, so it is trimmed before use. After that, the address, mode "1",
// directory and scrambled password are kept. No page is launched, because the launch box was
// unchecked.
TEST_F(frmWebsiteTest, FtpModeKeepsTheDialogOpenOnARefusalAndSavesTheSettingsOnSuccess) {
    tktest::ScratchDir root("tk-ftp-dialog");
    fs::create_directory(root.path() / "site");
    FtpServer server(root.path());
    Drive(1, [&](frmWebsite& d) {
        d.chkLaunch.Value(forms::vbUnchecked);
        d.optMode_Click(1);
        d.txtAddress.Text("127.0.0.1");
        d.txtUser.Text(kUser);
        d.txtPass.Text("wrong");
        d.txtPath.Text("site");
        d.cmdSave_Click();
        EXPECT_TRUE(d.Visible());
        // One message, holding the server's own refusal.
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kCannotConnect) + "530 Authentication failed."});
        EXPECT_EQ(Setting(Settings::FTP), "");
        EXPECT_EQ(Setting(Settings::PublishWebMode), "0") << "a refused OK kept the mode";
        EXPECT_EQ(Setting(Settings::AutoLaunchBrowser), "0");
        // Clearing here means the check after the second Save sees only messages from that Save.
        ClearMessages();
        d.txtPass.Text(std::string("  ") + kPassword + " ");
        d.cmdSave_Click();
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_TRUE(fs::exists(root.path() / "site" / "pkwHome.htm"));
    EXPECT_EQ(Setting(Settings::FTP), "127.0.0.1");
    EXPECT_EQ(Setting(Settings::PublishWebMode), "1");
    EXPECT_EQ(Setting(Settings::FTPPath), "site");
    // Kept scrambled, trimmed, and never in the clear.
    EXPECT_EQ(vb::Trim(modBase::DecodeText(Setting(Settings::FTPPass))), kPassword);
    // The whole settings file is searched for the plain password, not just its password key.
    EXPECT_EQ(publishtest::readFile(modBase::PoolIniPath).find(kPassword), std::string::npos);
    EXPECT_TRUE(shell::testhooks::Launched().empty());
}

// A server whose certificate cannot be verified: one message naming the host
// and the reason for each try, nothing after it, and the settings not kept.
TEST_F(frmWebsiteTest, AnUntrustedServerIsOneMessagePerTryNamingTheHost) {
    // The server's certificate comes from the test's own authority. Test and Save each give one
    // message, so there are two in all, and the dialog stays open with nothing stored or uploaded.
    const publishtest::PrivateAuthority authority{};
    tktest::ScratchDir root("tk-ftp-tls");
    fs::create_directory(root.path() / "site");
    FtpServer server(root.path(), authority.server());
    const publishtest::CertFile untrusted("");
    Drive(1, [&](frmWebsite& d) {
        d.optMode_Click(1);
        d.txtAddress.Text("127.0.0.1");
        d.txtUser.Text(kUser);
        d.txtPass.Text(kPassword);
        d.txtPath.Text("site");
        d.cmdTest_Click();
        d.cmdSave_Click();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(Messages().size(), 2U);
    for (const auto& shown : Messages())
        EXPECT_EQ(shown.rfind("Pickwarden: The certificate of 127.0.0.1 could not be verified (", 0), 0U) << shown;
    EXPECT_EQ(Setting(Settings::FTP), "");
    EXPECT_TRUE(fs::is_empty(root.path() / "site"));
}

// A port on 127.0.0.1 with nothing listening on it, held for as long as this
// lives, standing in for 21.
class NothingListening {
public:
    // At construction, publishtest::kStandardPort is mapped to refused_'s port. The destructor
    // calls RefuseStandardPort.
    NothingListening() { net::testhooks::MapPort(publishtest::kStandardPort, refused_.port()); }
    ~NothingListening() { publishtest::RefuseStandardPort(); }

private:
    tktest::RefusedPort refused_;
};

// The settings' test is one message whatever happens, the reason inside it
// when the settings did not work.
TEST_F(frmWebsiteTest, TheFtpTestIsOneMessageWithTheReasonInside) {
    const std::string failed =
        "Pickwarden: The FTP Settings did not work.  Please try to adjust your settings or check your FTP Server for "
        "the correct user name and password and the corresponding permissions.\r\n\r\n";
    const std::string noConnection =
        "Unable to connect to the FTP server.  Either the address is invalid, or the user name and password are "
        "incorrect.\r\n\r\n";
    struct Case {
        bool listening;
        const char* password;
        const char* directory;
        std::string shown;
    };
    // The four cases are: no connection at all, a refused login, a missing directory, and success.
    // Connection-level faults add the no-connection text before the reason. A missing directory
    // has its own text and the server's 550 reply. Success is the only case with no failure
    // prefix.
    const Case cases[] = {
        {false, kPassword, "site", failed + noConnection + "A connection with the server could not be established"},
        {true, "wrong", "site", failed + noConnection + "530 Authentication failed."},
        {true, kPassword, "nosuch",
         failed + "Unable to set the requested directory.  Please make sure the directory exists on the FTP "
                  "Server.\r\n\r\n550 No such file or directory."},
        {true, kPassword, "site", "Pickwarden: Successfully tested the FTP settings."},
    };
    tktest::ScratchDir root("tk-ftp-test");
    fs::create_directory(root.path() / "site");
    for (const auto& c : cases) {
        // Both are declared inside the loop, so the server or the refused port lasts through the
        // Drive and is gone before the next case.
        std::unique_ptr<NothingListening> nothing;
        std::unique_ptr<FtpServer> server;
        if (c.listening) {
            server = std::make_unique<FtpServer>(root.path());
        } else {
            nothing = std::make_unique<NothingListening>();
        }
        ClearMessages();
        Drive(1, [&](frmWebsite& d) {
            d.optMode_Click(1);
            d.txtAddress.Text("127.0.0.1");
            d.txtUser.Text(kUser);
            d.txtPass.Text(c.password);
            d.txtPath.Text(c.directory);
            d.cmdTest_Click();
        });
        EXPECT_EQ(Messages(), std::vector<std::string>{c.shown}) << c.password << " " << c.directory;
        // The test button never stores the settings, whatever its outcome.
        EXPECT_EQ(Setting(Settings::FTP), "");
    }
    // Only the successful case gets far enough to leave its test page in the directory.
    EXPECT_TRUE(fs::exists(root.path() / "site" / "pkwTest.htm"));
}

// Publishing with nothing listening: one message with the client's account of it.
TEST_F(frmWebsiteTest, PublishingWithNothingListeningShowsTheRefusalOnly) {
    // The FTP directory is left as the dialog set it. Nothing is listening, so the client's own
    // reason follows the connection text.
    const NothingListening nothing;
    Drive(1, [&](frmWebsite& d) {
        d.optMode_Click(1);
        d.txtAddress.Text("127.0.0.1");
        d.txtUser.Text(kUser);
        d.txtPass.Text(kPassword);
        d.cmdSave_Click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kCannotConnect) +
                                                   "A connection with the server could not be established"});
}

// Save is disabled at security level 1. Calling its handler directly still publishes nothing, so
// the handler refuses on its own and not only through the disabled button.
TEST_F(frmWebsiteTest, OnlyThePoolAdministratorMayPublish) {
    modBase::CurrentSecurity = 1;
    Drive(1, [&](frmWebsite& d) {
        EXPECT_FALSE(d.cmdSave.Enabled());
        d.txtHome.Text(site_.path().string());
        d.cmdSave_Click();
    });
    EXPECT_FALSE(fs::exists(SiteFile("pkwHome.htm")));
}

}  // namespace
