// Loading a week's entry-form games from the season pool.
#include <gtest/gtest.h>

#include "scoring/modData.h"
#include "tests/scoring/SeasonPool.h"

namespace {

class WeekGames : public scoringtest::SeasonPool {};

TEST_F(WeekGames, EntryGamesInKickoffOrderWithTheirResults) {
    SetOption("UseSpread", "-1");
    const auto games = modData::LoadWeekGames(Week(1), modData::kRealResults);
    ASSERT_EQ(games.Count(), 16);
    const auto& first = *games.Item(1);
    EXPECT_EQ(games.KeyAt(1), "dbG" + std::to_string(GameID("DET", "KC")));
    EXPECT_EQ(first.AwayInitials, "DET");
    EXPECT_EQ(first.HomeTeam, "Kansas City Chiefs");
    EXPECT_EQ(first.HomeHelmet, "dbT" + std::to_string(first.HomeID));
    EXPECT_EQ(first.WeekID, Week(1));
    EXPECT_TRUE(first.IsEntry);
    EXPECT_DOUBLE_EQ(first.Scheduled.serial, 45176 + (20 * 60 + 20) / 1440.0);
    // KC gave 2 points and lost 20-21.
    EXPECT_EQ(first.FavID, 2);
    EXPECT_EQ(first.Spread, 8);
    EXPECT_EQ(first.GameResult(), 1);
    EXPECT_EQ(first.LineResult(), 1);
    EXPECT_EQ(first.AwayScore(), 21);
    // Kick-off, then game ID for games at the same time; the Monday game last.
    for (int i = 2; i <= games.Count(); ++i) {
        const auto& a = *games.Item(i - 1);
        const auto& b = *games.Item(i);
        EXPECT_TRUE(a.Scheduled < b.Scheduled || (a.Scheduled == b.Scheduled && a.GameID < b.GameID)) << i;
    }
    EXPECT_TRUE(games.Item(16)->TieGame);
    EXPECT_TRUE(games.Exists("DBG" + std::to_string(GameID("BUF", "NYJ"))));
}

TEST_F(WeekGames, ForcedTieBreakerAndGamesLeftOut) {
    const int32_t offForm = GameID("CAR", "ATL");
    const int32_t unplayed = GameID("HOU", "BAL");
    Run("UPDATE tblGames SET IsEntry=0 WHERE GameID=" + std::to_string(offForm));
    Run("UPDATE tblGames SET IsPlayed=0 WHERE GameID=" + std::to_string(unplayed));
    for (int32_t tie : {modData::kTieGameAwayWins, modData::kTieGameHomeWins}) {
        const auto games = modData::LoadWeekGames(Week(1), tie);
        EXPECT_EQ(games.Count(), 15);
        EXPECT_FALSE(games.Exists("dbG" + std::to_string(offForm)));
        const auto& hou = *games.Item("dbG" + std::to_string(unplayed));
        EXPECT_EQ(hou.GameResult(), 0);
        EXPECT_EQ(hou.AwayScore() + hou.HomeScore(), 0);
        // NYJ really won 22-16; the forecast decides it anyway, without scores.
        const auto& tieGame = *games.Item(games.Count());
        EXPECT_TRUE(tieGame.TieGame);
        EXPECT_EQ(tieGame.GameResult(), tie);
        EXPECT_EQ(tieGame.LineResult(), tie);
        EXPECT_EQ(tieGame.AwayScore() + tieGame.HomeScore(), 0);
        EXPECT_EQ(games.Item(1)->GameResult(), 1);  // the other games keep their real results
    }
    // Without the line option no game has a line result.
    for (const auto& g : modData::LoadWeekGames(Week(1), modData::kRealResults)) EXPECT_EQ(g->LineResult(), 0);
    EXPECT_EQ(modData::LoadWeekGames(9999, modData::kRealResults).Count(), 0);
}

}  // namespace
