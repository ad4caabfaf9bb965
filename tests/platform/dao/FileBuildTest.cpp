// Files made whole before they take their name: a build commits over its
// target or leaves it exactly as it was, and never leaves its temporary file
// behind; compaction and a new password go the same way.
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

namespace fs = std::filesystem;

using DaoFileBuild = PoolFixture;

mode_t PermissionBits(const std::string& path) {
    struct stat st {};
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

TEST_F(DaoFileBuild, CommitPutsTheWholeFileInPlaceWithItsFinalBits) {
    const std::string target = (dir_ / "new.tkp").string();
    const auto before = FolderEntries(dir_.path());
    {
        dao::FileBuild build(target, dao::FileBuild::Replace::Never);
        EXPECT_EQ(fs::path(build.Path()).parent_path(), fs::path(build.Target()).parent_path())
            << "built in the target's own folder, so the rename never crosses file systems";
        EXPECT_EQ(PermissionBits(build.Path()), 0600u) << "private while it is built";
        BuildInto(build, "Ann");
        EXPECT_FALSE(fs::exists(target)) << "nothing at the target before the commit";
        build.Commit();
    }
    EXPECT_EQ(FirstMember(target), "Ann");
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(PermissionBits(target), 0666u & ~umask) << "a new pool gets the bits of any new document";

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

TEST_F(DaoFileBuild, ReplacingKeepsTheOldBitsAndRefusesAFileInUse) {
    fs::permissions(path_, static_cast<fs::perms>(0640));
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
    EXPECT_EQ(PermissionBits(path_), 0640u) << "a replaced file keeps its bits";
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

}  // namespace
}  // namespace daotest
