// The Teams screen on the 2023 season: the cards in order, the menu and help
// by level, the level checks of every action, and deleting KC with its games,
// the weeks' counters, its opponents' results and the weeks' RunningOK.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "screens/scrTeams.h"
#include "tests/screens/ScreenHost.h"
#include "tests/support/Screenshot.h"

namespace {

// Hosts scrTeams; Load shows the screen at week 1, so each call rebuilds the cards and the menu
// for the current level.
class scrTeamsTest : public screenhost::ScreenTest<scrTeams> {
protected:
    std::string ScreenName() const override { return "scrTeams"; }
    void Load() { screen->LoadScreen(Week(1), "Week #01"); }
};

// Card 1 is the first team by city and name and card 32 the last; cards are keyed "dbT" plus the
// team id, with the text fields keyInit and keyTeam.
TEST_F(scrTeamsTest, CardsAreInCityAndNameOrderWithTheirLogos) {
    Load();
    ASSERT_EQ(screen->lstTeams.IconCount(), 32);
    EXPECT_EQ(screen->lstTeams.IconText(vb::Variant(1), "keyTeam"), "Arizona Cardinals");
    EXPECT_EQ(screen->lstTeams.IconText(vb::Variant(32), "keyTeam"), "Washington Commanders");
    const std::string kc = "dbT" + std::to_string(TeamID("KC"));
    EXPECT_EQ(screen->lstTeams.IconText(vb::Variant(kc), "keyInit"), "KC");
    EXPECT_EQ(screen->lstTeams.IconText(vb::Variant(kc), "keyTeam"), "Kansas City Chiefs");
}

// Level 0 shows all six actions, while levels 1 to 3 show only Print; calling the action methods
// directly at those levels still gives no message and keeps 32 teams.
TEST_F(scrTeamsTest, OtherLevelsOnlyPrintAndEveryActionChecksTheLevel) {
    Load();
    EXPECT_EQ(MenuKeys(),
              (std::vector<std::string>{"keyAdd", "keyEdit", "keyDelete", "keyComment", "keyPrint", "keyImport"}));
    for (int16_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        // The level is set before Load, so the menu is built for it.
        modBase::CurrentSecurity = level;
        Load();
        EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyPrint"}));
        // A card is selected, so any refusal can come only from the level and not from a missing
        // selection.
        screen->lstTeams.SelectIcon(vb::Variant("dbT" + std::to_string(TeamID("KC"))));
        log.messages.clear();
        screen->DeleteTeam();
        screen->EditTeam();
        screen->AddTeam();
        screen->ImportTeams();
        EXPECT_TRUE(log.messages.empty());
        EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), 32);
    }
}

// Without a selection, Edit and Delete each report kNoTeam; with one, Delete asks kDeleteQuestion,
// and a No answer leaves the table and the cards at 32.
TEST_F(scrTeamsTest, EditAndDeleteNeedASelectedCardAndNoKeepsTheTeam) {
    Load();
    screen->EditTeam();
    screen->DeleteTeam();
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], scrTeams::kNoTeam);
    EXPECT_EQ(log.messages[1], scrTeams::kNoTeam);
    poolfixture::MessageLog no(modFile::vbNo);
    screen->lstTeams.SelectIcon(vb::Variant("dbT" + std::to_string(TeamID("KC"))));
    screen->DeleteTeam();
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0], scrTeams::kDeleteQuestion);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), 32);
    EXPECT_EQ(screen->lstTeams.IconCount(), 32);
}

TEST_F(scrTeamsTest, DeletingKcPutsEveryWeekRight) {
    const int32_t kc = TeamID("KC");
    const std::string id = std::to_string(kc);
    // A week whose only game is KC's, to be left without games.
    Run("INSERT INTO tblSchedule (NumGamesInWeek, NumGamesInList, RunningOK) VALUES (1, 1, True);");
    const int32_t lonely = ValueOf("SELECT Max(WeekID) FROM tblSchedule;").ToLong();
    Run("INSERT INTO tblGames (WeekID, AwayID, HomeID, IsEntry) VALUES (" + std::to_string(lonely) + ", " + id + ", " +
        std::to_string(TeamID("BUF")) + ", True);");
    Run("INSERT INTO tblResults (TeamID, WeekID) SELECT TeamID, " + std::to_string(lonely) + " FROM tblTeams;");
    // Every week starts with RunningOK True, so only the delete can clear it.
    Run("UPDATE tblSchedule SET RunningOK=True;");
    // 18 is KC's 17 season games plus the added week's one.
    EXPECT_EQ(Count("SELECT Count(*) FROM tblGames WHERE AwayID=" + id + " OR HomeID=" + id), 18);
    // KC's opponents by week, and which weeks KC played in.
    std::map<int32_t, int32_t> opponentOf;
    {
        // Maps each week KC played to the side of the game that isn't KC, to check those
        // opponents' results later.
        auto rs = Db().OpenRecordset(
            "SELECT WeekID, AwayID, HomeID FROM tblGames WHERE AwayID=" + id + " OR HomeID=" + id, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t away = rs->Fields("AwayID").Value().ToLong();
            opponentOf[rs->Fields("WeekID").Value().ToLong()] =
                away == kc ? rs->Fields("HomeID").Value().ToLong() : away;
        }
    }
    Load();
    screen->lstTeams.SelectIcon(vb::Variant("dbT" + id));
    poolfixture::MessageLog yes(modFile::vbYes);
    screen->DeleteTeam();
    // Yes answers the delete question, and exactly one message, that question, may appear.
    ASSERT_EQ(yes.messages.size(), 1u) << "only the question";
    EXPECT_EQ(screen->lstTeams.IconCount(), 31);
    EXPECT_FALSE(screen->lstTeams.KeyExist("dbT" + id));
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams WHERE TeamID=" + id), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblGames WHERE AwayID=" + id + " OR HomeID=" + id), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + id), 0);
    // Every week's counters match its games; weeks that lost a game must be computed again.
    auto rs = Db().OpenRecordset("SELECT WeekID, NumGamesInWeek, NumGamesInList, RunningOK FROM tblSchedule",
                                 dao::dbOpenSnapshot);
    int weeks = 0;
    // For each week, NumGamesInWeek must equal its remaining games and NumGamesInList its entry
    // games; RunningOK stays true only where KC didn't play.
    for (; !rs->Eof(); rs->MoveNext(), ++weeks) {
        const int32_t week = rs->Fields("WeekID").Value().ToLong();
        SCOPED_TRACE(week);
        const std::string w = std::to_string(week);
        EXPECT_EQ(rs->Fields("NumGamesInWeek").Value().ToLong(),
                  Count("SELECT Count(*) FROM tblGames WHERE WeekID=" + w));
        EXPECT_EQ(rs->Fields("NumGamesInList").Value().ToLong(),
                  Count("SELECT Count(*) FROM tblGames WHERE IsEntry=True AND WeekID=" + w));
        EXPECT_EQ(rs->Fields("RunningOK").Value().ToBool(), opponentOf.count(week) == 0);
        // Weeks without KC need no results check.
        if (!opponentOf.count(week)) continue;
        // The opponent's results of that week are those of its remaining games: none.
        EXPECT_EQ(Count("SELECT Win+Loss+Tie+Scored+Allowed+HomeWin+HomeLoss+HomeTie+AwayWin+AwayLoss+AwayTie+DivWin+"
                        "DivLoss+DivTie FROM tblResults WHERE WeekID=" +
                        w + " AND TeamID=" + std::to_string(opponentOf[week])),
                  0);
    }
    // 18 season weeks plus the added one.
    EXPECT_EQ(weeks, 19);
    // The added week had only KC's game, so both of its counters drop to 0.
    EXPECT_EQ(Count("SELECT NumGamesInWeek + NumGamesInList FROM tblSchedule WHERE WeekID=" + std::to_string(lonely)),
              0);
    // Other teams keep their results: BUF beat MIA in week 2.
    EXPECT_GT(Count("SELECT Sum(Win) FROM tblResults WHERE TeamID=" + std::to_string(TeamID("BUF"))), 0);
}

// Saves the Teams screen picture, probing one pixel of the menu's header.
TEST_F(scrTeamsTest, Picture) {
    Load();
    // The menu's dark header above its first item.
    tktest::SaveScreenshot(Shot(), "scrTeams.png", {{160, 14, 0x404040}});
}

}  // namespace
