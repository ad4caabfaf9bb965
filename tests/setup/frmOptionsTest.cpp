// The pool setup dialog on real pool files: the tabs by level and pool, the
// rules tree's enabling chains, the time-zone shift, the criteria moves, the
// payout table, the mail settings round trip through pkw.ini, the save's
// checks and its one transaction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "platform/shell/Launcher.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/frmFee.h"
#include "screens/frmFinances.h"
#include "screens/frmWinnings.h"
#include "setup/frmOptions.h"
#include "tests/controls/InputControlsHost.h"
#include "mail/frmStatus.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/mail/MailPeers.h"
#include "tests/support/FocusKeys.h"
#include "tests/mail/MailWindows.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/support/Screenshot.h"

namespace {

using dlgtest::Settle;

// Gives each test its own scratch data folder, an open copy of the pool fixture and a message log,
// so Run can show the real dialog against files no other test touches. The global settings the
// dialog reads on show are set in SetUp and put back in TearDown.
class frmOptionsTest : public ::testing::Test {
protected:
    // The data home is switched before the data folder is worked out, so the folder, and pkw.ini
    // in it, are taken from this test's scratch directory rather than the user's own.
    void SetUp() override {
        // Kept so TearDown can put the variable back; an empty copy is read as "was not set" and
        // unset again.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg_ = xdg;
        ::setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        // Every test that writes or reads pkw.ini goes through ProgramIniPath, which is built from
        // this folder.
        modBase::DataFolder = modFile::GetAppDataFolder("Pickwarden", "Pool2023");
        modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
        // The dialog draws its pictures from this library, so a library that fails to open ends
        // SetUp through the ASSERT before any dialog is shown.
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        modBase::PoolWorkspace = dao::DBEngine::DefaultWorkspace();
        // The defaults most tests want: a pool open, level 0 and the admin switch off. Tests that
        // need another level or no pool set these before calling Run.
        modBase::PoolOpen = true;
        modBase::CurrentSecurity = 0;
        modBase::AdminSwitch = false;
    }
    // Undoes the globals the tests change, so the next test starts from SetUp's values and not
    // from the last case's.
    void TearDown() override {
        modBase::ImageLibrary.reset();
        modBase::PoolOpen = false;
        modBase::AdminSwitch = false;
        modBase::CurrentSecurity = 0;
        if (savedXdg_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    }

    // Shows the dialog for week `week`, lets `act` drive it while modal and
    // cancels it when it is still shown; SetupPool's result.
    bool Run(const std::function<void(frmOptions&)>& act, int32_t week = 9) {
        // Built here and released after SetupPool returns, so each call shows a new dialog that
        // keeps no state from an earlier showing.
        auto dlg = std::make_unique<frmOptions>();
        // `act` runs once the dialog is up; the second callback cancels it afterwards when `act`
        // left it shown, so SetupPool always returns.
        dlgtest::WhenShown<frmOptions>(*dlg, act, [](frmOptions& d) { d.cmdCancel_Click(); });
        // SetupPool runs modally and only returns once the dialog closes; its result is true for a
        // save.
        const bool saved = dlg->SetupPool(week);
        forms::Release(dlg);
        return saved;
    }

    // Reads the first column of the first row, or Null when the query finds no row, so a missing
    // row does not throw.
    vb::Variant Value(const std::string& sql) {
        auto rs = pool->db().OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    // Null turns into whatever text Variant gives it; the tests compare stored text, padding
    // included.
    std::string Text(const std::string& sql) { return Value(sql).ToString(); }
    // "date time" of a game, as mm/dd/yyyy hh:nn.
    std::string Kickoff(int32_t game) {
        // Date and Time are two columns, so each is read with its own query; game 5 in the
        // fixture, for example, gives "09/18/2023 23:00".
        const std::string id = std::to_string(game);
        return vb::Format(Value("SELECT [Date] FROM tblGames WHERE GameID=" + id).ToDate(), "mm/dd/yyyy") + " " +
               vb::Format(Value("SELECT [Time] FROM tblGames WHERE GameID=" + id).ToDate(), "hh:nn");
    }
    // Lists tblPayouts in rank order as "(rank,payout)" pairs, e.g. "(1,7.5)(2,12.25)(3,5)", so a
    // whole table is compared in one string.
    std::string Payouts() {
        std::string s;
        auto rs = pool->db().OpenRecordset("SELECT Rank, Payout FROM tblPayouts ORDER BY Rank", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            s += "(" + rs->Fields(0).Value().ToString() + "," + rs->Fields(1).Value().ToString() + ")";
        return s;
    }
    std::string Ini(const char* section, const char* key) {
        return modBase::ReadIniValue(section, key, "<none>", modBase::ProgramIniPath);
    }
    // The settings file as it stands on disk.
    std::string IniBytes() {
        // Read in binary so line endings and byte order come back exactly; a missing file gives an
        // empty string, which compares equal to another missing file.
        std::ifstream in(modBase::ProgramIniPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Declared before `pool`, so the scratch folder exists before the pool fixture is built with
    // the fixture object.
    tktest::ScratchDir data_{"tk-setup-data"};
    std::string savedXdg_;
    // A unique_ptr so tests that change the pool's rows can reset it and make a new copy for each
    // case.
    std::unique_ptr<poolfixture::OpenPool> pool = std::make_unique<poolfixture::OpenPool>();
    // Collects every message the code under test shows, with its style, instead of a message box.
    poolfixture::MessageLog log;
};

// ---- frame ----------------------------------------------------------------------------

struct TabCase {
    // Copied into PoolOpen before the dialog is shown.
    bool poolOpen;
    // Copied into CurrentSecurity; 0 is the administrator level in these cases.
    int16_t level;
    bool adminSwitch;
    // Part of each screenshot's name, e.g. "frmOptions-Payout-admin.png".
    const char* picture;
    // The tabs in strip order, each with whether it can be chosen.
    std::vector<std::pair<std::string, bool>> tabs;  // key, enabled
};

// With a pool, a member at level 2 gets no Payout tab at all; without a pool, Standings and Payout
// are listed but disabled.
TEST_F(frmOptionsTest, TabsByLevelAndPoolWithAPictureOfEachTab) {
    const TabCase cases[] = {
        {true,
         0,
         true,
         "admin",
         {{"keyOptions", true}, {"keyStandings", true}, {"keyPayout", true}, {"keyMail", true}}},
        {true, 2, false, "member", {{"keyOptions", true}, {"keyStandings", true}, {"keyMail", true}}},
        {false,
         0,
         false,
         "nopool",
         {{"keyOptions", true}, {"keyStandings", false}, {"keyPayout", false}, {"keyMail", true}}},
    };
    // The globals are set before Run because the dialog reads them as it is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        modBase::PoolOpen = c.poolOpen;
        modBase::CurrentSecurity = c.level;
        modBase::AdminSwitch = c.adminSwitch;
        Run([&](frmOptions& d) {
            std::vector<std::pair<std::string, bool>> tabs;
            // Pairs of key and enabled flag in strip order, so order, count and enabling are all
            // checked at once.
            for (const auto& t : d.Tabs.Tabs()) tabs.emplace_back(t.Key, t.Enabled);
            EXPECT_EQ(tabs, c.tabs);
            EXPECT_EQ(d.Caption(), "Pool Options");
            EXPECT_EQ(d.Tabs.TabSelected(), "keyOptions");
            // The clear box, the path box and the status panel need both the admin switch and an
            // open pool, while cmdINI needs only the switch.
            EXPECT_EQ(d.chkClear.Visible(), c.adminSwitch && c.poolOpen);
            EXPECT_EQ(d.PathTextBox.Visible(), c.adminSwitch && c.poolOpen);
            EXPECT_EQ(d.cmdINI.Visible(), c.adminSwitch);
            EXPECT_EQ(d.wdStatus1.PanelCount(), c.adminSwitch && c.poolOpen ? 1 : 0);
            if (c.adminSwitch && c.poolOpen) {
                // The status panel's dbPath entry shows the open database's own name.
                EXPECT_EQ(d.wdStatus1.PanelText("dbPath"), pool->db().Name());
            }
            // The title can only be changed by level 0 with a pool open.
            EXPECT_EQ(d.txtTitle.Enabled(), c.poolOpen && c.level == 0);
            if (c.poolOpen) {
                // A new showing opens on the root of the rules tree.
                EXPECT_EQ(d.wdRules.NodeSelected(), "keyRules");
                // The Rules topic belongs to the rules tree's root node selected on show.
                EXPECT_EQ(d.HelpTopics(), (std::vector<std::string>{"Overview", "Rules"}));
            }
            // Only enabled tabs are visited, since a disabled one cannot be chosen.
            for (const auto& [key, enabled] : c.tabs) {
                if (!enabled) continue;
                d.Tabs.SelectTab(key);
                // Settle lets the page lay out and paint before its picture is grabbed.
                Settle();
                if (key == "keyStandings") {
                    // The criteria can only be reordered at level 0, so Up and Down are hidden
                    // from other levels.
                    EXPECT_EQ(d.cmdUp.Visible(), c.level == 0);
                    EXPECT_EQ(d.cmdDown.Visible(), c.level == 0);
                }
                // substr(3) drops the "key" prefix: "keyStandings" with picture "member" gives
                // "frmOptions-Standings-member.png".
                const std::string name = "frmOptions-" + key.substr(3) + "-" + c.picture + ".png";
                // The help panel's pale yellow, the page's button face.
                tktest::SaveScreenshot(forms::WidgetOf(d)->grab().toImage(), name, {{60, 300, 0xFFFFE0}});
            }
        });
    }
}

// Cancel, the window's close box and Esc after an edit all return false from SetupPool.
TEST_F(frmOptionsTest, CancelReturnsFalseAndTheCloseBoxToo) {
    EXPECT_FALSE(Run([](frmOptions& d) { d.cmdCancel_Click(); }));
    EXPECT_FALSE(Run([](frmOptions& d) { d.CloseRequested(); }));
    // Esc where the focus is on open, after an edit, cancels as well.
    bool hidden = false;
    // The Esc goes to whatever control has the focus after the edit, not to the dialog itself.
    EXPECT_FALSE(Run([&hidden](frmOptions& d) {
        d.txtTitle.Text("Changed");
        focuskeys::SendToFocus(Qt::Key_Escape);
        hidden = !d.Visible();
    }));
    // Checked outside the callback, where the dialog has already gone.
    EXPECT_TRUE(hidden);
    // The fixture's title keeps its padding; a save would trim it, so the padding shows that
    // nothing was written.
    EXPECT_EQ(Text("SELECT Title FROM tblVersion"), "  2023 Office Pool  ");
}

// Opening the settings file is only offered with the admin switch on, and goes through the shell
// launcher.
TEST_F(frmOptionsTest, IniFileOpensTheSettingsFileThroughTheLauncher) {
    modBase::AdminSwitch = true;
    // Writing one value makes sure pkw.ini is there on disk for the dialog to open.
    modBase::WriteIniValue("Mail", "Setting", "0", modBase::ProgramIniPath);
    // While recording, launches are kept in a list instead of starting a program; the list is
    // cleared first so only this click counts.
    shell::testhooks::RecordLaunches(true);
    shell::testhooks::ClearLaunched();
    Run([](frmOptions& d) { d.cmdINI_Click(); });
    shell::testhooks::RecordLaunches(false);
    // Exactly one launch, whose text holds the settings file's name.
    ASSERT_EQ(shell::testhooks::Launched().size(), 1u);
    EXPECT_NE(shell::testhooks::Launched()[0].find("pkw.ini"), std::string::npos);
}

// A desktop opener on PATH that writes what it was given, waits for the
// test's word (Release) and ends with `status` (3: no program for the type
// could be found); PATH is put back afterwards.
class FakeOpener {
public:
    // Writes a shell script named xdg-open and puts its folder first on PATH, so it is found
    // before any other opener of that name.
    explicit FakeOpener(int status) {
        if (const char* path = std::getenv("PATH")) savedPath_ = path;
        // The script prints each argument on a line of its own into Args, then polls for the gate
        // file every 0.05 s, then exits with `status`.
        const auto script = dir_.path() / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << Args().string() << "\"\n"
                              << "while [ ! -e \"" << Gate().string() << "\" ]; do sleep 0.05; done\nexit " << status
                              << "\n";
        // Without the execute bit the launcher could not run the script at all.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (dir_.path().string() + ":" + savedPath_).c_str(), 1);
    }
    // PATH is put back even when the test ends on a failed ASSERT.
    ~FakeOpener() { ::setenv("PATH", savedPath_.c_str(), 1); }
    // Copies are refused: a copy would share the scratch folder and put PATH back a second time
    // when it ends.
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;
    std::filesystem::path Args() const { return dir_.path() / "args"; }
    // Creating the gate file is what lets the waiting script end.
    void Release() const { std::ofstream(Gate()) << "go\n"; }

private:
    std::filesystem::path Gate() const { return dir_.path() / "go"; }
    tktest::ScratchDir dir_{"tk-opener"};
    std::string savedPath_;
};

// The opener is not waited for: the dialog works on while it runs, and what
// it finally says is told whenever it ends, however long it takes.
TEST_F(frmOptionsTest, IniFileSaysWhenNoEditorCouldBeStarted) {
    // cmdINI is only shown with the admin switch on.
    modBase::AdminSwitch = true;
    modBase::WriteIniValue("Mail", "Setting", "0", modBase::ProgramIniPath);
    // 0 is an opener that succeeds; 3 one that reports no program for the type.
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        log.messages.clear();
        // Built in the loop, so PATH is put back and a new gate used for each status.
        const FakeOpener opener(status);
        std::vector<std::string> whileRunning;
        Run([&](frmOptions& d) {
            // The click returns while the script still waits at its gate.
            d.cmdINI_Click();
            EXPECT_TRUE(d.Visible()) << "the dialog stays open";
            EXPECT_EQ(shell::testhooks::PendingOpeners(), 1) << "the click returned with the opener still running";
            // Events are run once before the release, so a verdict told too early would be caught
            // in whileRunning.
            QCoreApplication::processEvents();
            whileRunning = log.messages;
            opener.Release();
            // A bound far above any wait, so a lost verdict fails instead of hanging.
            for (int spin = 0; spin < 6000 && shell::testhooks::PendingOpeners() > 0; ++spin) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        EXPECT_TRUE(whileRunning.empty());
        EXPECT_EQ(shell::testhooks::PendingOpeners(), 0);
        // The script wrote one argument per line, so a path split into words would give a shorter
        // first line than the whole path.
        std::ifstream args(opener.Args());
        std::string given;
        std::getline(args, given);
        EXPECT_EQ(given, modBase::ProgramIniPath) << "the path goes over whole, as one argument";
        if (status == 0) {
            EXPECT_TRUE(log.messages.empty()) << log.messages.front();
        } else {
            // With status 3 one message is told: kNoEditor followed by the path of pkw.ini.
            EXPECT_EQ(log.messages, std::vector<std::string>{frmOptions::kNoEditor + modBase::ProgramIniPath});
        }
    }
}

// ---- save checks and the one transaction ------------------------------------------------

struct CheckCase {
    // The text typed into the title box.
    const char* title;
    const char* week;
    const char* season;
    const char* message;
    // The tab that should come forward after the refusal.
    const char* page;  // the tab that holds the box at fault
    // A plain function pointer, so each case names the box the focus should go back to.
    forms::Control& (*atFault)(frmOptions&);
};

// These three give atFault something it can point to for each box.
forms::Control& TitleBox(frmOptions& d) { return d.txtTitle; }
forms::Control& WeekFeeBox(frmOptions& d) { return d.txtPayWeek; }
forms::Control& SeasonFeeBox(frmOptions& d) { return d.txtPaySeason; }

// Each refused save leaves the pool's title as loaded, while the mail settings, written before the
// checks, are in pkw.ini.
TEST_F(frmOptionsTest, TheChecksStopTheSaveWithNothingOfThePoolWrittenButTheMailSettings) {
    // "   " counts as a missing title; "abc" and "" are refused as week fees and "1,2x" as a
    // season fee.
    const CheckCase cases[] = {
        {"   ", "5.00", "20.00", frmOptions::kMissingTitle, "keyOptions", TitleBox},
        {"Pool", "abc", "20.00", frmOptions::kBadWeekFee, "keyPayout", WeekFeeBox},
        {"Pool", "", "20.00", frmOptions::kBadWeekFee, "keyPayout", WeekFeeBox},
        {"Pool", "5.00", "1,2x", frmOptions::kBadSeasonFee, "keyPayout", SeasonFeeBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        log.messages.clear();
        // Removed first, so a Mail/Setting found afterwards can only come from this refused save.
        std::filesystem::remove(modBase::ProgramIniPath);
        const bool saved = Run([&](frmOptions& d) {
            d.txtTitle.Text(c.title);
            d.txtPayWeek.Text(c.week);
            d.txtPaySeason.Text(c.season);
            // Saved from the eMail page: the box at fault comes forward with the focus.
            d.Tabs.SelectTab("keyMail");
            d.cmdSave.SetFocus();
            Settle();
            d.cmdSave_Click();
            Settle();
            EXPECT_TRUE(d.Visible());
            EXPECT_EQ(d.Tabs.TabSelected(), c.page);
            EXPECT_TRUE(focuskeys::FocusIn(c.atFault(d))) << "the focus did not go back to the box at fault";
        });
        // SetupPool returns false because the callback's cancel closes the dialog that the refusal
        // kept open.
        EXPECT_FALSE(saved);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], c.message);
        EXPECT_EQ(log.styles[0], modFile::vbExclamation);
        EXPECT_EQ(Text("SELECT Title FROM tblVersion"), "  2023 Office Pool  ");
        // Written by this save, since the file was removed before it.
        EXPECT_EQ(Ini("Mail", "Setting"), "0") << "the mail settings are written first";
    }
}

TEST_F(frmOptionsTest, NetworkSecurityIsRefusedWhileAnAdministratorHasNoPassword) {
    // Turned off first, so a refused save shows as UseSecurity still false.
    pool->db().Execute("UPDATE tblVersion SET UseSecurity=False;", dao::dbFailOnError);
    auto tickAndSave = [&] {
        return Run([](frmOptions& d) {
            d.wdRules.NodeValue("keySecurity", true);
            d.cmdSave_Click();
        });
    };
    // No password is Null in a new pool and '' once the member editor stored an emptied box.
    for (const std::string none : {"Null", "''"}) {
        SCOPED_TRACE(none);
        // Member 1's password is the one changed in each case.
        pool->db().Execute("UPDATE tblMembers SET [Password]=" + none + " WHERE MemID=1;", dao::dbFailOnError);
        log.messages.clear();
        EXPECT_FALSE(tickAndSave());
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], frmOptions::kSecurityWithoutPassword);
        // A refused save leaves security off in the table.
        EXPECT_FALSE(Value("SELECT UseSecurity FROM tblVersion").ToBool());
    }

    // Once member 1 has a password, the same tick and save goes through and is stored.
    pool->db().Execute("UPDATE tblMembers SET [Password]='Secret' WHERE MemID=1;", dao::dbFailOnError);
    EXPECT_TRUE(tickAndSave());
    EXPECT_TRUE(Value("SELECT UseSecurity FROM tblVersion").ToBool());
}

// Builds the dialog here instead of through Run, so TitleSaved is connected before the dialog is
// shown.
TEST_F(frmOptionsTest, ASaveWritesTheOptionsRowAndTellsTheTitle) {
    std::string told;
    auto dlg = std::make_unique<frmOptions>();
    dlg->TitleSaved.Connect([&](const std::string& t) { told = t; });
    dlgtest::WhenShown<frmOptions>(
        *dlg,
        [](frmOptions& d) {
            // Stored and told trimmed at both ends: "  Office Pool 2023 " becomes "Office Pool
            // 2023".
            d.txtTitle.Text("  Office Pool 2023 ");
            // "-15" is stored as 15, the fee's absolute value.
            d.txtPayWeek.Text("-15");
            // The thousands comma is read: "1,250.50" is stored as 1250.5.
            d.txtPaySeason.Text("1,250.50");
            d.cmdSave_Click();
        },
        [](frmOptions& d) { d.cmdCancel_Click(); });
    EXPECT_TRUE(dlg->SetupPool(1));
    forms::Release(dlg);
    EXPECT_EQ(told, "Office Pool 2023");
    EXPECT_EQ(Text("SELECT Title FROM tblVersion"), "Office Pool 2023");
    EXPECT_DOUBLE_EQ(Value("SELECT WeekMoney FROM tblVersion").ToDouble(), 15);
    EXPECT_DOUBLE_EQ(Value("SELECT SeasonMoney FROM tblVersion").ToDouble(), 1250.5);
    // TimeZone, TieOption and PushOption keep the values the dialog loaded.
    EXPECT_EQ(Value("SELECT TimeZone FROM tblVersion").ToLong(), 9);
    EXPECT_EQ(Value("SELECT TieOption FROM tblVersion").ToLong(), 1);
    EXPECT_EQ(Value("SELECT PushOption FROM tblVersion").ToLong(), 2);
    // The failing-save test below finds week 1's RunningOK true after a rollback, so this false is
    // written by the save.
    EXPECT_FALSE(Value("SELECT RunningOK FROM tblSchedule WHERE WeekID=1").ToBool());
    // The pool's ID is left as it was by a save.
    EXPECT_EQ(Text("SELECT PoolID FROM tblVersion"), "ABCDEF20230901120000GHIJKL");
    EXPECT_TRUE(log.messages.empty());
}

// The title, zone and payout changes all fail together with the bad payout, so each table keeps
// its stored rows.
TEST_F(frmOptionsTest, AFailureInThePayoutRewriteLeavesEveryTableAsItWas) {
    // A payout row that a rollback must keep.
    pool->db().Execute("INSERT INTO tblPayouts (Rank, Payout) VALUES (1, 12.5);", dao::dbFailOnError);
    // Zone 7 against the 4 chosen below would move every kickoff three hours earlier if the change
    // were kept.
    pool->db().Execute("UPDATE tblVersion SET TimeZone=7;", dao::dbFailOnError);
    const std::string before = Kickoff(5);
    const bool saved = Run([](frmOptions& d) {
        d.txtTitle.Text("Changed");
        // The list index is the zone's number, so 4 is a zone change from 7.
        d.lstZones.ListIndex(4);
        // A payout that no longer reads as a number fails its insert.
        d.lstPayouts.FormatCell(vb::Variant("key1"), 2, {}, {}, vb::Variant("twelve"));
        d.cmdSave_Click();
        EXPECT_TRUE(d.Visible()) << "the dialog stays open";
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.messages.size(), 1u);
    // rfind with start 0 tests that the message begins with "Error #13".
    EXPECT_EQ(log.messages[0].rfind("Error #13", 0), 0u) << log.messages[0];
    // Title, zone, kickoffs, payouts and the running flag are all checked, one for each table the
    // save writes.
    EXPECT_EQ(Text("SELECT Title FROM tblVersion"), "  2023 Office Pool  ");
    EXPECT_EQ(Value("SELECT TimeZone FROM tblVersion").ToLong(), 7);
    EXPECT_EQ(Kickoff(5), before);
    EXPECT_EQ(Payouts(), "(1,12.5)");
    EXPECT_TRUE(Value("SELECT RunningOK FROM tblSchedule WHERE WeekID=1").ToBool());
}

// With no pool open, or at level 1 with one, a save goes through but only pkw.ini is written.
TEST_F(frmOptionsTest, WithNoPoolOrForAnotherLevelASaveWritesOnlyTheMailSettings) {
    for (const bool poolOpen : {false, true}) {
        modBase::PoolOpen = poolOpen;
        modBase::CurrentSecurity = poolOpen ? 1 : 0;
        // Removed first, so a Port found afterwards was written by this save.
        std::filesystem::remove(modBase::ProgramIniPath);
        EXPECT_TRUE(Run([](frmOptions& d) {
            d.txtTitle.Text("Not written");
            d.cmdSave_Click();
        }));
        // 25 is the port default the save writes when nothing was stored.
        EXPECT_EQ(Ini("SMTP", "Port"), "25");
        EXPECT_EQ(Text("SELECT Title FROM tblVersion"), "  2023 Office Pool  ");
    }
}

// ---- Options page --------------------------------------------------------------------

struct RulesCase {
    const char* name;
    // Clicks made on the loaded tree before the check.
    std::function<void(wdTree&)> clicks;
    // Nodes that end ticked; any other checkable node must be unticked.
    std::vector<const char*> ticked;
    // Nodes that end disabled; any other checkable node must be enabled.
    std::vector<const char*> disabled;
};

// Every one of the 14 checkable nodes is checked both for its tick and its enabling after each
// chain of clicks.
TEST_F(frmOptionsTest, RulesTreeClicksFollowTheEnablingChains) {
    // The fixture: rankings with "exceed" ticked, the line shown but not
    // used, tie option 2 and push option 3.
    const std::vector<const char*> loaded = {"keySecurity", "keySaveAll", "keyRanking", "keyExceed",
                                             "keyLine",     "keyTie2",    "keyPush3"};
    // Straight picks untick rankings and exceed and disable duplicate and exceed; going back to
    // rankings does not tick exceed again; the push options are disabled while the spread is off;
    // turning the line off unticks and disables the spread; tie 1 replaces tie 2.
    const RulesCase cases[] = {
        {"as loaded", [](wdTree&) {}, loaded, {"keyPush1", "keyPush2", "keyPush3"}},
        {"straight picks",
         [](wdTree& t) { t.NodeValue("keyStraight", true); },
         {"keySecurity", "keySaveAll", "keyStraight", "keyLine", "keyTie2", "keyPush3"},
         {"keyDuplicate", "keyExceed", "keyPush1", "keyPush2", "keyPush3"}},
        {"straight then rankings",
         [](wdTree& t) {
             t.NodeValue("keyStraight", true);
             t.NodeValue("keyRanking", true);
         },
         {"keySecurity", "keySaveAll", "keyRanking", "keyLine", "keyTie2", "keyPush3"},
         {"keyPush1", "keyPush2", "keyPush3"}},
        {"spread on",
         [](wdTree& t) { t.NodeValue("keySpread", true); },
         {"keySecurity", "keySaveAll", "keyRanking", "keyExceed", "keyLine", "keySpread", "keyTie2", "keyPush3"},
         {}},
        {"spread on, line off",
         [](wdTree& t) {
             t.NodeValue("keySpread", true);
             t.NodeValue("keyLine", false);
         },
         {"keySecurity", "keySaveAll", "keyRanking", "keyExceed", "keyTie2", "keyPush3"},
         {"keySpread", "keyPush1", "keyPush2", "keyPush3"}},
        {"tie option 1",
         [](wdTree& t) { t.NodeValue("keyTie1", true); },
         {"keySecurity", "keySaveAll", "keyRanking", "keyExceed", "keyLine", "keyTie1", "keyPush3"},
         {"keyPush1", "keyPush2", "keyPush3"}},
    };
    // The 14 nodes that carry a tick; the groups above them are not checked.
    const char* checkable[] = {"keySecurity", "keySaveAll", "keyStraight", "keyRanking", "keyDuplicate",
                               "keyExceed",   "keyTie1",    "keyTie2",     "keyTie3",    "keyLine",
                               "keySpread",   "keyPush1",   "keyPush2",    "keyPush3"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](frmOptions& d) {
            c.clicks(d.wdRules);
            for (const char* key : checkable) {
                // Keys are compared as strings, since comparing the const char* pointers would
                // compare addresses.
                const bool ticked = std::find_if(c.ticked.begin(), c.ticked.end(), [&](const char* k) {
                                        return std::string(k) == key;
                                    }) != c.ticked.end();
                const bool disabled = std::find_if(c.disabled.begin(), c.disabled.end(), [&](const char* k) {
                                          return std::string(k) == key;
                                      }) != c.disabled.end();
                EXPECT_EQ(d.wdRules.NodeValue(key), ticked) << key;
                EXPECT_EQ(d.wdRules.NodeEnabled(key), !disabled) << key;
            }
        });
    }
}

struct ZoneCase {
    // The zone stored before the dialog shows.
    int16_t stored;
    // The zone index chosen; kickoffs move by chosen minus stored hours.
    int32_t chosen;
    std::vector<std::pair<int32_t, const char*>> kickoffs;  // game, "mm/dd/yyyy hh:nn" after the save
};

// In zone 7 the fixture's games 1, 4 and 5 kick off at 09/10 13:05, 09/14 01:30 and 09/18 23:00.
// Going to zone 9 adds two hours, so 23:00 on 09/18 becomes 01:00 on 09/19.
TEST_F(frmOptionsTest, AZoneChangeMovesEveryKickoffAcrossMidnightWithItsDate) {
    // 7 to 4 is three hours back: 01:30 on 09/14 becomes 22:30 on 09/13.
    const ZoneCase cases[] = {
        // Eastern to Pacific: three hours earlier; 01:30 goes back a day.
        {7, 4, {{1, "09/10/2023 10:05"}, {4, "09/13/2023 22:30"}, {5, "09/18/2023 20:00"}}},
        // Two hours east: 23:00 goes on to the next day.
        {7, 9, {{1, "09/10/2023 15:05"}, {4, "09/14/2023 03:30"}, {5, "09/19/2023 01:00"}}},
        // The same zone moves nothing.
        {7, 7, {{1, "09/10/2023 13:05"}, {4, "09/14/2023 01:30"}, {5, "09/18/2023 23:00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " to " + std::to_string(c.chosen));
        // A new copy for each case, since each save moves the fixture's kickoffs.
        pool.reset();
        pool = std::make_unique<poolfixture::OpenPool>();
        pool->db().Execute("UPDATE tblVersion SET TimeZone=" + std::to_string(c.stored) + ";", dao::dbFailOnError);
        EXPECT_TRUE(Run([&](frmOptions& d) {
            // The list index on show equals the stored zone number.
            EXPECT_EQ(d.lstZones.ListIndex(), c.stored);
            d.lstZones.ListIndex(c.chosen);
            d.cmdSave_Click();
        }));
        for (const auto& [game, kickoff] : c.kickoffs) EXPECT_EQ(Kickoff(game), kickoff) << "game " << game;
        EXPECT_EQ(Value("SELECT TimeZone FROM tblVersion").ToLong(), c.chosen);
    }
}

// Zone 30 and tie option 7 match no entry; the dialog shows nothing for them and saves them back
// unchanged.
TEST_F(frmOptionsTest, StoredValuesOutsideTheListsSelectNothingAndAreKept) {
    pool->db().Execute("UPDATE tblVersion SET TimeZone=30, TieOption=7;", dao::dbFailOnError);
    EXPECT_TRUE(Run([](frmOptions& d) {
        // -1 means no zone is selected.
        EXPECT_EQ(d.lstZones.ListIndex(), -1);
        for (const char* key : {"keyTie1", "keyTie2", "keyTie3"}) EXPECT_FALSE(d.wdRules.NodeValue(key)) << key;
        // 18 nodes, the whole rules tree, are still loaded after the tie option found no node.
        EXPECT_EQ(d.wdRules.NodeCount(), 18) << "the rest of the load goes on";
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Value("SELECT TimeZone FROM tblVersion").ToLong(), 30);
    EXPECT_EQ(Value("SELECT TieOption FROM tblVersion").ToLong(), 7);
    // No zone was selected, so the save moves no kickoff: game 5 stays at 23:00.
    EXPECT_EQ(Kickoff(5), "09/18/2023 23:00");
}

// ---- Standings page ---------------------------------------------------------------------

struct MoveCase {
    // WeekStandings as stored: "criterion-tick" pairs in position order.
    const char* stored;
    // The node selected before the moves; sysWeekNN is position NN.
    const char* select;
    // Each entry is a press of Up (-1) or Down (+1).
    std::vector<int> moves;  // -1 up, +1 down
    // WeekStandings as the dialog builds it and as the save stores it.
    const char* week;
    // The text of the node at position 1.
    const char* firstText;
};

// Moving the criterion at position 2 up brings 1-N to the top with its tick off; Up at the top,
// Down at the bottom and moves on the group root keyWeek change nothing.
TEST_F(frmOptionsTest, CriteriaMovesKeepEachTickWithItsCriterion) {
    // An empty string loads all nine as "n-Y"; "2-y,x" keeps only criterion 2, unticked, and fills
    // the rest with "0-N"; "1-Y,1-Y" keeps both copies.
    const MoveCase cases[] = {
        {"2-Y,1-N,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y",
         "sysWeek02",
         {-1},
         "1-N,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y",
         "1.  Most Points Won"},
        {"2-Y,1-N,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y",
         "sysWeek01",
         {-1},
         "2-Y,1-N,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y",
         "1.  Least Points Lost"},
        {"", "sysWeek09", {+1}, "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y", "1.  Most Points Won"},
        {"", "sysWeek01", {+1, +1}, "2-Y,3-Y,1-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y", "1.  Least Points Lost"},
        {"", "keyWeek", {-1, +1}, "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y", "1.  Most Points Won"},
        {"2-y,x", "sysWeek01", {}, "2-N,0-N,0-N,0-N,0-N,0-N,0-N,0-N,0-N", "1.  Least Points Lost"},
        {"1-Y,1-Y", "sysWeek01", {+1}, "1-Y,1-Y,0-N,0-N,0-N,0-N,0-N,0-N,0-N", "1.  Most Points Won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.select);
        pool.reset();
        pool = std::make_unique<poolfixture::OpenPool>();
        // The stored text is put straight into the SQL.
        pool->db().Execute(std::string("UPDATE tblVersion SET WeekStandings='") + c.stored + "';", dao::dbFailOnError);
        EXPECT_TRUE(Run([&](frmOptions& d) {
            d.Tabs.SelectTab("keyStandings");
            d.wdStandings.SelectNode(c.select);
            for (int m : c.moves) (m < 0 ? d.cmdUp_Click() : d.cmdDown_Click());
            EXPECT_EQ(d.wdStandings.NodeText("sysWeek01"), c.firstText);
            EXPECT_EQ(d.WeekStandingsText(), c.week);
            // Each node's tick has to match the tick held at the same position in WeekCriteria, so
            // a move carries both together.
            for (int i = 1; i <= 9; ++i) {
                // Format "00" gives two digits, as in "sysWeek01".
                const std::string key = "sysWeek" + vb::Format(static_cast<double>(i), "00");
                EXPECT_EQ(d.wdStandings.NodeValue(key), d.WeekCriteria[i - 1].IsActive) << key;
            }
            d.cmdSave_Click();
        }));
        EXPECT_EQ(Text("SELECT WeekStandings FROM tblVersion"), c.week);
        // A save writes the season order back as loaded when only the week order changed.
        EXPECT_EQ(Text("SELECT SeasonStandings FROM tblVersion"), "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-N");
    }
}

// Help names the criterion at the selected position, and the selection moves with a moved
// criterion.
TEST_F(frmOptionsTest, TheStandingsHelpFollowsTheCriterionAtTheSelectedPosition) {
    Run([](frmOptions& d) {
        d.Tabs.SelectTab("keyStandings");
        d.wdStandings.SelectNode("sysWeek01");
        EXPECT_EQ(d.HelpTopics(), (std::vector<std::string>{"Overview", "Least Points Lost"}));
        // After Down the selection is on position 2, where the moved criterion now is, so its help
        // stays.
        d.cmdDown_Click();
        EXPECT_EQ(d.HelpTopics(), (std::vector<std::string>{"Overview", "Least Points Lost"}));
        d.wdStandings.SelectNode("sysWeek01");
        // Selecting position 1 again shows its new criterion, Most Points Won.
        EXPECT_EQ(d.HelpTopics(), (std::vector<std::string>{"Overview", "Most Points Won"}));
        d.wdStandings.SelectNode("sysSeason06");
        EXPECT_EQ(d.HelpTopics(), (std::vector<std::string>{"Overview", "Best Games Percentage"}));
    });
}

// Tab until the focus is in `target`; false when it never gets there.
bool TabTo(const forms::Control& target) {
    // A bound of 40 presses, so a focus chain that never reaches the target fails instead of
    // looping.
    constexpr int kMostStops = 40;
    for (int i = 0; i < kMostStops && !focuskeys::FocusIn(target); ++i) focuskeys::Press(Qt::Key_Tab);
    return focuskeys::FocusIn(target);
}

// A keyboard-only administrator reaches the criteria tree by Tab, picks a
// criterion with the arrows, ticks it with Space and moves it with the
// buttons, and the save keeps the new order.
TEST_F(frmOptionsTest, TheCriteriaTreeIsReachedAndReorderedByKeysAlone) {
    // All nine ticked, so a Space that unticks shows as "1-N".
    pool->db().Execute("UPDATE tblVersion SET WeekStandings='1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y';",
                       dao::dbFailOnError);
    EXPECT_TRUE(Run([](frmOptions& d) {
        // On a desktop the keys go nowhere until the window manager has activated the dialog.
        for (int i = 0; i < 500 && !QApplication::focusWidget(); ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_TRUE(TabTo(d.Tabs)) << "Tab never reaches the tab strip";
        // Right on the tab strip chooses the next tab, from Options to Standings.
        focuskeys::Press(Qt::Key_Right);
        ASSERT_EQ(d.Tabs.TabSelected(), "keyStandings");
        ASSERT_TRUE(TabTo(d.wdStandings)) << "Tab never reaches the criteria tree";
        // Tab lands on the tree with the week group's root selected.
        EXPECT_EQ(d.wdStandings.NodeSelected(), "keyWeek");
        focuskeys::Press(Qt::Key_Down);
        EXPECT_EQ(d.wdStandings.NodeSelected(), "sysWeek01");
        // Space unticks criterion 1, making it 1-N.
        focuskeys::Press(Qt::Key_Space, " ");
        EXPECT_FALSE(d.wdStandings.NodeValue("sysWeek01"));
        tktest::SaveScreenshot(forms::WidgetOf(d)->grab().toImage(), "frmOptions-Standings-keyboard.png",
                               {{60, 300, 0xFFFFE0}});
        ASSERT_TRUE(TabTo(d.cmdDown)) << "Tab never reaches Move Down";
        // Two presses move 1-N from position 1 to 3: "2-Y,3-Y,1-N,...".
        focuskeys::Press(Qt::Key_Space, " ");
        focuskeys::Press(Qt::Key_Space, " ");
        EXPECT_EQ(d.WeekStandingsText(), "2-Y,3-Y,1-N,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y");
        // Round again: the tree still holds the moved criterion.
        ASSERT_TRUE(TabTo(d.wdStandings));
        // The selection followed the criterion to position 3.
        EXPECT_EQ(d.wdStandings.NodeSelected(), "sysWeek03");
        // Up selects position 2, which holds criterion 3; Move Up then brings it to position 1.
        focuskeys::Press(Qt::Key_Up);
        ASSERT_TRUE(TabTo(d.cmdUp));
        focuskeys::Press(Qt::Key_Space, " ");
        EXPECT_EQ(d.WeekStandingsText(), "3-Y,2-Y,1-N,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y");
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Text("SELECT WeekStandings FROM tblVersion"), "3-Y,2-Y,1-N,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y");
}

// From the tab strip, Tab goes into the page shown, OK and Cancel come
// after it; Shift+Tab from a fee box (a box with a button) goes back.
TEST_F(frmOptionsTest, TabFromTheTabStripReachesThePageFirst) {
    // The dialog is ended by the cancel at the end, so SetupPool returns false.
    EXPECT_FALSE(Run([](frmOptions& d) {
        for (int i = 0; i < 500 && !QApplication::focusWidget(); ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // The control Tab from the strip must reach first on each page.
        const std::pair<const char*, const forms::Control*> pages[] = {{"keyOptions", &d.txtTitle},
                                                                       {"keyStandings", &d.wdStandings},
                                                                       {"keyPayout", &d.txtPayWeek},
                                                                       {"keyMail", &d.lstMail}};
        for (const auto& [key, first] : pages) {
            SCOPED_TRACE(key);
            d.Tabs.SelectTab(key);
            // The focus is put on the strip each time, so the single Tab starts from there.
            d.Tabs.SetFocus();
            Settle();
            focuskeys::Press(Qt::Key_Tab);
            EXPECT_TRUE(focuskeys::FocusIn(*first)) << "Tab from the tab strip passed the page";
        }
        // The last page visited was eMail, so the focus is in its list.
        ASSERT_TRUE(focuskeys::FocusIn(d.lstMail));
        EXPECT_TRUE(TabTo(d.cmdSave));
        focuskeys::Press(Qt::Key_Tab);
        EXPECT_TRUE(focuskeys::FocusIn(d.cmdCancel)) << "Cancel follows OK";

        // A page chosen while the focus is on the page it replaces: the focus
        // goes on to the chosen page.
        d.Tabs.SelectTab("keyOptions");
        d.txtTitle.SetFocus();
        Settle();
        d.Tabs.SelectTab("keyPayout");
        Settle();
        EXPECT_TRUE(focuskeys::FocusIn(d.txtPayWeek)) << "the focus passed the chosen page";
        d.txtPaySeason.SetFocus();
        Settle();
        // One Shift+Tab leaves the season box for the week box, not the season box's own button.
        focuskeys::Press(Qt::Key_Backtab);
        EXPECT_TRUE(focuskeys::FocusIn(d.txtPayWeek)) << "Shift+Tab stayed in the box";
        // From the first box on the page, Shift+Tab goes back to the tab strip.
        focuskeys::Press(Qt::Key_Backtab);
        EXPECT_TRUE(focuskeys::FocusIn(d.Tabs));
        d.cmdCancel_Click();
    }));
}

// ---- Accounting page --------------------------------------------------------------------

TEST_F(frmOptionsTest, PayoutEditsRewriteTblPayouts) {
    // 7.499 is shown as "$7.50" and stored back as 7.5.
    pool->db().Execute("INSERT INTO tblPayouts (Rank, Payout) VALUES (1, 7.499);", dao::dbFailOnError);
    // Queued with a zero timer before each click, since the click blocks in the modal amount
    // dialog and the timer fires from its event loop.
    auto answerWinnings = [](const char* text) {
        QTimer::singleShot(0, [text] {
            for (forms::Form* f : forms::Forms())
                if (auto* w = dynamic_cast<frmWinnings*>(f); w && w->Visible()) {
                    w->txtMoney.Text(text);
                    w->cmdSave_Click();
                }
        });
    };
    EXPECT_TRUE(Run([&](frmOptions& d) {
        EXPECT_EQ(d.lstPayouts.CellText(vb::Variant("key1"), 2), "$7.50");
        answerWinnings("10");
        d.cmdAddPayout_Click();
        answerWinnings("$5.00");
        d.cmdAddPayout_Click();
        EXPECT_EQ(d.lstPayouts.RowCount(), 4);
        // The row added last is made current.
        EXPECT_EQ(d.lstPayouts.CurrentKey(), "key3");
        d.lstPayouts.SelectRow(vb::Variant("key2"));
        // Deleting a middle rank is refused with kOnlyLastRanking, so key2 stays and the edit
        // below changes it from 10 to 12.25.
        d.cmdDeletePayout_Click();
        answerWinnings("12.25");
        d.cmdEditPayout_Click();
        EXPECT_EQ(d.lstPayouts.CellText(vb::Variant("key2"), 2), "$12.25");
        d.cmdSave_Click();
    }));
    EXPECT_EQ(log.messages, (std::vector<std::string>{frmOptions::kOnlyLastRanking}));
    // Ranks as left in the table: 7.5, the edited 12.25, and 5.
    EXPECT_EQ(Payouts(), "(1,7.5)(2,12.25)(3,5)");
}

TEST_F(frmOptionsTest, DeletingTheLastPayoutAsksAndEditWithoutARowRefuses) {
    // Answered No, then Yes, to the question about removing the last rank.
    for (const int32_t answer : {modFile::vbNo, modFile::vbYes}) {
        pool.reset();
        pool = std::make_unique<poolfixture::OpenPool>();
        pool->db().Execute("INSERT INTO tblPayouts (Rank, Payout) VALUES (1, 10);", dao::dbFailOnError);
        pool->db().Execute("INSERT INTO tblPayouts (Rank, Payout) VALUES (2, 5);", dao::dbFailOnError);
        // Answers each prompt shown in this case with `answer` and records its text.
        poolfixture::MessageLog answers(answer);
        EXPECT_TRUE(Run([&](frmOptions& d) {
            // No row is selected yet, so Edit is refused with kSelectRanking.
            d.cmdEditPayout_Click();
            d.lstPayouts.SelectRow(vb::Variant("key2"));
            d.cmdDeletePayout_Click();
            // Yes removes key2 and leaves key1 current; No keeps key2.
            EXPECT_EQ(d.lstPayouts.CurrentKey(), answer == modFile::vbYes ? "key1" : "key2");
            d.cmdSave_Click();
        }));
        EXPECT_EQ(answers.messages, (std::vector<std::string>{frmOptions::kSelectRanking, frmOptions::kRemoveRanking}));
        // Only the Yes case's save drops rank 2 from the table.
        EXPECT_EQ(Payouts(), answer == modFile::vbYes ? "(1,10)" : "(1,10)(2,5)");
    }
}

// "(5)" is read as -5.00, "$3.5" as 3.50 and "1250" gains its grouping; text that is not a number
// becomes 0.00.
TEST_F(frmOptionsTest, FeeBoxesRewriteANumberAndTurnAnythingElseIntoZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "0.00"},       {"", "0.00"},     {"1250", "1,250.00"}, {"-15", "-15.00"},
        {"1,250", "1,250.00"}, {"(5)", "-5.00"}, {"$3.5", "3.50"},
    };
    Run([&](frmOptions& d) {
        // 5.50 and 20.00 are the fixture's fees as loaded.
        EXPECT_EQ(d.txtPayWeek.Text(), "5.50");
        EXPECT_EQ(d.txtPaySeason.Text(), "20.00");
        for (const auto& [typed, shown] : cases) {
            d.txtPayWeek.Text(typed);
            // The rewrite happens on leaving the box, so it is called here directly after each
            // text.
            d.txtPayWeek_LostFocus();
            EXPECT_EQ(d.txtPayWeek.Text(), shown) << typed;
        }
        // The number pad the box's button opens is answered with 42.5.
        dlgtest::AnswerPad("42.5");
        d.txtPaySeason_ButtonClicked();
        EXPECT_EQ(d.txtPaySeason.Text(), "42.50");
    });
}

// Every box that takes an amount, against the same texts: each bad one is
// refused at Save with one message naming the box, and nothing is stored;
// the box's own number format is read back as the amount it shows.
struct AmountBox {
    const char* name;    // what the box's messages call it
    // Boxes that take a negative get no "-5" among their bad texts.
    bool takesNegative;  // a negative amount is stored (the fees as their absolute value)
    // Types `text` into the box and saves; the amount then stored, or nullopt.
    std::function<std::optional<double>(const std::string& text)> save;
};

// A refusal gives exactly one message, whose text holds the box's name in any case.
TEST_F(frmOptionsTest, EveryAmountBoxRefusesBadTextsWithOneMessageNamingItAndStoresNothing) {
    // Reads the fee before and after, and on a refused save checks that the stored fee did not
    // change.
    auto fee = [this](bool week) {
        return [this, week](const std::string& text) -> std::optional<double> {
            const double before =
                Value(week ? "SELECT WeekMoney FROM tblVersion" : "SELECT SeasonMoney FROM tblVersion").ToDouble();
            const bool saved = Run([&](frmOptions& d) {
                (week ? d.txtPayWeek : d.txtPaySeason).Text(text);
                d.cmdSave_Click();
            });
            const double after =
                Value(week ? "SELECT WeekMoney FROM tblVersion" : "SELECT SeasonMoney FROM tblVersion").ToDouble();
            if (!saved) {
                EXPECT_EQ(after, before) << "a refused save stores nothing";
                return std::nullopt;
            }
            return after;
        };
    };
    // The amount dialogs: the amount comes back only after a confirmed Save.
    auto dialog = [](auto make, auto fill, auto entry) {
        return [make, fill, entry](const std::string& text) -> std::optional<double> {
            auto d = make();
            dlgtest::WhenShown<std::remove_reference_t<decltype(*d)>>(
                *d,
                [&](auto& shown) {
                    fill(shown, text);
                    shown.cmdSave_Click();
                },
                [](auto& shown) { shown.cmdCancel_Click(); });
            // 4 is not among the texts, so an amount changed by a refused save shows.
            double amount = 4;
            const bool saved = entry(*d, amount);
            forms::Release(d);
            if (!saved) {
                EXPECT_EQ(amount, 4) << "a refused Save gives nothing back";
                return std::nullopt;
            }
            return amount;
        };
    };
    auto money = [](auto& d, const std::string& text) { d.txtMoney.Text(text); };
    auto payout = dialog(
        [] {
            auto d = std::make_unique<frmWinnings>();
            d->AllowNegatives(false);  // as Add and Edit Payout make it
            d->AllowZero(false);
            return d;
        },
        money, [](frmWinnings& d, double& amount) { return d.GetAmount(amount); });
    auto winnings = dialog(
        [] {
            auto d = std::make_unique<frmFinances>();
            d->AllowNegatives(false);  // as the finance screens make it
            d->AllowZero(true);
            return d;
        },
        money,
        [](frmFinances& d, double& amount) {
            bool paid = false;
            return d.GetFinances(1, "Week #01", paid, amount);
        });
    // A description is filled in, so the fee is the only box that can be at fault.
    auto expense = dialog([] { return std::make_unique<frmFee>(); },
                          [](frmFee& d, const std::string& text) {
                              d.txtDescription.Text("Trophy");
                              d.txtFee.Text(text);
                          },
                          [](frmFee& d, double& amount) {
                              std::string description;
                              return d.EditFee(amount, description);
                          });
    const AmountBox boxes[] = {
        {"Weekly Monetary Fee", true, fee(true)},
        {"Season Monetary Fee", true, fee(false)},
        {"Payout Winning Amount", false, payout},
        {"Payout Winning Amount", false, winnings},
        {"fee", false, expense},
    };
    // Empty text, letters, a number too large, a large negative and a comma used as the decimal
    // mark.
    const char* bad[] = {"", "abc", "1e20", "-99999999999999", "1.234,56"};
    for (const AmountBox& box : boxes) {
        SCOPED_TRACE(box.name);
        std::vector<std::string> texts(std::begin(bad), std::end(bad));
        // The fees take "-5", storing 5; the other boxes must refuse it.
        if (!box.takesNegative) texts.push_back("-5");
        for (const std::string& text : texts) {
            SCOPED_TRACE("'" + text + "'");
            log.messages.clear();
            EXPECT_EQ(box.save(text), std::nullopt);
            ASSERT_EQ(log.messages.size(), 1u);
            // Lower-cased on both sides, so "Fee" in a message still names the "fee" box.
            EXPECT_NE(vb::LCase(log.messages[0]).find(vb::LCase(box.name)), std::string::npos) << log.messages[0];
        }
        log.messages.clear();
        // The thousands comma is accepted by every box.
        EXPECT_EQ(box.save("1,234.56"), 1234.56) << "the boxes' own grouping";
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
}

// ---- eMail page --------------------------------------------------------------------------

struct MailCase {
    const char* name;
    // Values written to pkw.ini before the dialog is shown.
    std::vector<std::pair<std::string, std::string>> before;  // "Section/Key", value
    // Checks and edits made on the eMail page before the save.
    std::function<void(frmOptions&)> edit;
    // What pkw.ini must hold after the save; keys not listed are not checked.
    std::vector<std::pair<std::string, std::string>> after;
};

TEST_F(frmOptionsTest, MailSettingsRoundTripThroughPkwIni) {
    // Stored scrambled; the dialog shows "abcd" and the save writes the same scrambled text back.
    const std::string scrambled = modBase::EncodeText("abcd");
    // With nothing stored the save writes the defaults: route 0, port 25 and time-outs 10, 5 and
    // 60. A stored encoding of 2 is saved as 0.
    const MailCase cases[] = {
        {"nothing stored",
         {},
         [](frmOptions& d) {
             // Index 0 is chosen with nothing stored, and the SMTP boxes and Test stay disabled or
             // hidden.
             EXPECT_EQ(d.lstMail.ListIndex(), 0);
             EXPECT_FALSE(d.txtSMTP.Enabled());
             EXPECT_TRUE(d.optEncode0.Value());
             EXPECT_EQ(d.chkLogin.Value(), forms::vbUnchecked);
             EXPECT_FALSE(d.txtUser.Enabled());
             EXPECT_FALSE(d.txtPort.Enabled());
             EXPECT_FALSE(d.cmdTest.Visible());
         },
         {{"Mail/Setting", "0"},
          {"SMTP/Server", ""},
          {"SMTP/Encoding", "0"},
          {"SMTP/RequireLogin", "0"},
          {"SMTP/UseAdvanced", "0"},
          {"SMTP/ConnectTimeout", "10"},
          {"SMTP/ConnectRetry", "5"},
          {"SMTP/MessageTimeout", "60"},
          {"SMTP/Port", "25"}}},
        {"no route chosen",
         {{"Mail/Setting", "-1"}, {"SMTP/Encoding", "2"}},
         [](frmOptions& d) {
             EXPECT_EQ(d.lstMail.ListIndex(), -1);
             EXPECT_FALSE(d.grpMail.Visible());
             EXPECT_FALSE(d.lblMail.Visible());
         },
         {{"Mail/Setting", "-1"}, {"SMTP/Encoding", "0"}}},
        // A number that names no route is none (said as a setting not
        // understood), which Save then stores as such.
        {"a number naming no route",
         {{"Mail/Setting", "3"}},
         [](frmOptions& d) {
             EXPECT_EQ(d.lstMail.ListIndex(), 0);
             EXPECT_FALSE(d.grpMail.Visible());
             EXPECT_FALSE(d.lblMail.Visible());
         },
         {{"Mail/Setting", "0"}}},
        {"smtp with login",
         {{"Mail/Setting", "2"},
          {"SMTP/Server", "mail.example.org"},
          {"SMTP/RequireLogin", "1"},
          {"SMTP/Password", scrambled},
          {"SMTP/UseAdvanced", "1"},
          {"SMTP/Encoding", "1"}},
         [](frmOptions& d) {
             EXPECT_TRUE(d.grpMail.Visible());
             EXPECT_TRUE(d.txtUser.Enabled());
             EXPECT_EQ(d.txtPassword.Text(), "abcd");
             EXPECT_TRUE(d.optEncode1.Value());
             EXPECT_TRUE(d.txtPort.Enabled());
             EXPECT_TRUE(d.cmdTest.Visible());
             EXPECT_TRUE(d.cmdTest.Enabled());
             d.txtName.Text("  Pool Office ");
             // Both are stored trimmed: "Pool Office" and "30".
             d.txtConnectOut.Text(" 30 ");
         },
         {{"Mail/Setting", "2"},
          {"SMTP/Server", "mail.example.org"},
          {"SMTP/Display", "Pool Office"},
          {"SMTP/Password", scrambled},
          {"SMTP/Encoding", "1"},
          {"SMTP/ConnectTimeout", "30"}}},
        {"outlook",
         {{"Mail/Setting", "1"}},
         [](frmOptions& d) {
             EXPECT_TRUE(d.lblMail.Visible());
             EXPECT_FALSE(d.grpMail.Visible());
             EXPECT_FALSE(d.cmdTest.Visible());
             // Choosing index 2, SMTP, shows the server group and Test and hides the label.
             d.lstMail.ListIndex(2);
             EXPECT_TRUE(d.grpMail.Visible());
             EXPECT_TRUE(d.cmdTest.Visible());
             EXPECT_FALSE(d.lblMail.Visible());
         },
         {{"Mail/Setting", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file for each case.
        std::filesystem::remove(modBase::ProgramIniPath);
        for (const auto& [key, value] : c.before) {
            // "SMTP/Port" is split at the slash into section "SMTP" and key "Port".
            const auto slash = key.find('/');
            modBase::WriteIniValue(key.substr(0, slash), key.substr(slash + 1), value, modBase::ProgramIniPath);
        }
        EXPECT_TRUE(Run([&](frmOptions& d) {
            d.Tabs.SelectTab("keyMail");
            c.edit(d);
            d.cmdSave_Click();
        }));
        for (const auto& [key, value] : c.after) {
            const auto slash = key.find('/');
            EXPECT_EQ(Ini(key.substr(0, slash).c_str(), key.substr(slash + 1).c_str()), value) << key;
        }
    }
}

// What a refused mail number is told.
constexpr const char* kPort = "The SMTP Port can only be a whole number from 1 to 65535.";
constexpr const char* kRetry = "The Connect Retry can only be a whole number from 1 to 20.";
constexpr const char* kConnect = "The Connect Timeout can only be a whole number from 1 to 120.";
constexpr const char* kMessage = "The Message Timeout can only be a whole number other than 0.";

// A number box whose text a read of its setting would pass over for the
// default is refused at Save with the numbers the setting takes, the eMail
// page brought forward with the focus on the box, and pkw.ini is left as it
// was; the ends of each range are stored as typed.
TEST_F(frmOptionsTest, MailNumbersAReadWouldPassOverAreRefusedAtSaveWithNothingWritten) {
    namespace SMTP = modBase::ProgramIni::SMTP;
    // A pointer to member, so one case list can name any of the dialog's text boxes.
    struct Case {
        forms::TextBox frmOptions::* box;
        const char* text;
        const char* message;
    };
    // Out of range, signed, padded-zero, too large and worded texts, each refused with the range
    // its setting takes.
    const Case refused[] = {
        {&frmOptions::txtPort, "0", kPort},
        {&frmOptions::txtPort, "70000", kPort},
        {&frmOptions::txtPort, "-25", kPort},
        {&frmOptions::txtPort, "25 or 587", kPort},
        {&frmOptions::txtRetry, "0", kRetry},
        {&frmOptions::txtRetry, "21", kRetry},
        {&frmOptions::txtRetry, "30", kRetry},
        {&frmOptions::txtRetry, "-3", kRetry},
        {&frmOptions::txtConnectOut, "0", kConnect},
        {&frmOptions::txtConnectOut, "121", kConnect},
        {&frmOptions::txtConnectOut, "600", kConnect},
        {&frmOptions::txtConnectOut, "30 seconds", kConnect},
        {&frmOptions::txtMessageOut, "0", kMessage},
        {&frmOptions::txtMessageOut, " 0 ", kMessage},
        {&frmOptions::txtMessageOut, "99999999999", kMessage},
    };
    // SMTP route with advanced settings on, written to a fresh file before each case.
    auto storeRoute = [] {
        std::filesystem::remove(modBase::ProgramIniPath);
        modBase::WriteIniValue(modBase::ProgramIni::Mail::Setting, "2", modBase::ProgramIniPath);
        modBase::WriteIniValue(SMTP::UseAdvanced, "1", modBase::ProgramIniPath);
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.message) + " '" + c.text + "'");
        storeRoute();
        // Compared byte for byte after the refusal.
        const std::string stored = IniBytes();
        log.messages.clear();
        const bool saved = Run([&](frmOptions& d) {
            // Starting on the Options page shows that the refusal brings the eMail page forward.
            d.Tabs.SelectTab("keyOptions");
            (d.*c.box).Text(c.text);
            // Another mail edit made before the refusal, which must not reach the file either.
            d.txtName.Text("Typed Before The Refusal");
            d.cmdSave.SetFocus();
            Settle();
            d.cmdSave_Click();
            Settle();
            EXPECT_TRUE(d.Visible());
            EXPECT_EQ(d.Tabs.TabSelected(), "keyMail");
            EXPECT_TRUE(focuskeys::FocusIn(d.*c.box)) << "the focus did not go back to the box at fault";
            EXPECT_EQ((d.*c.box).Text(), c.text) << "the refused text stays to be mended";
        });
        EXPECT_FALSE(saved);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], c.message);
        EXPECT_EQ(log.styles[0], modFile::vbExclamation);
        EXPECT_EQ(IniBytes(), stored) << "a refused Save wrote to pkw.ini";
    }

    // A valid save at the ends of the ranges, starting from the same stored route.
    storeRoute();
    log.messages.clear();
    EXPECT_TRUE(Run([](frmOptions& d) {
        d.txtRetry.Text("20");
        // The padding is dropped: " 65535 " is stored as 65535.
        d.txtPort.Text(" 65535 ");
        d.txtConnectOut.Text("1");
        d.txtMessageOut.Text("");  // its default, as a read takes it
        d.cmdSave_Click();
    }));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    EXPECT_EQ(Ini("SMTP", "ConnectRetry"), "20");
    EXPECT_EQ(Ini("SMTP", "Port"), "65535");
    EXPECT_EQ(Ini("SMTP", "ConnectTimeout"), "1");
    // An empty box is read back as the default 60.
    EXPECT_EQ(modBase::ReadIniLong(SMTP::MessageTimeout, modBase::ProgramIniPath), 60);
    EXPECT_TRUE(log.messages.empty()) << "a stored value was read back as not understood: " << log.messages.front();

    // The other end of the connect time-out, and a message time-out below 0,
    // which the sender waits as its size.
    EXPECT_TRUE(Run([](frmOptions& d) {
        // Values at the ends: 120 for the connect time-out and -30 for the message time-out.
        d.txtConnectOut.Text("120");
        d.txtMessageOut.Text("-30");
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Ini("SMTP", "ConnectTimeout"), "120");
    EXPECT_EQ(Ini("SMTP", "MessageTimeout"), "-30");
    // -30 reads back as -30, not as the default.
    EXPECT_EQ(modBase::ReadIniLong(SMTP::MessageTimeout, modBase::ProgramIniPath), -30);
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

// The test mail goes out with the values typed on the tab, from the sender
// typed to the address typed, not the sender saved in pkw.ini, to a real
// server on this machine; a typed name holding ";" and "," is the whole name
// of both.
TEST_F(frmOptionsTest, TheTestMailReachesAServerFromTheTypedSenderToTheTypedAddress) {
    // A plain-text SMTP server on this machine that records what it receives.
    mailtest::SmtpServer server(mailtest::SmtpServer::Tls::None, nullptr, false);
    namespace SMTP = modBase::ProgramIni::SMTP;
    // The saved sender, address and server differ from those typed, so the mail shows which ones
    // were used.
    modBase::WriteIniValue(modBase::ProgramIni::Mail::Setting, "2", modBase::ProgramIniPath);
    modBase::WriteIniValue(SMTP::Server, "mail.invalid", modBase::ProgramIniPath);
    modBase::WriteIniValue(SMTP::Display, "Pool Office", modBase::ProgramIniPath);
    modBase::WriteIniValue(SMTP::Address, "pool@example.org", modBase::ProgramIniPath);
    EXPECT_FALSE(Run([&](frmOptions& d) {
        d.Tabs.SelectTab("keyMail");
        d.txtSMTP.Text("127.0.0.1");
        d.chkAdvanced.Value(forms::vbChecked);
        d.txtPort.Text(std::to_string(server.port()) + ".4");
        d.txtName.Text(" Person; Typed, Esq. ");
        d.txtAddress.Text("typed@example.net");
        Settle();
        d.txtAddress.SetFocus();
        // Enter in the address box is swallowed (set to 0) and makes Test the active control.
        int16_t enter = 13;
        d.txtAddress.KeyPress(enter);
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(d.ActiveControl(), &d.cmdTest);
        // Once the status window's Close is enabled, the send is over and Close is pressed to end
        // the wait.
        mailtest::WhenReady(
            [] {
                for (forms::Form* f : forms::Forms())
                    if (auto* s = dynamic_cast<frmStatus*>(f); s && s->Visible() && s->cmdClose.Enabled()) return true;
                return false;
            },
            [] {
                for (forms::Form* f : forms::Forms())
                    if (auto* s = dynamic_cast<frmStatus*>(f); s && s->Visible()) s->cmdClose.Press();
            });
        // The dialog is cancelled afterwards, so SetupPool returns false.
        d.cmdTest_Click();
    }));
    // The first message the server received.
    const QJsonObject msg = server.Message(1);
    ASSERT_FALSE(msg.isEmpty()) << "the test mail did not arrive";
    EXPECT_EQ(msg["mail_from"].toString(), "typed@example.net");
    EXPECT_EQ(msg["rcpt_tos"].toArray(), QJsonArray{"typed@example.net"});
    const QJsonObject headers = msg["headers"].toObject();
    EXPECT_EQ(headers["Subject"].toString(), "Vantrel Self-Test Mail");
    // The typed name, with its ";" and ",", is quoted whole in both From and To.
    EXPECT_EQ(headers["From"].toString(), "\"Person; Typed, Esq.\" <typed@example.net>");
    EXPECT_EQ(headers["To"].toString(), "\"Person; Typed, Esq.\" <typed@example.net>");
    EXPECT_TRUE(msg["defects"].toArray().isEmpty());
    // Only a save writes the tab's values.
    EXPECT_EQ(Ini("SMTP", "Address"), "pool@example.org");
    EXPECT_EQ(Ini("SMTP", "Server"), "mail.invalid");
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

// The test mail goes with what a save would store, or not at all: a number
// Save refuses is refused by Test in the same words, the focus on its box,
// and nothing reaches the server.
TEST_F(frmOptionsTest, TheTestMailIsRefusedWhatSaveWouldRefuseAndNothingIsSent) {
    // A server that should receive nothing in any case.
    mailtest::SmtpServer server(mailtest::SmtpServer::Tls::None, nullptr, false);
    modBase::WriteIniValue(modBase::ProgramIni::Mail::Setting, "2", modBase::ProgramIniPath);
    const struct {
        forms::TextBox frmOptions::* box;
        const char* text;
        const char* message;
    } refused[] = {{&frmOptions::txtConnectOut, "0", kConnect},
                   {&frmOptions::txtMessageOut, "0", kMessage},
                   {&frmOptions::txtRetry, "21", kRetry},
                   {&frmOptions::txtPort, "25 or 587", kPort}};
    // Each case uses a plain valid route except for the one box at fault.
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.message) + " '" + c.text + "'");
        log.messages.clear();
        bool statusShown = false;
        Run([&](frmOptions& d) {
            d.Tabs.SelectTab("keyMail");
            d.txtSMTP.Text("127.0.0.1");
            d.chkAdvanced.Value(forms::vbChecked);
            d.txtPort.Text(std::to_string(server.port()));
            d.txtAddress.Text("typed@example.net");
            (d.*c.box).Text(c.text);
            d.cmdTest.SetFocus();
            Settle();
            // A send that starts shows the status window: it is noted and
            // closed once done, so that the test goes on to fail.
            QTimer watch;
            // Polls every 20 ms for a status window, which only shows when a send starts.
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                for (forms::Form* f : forms::Forms())
                    if (auto* s = dynamic_cast<frmStatus*>(f); s && s->Visible()) {
                        statusShown = true;
                        if (s->cmdClose.Enabled()) s->cmdClose.Press();
                    }
            });
            watch.start();
            // The refusal should come before any status window shows.
            d.cmdTest_Click();
            Settle();
            EXPECT_TRUE(d.Visible());
            EXPECT_TRUE(focuskeys::FocusIn(d.*c.box)) << "the focus did not go to the box at fault";
        });
        // Noted by the watch timer above.
        EXPECT_FALSE(statusShown) << "a send was started";
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0], c.message);
    }
    // Checked once after all cases.
    EXPECT_EQ(server.MessageCount(), 0);
}

// The encoding stored is the one Pool Options shows and the one the mail
// goes out in: 0 MIME, 1 uuencoded, and any other number MIME, told once as
// a setting not understood.
TEST_F(frmOptionsTest, TheMailGoesOutInTheEncodingPoolOptionsShows) {
    namespace SMTP = modBase::ProgramIni::SMTP;
    mailtest::SmtpServer server(mailtest::SmtpServer::Tls::None, nullptr, false);
    // A file in the scratch folder to attach, so the encoding shows in the sent parts.
    const std::string attachment = (data_.path() / "report.txt").string();
    std::ofstream(attachment, std::ios::binary) << "Standings\r\n";
    // "" counts as nothing stored and is not told; "-1", "2" and "uuencode" are shown as MIME and
    // told once.
    const struct {
        const char* stored;
        bool mime;
        bool told;
    } cases[] = {{"0", true, false}, {"1", false, false}, {"2", true, true},
                 {"-1", true, true}, {"", true, false},   {"uuencode", true, true}};
    // Counts the sends; the nth case's mail is the server's nth message.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Encoding=") + c.stored);
        // A settings file of its own: a key already told is not told again.
        const auto folder = data_.path() / ("encoding" + std::to_string(++n));
        std::filesystem::create_directory(folder);
        modBase::ProgramIniPath = (folder / "pkw.ini").string();
        modBase::WriteIniValue(SMTP::Encoding, c.stored, modBase::ProgramIniPath);
        log.messages.clear();
        bool shownMime = false, shownUu = false;
        // Only reads which option button the page shows, then the dialog is cancelled.
        Run([&](frmOptions& d) {
            d.Tabs.SelectTab("keyMail");
            shownMime = d.optEncode0.Value();
            shownUu = d.optEncode1.Value();
        });
        // Exactly one of the two buttons is on.
        EXPECT_NE(shownMime, shownUu) << "one encoding is shown";
        EXPECT_EQ(shownMime, c.mime);

        // The mail goes straight through a status window, so its encoding comes from pkw.ini as
        // the dialog showed it.
        auto status = std::make_unique<frmStatus>();
        status->Load();
        status->Settings("127.0.0.1", -1, false, "", "", -1, 1, 60, server.port());
        status->Sender("Pool Office", "pool@example.org");
        status->AddRecipient("Bob", "bob@example.org");
        status->AddAttachment(attachment);
        status->Subject("Week 1");
        status->Message("Standings attached.");
        // Close is pressed once enabled, letting Send return.
        mailtest::WhenReady([&] { return status->cmdClose.Enabled(); }, [&] { status->cmdClose.Press(); });
        status->Send();
        status->Unload();
        forms::Release(status);

        const QJsonObject sent = server.Message(n);
        ASSERT_FALSE(sent.isEmpty()) << "the mail did not arrive";
        const std::string raw = server.RawMessage(n);
        // Cut at the blank line, keeping the last header's CRLF, so the search below only finds
        // MIME-Version among the headers.
        const std::string head = raw.substr(0, raw.find("\r\n\r\n") + 2);
        const bool sentMime = head.find("\r\nMIME-Version: 1.0\r\n") != std::string::npos;
        EXPECT_EQ(sentMime, shownMime) << head;
        // A uuencoded mail carries the file in its body; a MIME mail as an attachment with a file
        // name.
        const QJsonArray uuFiles = sent["uu"].toArray();
        EXPECT_EQ(uuFiles.size(), shownMime ? 0 : 1);
        EXPECT_EQ(sent["shown"].toObject()["filenames"].toArray().size(), shownMime ? 1 : 0);
        const std::vector<std::string> told = {
            "The setting Encoding in [SMTP] of pkw.ini is not understood, so its default (0) is used."};
        // Told only for values that are there but not understood.
        EXPECT_EQ(log.messages, c.told ? told : std::vector<std::string>{});
    }
}

}  // namespace

namespace {

// The pool setup dialog on each page and the two amount dialogs side by side,
// for a person to look over.
TEST_F(frmOptionsTest, GalleryOfTheSetupWindows) {
    // Four pages, then one picture each of the two amount dialogs.
    std::vector<QImage> shots;
    Run([&](frmOptions& d) {
        for (const char* tab : {"keyOptions", "keyStandings", "keyPayout", "keyMail"}) {
            d.Tabs.SelectTab(tab);
            Settle();
            // Grabbed after Settle, so each page is painted.
            shots.push_back(forms::WidgetOf(d)->grab().toImage());
        }
    });
    auto winnings = std::make_unique<frmWinnings>();
    dlgtest::WhenShown<frmWinnings>(
        *winnings,
        [&](frmWinnings& d) {
            Settle();
            shots.push_back(forms::WidgetOf(d)->grab().toImage());
        },
        [](frmWinnings& d) { d.cmdCancel_Click(); });
    double amount = 25;
    // Shows the dialog modally; the picture is taken while it is up and Cancel closes it.
    winnings->GetAmount(amount);
    forms::Release(winnings);
    auto finances = std::make_unique<frmFinances>();
    dlgtest::WhenShown<frmFinances>(
        *finances,
        [&](frmFinances& d) {
            Settle();
            shots.push_back(forms::WidgetOf(d)->grab().toImage());
        },
        [](frmFinances& d) { d.cmdCancel_Click(); });
    bool paid = true;
    // The picture is taken while the dialog is shown for this week's text.
    finances->GetFinances(2, "Week #01: Thu 09/07 - Mon 09/11", paid, amount);
    forms::Release(finances);
    // Four pages and two dialogs.
    ASSERT_EQ(shots.size(), 6u);
    // The Options page's pale yellow help panel; on the Accounting page the
    // payout table's green header above its white rows.
    c2test::SaveSheet("setup-gallery", shots, {{60, 300, 0xFFFFE0}, {1700, 140, 0x008000}, {1700, 300, 0xFFFFFF}});
}

}  // namespace
