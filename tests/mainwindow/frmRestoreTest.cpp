// The restore dialog: a backup checked as a pool before anything is
// touched, copied beside its target and put in place whole, then opened as
// the current pool; a target that is open here or in another copy stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "mainwindow/PoolFileDialogs.h"
#include "mainwindow/frmRestore.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/LinkSwapper.h"

namespace {

using namespace mwtest;

// The ID and title that Pool writes into each pool it builds; after a restore, CurrentPoolID equal
// to this shows that the opened file carries the backed-up pool's tblVersion row.
constexpr const char* kPoolID = "QWERTY20230905101500ASDFGH";
constexpr const char* kInUse = "The database cannot be restored while it is currently opened.";
// Expected for a file that is no database at all and also for a valid pool whose Program column
// names another program.
constexpr const char* kNotPool = "This file is not in the proper database format.  Operation failed.";

// Pools and backups are built in dir_, Run drives the dialog, and each outcome is read back from
// stayedOpen, the collected messages, the current pool and the folder's listing.
class frmRestoreTest : public frmMainTest {
protected:
    // A pool without network security, with its ID and title, and a member
    // to tell it by.
    std::string Pool(const std::string& name, const std::string& member) {
        // The ID and title are set before the member row is added; OpenMember later reads that
        // member back by MemID 2.
        const std::string path = NewPool(name);
        Execute(path, std::string("UPDATE tblVersion SET PoolID='") + kPoolID + "', Title='Restored Pool';");
        Execute(path, "INSERT INTO tblMembers (Member) VALUES ('" + member + "');");
        return path;
    }
    // A backup of a pool, made as the backup dialog makes one.
    std::string Backup(const std::string& pool, const std::string& name) {
        const std::string path = (dir_ / name).string();
        // One connect string serves as both the source and the destination options, so the backup
        // opens with the same DatabasePassword as the pool it comes from.
        const std::string connect = ";LANGID=0x0409;CP=1252;COUNTRY=0;pwd=" + modBase::DatabasePassword;
        // The compacted copy is written at path and the pool file stays where it was, as the first
        // test's listing shows with week1.fdb still present.
        dao::DBEngine::CompactDatabase(pool, path, connect, 0, connect);
        return path;
    }

    // Shows the dialog as the Pool Center does, with `act` driving it; it is
    // cancelled afterwards when it is still open.
    void Run(const std::function<void(frmRestore&)>& act) {
        // Cleared first, so a Run whose lambda stops early cannot report the previous Run's value.
        stayedOpen = false;
        // Queued with zero delay before the dialog is shown, so it runs from the event loop while
        // ShowRestoreDialog has the dialog up; the lambda finds the dialog among the open forms by
        // its name.
        QTimer::singleShot(0, [&] {
            frmRestore* dlg = nullptr;
            for (forms::Form* f : forms::Forms())
                if (f->Name() == "frmRestore") dlg = dynamic_cast<frmRestore*>(f);
            // An ASSERT inside the lambda only leaves the lambda; the failure is still recorded
            // against the test.
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            // Read before cancelling: a successful restore closes the dialog itself and a refused
            // one leaves it up, and the tests tell the two apart by this flag. The cancel then
            // lets ShowRestoreDialog return.
            stayedOpen = dlg->Visible();
            if (dlg->Visible()) dlg->cmdCancel_Click();
        });
        poolfiles::ShowRestoreDialog(main.get());
    }
    // Types both paths and presses the save button as a user would; every reply the dialog gives
    // lands in messages.
    void Restore(const std::string& backup, const std::string& target) {
        Run([&](frmRestore& d) {
            d.txtBackup.Text(backup);
            d.txtRestore.Text(target);
            d.cmdSave_Click();
        });
    }
    // Reads the member from the current pool rather than from a file on disk, so it shows which
    // file was actually opened.
    std::string OpenMember() {
        return modBase::PoolDatabase->OpenRecordset("SELECT Member FROM tblMembers WHERE MemID=2", dao::dbOpenSnapshot)
            ->Fields(0)
            .Value()
            .Text();
    }
    // Side files that a database may leave while open (.lck and -journal) are skipped, and the
    // names are sorted, so the listing compares the same whatever order the directory yields.
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().extension() != ".lck" && !e.path().string().ends_with("-journal"))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Written by Run after act has finished: true when the dialog was still visible.
    bool stayedOpen = false;
};

TEST_F(frmRestoreTest, ARestoreToANewNameCreatesTheFileAndOpensIt) {
    Show();
    const std::string backup = Backup(Pool("week1.fdb", "Saved Sam"), "week1.bak");
    const std::string target = (dir_ / "restored").string();  // used as typed
    bool drawn = false;
    Run([&](frmRestore& d) {
        EXPECT_EQ(d.Caption(), "Restore Database...");
        EXPECT_TRUE(d.cmdSave.Enabled());
        d.txtBackup.Text(backup);
        d.txtRestore.Text(target);
        Settle();
        const QImage shot = Grab(d);
        SavePng(shot, "frmRestore-paths.png");
        // Masking with 0xFFFFFF drops the alpha byte before the colour is compared; the result is
        // kept in drawn and checked after Run, outside the lambda.
        drawn = (shot.pixelColor(40, 200).rgb() & 0xFFFFFF) == 0xFFFFE0u;
        d.cmdSave_Click();
    });
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(stayedOpen);
    // The streamed messages.front() is evaluated only when the expectation fails, which is when
    // messages is non-empty, so front() is never called on an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(modBase::PoolOpen);
    // The target had no extension and the open pool's name matches the typed path exactly.
    EXPECT_EQ(modBase::PoolDatabase->Name(), target);
    EXPECT_EQ(modBase::CurrentPoolID, kPoolID);  // shares the settings of the pool it was backed up from
    EXPECT_EQ(OpenMember(), "Saved Sam");
    // Exactly three entries remain: the backup and its source, plus the target. No copy made
    // beside the target is left behind.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"restored", "week1.bak", "week1.fdb"}));
}

TEST_F(frmRestoreTest, ABackupThatIsNoPoolOfThisSeasonNeverTouchesTheTarget) {
    Show();
    const std::string target = Pool("live.fdb", "Live Lou");
    // A snapshot of the target's bytes, compared after each case to show that no refusal wrote to
    // it.
    const std::string targetBytes = ReadBytes(target);
    const std::string text = (dir_ / "notes.bak").string();
    WriteBytes(text, "no pool here");
    const std::string otherProgram = Backup(Pool("other.fdb", "x"), "other.bak");
    Execute(otherProgram, "UPDATE tblVersion SET Program='tallykeep';");
    const std::string lastSeason = Backup(Pool("last.fdb", "x"), "last.bak");
    // A pool whose Version column names an earlier season.
    Execute(lastSeason, "UPDATE tblVersion SET Version=2022;");
    const std::string good = Backup(Pool("good.fdb", "x"), "good.bak");

    // Each case pairs a backup path and a target path with the single message it must produce.
    const std::pair<std::pair<std::string, std::string>, std::string> cases[] = {
        {{(dir_ / "missing.bak").string(), target}, "Unable to locate the backup file you want to restore."},
        {{good, "  "}, "Need a valid filename to restore the database into."},
        {{text, target}, kNotPool},
        {{otherProgram, target}, kNotPool},
        {{lastSeason, target}, "This is an incompatible database to use with the 2023 version"},
    };
    // Yes is the answer, yet each case must leave exactly one message. So every check here runs
    // before the question whether to replace the existing target, and no refusal can come from a
    // No.
    answer = modFile::vbYes;
    for (const auto& [paths, message] : cases) {
        SCOPED_TRACE(paths.first);
        messages.clear();
        Restore(paths.first, paths.second);
        // A refusal leaves the dialog up for another try.
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages, std::vector<std::string>{message});
        EXPECT_EQ(ReadBytes(target), targetBytes);
        EXPECT_FALSE(modBase::PoolOpen);
    }
    // Checking the text file as a backup only reads it.
    EXPECT_EQ(ReadBytes(text), "no pool here");
}

TEST_F(frmRestoreTest, ATargetOpenHereOrInAnotherCopyStaysAndSoDoesTheOpenPool) {
    Show();
    const std::string backup = Backup(Pool("old.fdb", "Old Olga"), "old.bak");
    const std::string live = Pool("live.fdb", "Live Lou");
    // live becomes the current pool before the restore aims at it.
    ASSERT_TRUE(main->OpenDB(live));
    const std::string liveBytes = ReadBytes(live);
    answer = modFile::vbYes;

    Restore(backup, live);
    EXPECT_TRUE(stayedOpen);
    // The replace question comes first and is answered Yes; only then is the open target refused.
    EXPECT_EQ(messages, (std::vector<std::string>{"Do you want to replace that existing database?", kInUse}));
    EXPECT_EQ(ReadBytes(live), liveBytes);
    ASSERT_TRUE(modBase::PoolOpen);
    // The current pool is still live itself, with its own member.
    EXPECT_EQ(OpenMember(), "Live Lou");

    const std::string shared = Pool("shared.fdb", "Shared Sue");
    const std::string sharedBytes = ReadBytes(shared);
    {
        // Another process holds shared open. Waiting for its "ready" line makes the restore run
        // while the file is held, and the block's end ends the child object before the bytes are
        // compared.
        daotest::ChildProcess other({DAO_HELPER, "hold", shared, modBase::DatabasePassword});
        ASSERT_EQ(other.ReadLine(), "ready");
        messages.clear();
        Restore(backup, shared);
        // Only the last message is checked: it must be the in-use refusal, whatever came before
        // it.
        EXPECT_EQ(messages.back(), kInUse);
    }
    EXPECT_EQ(ReadBytes(shared), sharedBytes);
    EXPECT_EQ(OpenMember(), "Live Lou");
    const std::vector<std::string> left = Entries();
    // No dot-named entry is left in the folder after either refusal.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.starts_with("."); }), 0);
}

TEST_F(frmRestoreTest, AnExistingTargetIsReplacedOnlyOnYes) {
    Show();
    const std::string backup = Backup(Pool("old.fdb", "Old Olga"), "old.bak");
    const std::string target = Pool("target.fdb", "Target Tim");
    const std::string targetBytes = ReadBytes(target);

    // With No, the existing target keeps its bytes, nothing is opened and the dialog stays up.
    answer = modFile::vbNo;
    Restore(backup, target);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ReadBytes(target), targetBytes);
    EXPECT_FALSE(modBase::PoolOpen);

    answer = modFile::vbYes;
    // Read before the restore, so the restored target can be compared against it.
    const std::string backupBytes = ReadBytes(backup);
    Restore(backup, target);
    EXPECT_FALSE(stayedOpen);
    ASSERT_TRUE(modBase::PoolOpen);
    EXPECT_EQ(OpenMember(), "Old Olga");
    // The pool is closed before the target's bytes are read; they must equal the backup's bytes
    // exactly.
    modBase::PoolDatabase->Close();
    EXPECT_EQ(ReadBytes(target), backupBytes);
}

// A link at the restore's name is never written through: the restore is
// refused with a message naming the link, and what it leads to stays.
TEST_F(frmRestoreTest, ALinkAtTheTargetsNameIsRefusedByName) {
    Show();
    const std::string backup = Backup(Pool("old.fdb", "Old Olga"), "old.bak");
    const std::string victim = Pool("victim.fdb", "Victim Vic");
    const std::string victimBytes = ReadBytes(victim);
    const std::string link = (dir_ / "link.fdb").string();
    // The link at the target name leads to another pool, whose bytes were saved above.
    fs::create_symlink(victim, link);
    answer = modFile::vbYes;
    messages.clear();
    Restore(backup, link);
    // After the question whether to replace what is there, if asked.
    ASSERT_FALSE(messages.empty());
    // rfind from position 0 matches only at the start, so this checks that the last message begins
    // with the text naming the link, whatever follows it.
    EXPECT_EQ(messages.back().rfind("Error #3051: '" + link + "' is a symbolic link.", 0), 0U) << messages.back();
    EXPECT_EQ(ReadBytes(victim), victimBytes);
    // The link itself is neither replaced nor removed.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(modBase::PoolOpen);
}

// Another account that may write the pool folder swaps the restore's names
// for links all the while: what the links point at stays as it was, and the
// target becomes the restored pool itself, never a link, or the restore
// fails with a message and leaves no target.
TEST_F(frmRestoreTest, ARestoreRacedByLinkSwapsWritesOnlyTheRestoredPool) {
    Show();
    const std::string backup = Backup(Pool("source.fdb", "Raced Rita"), "source.bak");
    // RaceBuilds is given a fresh target name for each run (restored<run>.fdb), a restore into it
    // and a check of the outcome. Its return is taken as the number of runs the swapping account
    // caught, and at least one is required below.
    const int raced = tktest::RaceBuilds([&](int run) { return dir_ / ("restored" + std::to_string(run) + ".fdb"); },
                                         [&](const fs::path& target) {
                                             messages.clear();
                                             Restore(backup, target.string());
                                         },
                                         [&](const fs::path& target) {
                                             // A failed run must have left the dialog up and
                                             // nothing at the target name.
                                             if (!messages.empty()) {
                                                 EXPECT_TRUE(stayedOpen);
                                                 EXPECT_FALSE(fs::exists(target)) << messages.front();
                                                 return;
                                             }
                                             // A successful run must have opened the target path
                                             // itself and must find the backed-up member in it.
                                             ASSERT_TRUE(modBase::PoolOpen);
                                             EXPECT_EQ(modBase::PoolDatabase->Name(), target.string());
                                             EXPECT_EQ(OpenMember(), "Raced Rita");
                                         });
    EXPECT_GT(raced, 0) << "the swapping account never caught a restore";
}

TEST_F(frmRestoreTest, WhileAPoolIsOpenOnlyItsAdministratorMayRestore) {
    Show();
    const std::string backup = Backup(Pool("old.fdb", "Old Olga"), "old.bak");
    const std::string target = (dir_ / "new.fdb").string();
    // PoolOpen and the level are set by hand with no pool behind them; at this level the restore
    // must not go through.
    modBase::PoolOpen = true;
    modBase::CurrentSecurity = 2;
    Run([&](frmRestore& d) {
        // The button starts disabled, yet its handler is called directly, so the handler's own
        // check is what keeps the target from appearing.
        EXPECT_FALSE(d.cmdSave.Enabled());
        d.txtBackup.Text(backup);
        d.txtRestore.Text(target);
        d.cmdSave_Click();
    });
    EXPECT_FALSE(fs::exists(target));
    // The global flag is put back for later tests.
    modBase::PoolOpen = false;
}

TEST_F(frmRestoreTest, TheBrowseButtonsAskForABackupAndForAPoolName) {
    Show();
    // dialogPath is the path the file dialog hands back in these tests; the file exists, so the
    // backup browse accepts it.
    dialogPath = (dir_ / "chosen.bak").string();
    WriteBytes(dialogPath, "a backup");
    Run([&](frmRestore& d) {
        d.txtBackup.ButtonClicked();
        EXPECT_EQ(d.txtBackup.Text(), dialogPath);
        dialogPath.clear();  // cancelled: the text stays
        d.txtRestore.ButtonClicked();
        EXPECT_EQ(d.txtRestore.Text(), "");
    });
    // One title for each browse, in the order they were clicked, the cancelled one included.
    EXPECT_EQ(dialogTitles, (std::vector<std::string>{"Backup File...", "Restore Database As..."}));
}

// Tab goes round the dialog's controls and never onto the page they sit
// on, which would show no focus.
TEST_F(frmRestoreTest, EveryTabStopIsAControlThatShowsTheFocus) {
    std::vector<std::string> stops;
    bool saveEnabled = false;
    Run([&](frmRestore& d) {
        const std::vector<std::pair<const char*, forms::Control*>> named = {
            {"Tabs", &d.Tabs},       {"txtBackup", &d.txtBackup}, {"txtRestore", &d.txtRestore},
            {"cmdSave", &d.cmdSave}, {"cmdCancel", &d.cmdCancel}, {"picFrame", &d.picFrame},
            {"usrHelp", &d.Help}};
        saveEnabled = d.cmdSave.Enabled();
        d.txtBackup.SetFocus();
        mwtest::Settle();
        // One Tab per stop: Tabs, txtBackup, txtRestore and cmdCancel, plus cmdSave when it is
        // enabled.
        for (int i = 0; i < (saveEnabled ? 5 : 4); ++i) {  // once round the stops
            focuskeys::Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // "another" marks a focus widget outside the named controls and "none" marks no focus
            // widget at all; either one fails the counts below.
            std::string name = focus ? "another" : "none";
            // The innermost control holding the focus (the page holds its boxes too).
            for (const auto& [n, c] : named) {
                QWidget* w = forms::WidgetOf(*c);
                // isAncestorOf lets a child widget of a named control count as that control.
                if (focus && w && (w == focus || w->isAncestorOf(focus))) {
                    name = n;
                    break;
                }
            }
            stops.push_back(name);
        }
    });
    EXPECT_EQ(std::count(stops.begin(), stops.end(), "picFrame"), 0) << ::testing::PrintToString(stops);
    // Each expected stop appears exactly once in one round, so no control is skipped or visited
    // twice.
    for (const char* control : {"Tabs", "txtBackup", "txtRestore", "cmdCancel"})
        EXPECT_EQ(std::count(stops.begin(), stops.end(), control), 1) << control << ::testing::PrintToString(stops);
    EXPECT_EQ(std::count(stops.begin(), stops.end(), "cmdSave"), saveEnabled ? 1 : 0)
        << ::testing::PrintToString(stops);
}

}  // namespace
