// A disk that fills up while a file is written, and a disk that may not be
// written at all: every write path (a copy into a file build, a text put
// into one, the database engine saving into a pool) gives the one message of
// its cause, naming the file, and the old file stays as it was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/dao/FileBuild.h"
#include "platform/shell/Folders.h"
#include "platform/vb/WriteFailure.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSmallDisk = "size=256k";
constexpr size_t kFillerChunk = 4096;
constexpr size_t kMoreThanTheDisk = 512 * 1024;

std::string noRoomFor(const std::string& file) {
    return "There is no room left on the disk for '" + file +
           "'.  Make room on that disk, or choose a folder on another one, and try again.";
}

std::string mayNotWrite(const std::string& file) {
    return "'" + file +
           "' cannot be written: the file or its folder is read-only or belongs to another account.  Choose a folder "
           "you may write to, or ask its owner for permission.";
}

struct Raised {
    int32_t number = 0;
    std::string description;
};

Raised raisedBy(const std::function<void()>& write) {
    try {
        write();
    } catch (const vb::Error& e) {
        return {e.Number(), e.Description()};
    }
    return {};
}

// A small file system of its own, mounted over a scratch folder where the
// test may mount one (it needs the superuser's right to), and taken away
// again at the end. It is mounted in a mount namespace private to the test's
// process, so the rest of the machine never sees it, even when the test dies.
class SmallDisk : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        fs::create_directory(disk_);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", disk_.c_str(), "tmpfs", 0, kSmallDisk) == 0;
    }
    void TearDown() override {
        if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    }
    // Takes every byte the disk has left.
    void Fill() {
        std::ofstream filler(disk_ / "filler", std::ios::binary);
        const std::string chunk(kFillerChunk, 'x');
        while (filler.write(chunk.data(), chunk.size()) && filler.flush()) {}
    }
    void ReadOnly() { ASSERT_EQ(::mount("tmpfs", disk_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kSmallDisk), 0); }
    // A source larger than the whole disk.
    std::string LargeSource() {
        const std::string source = (dir_ / "large.bin").string();
        WriteBytes(source, std::string(kMoreThanTheDisk, 'p'));
        return source;
    }

    fs::path disk_ = dir_ / "disk";
    bool mounted_ = false;
};

TEST_F(SmallDisk, EveryWritePathOnAFullDiskSaysSoNamingTheFileAndKeepsTheOldOne) {
    if (!mounted_) GTEST_SKIP() << "no small file system may be mounted here";
    const std::string document = (disk_ / "export.csv").string();
    const std::string pool = (disk_ / "pool.tkp").string();
    WriteBytes(document, "the old export");
    fs::copy_file(path_, pool);
    const std::string oldPool = ReadBytes(pool);
    const auto openPool = [&] { return ws().OpenDatabase(pool, false, false, kConnect); };
    const int32_t members = CountRows(*openPool(), "SELECT * FROM tblMembers");
    const std::string large = LargeSource();
    Fill();

    const struct {
        const char* what;
        std::string file;
        std::function<void()> write;
    } cases[] = {
        // A restore or the first-run unpack: a copy into a build beside the target.
        {"a copy", pool,
         [&] {
             dao::FileBuild build(pool, dao::FileBuild::Replace::Allowed);
             shell::FileCopy(large, build.Path());
             build.Commit();
         }},
        // An export, a report text file, a published page.
        {"a text", document,
         [&] {
             dao::FileBuild build(document, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
             build.Put(std::string(kMoreThanTheDisk, 't'));
             build.Commit();
         }},
        // A save into the open pool.
        {"a save", pool, [&] { AddMember(*openPool(), "Zed"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Raised raised = raisedBy(c.write);
        EXPECT_EQ(raised.number, vb::err::DiskFull);
        EXPECT_EQ(raised.description, noRoomFor(c.file));
    }
    EXPECT_EQ(ReadBytes(document), "the old export");
    fs::remove(disk_ / "filler");
    EXPECT_EQ(ReadBytes(pool), oldPool);
    EXPECT_EQ(CountRows(*openPool(), "SELECT * FROM tblMembers"), members);
}

TEST_F(SmallDisk, AWriteOnADiskThatMayNotBeWrittenSaysSoNamingTheFile) {
    if (!mounted_) GTEST_SKIP() << "no small file system may be mounted here";
    const std::string document = (disk_ / "export.csv").string();
    WriteBytes(document, "the old export");
    ReadOnly();
    EXPECT_EQ(raisedBy([&] { shell::FileCopy(path_, (disk_ / "copy.tkp").string()); }).description,
              mayNotWrite((disk_ / "copy.tkp").string()));
    const Raised raised = raisedBy(
        [&] { dao::FileBuild build(document, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document); });
    EXPECT_EQ(raised.number, dao::err::FileLocked);
    EXPECT_EQ(raised.description, mayNotWrite(document));
    EXPECT_EQ(ReadBytes(document), "the old export");
}

// A pool on a disk mounted read-only is refused naming the disk's state and
// what to do, not as a lock; a new pool there likewise.
TEST_F(SmallDisk, APoolOnADiskMountedReadOnlyIsRefusedSayingSo) {
    if (!mounted_) GTEST_SKIP() << "no small file system may be mounted here";
    const std::string pool = (disk_ / "pool.tkp").string();
    fs::copy_file(path_, pool);
    ReadOnly();
    const Raised opened = raisedBy([&] { ws().OpenDatabase(pool, false, false, kConnect)->Close(); });
    EXPECT_EQ(opened.number, dao::err::FileLocked);
    EXPECT_EQ(opened.description, "'" + pool +
                                      "' is on a disk that is mounted read-only, so the pool cannot be changed there.  "
                                      "Copy it to a folder on a disk you may write to and open that copy, or have "
                                      "the disk mounted for writing.");
    const std::string fresh = (disk_ / "new.tkp").string();
    const Raised created = raisedBy([&] { ws().CreateDatabase(fresh, kLocale, dao::dbEncrypt)->Close(); });
    EXPECT_EQ(created.number, dao::err::FileLocked);
    EXPECT_EQ(created.description, "'" + fresh +
                                       "' cannot be made: its folder is on a disk that is mounted read-only.  Choose "
                                       "a folder on a disk you may write to.");
    EXPECT_FALSE(fs::exists(fresh));
}

// The engine opens a pool by a path of at most 512 bytes with its journal's
// name: a longer path is refused saying so, before the engine is asked, and
// the longest it takes opens.
TEST_F(PoolFixture, APoolPathLongerThanTheEngineTakesIsRefusedNamingItsLength) {
    const auto pathOf = [&](size_t bytes) {
        // Folders of 100 bytes, then a name that makes up the rest.
        fs::path folder = fs::path(path_).parent_path();
        while (bytes - folder.string().size() > 120) folder /= std::string(99, 'f');
        fs::create_directories(folder);
        const size_t rest = bytes - folder.string().size() - 1;
        const fs::path pool = folder / (std::string(rest - 4, 'p') + ".tkp");
        EXPECT_EQ(pool.string().size(), bytes);
        return pool.string();
    };
    const std::string longest = pathOf(504);
    fs::copy_file(path_, longest);
    EXPECT_NO_THROW(ws().OpenDatabase(longest, false, false, kConnect)->Close());
    for (const size_t bytes : {505U, 512U, 600U}) {
        SCOPED_TRACE(bytes);
        const std::string pool = pathOf(bytes);
        fs::copy_file(path_, pool);
        const std::string before = ReadBytes(pool);
        const std::string told = "'" + pool + "' is " + std::to_string(bytes) +
                                 " bytes long, and the database engine takes a pool's path of at most 504 bytes.  "
                                 "Move the pool to a folder with a shorter path and open it there.";
        const Raised opened = raisedBy([&] { ws().OpenDatabase(pool, false, false, kConnect)->Close(); });
        EXPECT_EQ(opened.number, dao::err::FileLocked);
        EXPECT_EQ(opened.description, told);
        EXPECT_EQ(ReadBytes(pool), before);
        fs::remove(pool);
        const Raised created = raisedBy([&] { ws().CreateDatabase(pool, kLocale, dao::dbEncrypt)->Close(); });
        EXPECT_EQ(created.description, told);
        EXPECT_FALSE(fs::exists(pool));
    }
}

// Where no file system may be mounted, a device that is always full stands
// in for one, for the copy.
TEST(FullDevice, ACopyOntoADeviceThatIsFullSaysSo) {
    tktest::ScratchDir dir("full");
    const std::string source = (dir / "source.bin").string();
    WriteBytes(source, std::string(kMoreThanTheDisk, 's'));
    const Raised raised = raisedBy([&] { shell::FileCopy(source, "/dev/full"); });
    EXPECT_EQ(raised.number, vb::err::DiskFull);
    EXPECT_EQ(raised.description, noRoomFor("/dev/full"));
}

}  // namespace
}  // namespace daotest
