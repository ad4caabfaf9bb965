// Jet texts run on SQLite must answer as Jet answers. Each case runs on a
// fresh copy of the small pool and compares rows, not emitted SQL.
#include <gtest/gtest.h>

#include <map>

#include "platform/dao/jet/JetSql.h"
#include "platform/vb/Error.h"
#include "tests/platform/dao/jet/Catalogue.h"
#include "tests/platform/dao/jet/PoolDb.h"

namespace {

using jettest::PoolDb;
using jettest::Rows;

// One row-comparison case, run on a fresh pool after setup. For a select, its own rows are
// compared with expected; for an action statement, the rows of check are. The cases write a null
// field as the text Null.
struct Case {
    const char* name;
    const char* setup;  // SQLite run first, may be empty
    const char* jet;    // the Jet text, or "@label" for a catalogue text
    const char* check;  // SQLite whose rows are compared after an action; empty for a select
    Rows expected;
    const char* args = "";     // a catalogue text's arguments, "Name=value ..."
    const char* project = "";  // select only these columns of a catalogue select, as q.Name
};

// googletest finds this overload by argument lookup and prints only the case's name in failure
// messages, not the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Gives the literal text, or for "@label" the catalogue text filled with args. When project is
// set, a trailing ';' or blank is stripped because it could not stand inside parentheses, and the
// text becomes a sub-select. With project "q.WeekID, q.DateRange" this yields "SELECT q.WeekID,
// q.DateRange FROM (<text>) AS q", so only those columns are compared.
std::string JetText(const Case& c) {
    if (c.jet[0] != '@') return c.jet;
    // c.jet + 1 skips the '@' and leaves the label.
    std::string text = jettest::FillArguments(jettest::CatalogueText(c.jet + 1), c.args);
    if (!*c.project) return text;
    while (!text.empty() && (text.back() == ';' || text.back() == ' ')) text.pop_back();
    return std::string("SELECT ") + c.project + " FROM (" + text + ") AS q";
}

// Names must stay distinct after the name generator below turns every character that is not a
// letter or digit into '_', or googletest rejects the duplicate test names.
const Case kCases[] = {
    // GROUP BY and ORDER BY a number: a constant to Jet, a column position to SQLite.
    {"group by a number groups by the constant",
     "",
     "SELECT 7 AS W, Count(tblSchedule.WeekID) AS N FROM tblSchedule GROUP BY 7",
     "",
     {{"7", "3"}}},
    {"group by a number over no rows gives no row",
     "",
     "SELECT 2 AS W, Max(FeeID) AS M FROM tblFees GROUP BY 2",
     "",
     {}},
    {"the first week has no previous rank (group by the week)",
     "",
     "@qrySelections",
     "",
     {{"2", "99999", "alice", "1", "1A", "0"}, {"3", "99999", "Bob", "1", "1A", "0"}},
     "WeekID=1"},
    {"previous week's season rank",
     "",
     "@qrySelections",
     "",
     {{"2", "1", "alice", "1", "1A", "0"}, {"3", "2", "Bob", "1", "1A", "0"}},
     "WeekID=2"},

    // & and +.
    {"& skips Null and prints numbers plainly",
     "",
     "SELECT 'a' & Null & 3 & 0.5 & 6/2 AS X, Null & Null AS Y FROM tblVersion",
     "",
     {{"a30.53", "Null"}}},
    {"& writes a date as a date",
     "",
     "SELECT [Date] & '' AS D, tblGames.[Time] & '' AS T FROM tblGames WHERE GameID = 1",
     "",
     {{"9/10/2023", "1:05:00 PM"}}},
    {"a week without games has the date range \" - \"",
     "",
     "@qrySchedule",
     "",
     {{"1", "09/03 - 09/03"}, {"2", "09/10 - 09/10"}, {"5", " - "}},
     "",
     "q.WeekID, q.DateRange"},
    {"& binds looser than +", "", "SELECT 'x' & 1 + 2 AS X FROM tblVersion", "", {{"x3"}}},
    {"text + text concatenates and Null propagates",
     "",
     "SELECT [A].[City]+' '+[A].[Name] AS T, [A].[Logo]+'x' AS U FROM tblTeams AS A WHERE A.TeamID=1",
     "",
     {{"Lakeside Rovers", "Null"}}},
    {"number + number adds",
     "",
     "SELECT tblGames.AwayScore + tblGames.HomeScore AS S FROM tblGames WHERE GameID=1",
     "",
     {{"38"}}},
    {"a team without result rows shows a lone dash",
     "",
     "@qryDivisions",
     "",
     {{"2", "east", "Hill City Hawks", "0-0", "0-0", "0-0", "0-0", "0-0", "0"},
      {"1", "East", "Lakeside Rovers", "0-0", "0-0", "0-0", "0-0", "0-0", "0"},
      {"3", "West", "Zed Town Zebras", "0-0", "0-0", "0-0", "0-0", "0-0", "0"},
      {"4", "West", "alpha Port Ants", "-", "-", "-", "-", "-", "0"}},
     "WeekID=1"},

    // Arithmetic.
    {"/ divides as reals; \\ and Mod round then truncate",
     "",
     "SELECT 7/2 AS A, 7\\2 AS B, -7\\2 AS C, 7 Mod 3 AS D, 2.5\\1 AS E FROM tblVersion",
     "",
     {{"3.5", "3", "-3", "1", "2"}}},
    {"Int floors toward minus infinity and prints whole",
     "",
     "SELECT Int(-1/2) AS A, Int(7/2) AS B, Int(7/2) & '' AS C FROM tblVersion",
     "",
     {{"-1", "3", "3"}}},
    {"a condition used as a value is -1 or 0",
     "",
     "SELECT (1 < 2) AS A, (1 > 2) AS B, IIf(1=1,True,False) AS C, Not (1 > 2) AS D FROM tblVersion",
     "",
     {{"-1", "0", "-1", "-1"}}},

    // Functions.
    {"Chr(189) is the one-half sign", "", "SELECT Chr(189) AS H FROM tblVersion", "", {{"\xC2\xBD"}}},
    {"Str puts a blank before non-negative numbers",
     "",
     "SELECT Str(22) AS A, Str(-3) AS B, Str(0) AS C FROM tblVersion",
     "",
     {{" 22", "-3", " 0"}}},
    {"DateInfo of Sunday 10 September at 13:05",
     "",
     "SELECT Format([Date],'ddd') & ' ' & Format([Date],'mm/dd') & '  ' & Format([Time],'hh:nn am/pm') AS DateInfo "
     "FROM tblGames WHERE GameID = 1",
     "",
     {{"Sun 09/10  01:05 pm"}}},
    {"spreads: home favourite by 3 1/2, an Off line, no line",
     "",
     "SELECT IIf([FavID]=1,'-',IIf([FavID]=2,'+','')) & IIf([Spread]=0,'',Int([Spread]/2)) & "
     "IIf([Spread]>0 And ((Int([Spread]/2))<>([Spread]/2)),Chr(189),'') AS AwaySpread FROM tblGames ORDER BY GameID",
     "",
     {{"+3\xC2\xBD"}, {"--1"}, {""}}},
    {"lines and tie-breaker of a home favourite by 3 1/2",
     "",
     "@qryGameByID",
     "",
     {{"Sun 09/10  01:05 pm", "+3\xC2\xBD", "-3\xC2\xBD", "HIL -3\xC2\xBD", "LAK vs HIL"}},
     "GameID=1",
     "q.DateInfo, q.AwaySpread, q.HomeSpread, q.[Latest Line], q.TieBreaker"},
    {"entry games of a week",
     "",
     "@qryGamesByWeek entry only",
     "",
     {{"1", "Lakeside Rovers", "Hill City Hawks"}},
     "WeekID=2",
     "q.GameID, q.AwayTeam, q.HomeTeam"},
    {"IIf on a boolean column, IsNull",
     "",
     "SELECT IIf([IsPlayed],'played','open') AS P, IIf(IsNull([Logo]),'none','logo') AS L "
     "FROM tblGames LEFT JOIN tblTeams ON tblGames.AwayID = tblTeams.TeamID ORDER BY tblGames.GameID",
     "",
     {{"played", "none"}, {"open", "none"}, {"played", "none"}}},

    // Booleans and literals.
    {"True and False are -1 and 0 in SET and WHERE",
     "",
     "UPDATE tblMembers SET Paid=True WHERE Active=True AND PlaysFree=False",
     "SELECT MemID, Paid FROM tblMembers ORDER BY MemID",
     {{"1", "0"}, {"2", "-1"}, {"3", "-1"}, {"4", "0"}, {"5", "-1"}}},
    {"the tie-breaker flag set by IIf to True/False",
     "",
     "UPDATE DISTINCTROW tblGames SET tblGames.TieGame = IIf([GameID]=2,True,False) WHERE ((tblGames.WeekID=2));",
     "SELECT GameID, TieGame FROM tblGames ORDER BY GameID",
     {{"1", "0"}, {"2", "-1"}, {"3", "-1"}}},
    {"a double-quoted literal is text, quotes and all",
     "",
     "INSERT INTO tblFees (Amount, Description) VALUES (12.5, \"O'Neil \"\"Big\"\" Amount\")",
     "SELECT Amount, Description FROM tblFees",
     {{"12.5", "O'Neil \"Big\" Amount"}}},
    {"a double-quoted literal naming a column stays text",
     "INSERT INTO tblFees (Amount, Description) VALUES (5, 'x')",
     "UPDATE tblFees SET Amount=25, Description=\"Amount\" WHERE FeeID=1",
     "SELECT Amount, Description FROM tblFees",
     {{"25", "Amount"}}},

    // Text compares, groups and orders without regard to case.
    {"ORDER BY a text expression ignores case",
     "",
     "SELECT Trim([City]) & ' ' & Trim([Name]) AS Team FROM tblTeams ORDER BY Trim([City]) & ' ' & Trim([Name])",
     "",
     {{"alpha Port Ants"}, {"Hill City Hawks"}, {"Lakeside Rovers"}, {"Zed Town Zebras"}}},
    {"text comparison ignores case", "", "SELECT MemID FROM tblMembers WHERE Trim(Member) = 'BOB'", "", {{"3"}}},
    {"GROUP BY a text expression ignores case",
     "",
     "SELECT Count(TeamID) AS N FROM tblTeams GROUP BY Trim(Division)",
     "",
     {{"2"}, {"2"}}},
    {"UNION and DISTINCT drop texts equal but for case",
     "",
     "SELECT Count(q.D) AS N FROM (SELECT Trim(Division) AS D FROM tblTeams WHERE TeamID < 3 UNION "
     "SELECT Trim(Division) FROM tblTeams) AS q, (SELECT DISTINCT Trim(Division) & '' AS E FROM tblTeams) AS r "
     "WHERE r.E = 'EAST'",
     "",
     {{"2"}}},
    {"division games between East and east",
     "",
     "@qryAwayResults",
     "SELECT TeamID, WeekID, Win, Loss, Scored, Allowed, AwayWin, HomeWin, DivWin FROM tblResults "
     "WHERE Win + Loss + Tie + Scored + Allowed > 0",
     {{"1", "2", "1", "0", "21", "17", "1", "0", "1"}},
     "GameID=1"},

    // Names and sources.
    {"((SELECT ...) AS q) names the sub-select",
     "",
     "SELECT q.N FROM ((SELECT Count(TeamID) AS N FROM tblTeams) AS q)",
     "",
     {{"4"}}},
    {"[Table.Column] in one bracket pair",
     "",
     "SELECT [T.Name] AS N FROM tblTeams AS T WHERE T.TeamID = 2",
     "",
     {{"Hawks"}}},
    {"RIGHT JOIN keeps every row of the right side",
     "",
     "SELECT T.Init, G.GameID FROM tblGames AS G RIGHT JOIN tblTeams AS T ON G.AwayID = T.TeamID ORDER BY T.Init",
     "",
     {{"ALP", "Null"}, {"HIL", "3"}, {"LAK", "1"}, {"ZED", "2"}}},
    {"NOT IN a sub-select",
     "",
     "SELECT tblTeams.TeamID FROM tblTeams WHERE (((tblTeams.TeamID) NOT IN (SELECT AwayID AS TeamID FROM tblGames "
     "WHERE WeekID=1) AND (tblTeams.TeamID) NOT IN (SELECT HomeID AS TeamID FROM tblGames WHERE WeekID=1))) "
     "ORDER BY City, Name;",
     "",
     {{"4"}, {"1"}}},
    {"week number of WeekID 5 after weeks 1 and 2",
     "INSERT INTO tblGames (WeekID, Date, Time, AwayID, HomeID) VALUES (5, 45186, 0.5, 1, 2)",
     "@GetWeekDescription",
     "",
     {{"5", "3", "45186", "45186"}},
     "WeekID=5"},
    {"a week without games has no description", "", "@GetWeekDescription", "", {}, "WeekID=5"},
    {"HAVING over a grouped count", "", "@CountRankingsInWeek", "", {{"1", "2"}}, "WeekID=1 Rank=2"},
    {"HAVING keeps no row for a rank nobody holds", "", "@CountRankingsInWeek", "", {}, "WeekID=1 Rank=3"},
    {"the previous completed week", "", "@qryPreviousLockedWeek", "", {{"1"}}, "WeekID=2"},
    {"no completed week gives no row",
     "UPDATE tblSchedule SET IsWeekOpen = -1",
     "@qryPreviousLockedWeek",
     "",
     {},
     "WeekID=2"},

    // Statements SQLite cannot say as Jet writes them.
    {"UPDATE over joins takes the game named when a team plays twice",
     "INSERT INTO tblGames (GameID, WeekID, Date, Time, AwayID, HomeID, AwayScore, HomeScore, IsPlayed) "
     "VALUES (4, 2, 45180, 0.5, 1, 3, 0, 30, -1)",
     "@qryAwayResults",
     "SELECT TeamID, Win, Loss, Scored, Allowed, DivLoss FROM tblResults WHERE WeekID = 2 AND Loss + Win > 0",
     {{"1", "0", "1", "0", "30", "0"}},
     "GameID=4"},
    {"UPDATE over joins for the home team",
     "",
     "@qryHomeResults",
     "SELECT TeamID, Win, Loss, Scored, Allowed, HomeLoss, DivLoss FROM tblResults WHERE Win + Loss > 0",
     {{"2", "0", "1", "17", "21", "1", "1"}},
     "GameID=1"},
    {"time shift -3 wraps 01:30 to 22:30",
     "",
     "@qryUpdateTimeZone",
     "SELECT GameID, CAST(round(Time * 1440) AS INTEGER) FROM tblGames ORDER BY GameID",
     {{"1", "605"}, {"2", "1200"}, {"3", "1350"}},
     "Hours=-3"},
    {"time shift +2 wraps 23:00 to 01:00",
     "",
     "@qryUpdateTimeZone",
     "SELECT GameID, CAST(round(Time * 1440) AS INTEGER) FROM tblGames ORDER BY GameID",
     {{"1", "905"}, {"2", "60"}, {"3", "210"}},
     "Hours=2"},
    {"DELETE with a field list deletes whole rows",
     "",
     "DELETE DISTINCTROW tblTeams.TeamID From tblTeams WHERE tblTeams.TeamID=4",
     "SELECT Count(*) FROM tblTeams",
     {{"3"}}},
    {"INSERT ... SELECT a constant and a column",
     "INSERT INTO tblMembers (MemID, Member) VALUES (6, 'Newcomer')",
     "@insert the rows of a new member",
     "SELECT Count(*) FROM tblRunHome WHERE MemID = 6",
     {{"3"}},
     "Table=tblRunHome MemID=6"},
};

// A value-parameterised suite: each element of kCases becomes one test.
class Translation : public ::testing::TestWithParam<Case> {};

// Runs setup natively, translates against the pool's own schema and runs the translation. When
// check is set, the statement must not be a select, and its effect is read back through check
// instead.
TEST_P(Translation, AnswersAsJet) {
    const Case& c = GetParam();
    PoolDb db;
    if (*c.setup) db.Native(c.setup);
    const std::string jet = JetText(c);
    // A text that Translate refuses raises vb::Error here, and googletest reports that uncaught
    // exception as a failure of this case.
    const dao::jet::Translation t = dao::jet::Translate(jet, db.Schema());
    SCOPED_TRACE(t.sql);
    // The translation runs even for an action statement; when there is a check, its rows replace
    // this result.
    Rows rows = db.Query(t.sql);
    if (*c.check) {
        EXPECT_FALSE(t.isSelect);
        rows = db.Query(c.check);
    }
    EXPECT_EQ(rows, c.expected);
}

// Test names may hold only letters, digits and '_', so every other character becomes '_'. For
// example, "& binds looser than +" becomes "__binds_looser_than__". The cast to unsigned char
// keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Jet, Translation, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace

namespace {

// A text that Translate must refuse, the number its vb::Error must carry, and a fragment that its
// description must contain. The description is matched as a substring, not as a whole.
struct ErrorCase {
    const char* jet;
    int32_t number;
    const char* inDescription;
};

// The second case has four unknown references, with Nothing named twice, and expects "Expected
// 3.", so a repeated unknown name counts once. [Nowhere.Name], and T.* with no table T, are
// counted as unknown names too.
const ErrorCase kErrors[] = {
    {"SELECT Nothing FROM tblTeams", 3061, "Expected 1."},
    {"SELECT Nothing, [No Such], tblTeams.Nowhere, Nothing FROM tblTeams", 3061, "Expected 3."},
    {"SELECT [Nowhere.Name] FROM tblTeams", 3061, "Expected 1."},
    {"SELECT * FROM tblNowhere", 3078, "'tblNowhere'"},
    {"SELECT *", 3067, "at least one table"},
    {"SELECT City, Name FROM tblTeams UNION SELECT City FROM tblTeams", 3307, "union query"},
    {"SELECT T.* FROM tblTeams", 3061, "Expected 1."},
    {"SELECT IIf([City]=1,2 FROM tblTeams", 3075, "'IIf([City]=1,2 FROM'"},
    {"SELECT 'open FROM tblTeams", 3075, "'open FROM tblTeams"},
    {"SELECT IIf(City) FROM tblTeams", 3075, "Wrong number of arguments"},
    {"SELECT Foo(City) FROM tblTeams", 3085, "'Foo'"},
    {"SELCT * FROM tblTeams", 3129, "expected 'DELETE'"},
    {"UPDATE tblTeams City = 'x'", 3144, "UPDATE"},
    {"INSERT tblFees (Amount) VALUES (1)", 3134, "INSERT INTO"},
    {"INSERT INTO tblFees (Nope) VALUES (1)", 3127, "'Nope'"},
    {"INSERT INTO tblPicks (MemID, WeekID) SELECT 6 FROM tblSchedule", 3346, "destination fields"},
    {"SELECT * FROM (tblTeams", 3131, "FROM clause"},
    {"SELECT WeekID FROM tblGames, tblSchedule", 3079, "'WeekID'"},
    {"SELECT * FROM tblTeams WHERE City = 'x' garbage", 3075, "garbage"},
};

// Prints the text itself. With no name generator, the tests of this suite are named by their
// index.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.jet; }

class TranslationError : public ::testing::TestWithParam<ErrorCase> {};

// FAIL() returns from the test body rather than throwing, so the catch below never swallows it. An
// exception other than vb::Error escapes, and googletest counts it as a failure.
TEST_P(TranslationError, CarriesJetNumberAndText) {
    PoolDb db;
    const ErrorCase& c = GetParam();
    try {
        dao::jet::Translate(c.jet, db.Schema());
        FAIL() << "no error for " << c.jet;
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), c.number) << e.Description();
        EXPECT_NE(e.Description().find(c.inDescription), std::string::npos) << e.Description();
    }
}

INSTANTIATE_TEST_SUITE_P(Jet, TranslationError, ::testing::ValuesIn(kErrors));

// A function that fails fails its statement with the run-time's number.
TEST(JetFunctions, FailuresCarryTheRunTimeNumber) {
    PoolDb db;
    const auto t = dao::jet::Translate("SELECT 1/(FavID-FavID) AS X FROM tblGames", db.Schema());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Handle(), t.sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ERROR);
    int32_t number = 0;
    std::string description;
    EXPECT_TRUE(dao::jet::ParseFunctionError(sqlite3_errmsg(db.Handle()), number, description));
    sqlite3_finalize(st);
    EXPECT_EQ(number, 11);
    EXPECT_EQ(description, "Division by zero");
    // A message that does not come from a translated function is not taken for one:
    // ParseFunctionError returns false.
    EXPECT_FALSE(dao::jet::ParseFunctionError("no such column: x", number, description));
}

// DAO names and types a select's fields from the translation.
TEST(JetTranslationColumns, NamesAndTypesAsJetGivesThem) {
    PoolDb db;
    using dao::jet::JetType;
    using dao::jet::ResultColumn;
    // Reduces a translation to its result names and types, so the expectations below compare only
    // those.
    auto columns = [&](const std::string& jet) {
        std::vector<std::pair<std::string, JetType>> out;
        for (const ResultColumn& c : dao::jet::Translate(jet, db.Schema()).columns) out.emplace_back(c.name, c.type);
        return out;
    };
    using Cols = std::vector<std::pair<std::string, JetType>>;
    // Both tables' WeekID keep their qualified names, and a bracketed name loses its brackets.
    // Unnamed expressions are numbered Expr1000 and Expr1001 in the order they appear; GameID+1
    // stays Long, and an & result is Text.
    EXPECT_EQ(columns("SELECT tblGames.WeekID, tblSchedule.WeekID, GameID, [IsEntry], GameID+1, 'x' & 1 "
                      "FROM tblGames LEFT JOIN tblSchedule ON tblGames.WeekID = tblSchedule.WeekID"),
              (Cols{{"tblGames.WeekID", JetType::Long},
                    {"tblSchedule.WeekID", JetType::Long},
                    {"GameID", JetType::Long},
                    {"IsEntry", JetType::Boolean},
                    {"Expr1000", JetType::Long},
                    {"Expr1001", JetType::Text}}));
    // A catalogue select with its default arguments; the expected list fixes each column's name
    // and Jet type in order.
    EXPECT_EQ(columns(jettest::FillArguments(jettest::CatalogueText("qryAccounting"))),
              (Cols{{"WeekID", JetType::Long},
                    {"StartDate", JetType::Date},
                    {"EndDate", JetType::Date},
                    {"Amount", JetType::Double},
                    {"Payments", JetType::Long},
                    {"Unpaid", JetType::Long}}));
    const std::string gamesText = jettest::FillArguments(jettest::CatalogueText("qryGamesByWeek"));
    const auto games = dao::jet::Translate(gamesText, db.Schema());
    // qryGamesByWeek gives 22 columns, and the one at index 16 has a blank in its name. An outer
    // query can still select it as [Latest Line] and finds exactly one row with that line, for the
    // default WeekID of 2.
    ASSERT_EQ(games.columns.size(), 22u);
    EXPECT_EQ(games.columns[16].name, "Latest Line");
    EXPECT_EQ(db.Query("SELECT * FROM (" + games.sql + ") WHERE [Latest Line] = 'HIL -3\xC2\xBD'").size(), 1u);
}

// The same text against another schema is translated again, not taken from
// the cache of the first.
TEST(JetTranslationCache, KeyedByTextAndSchema) {
    // The first two calls share a schema and must give the same SQL. The second schema has only
    // tblMembers, so a cache that answered by text alone would return the first translation
    // instead of throwing for the missing tblTeams.
    PoolDb db;
    const std::string jet = "SELECT City FROM tblTeams ORDER BY City";
    const auto a = dao::jet::Translate(jet, db.Schema());
    EXPECT_EQ(dao::jet::Translate(jet, db.Schema()).sql, a.sql);
    dao::jet::SchemaInfo other;
    other.AddTable({"tblMembers", {{"MemID", dao::jet::JetType::Long, true}}});
    EXPECT_THROW(dao::jet::Translate(jet, other), vb::Error);
}

TEST(JetCriterion, FindFirstCriterionOverRecordsetColumns) {
    // The criterion is translated against the recordset's own columns, not against a schema. The
    // text compare ignores case, so 'lakeside ROVERS' matches and the expression gives 1 over a
    // one-row select of those columns. A name that is not among the columns throws.
    PoolDb db;
    const std::vector<dao::jet::ResultColumn> cols = {{"TeamID", dao::jet::JetType::Long},
                                                      {"Team", dao::jet::JetType::Text}};
    const std::string expr = dao::jet::TranslateCriterion("TeamID = 12 And Team = 'lakeside ROVERS'", cols);
    EXPECT_EQ(db.Query("SELECT " + expr + " FROM (SELECT 12 AS [TeamID], 'Lakeside Rovers' AS [Team])"), (Rows{{"1"}}));
    EXPECT_THROW(dao::jet::TranslateCriterion("TeamNo = 12", cols), vb::Error);
}

}  // namespace

namespace {

// SQLite takes at most 127 arguments in one call; a longer & chain still runs.
TEST(JetConcat, LongChainsStayWithinTheArgumentLimit) {
    // The chain has 260 operands, more than twice the limit. It starts with 'a', then adds Null at
    // each odd step and 'a' at each even step from 2 to 258: 129 more 'a's, 130 in all. That is
    // kParts/2, since & skips every Null.
    PoolDb db;
    constexpr int kParts = 260;
    std::string jet = "SELECT 'a'";
    for (int i = 1; i < kParts; ++i) jet += i % 2 ? " & Null" : " & 'a'";
    jet += " AS X FROM tblVersion";
    // db.Jet translates and runs in one step; a single row of 130 'a's shows that every 'a' part
    // was kept and every Null skipped.
    EXPECT_EQ(db.Jet(jet), (Rows{{std::string(kParts / 2, 'a')}}));
}

}  // namespace

namespace {

// However deep a text nests, it is refused with an error, not a stack overflow.
TEST(JetLimits, DeepTextsAreRefusedAsTooComplex) {
    // Each text nests 100000 levels: parentheses, a chain of +1, or unary minus signs. Each must
    // raise vb::Error 3360. ADD_FAILURE is non-fatal, so the remaining texts still run when one is
    // accepted.
    PoolDb db;
    constexpr int kDeep = 100000;
    const std::string parens = "SELECT " + std::string(kDeep, '(') + "1" + std::string(kDeep, ')') + " AS X";
    std::string chain = "SELECT 1";
    for (int i = 0; i < kDeep; ++i) chain += "+1";
    const std::string minus = "SELECT " + std::string(kDeep, '-') + "1 AS X";
    for (const std::string& jet : {parens, chain, minus}) {
        try {
            dao::jet::Translate(jet, db.Schema());
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            // A vb::Error with another number fails only this expectation; an exception of another
            // type escapes the loop and fails the test.
            EXPECT_EQ(e.Number(), 3360);
        }
    }
}

}  // namespace
