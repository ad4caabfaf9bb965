// Repairing a pool file: the repaired copy takes the pool's place in one
// step, the original stays beside it under a dated name, nothing of the
// work is left behind, and nothing happens while another copy has the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"

namespace {

using namespace mwtest;

constexpr const char* kRepairFailed =
    "This database was corrupt, and an attempt to repair it failed.  Please restore a backup copy of the database in "
    "order to continue.";

// The files of a folder, without the presence locks of the copies that opened them.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() != ".lck") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class frmMainRepair : public frmMainTest {};

TEST_F(frmMainRepair, TheRepairedCopyReplacesThePoolAndTheOriginalIsKept) {
    frmMain& m = Show();
    const std::string pool = SeasonPool("pool.fdb");
    const std::string original = ReadBytes(pool);
    const int32_t teams = Value(pool, "SELECT Count(*) FROM tblTeams").ToLong();
    ASSERT_TRUE(m.RepairDatabase(pool));
    EXPECT_TRUE(messages.empty()) << messages.front();

    const auto names = entries(dir_.path());
    ASSERT_EQ(names.size(), 2u) << names.back();
    EXPECT_EQ(names[0], "pool.fdb");
    EXPECT_EQ(names[1].rfind("pool.fdb.damaged-", 0), 0u) << names[1];
    EXPECT_EQ(ReadBytes(dir_ / names[1]), original);
    EXPECT_EQ(std::filesystem::status(dir_ / names[1]).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Value(pool, "SELECT Count(*) FROM tblTeams").ToLong(), teams);
    EXPECT_TRUE(m.OpenDB(pool));
}

TEST_F(frmMainRepair, AFileThatCannotBeRepairedOrIsInUseStaysAsItWas) {
    frmMain& m = Show();
    const std::string garbage = (dir_ / "garbage.fdb").string();
    WriteBytes(garbage, std::string(4096, '\x5a'));
    EXPECT_FALSE(m.RepairDatabase(garbage));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, std::string(kRepairFailed).size()), kRepairFailed);
    EXPECT_NE(messages[0].find("\r\n\r\nError #"), std::string::npos);
    EXPECT_EQ(ReadBytes(garbage), std::string(4096, '\x5a'));

    const std::string pool = NewPool("held.fdb");
    const std::string before = ReadBytes(pool);
    daotest::ChildProcess other({DAO_HELPER, "hold", pool, modBase::DatabasePassword});
    ASSERT_EQ(other.ReadLine(), "ready");
    messages.clear();
    EXPECT_FALSE(m.RepairDatabase(pool));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadBytes(pool), before);
    // Only the files themselves (and the other copy's presence lock) are there.
    for (const auto& name : entries(dir_.path())) EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    for (const auto& name : entries(dir_.path())) EXPECT_NE(name.front(), '.') << name;
}

}  // namespace
