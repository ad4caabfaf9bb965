// Scoring one member's picks against given games, and the ranking key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scoring/clsPoints.h"
#include "tests/fixtures/pool/PoolFixture.h"

namespace {

using scoring::ScoringRules;

struct GameRow {
    int id;
    int fav, spread;
    int16_t away, home;
    bool played = true;
    bool tieGame = false;
};

GameCollection Games(std::initializer_list<GameRow> rows, bool useSpread) {
    GameCollection games;
    for (const auto& s : rows) {
        auto g = std::make_shared<clsGame>(useSpread);
        g->GameID = s.id;
        g->FavID = s.fav;
        g->Spread = s.spread;
        g->TieGame = s.tieGame;
        g->IsPlayed(s.played);
        g->SetResultsByScore(s.away, s.home);
        games.Add(g, "dbG" + std::to_string(s.id));
    }
    return games;
}

ScoringRules Rules(bool line, int tie, int push, bool ranking = false, std::string criteria = "") {
    ScoringRules r;
    r.UseSpread = line;
    r.TieOption = tie;
    r.PushOption = push;
    r.UseRanking = ranking;
    r.WeekStandings = std::move(criteria);
    return r;
}

clsPoints Score(const ScoringRules& rules, const std::string& selections, const GameCollection& games,
                vb::Variant guess = vb::Variant(0)) {
    clsPoints p(rules);
    p.Clear();
    p.CalculatePoints(7, selections, guess, games);
    return p;
}

// Game 1: a tie 20-20 with the home team giving 3½. Game 2: the away team
// favoured by 3 wins by 3 (push). Game 3: home favoured by 3 wins by 3 (push)
// and ends level in no way. Game 4: not played. Game 5: no favourite, the
// away team wins 24-21.
GameCollection LevelGames(bool line) {
    return Games({{1, 2, 7, 20, 20}, {2, 1, 6, 20, 17}, {4, 2, 6, 17, 20}, {3, 0, 0, 30, 3, false}, {5, 0, 0, 24, 21}},
                 line);
}

TEST(clsPoints, TiesAndPushesUnderEveryOption) {
    struct Case {
        const char* what;
        bool line;
        int tie, push;
        const char* picks;
        int won, lost;
        const char* analysis;
    };
    const Case cases[] = {
        {"straight up, tie option 0: a tie counts nothing", false, 0, 0, "[1=1,0][1=2,0]", 0, 0, ""},
        {"straight up, tie option 1: every pick on a tie wins", false, 1, 0, "[1=1,0]", 1, 0, "[1=Y]"},
        {"straight up, tie option 2: every pick on a tie loses", false, 2, 0, "[1=2,0]", 0, 1, "[1=N]"},
        {"pick 3 on a tie loses whatever the option", false, 1, 0, "[1=3,0]", 0, 1, "[1=N]"},
        {"line: a level game is covered by the underdog", true, 1, 0, "[1=1,0]", 1, 0, "[1=Y]"},
        {"line: ... so the favourite loses, tie option aside", true, 1, 0, "[1=2,0]", 0, 1, "[1=N]"},
        {"push option 0: the favourite's straight win counts", true, 0, 0, "[2=1,0]", 1, 0, "[2=Y]"},
        {"push option 0: the underdog's straight loss counts", true, 0, 0, "[2=2,0]", 0, 1, "[2=N]"},
        {"push option 1: both sides of a push win", true, 0, 1, "[2=1,0][4=1,0]", 2, 0, "[2=Y][4=Y]"},
        {"push option 2: both sides of a push lose", true, 0, 2, "[2=2,0][4=2,0]", 0, 2, "[2=N][4=N]"},
        {"pick 3 on a push loses", true, 0, 1, "[2=3,0]", 0, 1, "[2=N]"},
        {"an unplayed game counts nothing", true, 1, 1, "[3=1,0][3=3,0]", 0, 0, ""},
        {"line: a game without a favourite is scored straight up", true, 0, 0, "[5=1,0]", 1, 0, "[5=Y]"},
        {"a picked game missing from the games counts nothing", false, 1, 1, "[99=1,0]", 0, 0, ""},
        {"an unknown pick counts nothing", false, 1, 1, "[1=4,0]", 0, 0, ""},
    };
    for (const auto& c : cases) {
        const auto p = Score(Rules(c.line, c.tie, c.push), c.picks, LevelGames(c.line));
        EXPECT_EQ(p.GamesWon(), c.won) << c.what;
        EXPECT_EQ(p.GamesLost(), c.lost) << c.what;
        EXPECT_EQ(p.AnalysisString(), c.analysis) << c.what;
        EXPECT_TRUE(p.Succeeded()) << c.what;
    }
}

TEST(clsPoints, PushOnATiedGameFallsToTheTieOption) {
    // A favourite with a line of 0 that ends level: a push on a tied game.
    const auto games = Games({{5, 2, 0, 14, 14}}, true);
    EXPECT_EQ(games.Item(1)->LineResult(), 3);
    EXPECT_EQ(Score(Rules(true, 1, 0), "[5=2,0]", games).GamesWon(), 1);
    EXPECT_EQ(Score(Rules(true, 2, 0), "[5=2,0]", games).GamesLost(), 1);
    const auto neither = Score(Rules(true, 0, 0), "[5=2,0]", games);
    EXPECT_EQ(neither.GamesWon() + neither.GamesLost(), 0);
}

TEST(clsPoints, ConfidencePointsAndTheTieBreaker) {
    const auto games = Games({{1, 0, 0, 20, 21, true, true}, {2, 0, 0, 10, 3}}, false);
    // A ranked pool scores the rank; rank 0 counts the game with no points.
    auto p = Score(Rules(false, 0, 0, true), "[1=2,10][2=2,0]", games, vb::Variant(41));
    EXPECT_EQ(p.PointsWon(), 10);
    EXPECT_EQ(p.GamesWon(), 1);
    EXPECT_EQ(p.PointsLost(), 0);
    EXPECT_EQ(p.GamesLost(), 1);
    EXPECT_EQ(p.TieWinnerPicked(), 1);
    EXPECT_EQ(p.TiePoints(), 41);
    EXPECT_EQ(p.TieDifference(), 0);
    EXPECT_EQ(p.TieUnderTotal(), 1);
    EXPECT_DOUBLE_EQ(p.PointsPercentage(), 1.0);
    EXPECT_DOUBLE_EQ(p.GamesPercentage(), 0.5);
    // A guess above the total; the tie-breaker counts even when not picked.
    p = Score(Rules(false, 0, 0), "[2=1,0]", games, vb::Variant(42.5));  // 42.5 rounds to even: 42
    EXPECT_EQ(p.TiePoints(), 42);
    EXPECT_EQ(p.TieDifference(), 1);
    EXPECT_EQ(p.TieUnderTotal(), 0);
    EXPECT_EQ(p.TieWinnerPicked(), 0);
}

TEST(clsPoints, NoPicksLeaveAClearedRecord) {
    const auto games = Games({{1, 0, 0, 20, 21, true, true}}, false);
    clsPoints p(Rules(false, 0, 0));
    p.CalculatePoints(3, "[1=2,0]", vb::Variant(30), games);
    const std::string previousKey = p.SortString();
    p.Clear();
    p.CalculatePoints(4, "   ", vb::Variant(55), games);
    EXPECT_EQ(p.MemberID(), 4);
    EXPECT_EQ(p.Key(), "dbM4");
    EXPECT_EQ(p.GamesWon() + p.GamesLost() + p.PointsWon() + p.TiePoints() + p.TieDifference(), 0);
    EXPECT_EQ(p.AnalysisString(), "");
    EXPECT_EQ(p.Trail(), "0");
    EXPECT_EQ(p.SortString(), previousKey);  // the key is rebuilt only for a member with picks
}

TEST(clsPoints, RankingKeys) {
    // 12 won and 4 lost (points and games), tie difference 5, winner picked, guess above the total.
    std::string picks;
    GameCollection games;
    for (int id = 1; id <= 16; ++id) {
        auto g = std::make_shared<clsGame>(false);
        g->GameID = id;
        g->TieGame = id == 16;
        g->IsPlayed(true);
        g->SetResultsByScore(id == 16 ? 20 : 10, id == 16 ? 16 : 0);
        games.Add(g, "dbG" + std::to_string(id));
        picks += "[" + std::to_string(id) + "=" + (id <= 4 ? "2" : "1") + ",0]";
    }
    struct Case {
        const char* criteria;
        int lead;
        std::string key;
    };
    const Case cases[] = {
        {"", 1, "000012999995075000001299999507509999940100"},
        {"1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y", 1, "000012999995075000001299999507509999940100"},
        {"4-Y,1-N,7-Y", 4, "000012999994"},
        {"1-N,2-N,3-N,4-N,5-N,6-N,7-N,8-N,9-N", 0, ""},
        {"12-Y,9-Y", 12, "00"},
    };
    for (const auto& c : cases) {
        const auto p = Score(Rules(false, 0, 0, false, c.criteria), picks, games, vb::Variant(41));
        EXPECT_EQ(p.SortString(), c.key) << c.criteria;
        EXPECT_EQ(p.LeadCategory(), c.lead) << c.criteria;
    }
}

// The record keeps the error for its caller, which says it once for the
// whole run; what was counted before it stays.
TEST(clsPoints, MalformedCriteriaAreKeptForTheCaller) {
    poolfixture::MessageLog log;
    const auto games = Games({{1, 0, 0, 20, 21}}, false);
    const auto noDash = Score(Rules(false, 0, 0, false, "1-Y,2"), "[1=2,0]", games);
    const auto notANumber = Score(Rules(false, 0, 0, false, "x-Y"), "[1=2,0]", games);
    EXPECT_FALSE(noDash.Succeeded());
    EXPECT_EQ(noDash.GamesWon(), 1);
    EXPECT_EQ(noDash.Failure().Number(), 9);
    EXPECT_FALSE(notANumber.Succeeded());
    EXPECT_EQ(notANumber.Failure().Number(), 13);
    EXPECT_TRUE(log.messages.empty());
}

TEST(FormatSortField, WideValuesStillCompareInOrder) {
    using scoring::FormatSortField;
    EXPECT_EQ(FormatSortField(12, 6, false), "000012");
    EXPECT_EQ(FormatSortField(4, 6, true), "999995");
    EXPECT_EQ(FormatSortField(750, 4, false), "0750");
    EXPECT_EQ(FormatSortField(1, 2, false), "01");
    // Larger is better for plain fields, smaller for inverted ones, however
    // wide the value, and whatever field follows.
    const int64_t values[] = {0, 1, 999998, 999999, 1000000, 1000001, 9999999, 123456789};
    for (bool invert : {false, true}) {
        for (size_t i = 0; i + 1 < std::size(values); ++i) {
            const auto lower = FormatSortField(values[i], 6, invert) + "999999";
            const auto higher = FormatSortField(values[i + 1], 6, invert) + "000000";
            if (invert)
                EXPECT_GT(lower, higher) << values[i] << " vs " << values[i + 1];
            else
                EXPECT_LT(lower, higher) << values[i] << " vs " << values[i + 1];
        }
    }
}

}  // namespace
