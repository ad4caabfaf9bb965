// Files made whole before they take their name: a build commits over its
// target or leaves it exactly as it was, and never leaves its temporary file
// behind; compaction and a new password go the same way.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/platform/dao/DaoTestUtil.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/SmallDisk.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;

// A test sets the umask it means; the run's own comes back after it, also
// when the test stops at a failed assertion.
class DaoFileBuild : public PoolFixture {
protected:
    ~DaoFileBuild() override { ::umask(runUmask_); }

private:
    const mode_t runUmask_ = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
};

mode_t PermissionBits(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Builds a small pool with one member into a build's temporary file.
void BuildInto(dao::FileBuild& build, const std::string& member) {
    auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(build.Path(), kLocale, dao::dbEncrypt);
    BuildSchema(*db);
    AddMember(*db, member);
    db->Close();
}

std::string FirstMember(const std::string& path) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, kConnect);
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    std::string name = rs->Fields("Member").Value().ToString();
    db->Close();
    return name;
}

// A pool built over an older file anyone may write: its lock file, made
// while the old file was replaced, ends with the new pool's bits too.
TEST_F(DaoFileBuild, TheLockFileOfAPoolBuiltOverAWideFileTakesTheNewPoolsBits) {
    ::umask(022);
    const std::string target = (dir_ / "backup.tkp").string();
    {
        dao::FileBuild old(target, dao::FileBuild::Replace::Allowed);
        BuildInto(old, "Ann");
        old.Commit();
    }
    ::chmod(target.c_str(), 0666);
    fs::remove(target + ".lck");
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Allowed);
        BuildInto(build, "Bob");
        build.Commit();
    }
    EXPECT_EQ(PermissionBits(target), 0640u);
    EXPECT_EQ(PermissionBits(target + ".lck"), 0640u);
    EXPECT_EQ(FirstMember(target), "Bob");
}

// A pool whose bits include execute bits (copied from a disk that gives
// every file all of them): its lock file gets its read and write bits only.
TEST_F(DaoFileBuild, ALockFileNeverGetsExecuteBits) {
    ::umask(0);
    Open()->Close();
    fs::remove(path_ + ".lck");
    ::chmod(path_.c_str(), 0775);
    Open()->Close();
    EXPECT_EQ(PermissionBits(path_ + ".lck"), 0664u);
    // An older lock file with them is brought to the pool's read and write bits.
    ::chmod((path_ + ".lck").c_str(), 0775);
    Open()->Close();
    EXPECT_EQ(PermissionBits(path_ + ".lck"), 0664u);
}

// A folder at the target's name is refused by name, whether it was there
// when the build began or came while it was under way, as a link at a
// pool's name is; no lock file is made beside it, and what it holds stays.
TEST_F(DaoFileBuild, AFolderAtTheTargetsNameIsRefusedByNameAndGetsNoLockFile) {
    using Content = dao::FileBuild::Content;
    for (const Content content : {Content::Database, Content::Document}) {
        for (const bool early : {true, false}) {
            SCOPED_TRACE(std::string(content == Content::Database ? "a pool" : "a document") +
                         (early ? ", folder there first" : ", folder put there meanwhile"));
            const fs::path target = dir_ / "backup.tkp";
            std::set<std::string> entries = FolderEntries(dir_.path());
            entries.insert("backup.tkp");
            const auto putFolder = [&] {
                fs::create_directory(target);
                std::ofstream(target / "inside") << "kept";
                ::chmod(target.c_str(), 0755);
            };
            if (early) putFolder();
            std::string refusal;
            try {
                dao::FileBuild build(target.string(), dao::FileBuild::Replace::Allowed, content);
                ASSERT_TRUE(build.Write("built"));
                if (!early) putFolder();
                build.Commit();
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), dao::err::FileLocked);
                refusal = e.Description();
            }
            EXPECT_EQ(refusal, "'" + target.string() +
                                   "' is a folder.  A folder is never replaced by a file, so remove it or choose "
                                   "another name.");
            EXPECT_EQ(ReadBytes((target / "inside").string()), "kept");
            EXPECT_FALSE(fs::exists(target.string() + ".lck"));
            EXPECT_EQ(FolderEntries(dir_.path()), entries) << "no build or lock file left";
            fs::remove_all(target);
        }
    }
}

TEST_F(DaoFileBuild, CommitPutsTheWholeFileInPlaceWithItsFinalBits) {
    const std::string target = (dir_ / "new.tkp").string();
    const auto before = FolderEntries(dir_.path());
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Never);
        // Built in a folder of its own inside the target's folder, so the
        // rename never crosses file systems and nobody else may enter.
        std::vector<fs::path> folders;
        for (const auto& name : FolderEntries(dir_.path()))
            if (name.starts_with(".new.tkp.building-")) folders.push_back(dir_ / name);
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_EQ(PermissionBits(folders[0]), 0700u);
        EXPECT_EQ(FolderEntries(folders[0]), std::set<std::string>{"new.tkp"});
        EXPECT_EQ(PermissionBits(build.Path()), 0600u) << "private while it is built";
        BuildInto(build, "Ann");
        EXPECT_FALSE(fs::exists(target)) << "nothing at the target before the commit";
        build.Commit();
    }
    EXPECT_EQ(FirstMember(target), "Ann");
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(PermissionBits(target), 0660u & ~umask) << "a new pool is its owner's and group's";

    auto after = FolderEntries(dir_.path());
    for (const auto& name : before) after.erase(name);
    EXPECT_EQ(after, (std::set<std::string>{"new.tkp", "new.tkp.lck"})) << "no temporary file or journal left";
}

TEST_F(DaoFileBuild, AFailedOrUnfinishedBuildKeepsTheOldFileByteForByte) {
    fs::permissions(path_, static_cast<fs::perms>(0640));
    const std::string old = ReadBytes(path_);
    const auto before = FolderEntries(dir_.path());
    struct Case {
        const char* what;
        std::function<void(dao::FileBuild&)> run;
    };
    const std::vector<Case> cases = {
        {"never committed", [](dao::FileBuild& b) { BuildInto(b, "Bob"); }},
        {"abandoned",
         [](dao::FileBuild& b) {
             BuildInto(b, "Bob");
             b.Abandon();
             EXPECT_THROW(b.Commit(), vb::Error);
         }},
        {"a build that throws",
         [](dao::FileBuild& b) {
             auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(b.Path(), kLocale, dao::dbEncrypt);
             BuildSchema(*db);
             EXPECT_THROW(BuildSchema(*db), vb::Error);  // the tables exist already
         }},
        {"committed while still open",
         [](dao::FileBuild& b) {
             auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(b.Path(), kLocale, dao::dbEncrypt);
             BuildSchema(*db);
             EXPECT_EQ(ErrorOf([&] { b.Commit(); }), dao::err::FileInUse);
         }},
    };
    for (const auto& c : cases) {
        {
            dao::FileBuild build(path_, dao::FileBuild::Replace::Allowed);
            c.run(build);
        }
        EXPECT_EQ(ReadBytes(path_), old) << c.what;
        EXPECT_EQ(PermissionBits(path_), 0640u) << c.what;
        EXPECT_EQ(FolderEntries(dir_.path()), before) << c.what << ": the temporary file and its companions are gone";
    }
}

TEST_F(DaoFileBuild, ReplacingGivesANewPoolsBitsAndRefusesAFileInUse) {
    ::umask(022);
    fs::permissions(path_, static_cast<fs::perms>(0600));
    const std::string old = ReadBytes(path_);
    {
        dao::FileBuild never(path_, dao::FileBuild::Replace::Never);
        BuildInto(never, "Bob");
        EXPECT_EQ(ErrorOf([&] { never.Commit(); }), dao::err::DatabaseExists);
    }
    {
        ChildProcess other({DAO_HELPER, "hold", path_, kPassword});
        ASSERT_EQ(other.ReadLine(), "ready");
        dao::FileBuild build(path_, dao::FileBuild::Replace::Allowed);
        BuildInto(build, "Bob");
        EXPECT_EQ(ErrorOf([&] { build.Commit(); }), dao::err::AlreadyOpened) << "another copy has it open";
        EXPECT_EQ(other.Finish(), 0);
    }
    {
        auto ours = Open();
        dao::FileBuild build(path_, dao::FileBuild::Replace::Allowed);
        BuildInto(build, "Bob");
        EXPECT_EQ(ErrorOf([&] { build.Commit(); }), dao::err::AlreadyOpened) << "this copy has it open";
    }
    EXPECT_EQ(ReadBytes(path_), old);

    dao::FileBuild build(path_, dao::FileBuild::Replace::Allowed);
    BuildInto(build, "Cy");
    build.Commit();
    EXPECT_EQ(FirstMember(path_), "Cy");
    EXPECT_EQ(PermissionBits(path_), 0640u) << "the bits of a new pool, not those of the file it replaced";
}

TEST_F(DaoFileBuild, CompactionGoesThroughATemporaryFileOrTheCallersBuild) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    const auto before = FolderEntries(dir_.path());
    const std::string copy = (dir_ / "copy.tkp").string();
    dao::DBEngine::CompactDatabase(path_, copy, kLocale, 0, kLocale);
    EXPECT_EQ(FirstMember(copy), "Ann");
    auto after = FolderEntries(dir_.path());
    for (const auto& name : before) after.erase(name);
    EXPECT_EQ(after, (std::set<std::string>{"copy.tkp", "copy.tkp.lck"}));

    // A repair: the compacted copy replaces the original only when whole.
    const std::string original = (dir_ / "original.tkp").string();
    WriteBytes(original, "the damaged original");
    dao::FileBuild build(original, dao::FileBuild::Replace::Allowed);
    EXPECT_EQ(ErrorOf([&] { dao::DBEngine::CompactDatabase(path_ + ".missing", build.Path(), kLocale, 0, kLocale); }),
              dao::err::FileNotFound);
    EXPECT_EQ(ReadBytes(original), "the damaged original");
    dao::DBEngine::CompactDatabase(path_, build.Path(), kLocale, 0, kLocale);
    build.Commit();
    EXPECT_EQ(FirstMember(original), "Ann");
}

TEST_F(DaoFileBuild, NewPasswordRekeysTheWholeFile) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
        EXPECT_EQ(ErrorOf([&] { db->NewPassword("Wrong", "Other"); }), 3031);
        EXPECT_EQ(ErrorOf([&] { db->NewPassword(kPassword, ""); }), dao::err::InvalidArgument);
        db->NewPassword(kPassword, "Other");
        AddMember(*db, "Bob");  // the connection goes on with the new key
        db->Close();
    }
    EXPECT_EQ(ErrorOf([&] { ws().OpenDatabase(path_, false, false, kConnect); }), dao::err::UnrecognizedFormat);
    auto db = ws().OpenDatabase(path_, false, false, ";pwd=Other");
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 2);
}

// A rekey the engine answers OK without writing a page (another copy holds a
// write or the whole file, the disk has no room for the change): the check
// that opens the file again says which, naming the file, and the file keeps
// its old password. A check that cannot open the file is not told as a
// password that was not written.
TEST_F(DaoFileBuild, ARekeyTheEngineDidNotWriteIsToldByWhatTheCheckFound) {
    tktest::SmallDisk disk(dir_ / "disk");
    const std::string onDisk = (disk / "pool.tkp").string();
    const struct {
        const char* name;
        const char* holder;  // the helper's hold on the file meanwhile, if any
        bool fullDisk;
        int32_t number;
        std::string told;
    } cases[] = {
        {"another copy's write", "txn", false, dao::err::DiskError,
         "The new password could not be written to the file '" + path_ + "', which keeps its old password."},
        {"another copy's exclusive lock", "exclusive", false, dao::err::FileLocked,
         "The database engine took the new password for the file '" + path_ +
             "', but the file could not be opened again to check that it was written: "},
        {"a full disk", nullptr, true, vb::err::DiskFull,
         "There is no room left on the disk for '" + onDisk +
             "'.  Make room on that disk, or choose a folder on another one, and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullDisk && !disk.Mounted()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << tktest::SmallDisk::kSkipReason << std::endl;
            continue;
        }
        const std::string pool = c.fullDisk ? onDisk : path_;
        if (c.fullDisk) fs::copy_file(path_, pool);
        auto db = ws().OpenDatabase(pool, false, false, kConnect);
        std::unique_ptr<ChildProcess> other;
        if (c.holder) {
            other = std::make_unique<ChildProcess>(std::vector<std::string>{DAO_HELPER, c.holder, pool, kPassword});
            ASSERT_EQ(other->ReadLine(), "ready");
        }
        if (c.fullDisk) disk.Fill();
        try {
            db->NewPassword(kPassword, "Other");
            ADD_FAILURE() << "the new password was taken";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number) << e.Description();
            EXPECT_EQ(e.Description().substr(0, c.told.size()), c.told) << e.Description();
        }
        other.reset();
        db->Close();
        if (c.fullDisk) disk.Unfill();
        EXPECT_EQ(ErrorOf([&] { ws().OpenDatabase(pool, false, false, ";pwd=Other")->Close(); }),
                  dao::err::UnrecognizedFormat);
        EXPECT_EQ(ErrorOf([&] { ws().OpenDatabase(pool, false, false, kConnect)->Close(); }), 0);
    }
}

// Another account that may write the pool's folder renames the build's
// folder away and puts a link to a folder of its own at its name, at any step
// of the build: the build still writes only into its own file, and only that
// file takes the target's name.
TEST_F(DaoFileBuild, ALinkPutAtTheBuildsNameInTheSharedFolderLeadsNowhere) {
    const std::string target = (dir_ / "new.tkp").string();
    enum class Step { BeforeBuilding, BeforeTheCommit, Both };
    const struct {
        const char* when;
        Step step;
    } cases[] = {{"before the build writes", Step::BeforeBuilding},
                 {"before the commit", Step::BeforeTheCommit},
                 {"at both", Step::Both}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        tktest::ScratchDir outside("dao-outside");
        tktest::LinkSwapper swapper(target, outside.path(), tktest::LinkSwapper::Swapping::ByHand);
        {
            dao::FileBuild build(target, dao::FileBuild::Replace::Allowed);
            if (c.step != Step::BeforeTheCommit) swapper.SwapOut();
            BuildInto(build, "Ann");
            if (c.step != Step::BeforeBuilding) swapper.SwapOut();
            build.Commit();
        }
        EXPECT_GT(swapper.Swaps(), 0);
        swapper.Stop();
        EXPECT_TRUE(swapper.VictimUntouched());
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(FirstMember(target), "Ann");
    }
}

// The same account swapping the build's names all the while, for builds of
// every kind: a new pool, a compacted copy and a document. Each ends with the
// file built, or refused with an error and nothing at the target.
TEST_F(DaoFileBuild, BuildsRacedByAnAccountSwappingLinksLeaveTheLinksTargetUntouched) {
    {
        auto db = Open();
        AddMember(*db, "Ann");
    }
    using Content = dao::FileBuild::Content;
    const struct {
        const char* what;
        Content content;
        std::function<void(dao::FileBuild&)> build;
        std::function<bool(const std::string&)> built;
    } cases[] = {
        {"a new pool", Content::Database, [](dao::FileBuild& b) { BuildInto(b, "Bob"); },
         [](const std::string& t) { return FirstMember(t) == "Bob"; }},
        {"a compacted copy", Content::Database,
         [&](dao::FileBuild& b) { dao::DBEngine::CompactDatabase(path_, b.Path(), kLocale, 0, kLocale); },
         [](const std::string& t) { return FirstMember(t) == "Ann"; }},
        {"a document", Content::Document, [](dao::FileBuild& b) { ASSERT_TRUE(b.Write("a page")); },
         [](const std::string& t) { return ReadBytes(t) == "a page"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        const auto targetOf = [&](int run) { return dir_ / (std::string(c.what) + std::to_string(run) + ".tkp"); };
        const auto build = [&](const fs::path& target) {
            failure.clear();
            try {
                dao::FileBuild b(target.string(), dao::FileBuild::Replace::Never, c.content);
                c.build(b);
                b.Commit();
            } catch (const vb::Error& e) {
                failure = vb::ErrorMessage(e);
            }
        };
        const auto check = [&](const fs::path& target) {
            if (failure.empty())
                EXPECT_TRUE(c.built(target.string()));
            else
                EXPECT_FALSE(fs::exists(target)) << failure;
        };
        EXPECT_GT(tktest::RaceBuilds(targetOf, build, check), 0) << "the swapping account never caught a build";
    }
}

}  // namespace
// Under the usual umask a new pool, its lock file and its journal are the
// owner's and the group's (0660 less the umask): no other account can copy
// the members' passwords.
TEST_F(DaoFileBuild, ANewPoolAndItsCompanionsAreNotReadableByOthers) {
    ::umask(022);
    const std::string built = (dir_ / "built.tkp").string();
    {
        dao::FileBuild build(built, dao::FileBuild::Replace::Never);
        BuildInto(build, "Ann");
        build.Commit();
    }
    const std::string created = (dir_ / "created.tkp").string();
    {
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(created, kLocale, dao::dbEncrypt);
        BuildSchema(*db);
        AddMember(*db, "Ann");
        db->Close();
    }
    for (const std::string& pool : {built, created}) {
        SCOPED_TRACE(pool);
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(pool, false, false, kConnect);
        db->Execute("UPDATE tblMembers SET Member='Bea'");  // a write leaves the (truncated) journal
        for (const std::string& file : {pool, pool + ".lck", pool + "-journal"}) {
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(PermissionBits(file), 0640u) << file;
        }
        db->Close();
    }
    ::umask(002);  // the umask of a shared group: owner and group may write
    const std::string shared = (dir_ / "shared.tkp").string();
    {
        dao::FileBuild build(shared, dao::FileBuild::Replace::Never);
        BuildInto(build, "Ann");
        build.Commit();
    }
    EXPECT_EQ(PermissionBits(shared), 0660u);
    ::umask(077);  // a stricter umask is honoured
    const std::string strict = (dir_ / "strict.tkp").string();
    {
        dao::FileBuild build(strict, dao::FileBuild::Replace::Never);
        BuildInto(build, "Ann");
        build.Commit();
    }
    EXPECT_EQ(PermissionBits(strict), 0600u);
}

// A document (an export, a page, a report) is written through the very file
// the build made: a link put in its place is refused, and replacing a
// document leaves no lock file beside it.
TEST_F(DaoFileBuild, DocumentsAreWrittenOnlyThroughTheirOwnNewFile) {
    const std::string victim = (dir_ / "victim.txt").string();
    std::ofstream(victim) << "precious";
    const std::string target = (dir_ / "export.csv").string();
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0600);
    ::umask(022);
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
        fs::remove(build.Path());
        fs::create_symlink(victim, build.Path());
        EXPECT_FALSE(build.Write("new"));
    }
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(ReadBytes(target), "old");
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
        ASSERT_TRUE(build.Write("new"));
        build.Commit();
    }
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(PermissionBits(target), 0644u) << "the bits of a new document, not those of the file it replaced";
    EXPECT_FALSE(fs::exists(target + ".lck"));
}

// Another account that may write the shared folder puts, at the target's
// name, a link to a file anyone may write, or such a file of its own: the
// built file gets the bits of its kind (less the umask), never those of what
// it found there. First put there once the build has begun, then swapped in
// all the while the builds commit, so that the rename meets it.
TEST_F(DaoFileBuild, WhatIsAtTheTargetsNameGivesTheBuiltFileNoneOfItsBits) {
    ::umask(022);
    const fs::path open = dir_ / "open.txt";
    std::ofstream(open) << "anyone's";
    ::chmod(open.c_str(), 0666);
    using Content = dao::FileBuild::Content;
    const auto putLink = [&](const fs::path& at) { fs::create_symlink(open, at); };
    const auto putFile = [&](const fs::path& at) {
        std::ofstream(at) << "planted";
        ::chmod(at.c_str(), 0666);
    };
    const struct {
        const char* what;
        Content content;
        mode_t expected;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a pool, a link", Content::Database, 0640, putLink},
        {"a pool, a file", Content::Database, 0640, putFile},
        {"a document, a link", Content::Document, 0644, putLink},
        {"a document, a file", Content::Document, 0644, putFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir_ / "target.tkp";
        fs::remove(target);
        {
            dao::FileBuild build(target.string(), dao::FileBuild::Replace::Allowed, c.content);
            ASSERT_TRUE(build.Write("built"));
            c.plant(target);
            build.Commit();
        }
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(ReadBytes(target), "built");
        EXPECT_EQ(PermissionBits(target), c.expected);
        EXPECT_EQ(ReadBytes(open), "anyone's");
        EXPECT_EQ(PermissionBits(open.string()), 0666u);
    }

    // The race: links renamed over the target's name without pause from the
    // moment each build has begun (a link there before a pool's build begins
    // names the pool it leads to) until its commit has returned.
    const fs::path target = dir_ / "raced.tkp";
    std::mutex swapping;
    bool building = false;
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread other([&] {
        const std::string link = (dir_ / "link").string();
        while (!stop) {
            std::unique_lock guard(swapping);
            if (!building) {
                guard.unlock();
                std::this_thread::yield();
                continue;
            }
            ::unlink(link.c_str());
            if (::symlink(open.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), target.c_str()) == 0) ++swaps;
        }
    });
    const auto setBuilding = [&](bool on) {
        const std::lock_guard guard(swapping);
        building = on;
        if (!on) fs::remove(target);
    };
    constexpr int kRuns = 100;
    int committed = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (const Content content : {Content::Database, Content::Document}) {
            dao::FileBuild build(target.string(), dao::FileBuild::Replace::Allowed, content);
            EXPECT_TRUE(build.Write("built"));
            // The built file itself, wherever its name goes after the commit.
            const int fd = ::open(build.Path().c_str(), O_RDONLY | O_CLOEXEC);
            const int before = swaps;
            setBuilding(true);
            while (swaps == before) std::this_thread::yield();  // a link is there as the commit begins
            try {
                build.Commit();
                ++committed;
                struct stat st{};
                EXPECT_EQ(::fstat(fd, &st), 0);
                EXPECT_EQ(st.st_mode & 07777, content == Content::Database ? 0640u : 0644u) << "run " << run;
            } catch (const vb::Error& e) {
                ADD_FAILURE() << vb::ErrorMessage(e);
            }
            setBuilding(false);
            ::close(fd);
        }
    }
    stop = true;
    other.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(committed, 2 * kRuns);
    EXPECT_EQ(ReadBytes(open), "anyone's");
    EXPECT_EQ(PermissionBits(open.string()), 0666u);
}

// A file that ships beside the program is read by every account: its bits
// are set whatever the umask.
TEST_F(DaoFileBuild, AGivenModeHoldsWhateverTheUmask) {
    ::umask(077);
    const std::string target = (dir_ / "shipped.dat").string();
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Never);
        ASSERT_TRUE(build.Write("for everyone"));
        build.Mode(0644);
        build.Commit();
    }
    EXPECT_EQ(PermissionBits(target), 0644u);
}

// A build killed part-way leaves its temporary file or build folder; the
// next build of the same target removes what a gone process of this user
// left, never what a running one is still building.
TEST_F(DaoFileBuild, TheNextBuildRemovesWhatAKilledBuildLeft) {
    const std::string target = (dir_ / "new.tkp").string();
    const std::string prefix = ".new.tkp.building-";
    auto leftovers = [&] {
        std::set<std::string> names;
        for (const auto& name : FolderEntries(dir_.path()))
            if (name.starts_with(prefix)) names.insert(name);
        return names;
    };
    const pid_t child = ::fork();
    if (child == 0) {
        // Dies without unwinding, like a killed program.
        dao::BuildFolder folder(target);
        std::ofstream(folder.File("new.fdb")) << "half a pool";
        dao::FileBuild build(target, dao::FileBuild::Replace::Never);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(leftovers().size(), 2u);

    const dao::BuildFolder running(target);  // this process's, still in use
    EXPECT_EQ(leftovers(), (std::set<std::string>{fs::path(running.Path()).filename().string()}));
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Never);
        EXPECT_EQ(leftovers().size(), 2u) << "the running build's folder stays";
    }
    EXPECT_TRUE(fs::is_directory(running.Path()));
}

}  // namespace daotest
