// Golden cases of the query catalogue: each text run by the real database layer
// on the small fixture pool, against the rows Jet gives for it. Every case runs
// twice, the second time with SQLite returning unordered rows backwards, so no
// expected row order rests on an order the text does not ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "tests/fixtures/pool/PoolFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One catalogue serves every case; its query members build SQL text from their arguments.
const clsData kCatalogue;

// One golden case: the actions run first, then the query runs and only the listed columns are
// compared against rows spelled the way Cell spells them.
struct GoldenCase {
    std::string name;
    std::vector<std::string> actions;  // run first, with the fail-on-error option
    std::string sql;
    // Columns are read by name in this order, so each expected row lists its cells in the same
    // order.
    std::vector<std::string> columns;
    Rows rows;
    bool ordered = true;  // false: the text has no ordering clause
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// A cell as the program would see it: booleans by their stored value, dates
// by their day, Null spelled out so it cannot pass for an empty text.
std::string Cell(const vb::Variant& v) {
    // Booleans come out as -1 and 0, so expectations such as IsEntry read "-1". Dates keep only
    // their day through mm/dd/yyyy. Null becomes the word "Null", which a Null cell in
    // TeamScheduleWeekWithoutGame relies on.
    switch (v.Type()) {
        case vb::VarType::Null: return "Null";
        case vb::VarType::Boolean: return v.ToBool() ? "-1" : "0";
        case vb::VarType::Date: return vb::Format(v.ToDate(), "mm/dd/yyyy");
        default: return v.Text();
    }
}

// Opens the query read-only and walks it to Eof, keeping for each row only the case's columns, in
// the case's order.
Rows ReadRows(dao::Database& db, const GoldenCase& c) {
    auto rs = db.OpenRecordset(c.sql, dao::dbOpenDynaset, dao::dbReadOnly);
    Rows rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<std::string> row;
        for (const auto& column : c.columns) row.push_back(Cell(rs->Fields(column).Value()));
        rows.push_back(row);
    }
    rs->Close();
    return rows;
}

// The one-half character that spread texts carry, as in "+3" followed by it.
const std::string kHalf = "\u00BD";

const std::vector<GoldenCase>& Cases() {
    // Built once, on the first call; the instantiation below reads it. Each entry lists name,
    // actions, query, columns and rows, and the TeamSchedule cases add false to be compared
    // without order.
    static const std::vector<GoldenCase> cases = {
        {"GamesByWeekEntryOnly",
         {},
         kCatalogue.qryGamesByWeek(1, true),
         {"GameID", "DateInfo", "AwaySpread", "HomeSpread", "Latest Line", "TieBreaker"},
         {{"3", "Thu 09/07  08:20 pm", "-1", "-1", "---", "---"},
          {"1", "Sun 09/10  01:05 pm", "+3" + kHalf, "-3" + kHalf, "HIL -3" + kHalf, "---"}}},
        {"GamesByWeekAll",
         {},
         kCatalogue.qryGamesByWeek(1, false),
         {"GameID", "DateInfo", "AwayTeam", "HomeInit", "AwaySpread", "HomeSpread", "Latest Line", "TieBreaker"},
         {{"3", "Thu 09/07  08:20 pm", "Eastport Eagles", "NGK", "-1", "-1", "---", "---"},
          {"1", "Sun 09/10  01:05 pm", "Lakeside Rovers", "HIL", "+3" + kHalf, "-3" + kHalf, "HIL -3" + kHalf, "---"},
          {"2", "Sun 09/10  01:05 pm", "Portside Pilots", "MID", "-3", "+3", "POR -3", "POR vs MID"}}},
        {"GamesByWeekHalfPointLine",
         {},
         kCatalogue.qryGamesByWeek(9, false),
         {"GameID", "DateInfo", "AwaySpread", "HomeSpread", "Latest Line"},
         {{"4", "Thu 09/14  01:30 am", "", "", "---"},
          {"5", "Mon 09/18  11:00 pm", "+0" + kHalf, "-0" + kHalf, "HIL -0" + kHalf}}},
        {"GameByID",
         {},
         kCatalogue.qryGameByID(1),
         {"GameID", "DateInfo", "AwayCity", "AwayTeam", "Latest Line", "IsEntry", "IsPlayed"},
         {{"1", "Sun 09/10  01:05 pm", "Lakeside  ", "Lakeside Rovers", "HIL -3" + kHalf, "-1", "-1"}}},
        // A kick-off moved past midnight moves to the day before or after.
        {"TimeZoneWestCarriesDateBack",
         {kCatalogue.qryUpdateTimeZone(-3)},
         kCatalogue.qryGamesByWeek(9, false),
         {"GameID", "DateInfo"},
         {{"4", "Wed 09/13  10:30 pm"}, {"5", "Mon 09/18  08:00 pm"}}},
        {"TimeZoneEastCarriesDateOn",
         {kCatalogue.qryUpdateTimeZone(2)},
         kCatalogue.qryGamesByWeek(9, false),
         {"GameID", "DateInfo"},
         {{"4", "Thu 09/14  03:30 am"}, {"5", "Tue 09/19  01:00 am"}}},
        {"TimeZoneWholeDay",
         {kCatalogue.qryUpdateTimeZone(24)},
         kCatalogue.qryGamesByWeek(9, false),
         {"GameID", "DateInfo"},
         {{"4", "Fri 09/15  01:30 am"}, {"5", "Tue 09/19  11:00 pm"}}},
        // East and "east" are one division; a team without result rows shows "-".
        {"Divisions",
         {},
         kCatalogue.qryDivisions(1),
         {"TeamID", "Team", "Record", "Points", "HomeRecord", "AwayRecord", "DivRecord", "RecPerc"},
         {{"1", "Lakeside Rovers", "1-0", "21-17", "0-0", "1-0", "1-0", "1"},
          {"6", "Northgate Knights", "0-0", "0-0", "0-0", "0-0", "0-0", "0"},
          {"2", "Hillcrest Hawks", "0-1", "17-21", "0-1", "0-0", "0-1", "0"},
          {"3", "Portside Pilots", "0-0-1", "10-10", "0-0", "0-0-1", "0-0-1", "0.5"},
          {"5", "Eastport Eagles", "0-0", "0-0", "0-0", "0-0", "0-0", "0"},
          {"4", "Midvale Miners", "-", "-", "-", "-", "-", "0"}}},
        // Saving a game again rewrites both teams' rows with the new outcome only.
        {"ResultsRewrittenBySecondSave",
         {"UPDATE tblGames SET AwayScore=3, HomeScore=24 WHERE GameID=1;", kCatalogue.qryAwayResults(1),
          kCatalogue.qryHomeResults(1)},
         kCatalogue.qryDivisions(1),
         {"TeamID", "Record", "Points", "HomeRecord", "AwayRecord", "DivRecord"},
         {{"2", "1-0", "24-3", "1-0", "0-0", "1-0"},
          {"6", "0-0", "0-0", "0-0", "0-0", "0-0"},
          {"1", "0-1", "3-24", "0-0", "0-1", "0-1"},
          {"3", "0-0-1", "10-10", "0-0", "0-0-1", "0-0-1"},
          {"5", "0-0", "0-0", "0-0", "0-0", "0-0"},
          {"4", "-", "-", "-", "-", "-"}}},
        {"MemberPayments",
         {},
         kCatalogue.qryMemberPayments(2),
         {"WeekID", "StartDate", "EndDate", "NumSelections", "Paid", "Winnings"},
         {{"1", "09/07/2023", "09/10/2023", "2", "-1", "10.5"}, {"9", "09/14/2023", "09/18/2023", "1", "0", "0"}}},
        {"MemberSeasonFinances",
         {},
         kCatalogue.qryMemberSeasonFinances(),
         {"SeasonPaid", "SeasonUnpaid", "SeasonWinnings"},
         {{"1", "1", "25.25"}}},
        {"MiscFees",
         {},
         kCatalogue.qryMiscFees(),
         {"FeeID", "Amount", "Description"},
         {{"1", "25.5", "Trophy"}, {"2", "10", "Pizza"}}},
        {"RunAway",
         {},
         kCatalogue.qryRunAway(1),
         {"MemID", "Rank", "Member"},
         {{"3", "1", "alice"}, {"2", "1", "Bob"}}},
        {"RunHome",
         {},
         kCatalogue.qryRunHome(1),
         {"MemID", "Rank", "Member"},
         {{"3", "1", "alice"}, {"2", "1", "Bob"}}},
        {"Schedule",
         {},
         kCatalogue.qrySchedule(),
         {"WeekID", "IsWeekOpen", "IsNetworkOpen", "DateRange", "NumGamesInWeek", "NumGamesInList"},
         {{"1", "0", "0", "09/07 - 09/10", "3", "2"}, {"9", "-1", "-1", "09/14 - 09/18", "2", "2"}}},
        // The first week has no previous week: everybody is unranked, so name order.
        {"SelectionsFirstWeek",
         {},
         kCatalogue.qrySelections(1),
         {"MemID", "MemRank", "Member", "NumSelections", "Selections", "TiePoints"},
         {{"3", "99999", "alice", "1", "[1=2,0]", "35"}, {"2", "99999", "Bob", "2", "[1=1,0][3=2,0]", "40"}}},
        {"SelectionsByPreviousSeasonRank",
         {},
         kCatalogue.qrySelections(9),
         {"MemID", "MemRank", "Member"},
         {{"2", "1", "Bob"}, {"3", "2", "alice"}, {"4", "99999", "Carol"}}},
        {"SelectionStatus",
         {},
         kCatalogue.qrySelectionStatus(9),
         {"MemID", "Member", "IsComplete", "NumSelections", "NumGamesInList"},
         {{"3", "alice", "-1", "2", "2"}, {"2", "Bob", "0", "1", "2"}, {"1", "Pool Administrator", "0", "0", "2"}}},
        {"Statistics",
         {},
         kCatalogue.qryStatistics(2),
         {"WeekID", "IsWeekOpen", "WeekRank", "SeasonRank"},
         {{"1", "0", "2", "1"}, {"9", "-1", "0", "2"}}},
        {"TeamSchedule",
         {},
         kCatalogue.qryTeamSchedule(1),
         {"WeekID", "Schedule", "Away", "TeamID", "Team", "Results", "TeamScore", "OtherScore"},
         {{"1", "09/10 01:05 pm", "-1", "2", "Hillcrest Hawks", "W", "21", "17"},
          {"9", "09/14 01:30 am", "-1", "3", "Portside Pilots", "X", "0", "0"}},
         false},
        {"TeamScheduleWeekWithoutGame",
         {},
         kCatalogue.qryTeamSchedule(5),
         {"WeekID", "Schedule", "Away", "TeamID", "Team", "Results", "TeamScore"},
         {{"1", "09/07 08:20 pm", "-1", "6", "Northgate Knights", "X", "0"},
          {"9", "No Game Scheduled", "0", "Null", " ", "X", "Null"}},
         false},
        {"TeamScheduleHomeTeam",
         {},
         kCatalogue.qryTeamSchedule(2),
         {"WeekID", "Away", "TeamID", "Results", "TeamScore", "OtherScore"},
         {{"1", "0", "1", "L", "17", "21"}, {"9", "0", "4", "X", "0", "0"}},
         false},
        {"PreviousLockedWeek", {}, kCatalogue.qryPreviousLockedWeek(9), {"MaxOfWeekID"}, {{"1"}}},
        {"PreviousLockedWeekNoneCompleted",
         {"UPDATE tblSchedule SET IsWeekOpen=True;"},
         kCatalogue.qryPreviousLockedWeek(9),
         {"MaxOfWeekID"},
         {}},
        {"SeasonStandings",
         {},
         kCatalogue.qrySeasonStandings(9),
         {"MemID", "Rank", "Member", "LastRank"},
         {{"3", "1", "alice", "2"}, {"2", "2", "Bob", "1"}, {"1", "3", "Pool Administrator", "3"}}},
        {"SeasonStandingsMemberWithoutLastWeeksRow",
         {"DELETE FROM tblSeason WHERE WeekID=1 AND MemID=2;"},
         kCatalogue.qrySeasonStandings(9),
         {"MemID", "Rank", "Member", "LastRank"},
         {{"3", "1", "alice", "2"}, {"2", "2", "Bob", "0"}, {"1", "3", "Pool Administrator", "3"}}},
        {"SeasonStandingsFirstWeek",
         {},
         kCatalogue.qrySeasonStandings(1),
         {"MemID", "Rank", "LastRank"},
         {{"2", "1", "0"}, {"3", "2", "0"}, {"1", "3", "0"}}},
        {"SeasonFees",
         {},
         kCatalogue.qrySeasonFees(),
         {"MemID", "Member", "Paid"},
         {{"2", "Bob", "-1"}, {"4", "Carol", "0"}}},
        {"SeasonWinnings",
         {},
         kCatalogue.qrySeasonWinnings(1),
         {"MemID", "Rank", "Member", "Winnings"},
         {{"2", "1", "Bob", "20"}, {"3", "2", "alice", "5.25"}, {"1", "3", "Pool Administrator", "0"}}},
        {"SeasonFinancesUnrankedLast",
         {},
         kCatalogue.qrySeasonFinances(1),
         {"MemID", "SeasonRank", "Member"},
         {{"2", "1", "Bob"}, {"3", "2", "alice"}, {"1", "3", "Pool Administrator"}, {"4", "999999", "Carol"}}},
        {"WeekStandings",
         {},
         kCatalogue.qryWeekStandings(1),
         {"MemID", "Rank", "Member", "Winnings"},
         {{"1", "1", "Pool Administrator", "0"}, {"3", "2", "alice", "10.5"}, {"2", "2", "Bob", "10.5"}}},
        {"WeekPayments",
         {},
         kCatalogue.qryWeekPayments(1),
         {"MemID", "Member", "Paid", "NumSelections"},
         {{"2", "Bob", "-1", "2"}, {"4", "Carol", "0", "0"}, {"1", "Pool Administrator", "0", "0"}}},
        {"WeekFinancesUnrankedLast",
         {},
         kCatalogue.qryWeekFinances(1),
         {"MemID", "WeekRank", "Member", "NumSelections", "Paid"},
         {{"1", "1", "Pool Administrator", "0", "0"},
          {"3", "2", "alice", "1", "0"},
          {"2", "2", "Bob", "2", "-1"},
          {"4", "999999", "Carol", "0", "0"}}},
        {"Accounting",
         {},
         kCatalogue.qryAccounting(),
         {"WeekID", "StartDate", "EndDate", "Amount", "Payments", "Unpaid"},
         {{"1", "09/07/2023", "09/10/2023", "21", "1", "0"}, {"9", "09/14/2023", "09/18/2023", "0", "0", "2"}}},
    };
    return cases;
}

// Each parameter pairs a case with whether the pool returns unordered rows backwards.
class CatalogueGolden : public ::testing::TestWithParam<std::tuple<GoldenCase, bool>> {};

TEST_P(CatalogueGolden, GivesJetsRows) {
    const auto& [c, reversed] = GetParam();
    // Opens the fixture pool for this run, passing the reversed flag.
    poolfixture::OpenPool pool(reversed);
    // The actions run with the fail-on-error option before the query is read.
    for (const auto& action : c.actions) pool.db().Execute(action, dao::dbFailOnError);
    Rows rows = ReadRows(pool.db(), c);
    Rows expected = c.rows;
    // Without an ordering clause, both sides are sorted lexicographically, so only the set of rows
    // counts, duplicates included.
    if (!c.ordered) {
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
    }
    // On a mismatch the query text is printed with the rows.
    EXPECT_EQ(rows, expected) << c.sql;
}

// Combine yields every case twice, with false and then true; the true run gets the suffix
// "_Reversed" so the two test names differ.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueGolden,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Bool()), [](const auto& info) {
                             return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_Reversed" : "");
                         });

// The entry-only text must add "AND tblGames.IsEntry=-1" between the week condition and the ORDER
// BY. Everything before WHERE must match the unfiltered text.
TEST(CatalogueTexts, GamesByWeekAddsTheEntryConditionBeforeTheOrdering) {
    const std::string where = "WHERE tblGames.WeekID = ";
    const std::string ordering = "ORDER BY tblGames.Date, tblGames.Time, tblGames.GameID;";
    const std::string entryOnly = kCatalogue.qryGamesByWeek(7, true);
    const std::string all = kCatalogue.qryGamesByWeek(7, false);
    EXPECT_TRUE(entryOnly.ends_with(where + "7 AND tblGames.IsEntry=-1 " + ordering)) << entryOnly;
    EXPECT_TRUE(all.ends_with(where + "7 " + ordering)) << all;
    // Compares the two texts up to the first occurrence of the WHERE clause.
    EXPECT_EQ(entryOnly.substr(0, entryOnly.find(where)), all.substr(0, all.find(where)));
}

// The translator's suite runs every query text from its own copy
// (tests/fixtures/jet/catalogue.txt); the copy must stay what the catalogue
// builds, argument for argument.
std::map<std::string, std::string> FixtureTexts() {
    std::ifstream in(tktest::sourceDir() / "tests" / "fixtures" / "jet" / "catalogue.txt");
    std::map<std::string, std::string> texts;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

// Replaces every "{argument}" with the number, rescanning from the start each time. For example,
// "{WeekID}" with 7 gives "7". With an empty argument the key becomes "{}".
std::string Filled(std::string text, const std::string& argument, int32_t value) {
    const std::string key = "{" + argument + "}";
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), std::to_string(value));
    return text;
}

TEST(CatalogueTexts, TheTranslatorsCopyIsTheCatalogue) {
    // The same value fills the copy's placeholders and is passed to the catalogue, so the two
    // texts must match character for character.
    constexpr int32_t kArgument = 7;
    struct Member {
        const char* label;
        const char* argument;  // "" for a text without one
        std::function<std::string(int32_t)> text;
    };
    const clsData& c = kCatalogue;
    // Labels must match the copy's labels exactly. The second field is the placeholder name in the
    // copy, and members without an argument ignore the number.
    const Member members[] = {
        {"qryAwayResults", "GameID", [&](int32_t a) { return c.qryAwayResults(a); }},
        {"qryHomeResults", "GameID", [&](int32_t a) { return c.qryHomeResults(a); }},
        {"qryDivisions", "WeekID", [&](int32_t a) { return c.qryDivisions(a); }},
        {"qryMemberPayments", "MemID", [&](int32_t a) { return c.qryMemberPayments(a); }},
        {"qryMemberSeasonFinances", "", [&](int32_t) { return c.qryMemberSeasonFinances(); }},
        {"qryGamesByWeek entry only", "WeekID", [&](int32_t a) { return c.qryGamesByWeek(a, true); }},
        {"qryGamesByWeek", "WeekID", [&](int32_t a) { return c.qryGamesByWeek(a, false); }},
        {"qryGameByID", "GameID", [&](int32_t a) { return c.qryGameByID(a); }},
        {"qryMiscFees", "", [&](int32_t) { return c.qryMiscFees(); }},
        {"qryRunAway", "WeekID", [&](int32_t a) { return c.qryRunAway(a); }},
        {"qryRunHome", "WeekID", [&](int32_t a) { return c.qryRunHome(a); }},
        {"qrySchedule", "", [&](int32_t) { return c.qrySchedule(); }},
        {"qrySelections", "WeekID", [&](int32_t a) { return c.qrySelections(a); }},
        {"qrySelectionStatus", "WeekID", [&](int32_t a) { return c.qrySelectionStatus(a); }},
        {"qryStatistics", "MemID", [&](int32_t a) { return c.qryStatistics(a); }},
        {"qryTeamSchedule", "TeamID", [&](int32_t a) { return c.qryTeamSchedule(a); }},
        {"qryUpdateTimeZone", "Hours", [&](int32_t a) { return c.qryUpdateTimeZone(a); }},
        {"qryPreviousLockedWeek", "WeekID", [&](int32_t a) { return c.qryPreviousLockedWeek(a); }},
        {"qrySeasonStandings", "WeekID", [&](int32_t a) { return c.qrySeasonStandings(a); }},
        {"qrySeasonFees", "", [&](int32_t) { return c.qrySeasonFees(); }},
        {"qrySeasonWinnings", "WeekID", [&](int32_t a) { return c.qrySeasonWinnings(a); }},
        {"qrySeasonFinances", "WeekID", [&](int32_t a) { return c.qrySeasonFinances(a); }},
        {"qryWeekStandings", "WeekID", [&](int32_t a) { return c.qryWeekStandings(a); }},
        {"qryWeekPayments", "WeekID", [&](int32_t a) { return c.qryWeekPayments(a); }},
        {"qryWeekFinances", "WeekID", [&](int32_t a) { return c.qryWeekFinances(a); }},
        {"qryAccounting", "", [&](int32_t) { return c.qryAccounting(); }},
    };
    const auto fixture = FixtureTexts();
    for (const auto& m : members) {
        SCOPED_TRACE(m.label);
        // A label missing from the copy stops this member at the ASSERT and names the label.
        const auto it = fixture.find(m.label);
        ASSERT_NE(it, fixture.end()) << "the copy lacks " << m.label;
        EXPECT_EQ(Filled(it->second, m.argument, kArgument), m.text(kArgument));
    }
}

TEST(CatalogueTexts, NegativeArgumentsKeepTheirSign) {
    // The hour shift is written after a plus sign, so -3 appears as "+-3" in the comparison with
    // 23.
    EXPECT_NE(kCatalogue.qryUpdateTimeZone(-3).find("Hour([Time])+-3>23"), std::string::npos);
}

}  // namespace
