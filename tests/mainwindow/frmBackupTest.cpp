// The backup dialog on a real pool: a backup made and stamped, the settings
// it keeps, and every condition that stops it, with its message and the pool
// and an earlier backup byte for byte as they were.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "mainwindow/PoolFileDialogs.h"
#include "mainwindow/frmBackup.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/SmallDisk.h"

namespace {

using namespace mwtest;
namespace Settings = modBase::PoolIni::Settings;

constexpr const char* kSuccess = "The file has been successfully backed up.";
constexpr const char* kReplace = "That file already exists.  Do you want to replace that file with this current file?";

class frmBackupTest : public frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        pool_ = FixturePool();
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        modBase::PoolDatabase = OpenFile(pool_);
        modBase::PoolOpen = true;
        modBase::CurrentSecurity = 0;
        modBase::CurrentPoolID = "ABCDEF20230901120000GHIJKL";
        modBase::PoolIniPath = modBase::DataFolder + modBase::CurrentPoolID + ".ini";
    }
    void TearDown() override {
        if (modBase::PoolDatabase) modBase::PoolDatabase->Close();
        frmMainTest::TearDown();
    }

    // Shows the dialog as the Pool Center does, with `act` driving it; it is
    // cancelled afterwards when it is still open.
    void Run(const std::function<void(frmBackup&)>& act) {
        stayedOpen = false;
        QTimer::singleShot(0, [&] {
            frmBackup* dlg = nullptr;
            for (forms::Form* f : forms::Forms())
                if (f->Name() == "frmBackup") dlg = dynamic_cast<frmBackup*>(f);
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            stayedOpen = dlg->Visible();
            if (dlg->Visible()) dlg->cmdCancel_Click();
        });
        poolfiles::ShowBackupDialog(nullptr);
    }
    void BackUp(const std::string& path, bool overwrite = false, bool quiet = false) {
        Run([&](frmBackup& d) {
            d.txtBack.Text(path);
            d.chkOverwrite.Value(overwrite ? forms::vbChecked : forms::vbUnchecked);
            d.chkSuccess.Value(quiet ? forms::vbChecked : forms::vbUnchecked);
            d.cmdSave_Click();
        });
    }
    std::string Setting(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::PoolIniPath); }
    // The pool is open again and answers.
    bool PoolAnswers() {
        return modBase::PoolDatabase &&
               Value(pool_, "SELECT Count(*) FROM tblMembers").ToLong() ==
                   modBase::PoolDatabase->OpenRecordset("SELECT Count(*) FROM tblMembers", dao::dbOpenSnapshot)
                       ->Fields(0)
                       .Value()
                       .ToLong();
    }
    // Files in the folder other than lock files.
    std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() != ".lck") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string pool_;
    bool stayedOpen = false;
};

TEST_F(frmBackupTest, ABackupIsAWholePoolAndTheDialogRemembersItAndStampsThePool) {
    tktest::ScratchDir backups("tk-backups");
    const std::string backup = (backups / "week1.bak").string();
    bool drawn = false;
    Run([&](frmBackup& d) {
        EXPECT_EQ(d.Caption(), "Backup Database...");
        EXPECT_TRUE(d.cmdSave.Enabled());
        EXPECT_EQ(d.txtFile.ToolTipText(), fs::absolute(pool_).string());
        EXPECT_EQ(d.lblDate.Caption(), "");  // never backed up
        d.txtBack.Text(backup);
        Settle();
        const QImage shot = Grab(d);
        SavePng(shot, "frmBackup-pool.png");
        drawn = (shot.pixelColor(40, 200).rgb() & 0xFFFFFF) == 0xFFFFE0u;
        d.cmdSave_Click();
    });
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(messages, std::vector<std::string>{kSuccess});
    EXPECT_EQ(Value(backup, "SELECT Count(*) FROM tblMembers").ToLong(), 4);
    EXPECT_EQ(Value(backup, "SELECT Program FROM tblVersion").Text(), "Tallykeep");
    EXPECT_EQ(Entries(backups.path()), std::vector<std::string>{"week1.bak"});  // nothing parked or left over
    EXPECT_EQ(Setting(Settings::BackupFile), backup);
    EXPECT_TRUE(PoolAnswers());
    const vb::Variant stamp = Value(pool_, "SELECT LastBackup FROM tblVersion");
    ASSERT_FALSE(stamp.IsNull());
    EXPECT_LT(std::abs(stamp.ToDouble() - vb::Now().serial), 1.0 / 24);

    // The next showing proposes the backup and shows the stamp.
    Run([&](frmBackup& d) {
        EXPECT_EQ(d.txtBack.Text(), backup);
        EXPECT_EQ(d.lblDate.Caption(), vb::Format(stamp.ToDate(), "mm/dd/yyyy hh:mm am/pm"));
    });
}

TEST_F(frmBackupTest, AnExistingBackupIsReplacedOnlyWhenAllowedAndTheQuietOptionShowsNothing) {
    tktest::ScratchDir backups("tk-backups");
    const std::string backup = (backups / "pool.bak").string();
    WriteBytes(backup, "an older backup");

    answer = modFile::vbNo;
    BackUp(backup);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, std::vector<std::string>{kReplace});
    EXPECT_EQ(ReadBytes(backup), "an older backup");

    // Ticked: no question, no message, the normal pointer afterwards.
    messages.clear();
    BackUp(backup, true, true);
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Value(backup, "SELECT Count(*) FROM tblMembers").ToLong(), 4);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(Entries(backups.path()), std::vector<std::string>{"pool.bak"});
    EXPECT_EQ(Setting(Settings::OverwriteBackup), "1");
    EXPECT_EQ(Setting(Settings::HideBackupSuccess), "1");
}

TEST_F(frmBackupTest, EveryFailureShowsItsMessageAndLeavesPoolAndOldBackupAsTheyWere) {
    tktest::ScratchDir backups("tk-backups");
    const std::string old = (backups / "old.bak").string();
    // The earlier backup is a real one, so another copy can hold it open.
    BackUp(old, true, true);
    ASSERT_TRUE(modBase::FileExists(old));
    const std::string oldBytes = ReadBytes(old);

    // A folder this user may not write: the superuser may write any but the kernel's.
    tktest::ScratchDir locked("tk-locked");
    std::string lockedFolder = locked.path().string();
    if (::geteuid() == 0)
        lockedFolder = "/sys";
    else
        ::chmod(lockedFolder.c_str(), 0555);

    const std::string poolInUse =
        "It looks like the database is still opened by a network user.  The database can only be backed up while only "
        "the Administrator has exclusive use of the database.";
    const std::string backupInUse =
        "Another user on the network is currently active on the database.  That user needs to close the database "
        "before a backup can be performed.";
    // A link at the backup's name, leading to a file it would overwrite.
    tktest::ScratchDir linked("tk-linked");
    const std::string link = (linked / "link.bak").string();
    std::ofstream(linked / "victim") << "precious";
    fs::create_symlink(linked / "victim", link);
    // A folder at the backup's name, with something in it.
    tktest::ScratchDir occupied("tk-occupied");
    const std::string folder = (occupied / "folder.bak").string();
    fs::create_directory(folder);
    std::ofstream(fs::path(folder) / "inside") << "kept";
    const std::string pathGone =
        "That path can no longer be found.  Select a valid path and file name for the backup file.";
    // A name longer than the engine opens a pool by: such a backup could never be opened.
    tktest::ScratchDir deep("tk-deep");
    const fs::path deepFolder = deep.path() / std::string(200, 'd') / std::string(200, 'e');
    fs::create_directories(deepFolder);
    const std::string longName = (deepFolder / (std::string(100, 'b') + ".bak")).string();
    const std::string tooLong = "Error #3051: '" + longName + "' is " + std::to_string(longName.size()) +
                                " bytes long, and the database engine takes a pool's path of at most 504 bytes.  "
                                "Choose a shorter name, or a folder with a shorter path.";
    struct Case {
        const char* name;
        std::string path;
        std::string holdOpen;  // a file another copy of the program has open meanwhile
        std::string message;   // "Error #" stands for any error text
        std::string title;
        bool closes;
    };
    const Case cases[] = {
        {"pool in use", old, pool_, poolInUse, "Pickwarden", true},
        {"backup in use", old, old, backupInUse, "Pickwarden", true},
        {"missing folder", (backups / "gone" / "x.bak").string(), "", pathGone, "Pickwarden", true},
        {"folder not writable", lockedFolder + "/x.bak", "", "Error #", "Pickwarden", true},
        {"a link at the name", link, "", "Error #3051: '" + link + "' is a symbolic link.", "Pickwarden", true},
        {"a folder at the name", folder, "", "Error #3051: '" + folder + "' is a folder.", "Pickwarden", true},
        {"the pool itself", pool_, "",
         "The backup file cannot be the database itself.  Select another path and file name for the backup file.",
         "Pickwarden", false},
        {"no name", "   ", "", "Missing a valid backup file name.", "Pickwarden", false},
        {"a name longer than the engine opens", longName, "", tooLong, "Pickwarden", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string poolBytes = ReadBytes(pool_);
        std::unique_ptr<daotest::ChildProcess> other;
        if (!c.holdOpen.empty()) {
            other = std::make_unique<daotest::ChildProcess>(
                std::vector<std::string>{DAO_HELPER, "hold", c.holdOpen, modBase::DatabasePassword});
            ASSERT_EQ(other->ReadLine(), "ready");
        }
        poolfixture::MessageLog log;
        BackUp(c.path, true);
        other.reset();
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].substr(0, c.message.size()), c.message);
        EXPECT_EQ(log.titles[0], c.title);
        EXPECT_EQ(stayedOpen, !c.closes);
        EXPECT_EQ(ReadBytes(pool_), poolBytes);
        EXPECT_EQ(ReadBytes(old), oldBytes);
        EXPECT_EQ(Entries(backups.path()), std::vector<std::string>{"old.bak"});
        EXPECT_TRUE(PoolAnswers());
        EXPECT_EQ(Setting(Settings::BackupFile), old);
    }
    EXPECT_EQ(ReadBytes(linked / "victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(link));
    // The folder keeps what it holds, and nothing was made beside it: no lock file, no build.
    EXPECT_EQ(ReadBytes(fs::path(folder) / "inside"), "kept");
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(occupied.path())) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"folder.bak"});
    EXPECT_TRUE(fs::is_empty(deepFolder)) << "nothing is written for a name the engine could not open";
}

// A backup onto a disk with no room left, or onto one that may not be
// written: one message naming the backup file in the words every write path
// uses, the earlier backup as it was, nothing left beside it, and the pool
// open again.
TEST_F(frmBackupTest, ABackupOntoAFullOrReadOnlyDiskSaysSoNamingTheBackupFile) {
    tktest::SmallDisk disk(dir_ / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    const std::string backup = (disk / "pool.bak").string();
    WriteBytes(backup, "an earlier backup");
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string message;
        std::string title;
    };
    const Case cases[] = {
        {"a full disk", [&] { disk.Fill(); },
         "Error #61: There is no room left on the disk for '" + backup +
             "'.  Make room on that disk, or choose a folder on another one, and try again.",
         "Pickwarden"},
        {"a read-only disk",
         [&] {
             disk.Unfill();
             ASSERT_TRUE(disk.ReadOnly());
         },
         "Error #3051: '" + backup + "' cannot be written: the file or its folder is read-only", "Pickwarden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::string poolBytes = ReadBytes(pool_);
        poolfixture::MessageLog log;
        BackUp(backup, true);
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].substr(0, c.message.size()), c.message) << log.messages[0];
        EXPECT_EQ(log.titles[0], c.title);
        EXPECT_EQ(ReadBytes(backup), "an earlier backup");
        EXPECT_EQ(ReadBytes(pool_), poolBytes);
        EXPECT_TRUE(PoolAnswers());
        std::vector<std::string> onDisk;
        for (const auto& e : fs::directory_iterator(disk.path()))
            if (e.path().filename() != "filler") onDisk.push_back(e.path().filename().string());
        EXPECT_EQ(onDisk, std::vector<std::string>{"pool.bak"}) << "no build or lock file left";
    }
}

// Another account that may write the backup folder swaps the backup's names
// for links all the while: what the links point at stays as it was, the
// backup is a whole pool or, after a message, absent, and the pool is open
// again either way.
TEST_F(frmBackupTest, ABackupRacedByLinkSwapsWritesOnlyTheBackup) {
    tktest::ScratchDir backups("tk-backups");
    const int raced =
        tktest::RaceBuilds([&](int run) { return backups / ("week" + std::to_string(run) + ".bak"); },
                           [&](const fs::path& backup) {
                               messages.clear();
                               BackUp(backup.string(), false, true);
                           },
                           [&](const fs::path& backup) {
                               EXPECT_FALSE(stayedOpen && messages.empty());
                               if (messages.empty())
                                   EXPECT_EQ(Value(backup.string(), "SELECT Count(*) FROM tblMembers").ToLong(), 4);
                               else
                                   EXPECT_FALSE(fs::exists(backup)) << messages.front();
                               EXPECT_TRUE(PoolAnswers());
                           });
    EXPECT_GT(raced, 0) << "the swapping account never caught a backup";
}

TEST(frmBackupMessages, EachConditionHasItsMessageIconAndTitle) {
    struct Case {
        int32_t number;
        const char* start;
        int32_t icon;
        const char* title;
    };
    const Case cases[] = {
        {70, "Another user on the network is currently active", modFile::vbCritical, "Pickwarden"},
        {71, "The drive you have selected is not ready.", modFile::vbCritical, "Pickwarden"},
        {76, "That path can no longer be found.", modFile::vbCritical, "Pickwarden"},
        {3356, "It looks like the database is still opened", modFile::vbExclamation, "Pickwarden"},
        {61, "Error #61: ", modFile::vbExclamation, "Pickwarden"},
        {3051, "Error #3051: ", modFile::vbExclamation, "Pickwarden"},
        {3043, "Error #3043: ", modFile::vbExclamation, "Pickwarden"},
    };
    for (const Case& c : cases) {
        const frmBackup::Message m = frmBackup::FailureMessage(vb::Error(c.number));
        EXPECT_EQ(m.Text.rfind(c.start, 0), 0u) << c.number << ": " << m.Text;
        EXPECT_EQ(m.Icon, c.icon) << c.number;
        EXPECT_EQ(m.Title, c.title) << c.number;
    }
}

TEST_F(frmBackupTest, OnlyTheAdministratorMayBackUpButEveryoneKeepsTheOptions) {
    modBase::CurrentSecurity = 2;
    const std::string poolBytes = ReadBytes(pool_);
    Run([&](frmBackup& d) {
        EXPECT_FALSE(d.cmdSave.Enabled());
        d.txtBack.Text((dir_ / "x.bak").string());
        d.cmdSave_Click();  // refused even when called
        d.chkOverwrite.Value(forms::vbChecked);
        d.chkSuccess.Value(forms::vbChecked);
    });
    EXPECT_FALSE(fs::exists(dir_ / "x.bak"));
    EXPECT_EQ(ReadBytes(pool_), poolBytes);
    EXPECT_EQ(Setting(Settings::OverwriteBackup), "1");
    EXPECT_EQ(Setting(Settings::HideBackupSuccess), "1");
}

TEST_F(frmBackupTest, TheBrowseButtonStartsInTheLastFolderAndRemembersTheNewOne) {
    tktest::ScratchDir backups("tk-backups");
    dialogPath = (backups / "chosen.bak").string();
    Run([&](frmBackup& d) {
        d.txtBack.ButtonClicked();
        EXPECT_EQ(d.txtBack.Text(), dialogPath);
    });
    EXPECT_EQ(dialogTitles, std::vector<std::string>{"Backup Database..."});
    EXPECT_EQ(Setting(Settings::LastBackupDirectory), backups.path().string());
}

}  // namespace
