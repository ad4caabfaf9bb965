// The files the build puts beside the program are read by every account that
// runs it: another account's first run unpacks the season from them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

mode_t Bits(const fs::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ShippedFiles, EveryAccountMayReadThemAndOnlyTheBuilderWrite) {
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(tktest::binDir())) {
        const std::string name = entry.path().filename().string();
        if (!fs::is_regular_file(entry.symlink_status())) continue;
        seen.insert(name);
        const mode_t bits = Bits(entry.path());
        if ((bits & 0111) != 0) {
            // The program, its library and tools: run by every account.
            EXPECT_EQ(bits & 0555, 0555u) << name << " is " << std::oct << bits;
            EXPECT_EQ(bits & 07022, 0u) << name << " is " << std::oct << bits;
        } else {
            EXPECT_EQ(bits, 0644u) << name << " is " << std::oct << bits;
        }
    }
    for (const char* name : {"pkwPack.dat", "pkwData.tkb", "pkwTools.img", "registry.ini"})
        EXPECT_EQ(seen.count(name), 1U) << name << " is not in " << tktest::binDir();
}

// The first-run setup of a pool manager run by another account ("nobody",
// which only root may start) on the season pack as the build made it.
TEST(ShippedFiles, AnotherAccountUnpacksTheSeasonAtItsFirstRun) {
    constexpr const char* kRunUser = "/usr/sbin/runuser";
    if (::geteuid() != 0) GTEST_SKIP() << "starting a copy as another user needs root (runuser -u nobody)";
    if (::access(kRunUser, X_OK) != 0) GTEST_SKIP() << "runuser is not installed";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "there is no account named nobody";

    // The program folder is a copy with the very bits the build gave each
    // file: the build itself may lie where only its owner can go.
    tktest::ScratchDir dir("tk-shipped");
    if (const auto closed = tktest::otherAccountsKeptOut(dir.path()); !closed.empty()) GTEST_SKIP() << closed;
    fs::permissions(dir.path(), static_cast<fs::perms>(0755));
    const fs::path program = dir / "program";
    fs::create_directory(program);
    fs::permissions(program, static_cast<fs::perms>(0755));
    const auto copyAsBuilt = [&](const fs::path& from) {
        const fs::path to = program / from.filename();
        fs::copy_file(from, to);
        fs::permissions(to, fs::status(from).permissions());
        return to;
    };
    copyAsBuilt(tktest::binDir() / "pkwPack.dat");
    const fs::path helper = copyAsBuilt(BUILD_HELPER);
    const fs::path home = dir / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const fs::path pool = home / "pool2023.fdb";

    daotest::ChildProcess child(
        {kRunUser, "-u", "nobody", "--", helper.string(), "unpack", program.string(), pool.string()});
    EXPECT_EQ(child.ReadLine(), "done") << "the setup's message is in the test's error output";
    EXPECT_EQ(child.Finish(), 0);

    struct stat st{};
    ASSERT_EQ(::stat(pool.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_mode & 07, 0u) << "the new pool is private to its owner and group";
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(pool.string(), false, true,
                                                         ";pwd=" + std::string(modBase::DefaultDatabasePassword()));
    auto version = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    EXPECT_EQ(version->Fields("Program").Value().ToString(), "Tallykeep");
    db->Close();
}

}  // namespace
