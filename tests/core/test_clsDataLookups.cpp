// The catalogue's look-ups on the fixture pool: results, empty results without
// a message, and the two ways errors are handled.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "tests/fixtures/pool/PoolFixture.h"

namespace {

// One table row: the SQL run on the pool before asking, the look-up with its answer turned into
// text, and the text expected; name labels the generated test.
struct LookupCase {
    std::string name;
    std::vector<std::string> actions;
    // Returning text lets booleans, counts, doubles and team pairs all be checked by the single
    // EXPECT_EQ in the test body.
    std::function<std::string(clsData&)> ask;
    std::string expected;
};

// gtest picks up this overload when it prints a failing parameter, so only the case name is shown
// and not the lambda's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

std::string Bool(bool b) { return b ? "true" : "false"; }

// Both outputs start as "keep" so the result shows whether GetTeamsPlaying wrote to them. Game 99
// gives "false keep keep", which shows a miss leaves them as they were.
std::string TeamsPlaying(clsData& c, int32_t gameID) {
    std::string away = "keep", home = "keep";
    const bool found = c.GetTeamsPlaying(gameID, away, home);
    return Bool(found) + " " + away + " " + home;
}

// Ranks 1 and 2 paying 100 and 50.5, so a range covering both sums to 150.5.
const char* kPayouts[] = {"INSERT INTO tblPayouts (Rank, Payout) VALUES (1, 100);",
                          "INSERT INTO tblPayouts (Rank, Payout) VALUES (2, 50.5);"};

const std::vector<LookupCase>& Cases() {
    // Each row's SQL changes only its own copy of the fixture, so cases are independent. The
    // expected texts depend on the fixture's data: WeekIDs 1 and 9 are the two scheduled weeks,
    // and week 1 has two entrants sharing rank 2. Payout cases add their rows because the fixture
    // has no payouts. Doubles go through std::to_string on both sides so the formatting matches,
    // e.g. 150.5 on each side becomes "150.500000".
    static const std::vector<LookupCase> cases = {
        {"LastWeekIsTheGreatestID", {}, [](clsData& c) { return Bool(c.IsThisTheLastWeek(9)); }, "true"},
        {"EarlierWeekIsNotLast", {}, [](clsData& c) { return Bool(c.IsThisTheLastWeek(1)); }, "false"},
        {"EmptyScheduleHasNoLastWeek",
         {"DELETE FROM tblSchedule;"},
         [](clsData& c) { return Bool(c.IsThisTheLastWeek(1)); },
         "false"},
        {"OnlyWeekIsLast",
         {"DELETE FROM tblSchedule WHERE WeekID=9;"},
         [](clsData& c) { return Bool(c.IsThisTheLastWeek(1)); },
         "true"},
        {"FirstWeekDescription",
         {},
         [](clsData& c) { return c.GetWeekDescription(1); },
         "Week #01: Thu 09/07 - Sun 09/10"},
        // WeekID 9 is the second week of the schedule.
        {"WeekNumberIsThePosition",
         {},
         [](clsData& c) { return c.GetWeekDescription(9); },
         "Week #02: Thu 09/14 - Mon 09/18"},
        {"WeekWithoutGamesHasNoDescription",
         {"DELETE FROM tblGames WHERE WeekID=9;"},
         [](clsData& c) { return c.GetWeekDescription(9); },
         ""},
        {"TiedRankCounted", {}, [](clsData& c) { return std::to_string(c.CountRankingsInWeek(1, 2)); }, "2"},
        {"RankNobodyHolds", {}, [](clsData& c) { return std::to_string(c.CountRankingsInWeek(1, 3)); }, "0"},
        {"RankInAnotherWeek", {}, [](clsData& c) { return std::to_string(c.CountRankingsInWeek(9, 2)); }, "0"},
        {"NoPayoutsPayNoRanks", {}, [](clsData& c) { return std::to_string(c.GetNumRankingsPayingOut()); }, "0"},
        {"NoPayoutsSumToZero",
         {},
         [](clsData& c) { return std::to_string(c.GetRankingPayoutRange(1, 3)); },
         std::to_string(0.0)},
        {"PayingRanks",
         {kPayouts[0], kPayouts[1]},
         [](clsData& c) { return std::to_string(c.GetNumRankingsPayingOut()); },
         "2"},
        {"PayoutRangeBothEndsIncluded",
         {kPayouts[0], kPayouts[1]},
         [](clsData& c) { return std::to_string(c.GetRankingPayoutRange(1, 2)); },
         std::to_string(150.5)},
        {"PayoutRangePastTheTable",
         {kPayouts[0], kPayouts[1]},
         [](clsData& c) { return std::to_string(c.GetRankingPayoutRange(3, 4)); },
         std::to_string(0.0)},
        {"TeamsPlaying", {}, [](clsData& c) { return TeamsPlaying(c, 1); }, "true LKR HIL"},
        {"MissingGameLeavesOutputs", {}, [](clsData& c) { return TeamsPlaying(c, 99); }, "false keep keep"},
        {"GamesNotPlayedOnTheForm", {}, [](clsData& c) { return std::to_string(c.CountGamesNotPlayed(1)); }, "1"},
        {"GamesNotPlayedInOpenWeek", {}, [](clsData& c) { return std::to_string(c.CountGamesNotPlayed(9)); }, "2"},
        {"GamesNotPlayedInMissingWeek", {}, [](clsData& c) { return std::to_string(c.CountGamesNotPlayed(12)); }, "0"},
    };
    return cases;
}

// The bool from Combine goes to OpenPool as `reversed`, so every case runs on both fixture
// variants and must give the same answer on each.
class CatalogueLookup : public ::testing::TestWithParam<std::tuple<LookupCase, bool>> {};

TEST_P(CatalogueLookup, AnswersWithoutAMessage) {
    const auto& [c, reversed] = GetParam();
    poolfixture::OpenPool pool(reversed);
    // The setup statements run in order on the open pool, before the catalogue is built.
    for (const auto& action : c.actions) pool.db().Execute(action, dao::dbFailOnError);
    // The log exists before the look-up so it captures any message the catalogue raises; an empty
    // log is part of every expectation.
    poolfixture::MessageLog log;
    clsData catalogue;
    EXPECT_EQ(c.ask(catalogue), c.expected);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when at least one message exists.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueLookup,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Bool()), [](const auto& info) {
                             // The second run of each case gets the "_Reversed" suffix, which
                             // keeps the generated names unique.
                             return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_Reversed" : "");
                         });

// Without an open pool the trapped look-ups report the error once and give
// their default; the payout look-ups stay silent.
TEST(CatalogueLookupErrors, ReportedOrPassedOverAsEachMemberDoes) {
    // Dropping the shared pool database makes every look-up fail at its first use of it.
    modBase::PoolDatabase.reset();
    poolfixture::MessageLog log;
    clsData c;
    std::string away = "keep", home = "keep";
    EXPECT_FALSE(c.IsThisTheLastWeek(1));
    EXPECT_EQ(c.GetWeekDescription(1), "");
    EXPECT_EQ(c.CountRankingsInWeek(1, 1), 0);
    EXPECT_FALSE(c.GetTeamsPlaying(1, away, home));
    EXPECT_EQ(c.CountGamesNotPlayed(1), 0);
    // Exactly five messages means each of the five trapped calls above reported once.
    ASSERT_EQ(log.messages.size(), 5u);
    EXPECT_TRUE(log.messages[0].starts_with("Error #91: ")) << log.messages[0];
    EXPECT_EQ(log.styles[0], modFile::vbExclamation);
    EXPECT_EQ(log.titles[0], "Pickwarden");
    // The failed GetTeamsPlaying call left both outputs untouched.
    EXPECT_EQ(away + home, "keepkeep");

    // Cleared so the check below sees only what the two payout calls raise.
    log.messages.clear();
    EXPECT_EQ(c.GetNumRankingsPayingOut(), 0);
    EXPECT_EQ(c.GetRankingPayoutRange(1, 2), 0.0);
    EXPECT_TRUE(log.messages.empty());
}

}  // namespace
