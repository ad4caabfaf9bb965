// The straight-up and against-the-line results a game is judged by.
#include <gtest/gtest.h>

#include "scoring/clsGame.h"

namespace {

clsGame Played(int fav, int spread, int16_t away, int16_t home, bool useSpread = true) {
    clsGame g(useSpread);
    g.FavID = fav;
    g.Spread = spread;
    g.IsPlayed(true);
    g.SetResultsByScore(away, home);
    return g;
}

TEST(clsGame, ResultsFromTheFinalScore) {
    struct Case {
        const char* what;
        int fav, spread;
        int16_t away, home;
        bool useSpread;
        int game, line;
    };
    const Case cases[] = {
        {"home favoured by 3½ wins by 3: the underdog covers", 2, 7, 17, 20, true, 2, 1},
        {"home favoured by 3½ wins by 4: the favourite covers", 2, 7, 17, 21, true, 2, 2},
        {"whole-point line met exactly: push", 2, 6, 17, 20, true, 2, 3},
        {"home favourite loses by 1", 2, 6, 21, 20, true, 1, 1},
        {"away favoured by 2½ loses by 4", 1, 5, 22, 26, true, 2, 2},
        {"away favoured by 3 wins by 3: push", 1, 6, 20, 17, true, 1, 3},
        {"a level game against 3½: the underdog covers", 2, 7, 20, 20, true, 3, 1},
        {"0 to 0 is a tie", 0, 0, 0, 0, true, 3, 0},
        {"no favourite: no line result", 0, 0, 24, 10, true, 1, 0},
        {"line option off: no line result", 2, 7, 17, 21, false, 2, 0},
    };
    for (const auto& c : cases) {
        const auto g = Played(c.fav, c.spread, c.away, c.home, c.useSpread);
        EXPECT_EQ(g.GameResult(), c.game) << c.what;
        EXPECT_EQ(g.LineResult(), c.line) << c.what;
        EXPECT_EQ(g.AwayScore(), c.away) << c.what;
        EXPECT_EQ(g.HomeScore(), c.home) << c.what;
        EXPECT_TRUE(g.IsPlayed()) << c.what;
    }
}

TEST(clsGame, UnplayedGamesHaveNoResultAndNoScore) {
    clsGame g(true);
    g.FavID = 2;
    g.Spread = 7;
    g.SetResultsByScore(30, 3);
    EXPECT_EQ(g.GameResult(), 0);
    EXPECT_EQ(g.LineResult(), 0);
    EXPECT_EQ(g.AwayScore(), 0);
    EXPECT_FALSE(g.IsPlayed());
}

TEST(clsGame, PlayedFlagAndForcedResults) {
    auto g = Played(2, 7, 17, 21);
    // A forced result keeps the scores; reading IsPlayed only looks at the result.
    g.GameResult(1);
    g.LineResult(1);
    EXPECT_TRUE(g.AwayWinner());
    EXPECT_TRUE(g.AwayCovered());
    EXPECT_EQ(g.HomeScore(), 21);
    g.IsPlayed(true);  // no change: results stay
    EXPECT_EQ(g.GameResult(), 1);
    g.IsPlayed(false);
    EXPECT_EQ(g.GameResult(), 0);
    EXPECT_EQ(g.LineResult(), 0);
    EXPECT_FALSE(g.IsPlayed());
    // Writing a result makes the game read as played, without touching the flag.
    g.GameResult(2);
    EXPECT_TRUE(g.IsPlayed());
    EXPECT_TRUE(g.HomeWinner());
    // The favourite beyond 2 leaves the line result as it was.
    auto odd = Played(3, 7, 10, 20);
    EXPECT_EQ(odd.LineResult(), 0);
    EXPECT_EQ(odd.GameResult(), 2);
}

}  // namespace
