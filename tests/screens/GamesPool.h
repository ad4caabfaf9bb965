#pragma once
// The 2023 season as the season builder of tools/ makes it, with or without
// final scores, copied fresh for every test and opened as the program's pool
// with the Pool Administrator logged in; read-backs of what the game editor
// and the Games screen store.
//
// The two season files are built once per build of the test program and
// shared by its test processes (ctest runs each test in a process of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/SeasonPack.h"

namespace gamestest {

enum class Season { Open, Played };

// The season file of a kind, built on first use by this build, with the
// latest line shown (ShowSpread on).
inline std::string SeasonTemplate(Season kind) {
    const std::string tag = kind == Season::Played ? "played" : "open";
    const auto file = tktest::outputDir() / ("season-" + tag + "-" + poolfixture::FixtureKey() + ".fdb");
    if (std::filesystem::exists(file)) return file.string();
    const std::string building = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    SeasonPack::Options options;
    options.withResults = kind == Season::Played;
    options.replaceExisting = true;
    SeasonPack::BuildPool(building, options);
    {
        // The pool shows the latest line, as the Games screen's cases need.
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(building, false, false, poolfixture::Connect());
        db->Execute("UPDATE tblVersion SET ShowSpread=True", dao::dbFailOnError);
        db->Close();
    }
    std::error_code ignored;
    for (const char* leftover : {".lck", "-journal"}) std::filesystem::remove(building + leftover, ignored);
    std::filesystem::rename(building, file);  // atomic: other processes see all or nothing
    return file.string();
}

// One team's result row of a week.
struct TeamResult {
    int win = 0, loss = 0, tie = 0, scored = 0, allowed = 0;
    bool operator==(const TeamResult&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TeamResult& r) {
    return out << "W" << r.win << " L" << r.loss << " T" << r.tie << " " << r.scored << "-" << r.allowed;
}

class GamesPool : public ::testing::Test {
protected:
    void SetUp() override {
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        modBase::CurrentSecurity = 0;
        modBase::CurrentMemID = 1;
        modBase::PoolIniPath = (scratch_.path() / "pool.ini").string();
    }
    void TearDown() override {
        pool_.reset();
        modBase::PoolOpen = false;
        modBase::PoolIniPath.clear();
        modBase::ImageLibrary.reset();
        modBase::CurrentSecurity = 0;
        forms::Screen.MousePointer(forms::vbDefault);
    }

    void Open(Season kind) {
        pool_.reset();  // closes the pool before the next copy becomes the program's
        pool_ = std::make_unique<poolfixture::OpenPool>(poolfixture::Template{SeasonTemplate(kind)});
        modBase::PoolOpen = true;
    }
    const std::string& PoolPath() const { return pool_->path(); }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }
    vb::Variant Value(const std::string& sql) {
        auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    int32_t Number(const std::string& sql) {
        const vb::Variant v = Value(sql);
        return v.IsNull() ? 0 : v.ToLong();
    }
    static std::string Id(int64_t v) { return std::to_string(v); }

    int32_t Team(const std::string& init) { return Number("SELECT TeamID FROM tblTeams WHERE Init='" + init + "'"); }
    std::string TeamKey(const std::string& init) { return "dbT" + Id(Team(init)); }
    int32_t Game(const std::string& away, const std::string& home, int32_t week = 0) {
        return Number("SELECT GameID FROM tblGames WHERE AwayID=" + Id(Team(away)) + " AND HomeID=" + Id(Team(home)) +
                      (week ? " AND WeekID=" + Id(week) : std::string()) + " ORDER BY GameID");
    }
    // The WeekID of the season's n-th week.
    int32_t Week(int n) {
        auto rs = Db().OpenRecordset("SELECT WeekID FROM tblSchedule ORDER BY WeekID", dao::dbOpenSnapshot);
        for (int i = 1; !rs->Eof(); rs->MoveNext(), ++i)
            if (i == n) return rs->Fields(0).Value().ToLong();
        return 0;
    }
    int32_t Weeks() { return Number("SELECT COUNT(*) FROM tblSchedule"); }
    int32_t GamesIn(int32_t week) { return Number("SELECT COUNT(*) FROM tblGames WHERE WeekID=" + Id(week)); }
    int32_t Column(const std::string& table, const std::string& column, const std::string& where) {
        return Number("SELECT " + column + " FROM " + table + " WHERE " + where);
    }
    bool Flag(const std::string& table, const std::string& column, const std::string& where) {
        return Column(table, column, where) != 0;
    }
    TeamResult Result(int32_t team, int32_t week) {
        auto rs = Db().OpenRecordset("SELECT Win, Loss, Tie, Scored, Allowed FROM tblResults WHERE TeamID=" + Id(team) +
                                         " AND WeekID=" + Id(week),
                                     dao::dbOpenSnapshot);
        if (rs->Eof()) return {-1, -1, -1, -1, -1};
        auto n = [&](int i) { return rs->Fields(i).Value().IsNull() ? 0 : rs->Fields(i).Value().ToLong(); };
        return {n(0), n(1), n(2), n(3), n(4)};
    }
    void SetWeekOpen(int32_t week, bool open) {
        Run(std::string("UPDATE tblSchedule SET IsWeekOpen=") + (open ? "True" : "False") +
            " WHERE WeekID=" + Id(week));
    }

    poolfixture::MessageLog log;

private:
    tktest::ScratchDir scratch_{"tk-games"};
    std::unique_ptr<poolfixture::OpenPool> pool_;
};

}  // namespace gamestest
