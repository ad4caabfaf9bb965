// Pools whose rows hold values no screen ever writes (a guess too large to
// score, text in number columns, Nulls), put there below the database layer as
// another program or a damaged copy could. Each user action on such a pool
// shows at most one message, and a computation that fails leaves every stored
// standing as it was. The pool is tests/screens/StandingsPool.h with week 1
// completed and week 2 open with its picks locked.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/RegisterReports.h"
#include "reports/ReportBuilders.h"
#include "reports/clsReports.h"
#include "screens/RegisterScreens.h"
#include "screens/scrForecast.h"
#include "screens/scrStandings.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/StandingsPool.h"

namespace {

struct Hostile {
    const char* what;
    const char* sql;  // SQLite's own SQL; {W2} is week 2's ID
};

const Hostile kHostile[] = {
    {"a guess too large to score", "UPDATE tblPicks SET TiePoints=99999999999 WHERE WeekID={W2};"},
    {"text as the guess", "UPDATE tblPicks SET TiePoints='forty' WHERE WeekID={W2};"},
    {"Null pick sheets", "UPDATE tblPicks SET Selections=NULL, TiePoints=NULL, NumSelections=NULL;"},
    {"pick sheets of garbage", "UPDATE tblPicks SET Selections='[x=y][9999999999999=1', NumSelections='all';"},
    {"text in the member numbers", "UPDATE tblMembers SET Security='admin', Winnings='lots';"},
    {"Null member names", "UPDATE tblMembers SET Member=NULL WHERE MemID>1;"},
    {"text in the week counters", "UPDATE tblWeek SET PointsWon='many', TieDiff='far', GamesPerc='half';"},
    {"huge week counters", "UPDATE tblWeek SET GamesWon=99999999999, Rank=99999999999, TieDiff=-99999999999;"},
    {"Null week rows", "UPDATE tblWeek SET Rank=NULL, Trail=NULL, Winnings=NULL, GamesLost=NULL;"},
    {"text in the schedule numbers",
     "UPDATE tblSchedule SET NumGamesInList='x', NumGamesInWeek=99999999999, vwStandings=NULL WHERE WeekID={W2};"},
};

std::string WithWeek(const char* sql, int32_t weekID) {
    std::string text = sql;
    const std::string mark = "{W2}";
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), std::to_string(weekID));
    return text;
}

std::string CaseName(const ::testing::TestParamInfo<Hostile>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

class HostilePools : public standingstest::StandingsPool, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override {
        StandingsPool::SetUp();
        Complete(1);
        SetWeekState(2, true, false);
    }
    void TearDown() override {
        forecast_.reset();
        standings_.reset();
        StandingsPool::TearDown();
    }

    void MakeHostile(const Hostile& h) { RawSql(WithWeek(h.sql, Week(2))); }
    std::string Week2() { return std::to_string(Week(2)); }

    // Runs one action; fails the test when it showed more than one message.
    void OneAction(const std::string& what, const std::function<void()>& action) {
        const size_t before = Messages().size();
        action();
        const auto all = Messages();
        EXPECT_LE(all.size() - before, 1u) << what << ": " << ::testing::PrintToString(all);
    }
    // A computation that reports failure changed nothing that was stored.
    void OneComputation(const std::string& what, const std::function<bool()>& computation) {
        const auto stored = scoringtest::StoredStandings(Db());
        bool completed = true;
        OneAction(what, [&] { completed = computation(); });
        if (!completed) {
            EXPECT_EQ(scoringtest::StoredStandings(Db()), stored) << what;
        }
    }

    void ShowForecast() {
        if (!forecast_) forecast_ = std::make_unique<standingstest::ScreenOnForm<scrForecast>>(760, 480, "scrForecast");
        forecast_->screen->LoadScreen(Week(2), "Week #02");
        dlgtest::Settle();
    }
    void ShowStandings(int weekNumber) {
        if (!standings_)
            standings_ = std::make_unique<standingstest::ScreenOnForm<scrStandings>>(760, 480, "scrStandings");
        standings_->screen->LoadScreen(Week(weekNumber), "Week #0" + std::to_string(weekNumber));
        dlgtest::Settle();
    }

    std::unique_ptr<standingstest::ScreenOnForm<scrForecast>> forecast_;
    std::unique_ptr<standingstest::ScreenOnForm<scrStandings>> standings_;
};

TEST_P(HostilePools, EveryActionShowsAtMostOneMessageAndAFailureKeepsThePool) {
    MakeHostile(GetParam());
    OneComputation("the forecast", [&] {
        ShowForecast();
        return modBase::IsRunningOK(Week(2));
    });
    OneAction("the standings of week 1", [&] { ShowStandings(1); });
    OneAction("the standings of week 2", [&] { ShowStandings(2); });
    OneComputation("completing week 2", [&] { return scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(2)); });

    reports::RegisterReports();
    const int32_t team = ValueOf("SELECT Min(TeamID) FROM tblTeams").ToLong();
    const reports::BuildRequest request{Week(2), "Week #02", Member("Alice"), team, "Alice", "A comment"};
    for (const char* name : {"CreateStandings", "CreateRunning", "CreatePickSheet", "CreateAllSelections",
                             "CreateAnalysis", "CreateGames", "CreateAccounting", "CreateFinances", "CreateStatistics",
                             "CreateDivisions", "CreateTeamSchedule", "CreateTeams", "CreateMembers"}) {
        const reports::Builder* builder = reports::FindBuilder(name);
        ASSERT_NE(builder, nullptr) << name;
        OneAction(name, [&] {
            clsReports report;
            (*builder)(report, request);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostilePools, ::testing::ValuesIn(kHostile), CaseName);

// Opening such a pool in the main window (the login, the week selector, the
// team logos and the first screen) shows at most one message.
class HostilePoolOpen : public mwtest::frmMainTest, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
    }
};

TEST_P(HostilePoolOpen, ShowsAtMostOneMessage) {
    const std::string path = FixturePool();
    mwtest::RawSql(path, WithWeek(GetParam().sql, 9));
    Show();
    // The administrator logs in when the dialog lists him; otherwise the
    // login is cancelled, as a user would have to.
    QTimer::singleShot(0, [] {
        for (forms::Form* f : forms::Forms()) {
            auto* login = dynamic_cast<frmLogin*>(f);
            if (!login || !login->Visible()) continue;
            try {
                login->lstUsers.Text("Pool Administrator");
                login->txtPassword.Text("");
                login->cmdSave_Click();
            } catch (const std::exception&) {
                login->cmdCancel_Click();
            }
        }
    });
    main->OpenDB(path);
    mwtest::Settle();
    EXPECT_LE(messages.size(), 1u) << ::testing::PrintToString(messages);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostilePoolOpen, ::testing::ValuesIn(kHostile), CaseName);

// A guess too large to score: the forecast and the completion each say once
// whose sheet and which week it was, and the week stays open.
class HostileGuess : public HostilePools {};

TEST_F(HostileGuess, NamesTheMemberAndTheWeekOnce) {
    RawSql("UPDATE tblPicks SET TiePoints=99999999999 WHERE WeekID=" + Week2() +
           " AND MemID=" + std::to_string(Member("Carol")) + ";");
    ShowForecast();
    ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_NE(Messages()[0].find("Error #6: Overflow (the picks of Carol, week 2)"), std::string::npos)
        << Messages()[0];
    EXPECT_FALSE(modBase::IsRunningOK(Week(2)));

    EXPECT_FALSE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(2)));
    ASSERT_EQ(Messages().size(), 2u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Messages()[1], Messages()[0]);
    EXPECT_TRUE(modBase::IsWeekOpen(Week(2)));
}

}  // namespace
