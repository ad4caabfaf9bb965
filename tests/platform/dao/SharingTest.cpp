// Two copies of the program on one pool file: waiting for each other's
// transactions, the presence lock, and compaction.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/dao/LockWait.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;

class DaoSharing : public PoolFixture {
protected:
    struct PoolUse {
        const char* what;
        std::function<void()> use;
    };
    // Every use of the pool that takes its lock file: an open, a compaction
    // and a build that replaces the pool.
    std::vector<PoolUse> UsesThatNeedTheLock() {
        return {
            {"an open", [this] { Open(); }},
            {"a compaction",
             [this] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }},
            {"a build replacing the pool",
             [this] {
                 dao::FileBuild build(path_, dao::FileBuild::Replace::Allowed);
                 ws().CreateDatabase(build.Path(), kLocale, dao::dbEncrypt)->Close();
                 build.Commit();
             }},
        };
    }
};

constexpr auto kHold = std::chrono::milliseconds(300);

TEST_F(DaoSharing, SecondCopyWaitsForTheFirstCopysTransaction) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    // Opened first: deriving the key can take longer than the other copy holds
    // its lock (under the sanitizers it does).
    auto db = Open();
    ChildProcess other({DAO_HELPER, "txn", path_, kPassword});
    ASSERT_EQ(other.ReadLine(), "ready");

    // The other copy commits when told, a while after the write has begun.
    std::atomic<bool> told{false};
    std::thread commit([&] {
        std::this_thread::sleep_for(kHold);
        told = true;
        other.WriteLine("commit");
    });
    db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError);
    const bool waited = told;
    commit.join();
    EXPECT_EQ(other.Finish(), 0);

    EXPECT_TRUE(waited) << "the write had to wait for the other copy's commit";
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    EXPECT_EQ(rs->Fields("Winnings").Value().ToDouble(), 7.0) << "our write came after theirs";
}

TEST_F(DaoSharing, LockHeldPastTheTimeOutRaises3260) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    dao::SetBusyTimeout(std::chrono::milliseconds(100));
    auto db = Open();
    ChildProcess other({DAO_HELPER, "txn", path_, kPassword});  // holds until it is finished
    ASSERT_EQ(other.ReadLine(), "ready");
    EXPECT_EQ(ErrorOf([&] { db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError); }),
              dao::err::CurrentlyLocked);
    EXPECT_EQ(other.Finish(), 0);
}

// While another copy holds the pool locked past the busy time, the
// statements of one user action share one busy time: the first waits it and
// raises 3260, the others raise at once without waiting, and the window is
// told once that the action waits and once that it is over. The next action
// waits again. Waits are counted, not timed. A read says another copy is
// writing; only a change says it could not update.
TEST_F(DaoSharing, OneUserActionWaitsForAnotherCopysLockOnce) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    dao::SetBusyTimeout(std::chrono::milliseconds(200));
    auto db = Open();
    int waits = 0;
    int ends = 0;
    dao::UserActions actions([&](bool waiting) { ++(waiting ? waits : ends); });
    auto members = db->OpenRecordset("tblMembers", dao::dbOpenTable);  // read before the lock
    ChildProcess other({DAO_HELPER, "exclusive", path_, kPassword});   // holds until it is finished
    ASSERT_EQ(other.ReadLine(), "ready");
    const std::string reading = "Another copy of the program is writing to the pool; try again in a moment.";
    const std::string changing = "Could not update; currently locked by another user.";
    const struct {
        const char* what;
        std::function<void()> run;
        const std::string& told;
    } statements[] = {
        {"a read", [&] { CountRows(*db, "SELECT * FROM tblMembers"); }, reading},
        {"an update", [&] { db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError); }, changing},
        {"a new row",
         [&] {
             members->AddNew();
             members->Fields("Member") = "Bob";
             members->Update();
         },
         changing},
        {"an edit",
         [&] {
             members->Edit();
             members->Fields("Winnings") = 9;
             members->Update();
         },
         changing},
    };
    for (int action = 1; action <= 2; ++action) {
        SCOPED_TRACE(action);
        for (const auto& statement : statements) {
            SCOPED_TRACE(statement.what);
            try {
                statement.run();
                ADD_FAILURE() << "not refused";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), dao::err::CurrentlyLocked);
                EXPECT_EQ(e.Description(), statement.told);
            }
        }
        EXPECT_EQ(waits, action) << "one wait for the whole action";
        actions.ActionEnded();
        EXPECT_EQ(ends, action);
    }
    actions.ActionEnded();
    EXPECT_EQ(ends, 2) << "an action that did not wait tells nothing";
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 0"), 1) << "nothing was written";
}

TEST_F(DaoSharing, PresenceLockIsSeenFromAnotherProcessAndBlocksCompaction) {
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));
    {
        ChildProcess other({DAO_HELPER, "hold", path_, kPassword});
        ASSERT_EQ(other.ReadLine(), "ready");
        EXPECT_TRUE(dao::IsOpenedByAnotherProcess(path_));
        EXPECT_FALSE(dao::IsOpenedByThisProcess(path_));
        EXPECT_EQ(
            ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }),
            dao::err::AlreadyOpened);
        EXPECT_FALSE(fs::exists(dir_ / "copy.tkp"));
        EXPECT_EQ(other.Finish(), 0);
    }
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));

    auto db = Open();
    EXPECT_TRUE(dao::IsOpenedByThisProcess(path_));
    EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));
    EXPECT_EQ(
        ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }),
        dao::err::AlreadyOpened)
        << "our own open counts as well";

    // A read-only open beside it is a second hold of this process: closing
    // either one keeps the lock the other copies see, until both are closed.
    ChildProcess other({DAO_HELPER, "watch", path_, kPassword, "rw"});
    ASSERT_EQ(other.ReadLine(), "ready");
    const auto seen = [&] {
        other.WriteLine("check");
        return other.ReadLine();
    };
    auto reader = ws().OpenDatabase(path_, false, true, kConnect);
    reader->Close();
    EXPECT_EQ(seen(), "other") << "the read-write open still holds it";
    reader = ws().OpenDatabase(path_, false, true, kConnect);
    db->Close();
    EXPECT_EQ(seen(), "other") << "the read-only open still holds it";
    reader->Close();
    EXPECT_EQ(seen(), "alone");
    EXPECT_EQ(other.Finish(), 0);
}

TEST_F(DaoSharing, CompactionKeepsTheKeyTheDataAndTheIdentityCounter) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
        AddMember(*db, "Bob");
        db->Execute("DELETE FROM tblMembers WHERE MemID = 2", dao::dbFailOnError);
    }
    std::string copy = (dir_ / "copy.tkp").string();
    dao::DBEngine::CompactDatabase(path_, copy, {}, 0, kConnect);  // no destination locale: key follows

    EXPECT_EQ(ErrorOf([&] { ws().OpenDatabase(copy, false, false, ";pwd=Wrong"); }), dao::err::UnrecognizedFormat);
    auto db = ws().OpenDatabase(copy, false, false, kConnect);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1);
    EXPECT_EQ(AddMember(*db, "Cy"), 3);
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->Index("NameKey");
    rs->Seek("=", "ANN");
    EXPECT_FALSE(rs->NoMatch()) << "index names survive";

    EXPECT_EQ(ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, copy, kLocale, 0, kLocale); }),
              dao::err::DatabaseExists);
}

mode_t PermissionBits(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A new lock file takes the pool's bits, and the journal the engine keeps
// beside the pool is brought to them on every open by its owner, whatever
// bits the pool had when the journal was made.
TEST_F(DaoSharing, LockFileAndJournalTakeThePoolFilesPermissionBits) {
    ASSERT_TRUE(fs::exists(path_ + "-journal"));
    for (mode_t mode : {0600, 0640, 0644, 0660, 0666}) {
        fs::remove(path_ + ".lck");
        fs::permissions(path_, static_cast<fs::perms>(mode));
        auto db = Open();
        EXPECT_EQ(PermissionBits(path_ + ".lck"), mode) << std::oct << mode;
        EXPECT_EQ(PermissionBits(path_ + "-journal"), mode) << std::oct << mode;
        db->Close();
    }
}

// A link at the lock file's name is never followed (whoever may write the
// pool's folder could point it anywhere): every use of the pool that needs
// the lock is refused with a message naming the lock file and why, and what
// the link points at is neither made nor written.
TEST_F(DaoSharing, ALockFileThatIsALinkIsRefusedByName) {
    const std::string lock = path_ + ".lck";
    const std::string elsewhere = (dir_ / "elsewhere").string();
    const std::string pool = ReadBytes(path_);
    const std::vector<PoolUse> uses = UsesThatNeedTheLock();
    for (const bool pointsAtAFile : {true, false}) {
        fs::remove(lock);
        fs::remove(elsewhere);
        if (pointsAtAFile) WriteBytes(elsewhere, "not a lock");
        fs::create_symlink(elsewhere, lock);
        EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_)) << "the link says nothing about other copies";
        for (const auto& u : uses) {
            SCOPED_TRACE(std::string(u.what) + (pointsAtAFile ? ", a link to a file" : ", a dangling link"));
            try {
                u.use();
                ADD_FAILURE() << "not refused";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), dao::err::FileLocked);
                EXPECT_NE(e.Description().find("'" + lock + "'"), std::string::npos) << e.Description();
                EXPECT_NE(e.Description().find("symbolic link"), std::string::npos) << e.Description();
            }
            if (pointsAtAFile)
                EXPECT_EQ(ReadBytes(elsewhere), "not a lock");
            else
                EXPECT_FALSE(fs::exists(elsewhere));
            EXPECT_EQ(ReadBytes(path_), pool);
            EXPECT_FALSE(fs::exists(dir_ / "copy.tkp"));
        }
    }
    // Once the link is gone, the pool opens again.
    fs::remove(lock);
    EXPECT_NO_THROW(Open()->Close());
}

// Runs `check` on a thread of its own and reports whether it returned; one
// stuck in an open of a pipe is let go (a writer opens the pipe) and counted
// as hung. The bound only decides when to give up on a hung call.
bool ReturnsWithoutHanging(const std::string& pipe, const std::function<void()>& check) {
    auto done = std::async(std::launch::async, check);
    if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return true;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    done.wait();
    if (writer >= 0) ::close(writer);
    return false;
}

// Anything at the lock file's name that is not a regular file (here a pipe,
// which an open for reading would wait on for ever) is refused by name, and
// nothing waits on it: not the open, not the check that another copy has the
// pool, not the copies that replace or compact it.
TEST_F(DaoSharing, ALockFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string lock = path_ + ".lck";
    fs::remove(lock);
    ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
    const std::string pool = ReadBytes(path_);
    bool opened = true;
    EXPECT_TRUE(ReturnsWithoutHanging(lock, [&] { opened = dao::IsOpenedByAnotherProcess(path_); }));
    EXPECT_FALSE(opened) << "a pipe says nothing about other copies";
    const std::vector<PoolUse> uses = UsesThatNeedTheLock();
    for (const auto& u : uses) {
        SCOPED_TRACE(u.what);
        int32_t number = 0;
        std::string description;
        EXPECT_TRUE(ReturnsWithoutHanging(lock, [&] {
            try {
                u.use();
            } catch (const vb::Error& e) {
                number = e.Number();
                description = e.Description();
            }
        }));
        EXPECT_EQ(number, dao::err::FileLocked);
        EXPECT_NE(description.find("'" + lock + "'"), std::string::npos) << description;
        EXPECT_NE(description.find("not a regular file"), std::string::npos) << description;
    }
    EXPECT_EQ(ReadBytes(path_), pool);
    EXPECT_FALSE(fs::exists(dir_ / "copy.tkp"));
    fs::remove(lock);
    EXPECT_NO_THROW(Open()->Close());
}

// What another account may leave at the journal's name (a pipe, a folder, a
// link) or at the lock file's (a socket) keeps the pool from opening, and the
// refusal names that file; once it is gone the pool opens.
TEST_F(DaoSharing, WhatIsNoRegularFileAtTheJournalOrTheLockFileIsRefusedByName) {
    const std::string journal = path_ + "-journal";
    const std::string lock = path_ + ".lck";
    const auto pipe = [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); };
    const auto folder = [](const std::string& at) { fs::create_directory(at); };
    const auto link = [&](const std::string& at) { fs::create_symlink(dir_ / "elsewhere", at); };
    const auto socket = [](const std::string& at) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(at.size(), sizeof address.sun_path);
        at.copy(address.sun_path, at.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // the socket file stays at its name
    };
    const struct {
        const char* what;
        const std::string& name;
        std::function<void(const std::string&)> put;
    } cases[] = {
        {"a pipe at the journal", journal, pipe},
        {"a folder at the journal", journal, folder},
        {"a link at the journal", journal, link},
        {"a socket at the lock file", lock, socket},
    };
    const std::string pool = ReadBytes(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(c.name);
        c.put(c.name);
        std::string description;
        try {
            Open()->Close();
            ADD_FAILURE() << "the pool opened";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), dao::err::FileLocked);
            description = e.Description();
        }
        EXPECT_NE(description.find("'" + c.name + "'"), std::string::npos) << description;
        EXPECT_EQ(ReadBytes(path_), pool);
        fs::remove(c.name);
        EXPECT_NO_THROW(Open()->Close());
    }
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// The pool's folder removed under an open pool, and put back with the pool
// in it (copied back from elsewhere): the open file is not the one at its
// name any more. A save says so and tells to open the pool again, and once
// opened again the pool takes saves.
TEST_F(DaoSharing, APoolWhoseFolderWasRemovedAndPutBackAsksToBeOpenedAgain) {
    const fs::path folder = dir_ / "shared";
    fs::create_directory(folder);
    const std::string pool = (folder / "pool.tkp").string();
    fs::copy_file(path_, pool);
    auto db = ws().OpenDatabase(pool, false, false, kConnect);
    AddMember(*db, "Ann");
    const fs::path kept = dir_ / "kept.tkp";
    fs::copy_file(pool, kept);
    fs::remove_all(folder);
    fs::create_directory(folder);
    fs::copy_file(kept, pool);

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError);
            ADD_FAILURE() << "saved into a file nobody will see again";
        } catch (const vb::Error& e) {
            EXPECT_NE(e.Description().find("'" + pool + "'"), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find("open it again"), std::string::npos) << e.Description();
        }
    }
    db->Close();
    db = ws().OpenDatabase(pool, false, false, kConnect);
    db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 7"), 1);
}

// A second copy of the program run by another user: the test runs it as
// "nobody", which only root may do.
class DaoOtherUser : public PoolFixture {
protected:
    static constexpr const char* kRunUser = "/usr/sbin/runuser";
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "starting a copy as another user needs root (runuser -u nobody)";
        if (::access(kRunUser, X_OK) != 0) GTEST_SKIP() << "runuser is not installed";
        if (const auto closed = tktest::otherAccountsKeptOut(dir_.path()); !closed.empty()) GTEST_SKIP() << closed;
        PoolFixture::SetUp();
        // nobody must be able to reach the pool's folder, and the program it
        // runs: the build may lie where only its owner can go (root's home).
        fs::permissions(dir_.path(), static_cast<fs::perms>(0755));
        helper_ = (dir_ / "tk_dao_helper").string();
        fs::copy_file(DAO_HELPER, helper_);
        fs::permissions(helper_, static_cast<fs::perms>(0755));
    }
    std::unique_ptr<ChildProcess> RunAsNobody(const std::string& access) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{kRunUser, "-u", "nobody", "--", helper_, "watch", path_, kPassword, access});
    }
    std::string helper_;
};

TEST_F(DaoOtherUser, EachCopySeesTheOther) {
    struct Case {
        mode_t poolMode;
        const char* access;  // how nobody opens the pool
    };
    // 0666: nobody may write the pool, and so the lock file; 0644: nobody may
    // only read both, and its read-only lock must still be seen.
    for (const Case c : {Case{0666, "rw"}, Case{0644, "ro"}}) {
        SCOPED_TRACE(c.access);
        fs::remove(path_ + ".lck");
        fs::permissions(path_, static_cast<fs::perms>(c.poolMode));
        auto db = Open();
        auto nobody = RunAsNobody(c.access);
        ASSERT_EQ(nobody->ReadLine(), "ready");
        EXPECT_TRUE(dao::IsOpenedByAnotherProcess(path_));
        nobody->WriteLine("check");
        EXPECT_EQ(nobody->ReadLine(), "other");

        db->Close();
        nobody->WriteLine("check");
        EXPECT_EQ(nobody->ReadLine(), "alone");
        EXPECT_TRUE(dao::IsOpenedByAnotherProcess(path_)) << "nobody still has it open";
        EXPECT_EQ(
            ErrorOf([&] { dao::DBEngine::CompactDatabase(path_, (dir_ / "copy.tkp").string(), kLocale, 0, kLocale); }),
            dao::err::AlreadyOpened);
        EXPECT_EQ(nobody->Finish(), 0);
        EXPECT_FALSE(dao::IsOpenedByAnotherProcess(path_));
    }
}

TEST_F(DaoOtherUser, NoLockFileNoOpen) {
    // The lock file does not exist yet and nobody may not make it in this
    // folder: nobody's open is refused instead of going unseen.
    fs::remove(path_ + ".lck");
    fs::permissions(path_, static_cast<fs::perms>(0644));
    auto nobody = RunAsNobody("ro");
    EXPECT_EQ(nobody->ReadLine(), "error " + std::to_string(dao::err::FileLocked));
    nobody->Finish();
    EXPECT_FALSE(fs::exists(path_ + ".lck"));
}

// A pipe at the lock file's name that another account may only read: that
// account's open is refused at once instead of waiting on the pipe.
TEST_F(DaoOtherUser, ALockFileThatIsAPipeRefusesAnAccountThatMayOnlyReadIt) {
    const std::string lock = path_ + ".lck";
    fs::remove(lock);
    ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
    fs::permissions(path_, static_cast<fs::perms>(0644));
    auto nobody = RunAsNobody("ro");
    std::string answer;
    EXPECT_TRUE(ReturnsWithoutHanging(lock, [&] { answer = nobody->ReadLine(); }));
    EXPECT_EQ(answer, "error " + std::to_string(dao::err::FileLocked));
    nobody->Finish();
}

// A pool handed over to a group as the README's sharing section says: two
// accounts of one group (numbers no account of this system uses), each a
// copy of the helper become that account with the usual umask 022, in a
// folder of the group whose new files get its group.
class DaoHandOver : public PoolFixture {
protected:
    static constexpr uid_t kFirst = 64101;
    static constexpr uid_t kSecond = 64102;
    static constexpr gid_t kFirstOwn = 64111;
    static constexpr gid_t kSecondOwn = 64112;
    static constexpr gid_t kGroup = 64100;
    static constexpr uid_t kOutsider = 64103;  // an account of its own group only
    static constexpr gid_t kOutsidersOwn = 64113;
    static constexpr mode_t kGroupFolder = 02770;
    static constexpr mode_t kMadeUnderUmask022 = 0640;
    static constexpr mode_t kHandedOver = 0660;

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "acting as two other accounts needs root";
        if (const auto closed = tktest::otherAccountsKeptOut(dir_.path()); !closed.empty()) GTEST_SKIP() << closed;
        PoolFixture::SetUp();
        AddMember(*Open(), "Ann");
        fs::permissions(dir_.path(), static_cast<fs::perms>(0755));
        helper_ = (dir_ / "tk_dao_helper").string();
        fs::copy_file(DAO_HELPER, helper_);
        fs::permissions(helper_, static_cast<fs::perms>(0755));
        folder_ = (dir_ / "pickpool").string();
        pool_ = folder_ + "/pool2026.fdb";
    }

    // The first account's pool as the program makes it in the group's
    // folder: the usual umask leaves the group reading only.
    void FirstAccountsPool(mode_t folderMode = kGroupFolder) {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), folderMode), 0);
        fs::copy_file(path_, pool_);
        ASSERT_EQ(::chown(pool_.c_str(), kFirst, kGroup), 0);
        ASSERT_EQ(::chmod(pool_.c_str(), kMadeUnderUmask022), 0);
    }
    // What "chgrp <group> <file> && chmod 660 <file>" does.
    void HandOver(const std::string& file) {
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), kGroup), 0) << file;
        ASSERT_EQ(::chmod(file.c_str(), kHandedOver), 0) << file;
    }
    // The helper run as an account (its own group, and the pool's group
    // unless it is the outsider).
    std::vector<std::string> As(uid_t account, gid_t own, std::vector<std::string> command) {
        const gid_t group = account == kOutsider ? kOutsidersOwn : kGroup;
        std::vector<std::string> args{helper_, "as", std::to_string(account), std::to_string(own),
                                      std::to_string(group)};
        args.insert(args.end(), command.begin(), command.end());
        return args;
    }
    // The helper's one answer to a save of every member's winnings.
    std::string Save(uid_t account, gid_t own, int value) {
        ChildProcess save(As(account, own, {"save", pool_, kPassword, std::to_string(value)}));
        std::string answer = save.ReadLine();
        save.Finish();
        return answer;
    }
    std::string SaveAsFirst(int value) { return Save(kFirst, kFirstOwn, value); }
    std::string SaveAsSecond(int value) { return Save(kSecond, kSecondOwn, value); }
    // The command a refusal gives in brackets ("(chgrp ... && chmod ...)"),
    // run by the shell as the account; its exit status.
    int RunCommandOf(const std::string& refusal, uid_t account, gid_t own) {
        const size_t begin = refusal.find("(chgrp ");
        const size_t end = refusal.find("), ", begin);
        if (begin == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "no command in: " << refusal;
            return -1;
        }
        ChildProcess shell(As(account, own, {"sh", refusal.substr(begin + 1, end - begin - 1)}));
        return shell.Finish();
    }
    // What the pool holds, read through the engine's own tool so that no
    // open of ours touches the files beside it.
    std::string Stored() { return RunTool(dir_.path(), pool_, "SELECT Winnings FROM tblMembers;\n"); }

    std::string helper_;
    std::string folder_;
    std::string pool_;
};

// The first account saves once, which leaves the journal and the lock file
// with the bits the pool had then (or not: a pool copied in without them);
// the pool is handed over, or not; the second account's save is stored, or
// refused when it opens the pool, before any change, naming the file that
// keeps it out and the command that hands it over. That command, run as it
// stands by the file's owner, lets the next save in.
TEST_F(DaoHandOver, TheSecondAccountsSaveIsStoredOrRefusedAtTheOpenNamingTheFile) {
    const std::string journal = pool_ + "-journal";
    const std::string lock = pool_ + ".lck";
    // OwnersGroup: the three moved into the folder with the first account's own group.
    enum class Handed { Nothing, OwnersGroup, Pool, PoolJournalAndLock };
    struct Case {
        const char* what;
        std::vector<std::string> missing;  // removed after the first save
        Handed handed;
        bool ownerOpensAgain;              // the first account opens the pool once after the hand-over
        const std::string* refusedNaming;  // nullptr: the second account's save is stored
    };
    const Case cases[] = {
        {"nothing handed over", {}, Handed::Nothing, false, &pool_},
        {"nothing handed over, no journal there", {journal}, Handed::Nothing, false, &pool_},
        {"nothing handed over, no lock file there", {lock}, Handed::Nothing, false, &pool_},
        {"nothing handed over, neither there", {journal, lock}, Handed::Nothing, false, &pool_},
        {"moved in with its owner's own group", {}, Handed::OwnersGroup, false, &pool_},
        {"the pool alone handed over", {}, Handed::Pool, false, &journal},
        {"the pool alone handed over, then opened by its owner", {}, Handed::Pool, true, nullptr},
        {"the pool with its journal and lock file handed over", {}, Handed::PoolJournalAndLock, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstAccountsPool();
        ASSERT_EQ(SaveAsFirst(7), "saved");
        ASSERT_EQ(PermissionBits(journal), kMadeUnderUmask022);
        ASSERT_EQ(PermissionBits(lock), kMadeUnderUmask022);
        for (const std::string& file : c.missing) fs::remove(file);
        if (c.handed == Handed::OwnersGroup) {
            for (const std::string& file : {pool_, journal, lock}) {
                ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), kFirstOwn), 0);
            }
        }
        if (c.handed == Handed::Pool || c.handed == Handed::PoolJournalAndLock) HandOver(pool_);
        if (c.handed == Handed::PoolJournalAndLock) {
            HandOver(journal);
            HandOver(lock);
        }
        if (c.ownerOpensAgain) {
            ASSERT_EQ(SaveAsFirst(7), "saved");
        }

        std::string answer = SaveAsSecond(9);
        if (c.refusedNaming) {
            EXPECT_EQ(answer.rfind("refused " + std::to_string(dao::err::FileLocked) + " ", 0), 0u) << answer;
            EXPECT_NE(answer.find("'" + *c.refusedNaming + "'"), std::string::npos) << answer;
            EXPECT_NE(answer.find("chmod 660"), std::string::npos) << "what to do: " << answer;
            EXPECT_EQ(Stored(), "7.0\n");
            EXPECT_EQ(RunCommandOf(answer, kFirst, kFirstOwn), 0) << answer;
            answer = SaveAsSecond(9);
        }
        EXPECT_EQ(answer, "saved");
        EXPECT_EQ(Stored(), "9.0\n");
        // And each account goes on saving after the other.
        EXPECT_EQ(SaveAsFirst(11), "saved");
        EXPECT_EQ(SaveAsSecond(13), "saved");
        EXPECT_EQ(Stored(), "13.0\n");
    }
}

// An account outside the pool's group, in a folder of the group it may not
// enter or may only pass through: its open is refused, naming the pool, the
// group and what to do, and nothing is changed.
TEST_F(DaoHandOver, AnAccountOutsideTheGroupIsToldItCannotOpenThePool) {
    const std::string group = std::to_string(kGroup);  // no name for it on this system
    const struct {
        const char* what;
        mode_t folder;
        std::string bits;  // of what keeps it out
    } cases[] = {
        {"a folder it may not enter", kGroupFolder, "2770"},
        {"a pool it may not read", 02771, "0660"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstAccountsPool(c.folder);
        ASSERT_EQ(SaveAsFirst(7), "saved");
        for (const std::string& file : {pool_, pool_ + "-journal", pool_ + ".lck"}) HandOver(file);

        const std::string answer = Save(kOutsider, kOutsidersOwn, 9);
        EXPECT_EQ(answer.rfind("refused " + std::to_string(dao::err::FileLocked) + " ", 0), 0u) << answer;
        EXPECT_NE(answer.find("cannot open the pool '" + pool_ + "'"), std::string::npos) << answer;
        EXPECT_NE(answer.find("group " + group + " and bits " + c.bits), std::string::npos) << answer;
        EXPECT_NE(answer.find("not in the group " + group), std::string::npos) << answer;
        EXPECT_NE(answer.find("usermod -aG " + group + " "), std::string::npos) << "what to do: " << answer;
        EXPECT_EQ(Stored(), "7.0\n");
    }
}

// In a folder of the group without the setgid bit, a journal made while both
// accounts have the pool open keeps its maker's own group: the other account's
// save is refused naming the journal, whose it is, its group and bits, and not
// the pool, which it may write; nothing of it is stored. The journal's
// hand-over it gives, run by the journal's owner, lets the next save in.
TEST_F(DaoHandOver, AJournalThatKeptItsMakersGroupIsNamedAtTheSave) {
    const std::string journal = pool_ + "-journal";
    FirstAccountsPool(0770);
    ASSERT_EQ(SaveAsFirst(7), "saved");
    for (const std::string& file : {pool_, journal, pool_ + ".lck"}) HandOver(file);
    fs::remove(journal);

    ChildProcess first(As(kFirst, kFirstOwn, {"saves", pool_, kPassword}));
    ASSERT_EQ(first.ReadLine(), "ready");
    ASSERT_EQ(SaveAsSecond(9), "saved");
    struct stat made{};
    ASSERT_EQ(::stat(journal.c_str(), &made), 0);
    ASSERT_EQ(made.st_gid, kSecondOwn) << "the journal keeps its maker's group";

    first.WriteLine("11");
    const std::string answer = first.ReadLine();
    EXPECT_EQ(answer.rfind("failed " + std::to_string(dao::err::FileLocked) + " ", 0), 0u) << answer;
    EXPECT_NE(answer.find("journal file '" + journal + "'"), std::string::npos) << answer;
    EXPECT_NE(answer.find("belongs to " + std::to_string(kSecond) + " with group " + std::to_string(kSecondOwn) +
                          " and bits 0660"),
              std::string::npos)
        << answer;
    EXPECT_EQ(answer.find("'" + pool_ + "' cannot be written"), std::string::npos) << answer;
    EXPECT_EQ(Stored(), "9.0\n");
    first.Finish();

    EXPECT_EQ(RunCommandOf(answer, kSecond, kSecondOwn), 0) << answer;
    EXPECT_EQ(SaveAsFirst(11), "saved");
    EXPECT_EQ(Stored(), "11.0\n");
}

// The pool handed over in a folder the second account may only read (2750):
// a file it would have to make there is named with the folder, when it opens
// the pool, and nothing is changed.
TEST_F(DaoHandOver, AFolderTheAccountMayNotWriteIsNamedAtTheOpen) {
    const std::string journal = pool_ + "-journal";
    const std::string lock = pool_ + ".lck";
    const struct {
        const char* what;
        const std::string& missing;  // removed after the hand-over
    } cases[] = {
        {"no lock file there yet", lock},
        {"no journal there yet", journal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstAccountsPool();
        ASSERT_EQ(SaveAsFirst(7), "saved");
        for (const std::string& file : {pool_, journal, lock}) HandOver(file);
        fs::remove(c.missing);
        ASSERT_EQ(::chmod(folder_.c_str(), 02750), 0);

        const std::string answer = SaveAsSecond(9);
        EXPECT_EQ(answer.rfind("refused " + std::to_string(dao::err::FileLocked) + " ", 0), 0u) << answer;
        EXPECT_NE(answer.find("'" + folder_ + "'"), std::string::npos) << answer;
        EXPECT_NE(answer.find("'" + c.missing + "'"), std::string::npos) << answer;
        EXPECT_FALSE(fs::exists(c.missing));
        EXPECT_EQ(Stored(), "7.0\n");
    }
}

}  // namespace
}  // namespace daotest
