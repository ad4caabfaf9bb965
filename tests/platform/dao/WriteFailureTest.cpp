// A disk that fills up while a file is written, and a disk that may not be
// written at all: every write path (a copy into a file build, a text put
// into one, the database engine saving into a pool) gives the one message of
// its cause, naming the file, and the old file stays as it was.
#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/dao/FileBuild.h"
#include "platform/shell/Folders.h"
#include "platform/vb/WriteFailure.h"
#include "tests/platform/dao/DaoTestUtil.h"
#include "tests/support/SmallDisk.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;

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

// A pool fixture with a small file system of its own beside the pool.
class SmallDisk : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        disk_ = std::make_unique<tktest::SmallDisk>(dir_ / "disk");
        mounted_ = disk_->Mounted();
    }
    void TearDown() override { disk_.reset(); }
    void Fill() { disk_->Fill(); }
    void ReadOnly() { ASSERT_TRUE(disk_->ReadOnly()); }
    // A source larger than the whole disk.
    std::string LargeSource() {
        const std::string source = (dir_ / "large.bin").string();
        WriteBytes(source, std::string(kMoreThanTheDisk, 'p'));
        return source;
    }

    std::unique_ptr<tktest::SmallDisk> disk_;
    fs::path diskPath_ = dir_ / "disk";
    bool mounted_ = false;
};

TEST_F(SmallDisk, EveryWritePathOnAFullDiskSaysSoNamingTheFileAndKeepsTheOldOne) {
    if (!mounted_) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    const std::string document = (diskPath_ / "export.csv").string();
    const std::string pool = (diskPath_ / "pool.tkp").string();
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
        // A backup or a repair: the pool compacted into a build beside the target.
        {"a compaction", pool,
         [&] {
             dao::FileBuild build(pool, dao::FileBuild::Replace::Allowed);
             dao::DBEngine::CompactDatabase(path_, build.Path(), kConnect, 0, kConnect);
             build.Commit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Raised raised = raisedBy(c.write);
        EXPECT_EQ(raised.number, vb::err::DiskFull);
        EXPECT_EQ(raised.description, noRoomFor(c.file));
    }
    EXPECT_EQ(ReadBytes(document), "the old export");
    disk_->Unfill();
    EXPECT_EQ(ReadBytes(pool), oldPool);
    EXPECT_EQ(CountRows(*openPool(), "SELECT * FROM tblMembers"), members);
}

TEST_F(SmallDisk, AWriteOnADiskThatMayNotBeWrittenSaysSoNamingTheFile) {
    if (!mounted_) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    const std::string document = (diskPath_ / "export.csv").string();
    WriteBytes(document, "the old export");
    ReadOnly();
    EXPECT_EQ(raisedBy([&] { shell::FileCopy(path_, (diskPath_ / "copy.tkp").string()); }).description,
              mayNotWrite((diskPath_ / "copy.tkp").string()));
    const Raised raised = raisedBy(
        [&] { dao::FileBuild build(document, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document); });
    EXPECT_EQ(raised.number, dao::err::FileLocked);
    EXPECT_EQ(raised.description, mayNotWrite(document));
    EXPECT_EQ(ReadBytes(document), "the old export");
}

// A pool on a disk mounted read-only is refused naming the disk's state and
// what to do, not as a lock; a new pool there likewise.
TEST_F(SmallDisk, APoolOnADiskMountedReadOnlyIsRefusedSayingSo) {
    if (!mounted_) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    const std::string pool = (diskPath_ / "pool.tkp").string();
    fs::copy_file(path_, pool);
    ReadOnly();
    const Raised opened = raisedBy([&] { ws().OpenDatabase(pool, false, false, kConnect)->Close(); });
    EXPECT_EQ(opened.number, dao::err::FileLocked);
    EXPECT_EQ(opened.description, "'" + pool +
                                      "' is on a disk that is mounted read-only, so the pool cannot be changed there.  "
                                      "Copy it to a folder on a disk you may write to and open that copy, or have "
                                      "the disk mounted for writing.");
    const std::string fresh = (diskPath_ / "new.tkp").string();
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
        // A pool built beside its name (a backup, a restore) is refused before
        // a byte is written: it would be whole and still never open.
        const std::string folder = fs::path(pool).parent_path().string();
        const auto entries = [&] { return std::distance(fs::directory_iterator(folder), fs::directory_iterator()); };
        const auto entriesBefore = entries();
        const Raised built = raisedBy([&] { dao::FileBuild build(pool, dao::FileBuild::Replace::Allowed); });
        EXPECT_EQ(built.number, dao::err::FileLocked);
        EXPECT_EQ(built.description,
                  told.substr(0, told.find("  Move")) + "  Choose a shorter name, or a folder with a shorter path.");
        EXPECT_EQ(entries(), entriesBefore);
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
