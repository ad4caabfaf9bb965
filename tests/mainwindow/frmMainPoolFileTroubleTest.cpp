// A pool file in trouble while the program uses it: a pool whose first page
// no password opens, as each kind of installation is told about it, and a
// pool whose folder was removed and put back under the open window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "mainwindow/scrPool.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;

constexpr int kClickGapMs = 550;

// What the user does on a toggle: flips it, and the toolbar raises the press.
void Click(frmMain& m, const char* key) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kClickGapMs));
    const bool on = !m.usrToolbar.value(key);
    m.usrToolbar.value(key, on);
    if (!on) m.usrToolbar_ButtonPressed(key);
}

// The message for a pool the password does not open names a way back that
// the installation has: the Pool Center's restore for a pool manager, the
// pool manager for a network client, whose Pool Center has no restore.
TEST_F(frmMainTest, ADamagedFirstPageNamesAWayBackTheInstallationHas) {
    frmMain& m = Show();
    const std::string path = NewPool("damaged.fdb");
    std::string bytes = ReadBytes(path);
    // Past the salt, so the key is the right one but the page fails its check.
    for (size_t i = 100; i < 164; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
    WriteBytes(path, bytes);
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client ? "network client" : "pool manager");
        modBase::NetworkClient = client;
        const auto cards = scrPool::CardKeys(client, false, 0);
        const bool restoreOffered = std::find(cards.begin(), cards.end(), "keyRestore") != cards.end();
        EXPECT_EQ(restoreOffered, !client);
        messages.clear();
        EXPECT_FALSE(m.OpenDB(path));
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].find("Restore Database in the Pool Center") != std::string::npos, restoreOffered)
            << messages[0];
        EXPECT_EQ(messages[0].find("pool manager") != std::string::npos, client) << messages[0];
        EXPECT_NE(messages[0].find("backup copy"), std::string::npos) << messages[0];
    }
    modBase::NetworkClient = false;
}

// The pool's folder removed while the pool is open and put back with the
// pool in it: locking the picks saves nothing and says to open the pool
// again, the toggle shows the picks still open as the pool holds them, and
// once the pool is opened again the lock is saved.
TEST_F(frmMainTest, APoolWhoseFolderWasRemovedAndPutBackIsOpenedAgainToSave) {
    frmMain& m = Show();
    const fs::path folder = dir_ / "shared";
    fs::create_directory(folder);
    const std::string path = SeasonPool("shared/season.fdb");
    ASSERT_TRUE(m.OpenDB(path));
    const int32_t week = m.weekSelector.WeekID();
    const std::string picksOpen = "SELECT IsNetworkOpen FROM tblSchedule WHERE WeekID=" + std::to_string(week);
    ASSERT_TRUE(Value(path, picksOpen).ToBool());
    ASSERT_FALSE(m.usrToolbar.value("keyPicks"));

    const fs::path kept = dir_ / "kept.fdb";
    fs::copy_file(path, kept);
    fs::remove_all(folder);
    fs::create_directory(folder);
    fs::copy_file(kept, path);

    messages.clear();
    Click(m, "keyPicks");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_NE(messages[0].find("'" + path + "'"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("open it again"), std::string::npos) << messages[0];
    EXPECT_FALSE(m.usrToolbar.value("keyPicks")) << "the picks are still open in the pool";
    EXPECT_EQ(m.usrToolbar.Image("keyPicks"), wdWeek::kOpenImage);
    EXPECT_TRUE(Value(path, picksOpen).ToBool());
    Settle();
    const QImage shot = Grab(m);
    SavePng(shot, "frmMain-pool-replaced-picks-open.png");
    EXPECT_FALSE(shot.isNull());

    ASSERT_TRUE(m.OpenDB(path));  // closes the pool first
    messages.clear();
    Click(m, "keyPicks");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_FALSE(Value(path, picksOpen).ToBool());
}

}  // namespace
