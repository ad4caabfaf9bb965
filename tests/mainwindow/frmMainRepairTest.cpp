// Repairing a pool file: the repaired copy takes the pool's place in one
// step, the original stays beside it under a dated name, nothing of the
// work is left behind, and nothing happens while another copy has the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/SmallDisk.h"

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

// One flipped bit on a page of a pool, as a disk's random damage leaves it:
// where the pool no longer opens, the database layer tells damage, never a
// mistake in a query, whatever the words of the engine's message (a schema
// page it finds damaged reads "... near ...: syntax error"), and the program
// tries its repair and says to restore a backup.
TEST_F(frmMainRepair, AFlippedBitOnAnyPageIsToldAsDamageAndGetsTheRepair) {
    constexpr size_t kPage = 1024;
    constexpr size_t kInPage = 200;
    frmMain& m = Show();
    const std::string pool = NewPool("flipped.fdb");
    const std::string bytes = ReadBytes(pool);
    std::vector<size_t> refused;
    for (size_t page = 1; page < bytes.size() / kPage; ++page) {
        std::string flipped = bytes;
        flipped[page * kPage + kInPage] = static_cast<char>(flipped[page * kPage + kInPage] ^ 4);
        WriteBytes(pool, flipped);
        try {
            auto db = modBase::ProgramWorkspace().OpenDatabase(pool, false, false, modBase::PoolConnect());
            db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly)->Close();
            db->Close();
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.Number() == dao::err::DatabaseCorrupt || e.Number() == dao::err::UnrecognizedFormat)
                << "page " << page << ": Error #" << e.Number() << ": " << e.Description();
            refused.push_back(page);
        }
    }
    ASSERT_FALSE(refused.empty()) << "no flipped bit stopped the pool from opening";
    for (const size_t page : refused) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::string flipped = bytes;
        flipped[page * kPage + kInPage] = static_cast<char>(flipped[page * kPage + kInPage] ^ 4);
        WriteBytes(pool, flipped);
        messages.clear();
        EXPECT_FALSE(m.OpenDB(pool));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].substr(0, std::string(kRepairFailed).size()), kRepairFailed) << messages[0];
        EXPECT_EQ(messages.size(), 1u) << messages.back();
        EXPECT_EQ(ReadBytes(pool), flipped);
    }
}

// A repair that fails on a pool the engine finds damaged (a flipped bit on a
// page), however it fails: one message, which says what to do and names only
// what the user can find, and the pool as it was. A full disk is told by the
// pool's folder: the repair's copies never stay in it.
TEST_F(frmMainRepair, AFailedRepairIsOneMessageNamingWhatTheUserCanFind) {
    tktest::SmallDisk disk(dir_ / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    frmMain& m = Show();
    const std::string flipped = DamagedPool("flipped.fdb");
    ASSERT_FALSE(flipped.empty()) << "no flipped bit stopped the pool from opening";
    const std::string pool = (disk / "pool.fdb").string();
    const std::string damaged = ReadBytes(flipped);
    WriteBytes(pool, damaged);
    const struct {
        const char* name;
        std::function<void()> make;
        std::string reason;  // after the repair's own words
    } cases[] = {
        {"no room for the repair's copy", [&] { disk.Fill(); },
         "Error #61: There is no room left on the disk that holds the folder '" + disk.path().string() +
             "' for the repair's copies of the pool.  Make room on that disk, and open the pool again."},
        {"a pool the repair cannot read", [&] { disk.Unfill(); }, "Error #"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        messages.clear();
        EXPECT_FALSE(m.OpenDB(pool));
        ASSERT_EQ(messages.size(), 1u) << (messages.empty() ? "" : messages.back());
        const std::string expected = std::string(kRepairFailed) + "\r\n\r\n" + c.reason;
        EXPECT_EQ(messages[0].substr(0, expected.size()), expected) << messages[0];
        EXPECT_EQ(messages[0].find("damaged.fdb"), std::string::npos) << messages[0];
        EXPECT_EQ(ReadBytes(pool), damaged);
        for (const auto& name : entries(disk.path()))
            EXPECT_TRUE(name == "pool.fdb" || name == "filler") << name << " left on the disk";
    }
}

}  // namespace
