#pragma once
// The 2023 season pool of the scoring suite with five members and their pick
// sheets of weeks 1 and 2, both weeks completed by the engine, straight up
// and without confidence ranks; the image library loaded for the tables.
//
// Week 1 (tie-breaker BUF@NYJ 16-22, total 38):
//   Alice  DET ATL BAL NYJ, guess 38: 4-0        Bob    KC  ATL BAL NYJ, guess 40: 3-1
//   Carol  DET CAR BAL NYJ, guess 40: 3-1        Dave   KC  ATL BUF,     guess 30: 1-2
//   Erin   no picks
//   Season after week 1: Alice 1, Bob 2, Carol 2, Dave 4 (Erin unranked).
// Week 2 (MIN@PHI 28-34, NO@CAR 20-17, SEA@DET 37-31, tie-breaker CLE@PIT 22-26, total 48):
//   Alice  PHI NO  SEA PIT, guess 48: 4-0, diff 0     Bob    PHI CAR SEA PIT, guess 50: 3-1, 2 over
//   Carol  PHI NO  DET PIT, guess 50: 3-1, 2 over     Dave   MIN CAR SEA PIT, guess 40: 2-2, 8 under
//   Erin   MIN NO  DET PIT, guess 40: 2-2, 8 under
//   Week 2: Alice 1, Bob 2, Carol 2, Dave 4, Erin 4 (trail by games won: ---, 1, 1, 2, 2).
//   Season: Alice 8-0 (tie average 0), Bob and Carol 6-2 (2.00), Dave 3-4 (8.00), Erin 2-2 (8.00).
// Security: Alice 0 (sysAdmin), Bob 3, Carol 1 (sysAssist), Dave 3, Erin 2 (sysNetuser).
#include <gtest/gtest.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RawPool.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "controls/usrHelp.h"
#include "controls/wdMenu.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "screens/MemberSheet.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/scoring/SeasonPool.h"
#include "tests/scoring/WeekLock.h"
#include "tests/support/TestPaths.h"

namespace standingstest {

using scoringtest::Pick;

// The screen filling a shown form of the given pixel size, sited.
template <class Screen>
struct ScreenOnForm {
    forms::Form host{"frmHost"};
    std::unique_ptr<Screen> screen;

    ScreenOnForm(int width, int height, const char* name) {
        host.ScaleMode(forms::vbPixels);
        host.Move(0, 0, static_cast<float>(width) * 15.0F, static_cast<float>(height) * 15.0F);
        screen = std::make_unique<Screen>(host, name);
        screen->Move(0, 0, host.ScaleWidth(), host.ScaleHeight());
        host.Show();
        screen->Site();
        dlgtest::Settle();
    }
    ~ScreenOnForm() {
        screen.reset();
        host.Unload();
    }
    Screen& operator*() { return *screen; }
    Screen* operator->() { return screen.get(); }
};

// The keys of a menu, "-" for a gap.
inline std::vector<std::string> MenuKeys(const wdMenu& menu) {
    std::vector<std::string> keys;
    for (const auto& e : menu.Entries()) keys.push_back(e.IsGap ? "-" : e.Key);
    return keys;
}

// The topics of a help panel, in order.
inline std::vector<std::string> HelpTopics(const usrHelp& help) {
    std::vector<std::string> topics;
    for (const auto& line : help.Lines())
        if (line.Topic) topics.push_back(line.Text);
    return topics;
}

class StandingsPool : public scoringtest::SeasonPool {
protected:
    void SetUp() override {
        SeasonPool::SetUp();
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        AddMember("Alice", true, 0);
        AddMember("Bob", true, 3);
        AddMember("Carol", true, 1);
        AddMember("Dave", true, 3);
        AddMember("Erin", true, 2);
        SetPicks(1, "Alice", {{"DET", "KC", 1}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 38);
        SetPicks(1, "Bob", {{"DET", "KC", 2}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 40);
        SetPicks(1, "Carol", {{"DET", "KC", 1}, {"CAR", "ATL", 1}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 40);
        SetPicks(1, "Dave", {{"DET", "KC", 2}, {"CAR", "ATL", 2}, {"BUF", "NYJ", 1}}, 30);
        SetPicks(2, "Alice", {{"MIN", "PHI", 2}, {"NO", "CAR", 1}, {"SEA", "DET", 1}, {"CLE", "PIT", 2}}, 48);
        SetPicks(2, "Bob", {{"MIN", "PHI", 2}, {"NO", "CAR", 2}, {"SEA", "DET", 1}, {"CLE", "PIT", 2}}, 50);
        SetPicks(2, "Carol", {{"MIN", "PHI", 2}, {"NO", "CAR", 1}, {"SEA", "DET", 2}, {"CLE", "PIT", 2}}, 50);
        SetPicks(2, "Dave", {{"MIN", "PHI", 1}, {"NO", "CAR", 2}, {"SEA", "DET", 1}, {"CLE", "PIT", 2}}, 40);
        SetPicks(2, "Erin", {{"MIN", "PHI", 1}, {"NO", "CAR", 1}, {"SEA", "DET", 2}, {"CLE", "PIT", 2}}, 40);
        SetOption("UseSpread", "0");
        SetOption("UseRanking", "0");
        SetLevel(0, Member("Alice"));
        modBase::ProgramIniPath = (settings_.path() / "pkw.ini").string();
        // The pick sheet is not opened here: the screens' call is recorded.
        membersheet::OpenSheet = [this](int32_t memID, int32_t weekID) {
            sheets.push_back(std::to_string(memID) + "@" + std::to_string(weekID));
        };
    }
    void TearDown() override {
        membersheet::OpenSheet = savedOpener_;
        forms::Screen.MousePointer(forms::vbDefault);
        modBase::ImageLibrary.reset();
        SeasonPool::TearDown();
    }

    // Completes week n as the week lock does.
    void Complete(int weekNumber) {
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(weekNumber))) << weekNumber;
    }
    void CompleteWeeksOneAndTwo() {
        Complete(1);
        Complete(2);
    }
    // A week's flags as the week lock and the Pool Center leave them.
    void SetWeekState(int weekNumber, bool weekOpen, bool picksOpen) {
        Run("UPDATE tblSchedule SET IsWeekOpen=" + std::string(weekOpen ? "-1" : "0") +
            ", IsNetworkOpen=" + (picksOpen ? "-1" : "0") + " WHERE WeekID=" + std::to_string(Week(weekNumber)));
    }
    void SetLevel(int16_t level, int32_t memID) {
        modBase::CurrentSecurity = level;
        modBase::CurrentMemID = memID;
    }
    void SetLayout(const char* value) { modBase::WriteIniValue("Settings", "Layout", value, modBase::ProgramIniPath); }
    // The sheet the screens asked for, as "MemID@WeekID".
    std::string SheetOf(const char* name, int weekNumber) {
        return std::to_string(Member(name)) + "@" + std::to_string(Week(weekNumber));
    }

    // Runs SQLite statements on the pool file beside the open database (the
    // pool is closed and opened again around them): triggers that make the
    // engine fail part-way.
    void RawSql(const std::string& sql) {
        modBase::PoolDatabase->Close();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(tktest::KeyRawPool(raw, modBase::DatabasePassword), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        modBase::PoolDatabase =
            modBase::PoolWorkspace->OpenDatabase(path_, false, false, ";pwd=" + modBase::DatabasePassword);
    }

    // Gives a member another name (the fixture still finds it by the old one).
    void Rename(const char* name, const std::string& to) {
        Run("UPDATE tblMembers SET Member='" + to + "' WHERE MemID=" + std::to_string(Member(name)));
    }
    // The rows of a ranked catalogue text as the engine orders them, each
    // member's key made of the prefix and its number.
    std::vector<std::string> EngineOrder(const std::string& sql, const std::string& prefix) {
        std::vector<std::string> keys;
        auto rs = modBase::OpenQuery(sql);
        for (; !rs->Eof(); rs->MoveNext())
            keys.push_back(prefix + std::to_string(rs->Fields("MemID").Value().ToLong()));
        return keys;
    }

    std::vector<std::string> sheets;

private:
    tktest::ScratchDir settings_{"tk-standings"};
    std::function<void(int32_t, int32_t)> savedOpener_ = membersheet::OpenSheet;
};

}  // namespace standingstest
