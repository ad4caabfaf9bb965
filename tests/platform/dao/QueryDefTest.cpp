// Temporary queries with "?" parameters (Database::CreateQueryDef(sql)): one
// statement prepared once and run again with new values, never kept among
// the statements the file keeps for reuse; values bound as the columns take
// them; rows passed over as Execute passes them; and a text with parameters
// refused wherever it would run without values.
#include <string>
#include <vector>

#include "tests/platform/dao/DaoTestUtil.h"
#include "tests/support/PreparedStatements.h"

namespace daotest {
namespace {

using DaoQueryDef = PoolFixture;

std::string Text(dao::Database& db, const std::string& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    std::string out;
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int32_t i = 0; i < rs->Fields.Count(); ++i) out += (i ? "," : "") + rs->Fields(i).Value().Text();
        out += ";";
    }
    return out;
}

// Each run binds the values of its row; the one statement runs every time,
// and once the query is closed nothing of it stays prepared on the file.
TEST_F(DaoQueryDef, OneStatementRunsAgainWithEachRowsValues) {
    const tktest::ConnectionRecorder connections;
    auto db = Open();
    sqlite3* const connection = connections.Last();
    ASSERT_NE(connection, nullptr);
    for (const char* name : {"Ann", "Bob", "Cy"}) AddMember(*db, name);
    const std::string stored = "SELECT Member, Winnings, Active FROM tblMembers ORDER BY MemID";
    Text(*db, stored);

    struct Case {
        vb::Variant winnings, active, member;
        int32_t affected;
    };
    // A text compares without regard to case; any number makes a Yes/No
    // field True (-1); Null is stored as Null.
    const Case cases[] = {
        {2.5, true, "ann", 1},
        {vb::Variant(int32_t{7}), vb::Variant(int32_t{3}), "BOB", 1},
        {vb::Variant::Null(), false, "Cy", 1},
        {1.0, true, "Nobody", 0},
    };
    auto query = db->CreateQueryDef("UPDATE tblMembers SET Winnings=?, Active=? WHERE Member=?;");
    ASSERT_EQ(query->ParameterCount(), 3);
    const auto before = tktest::PreparedStatements(connection);
    // The engine's steps of the statement add up over its runs: one statement
    // ran them all (a statement prepared again counts only its last run,
    // which changes no row and takes the fewest).
    sqlite3_stmt* statement = nullptr;
    int firstRunSteps = 0;
    for (const auto& c : cases) {
        query->Parameters(0, c.winnings);
        query->Parameters(1, c.active);
        query->Parameters(2, c.member);
        query->Execute(dao::dbFailOnError);
        EXPECT_EQ(query->RecordsAffected(), c.affected) << c.member.ToString();
        if (!statement) {
            statement = tktest::PreparedWith(connection, "UPDATE");
            ASSERT_NE(statement, nullptr);
            firstRunSteps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        }
    }
    EXPECT_EQ(Text(*db, stored), "Ann,2.5,True;Bob,7,True;Cy,,False;");

    EXPECT_EQ(tktest::PreparedWith(connection, "UPDATE"), statement);
    EXPECT_GT(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0), firstRunSteps);
    EXPECT_EQ(tktest::PreparedStatements(connection).size(), before.size() + 1);
    query->Close();
    EXPECT_EQ(tktest::PreparedStatements(connection), before);
}

// A value written twice into the engine's statement (an UPDATE over joined
// tables repeats its WHERE) is the same parameter both times.
TEST_F(DaoQueryDef, AParameterUsedTwiceInTheStatementTakesOneValue) {
    auto db = Open();
    const int32_t ann = AddMember(*db, "Ann");
    const int32_t bob = AddMember(*db, "Bob");
    for (int32_t week : {1, 2}) {
        AddPick(*db, week, ann, 0);
        AddPick(*db, week, bob, 0);
    }
    auto query = db->CreateQueryDef(
        "UPDATE tblPicks INNER JOIN tblMembers ON tblPicks.MemID = tblMembers.MemID SET tblPicks.NumSelections = ? "
        "WHERE tblMembers.Member = ? AND tblPicks.WeekID = ?;");
    struct Case {
        int16_t count;
        const char* member;
        int32_t week;
    };
    for (const auto& c : {Case{4, "Bob", 2}, Case{9, "ann", 1}}) {
        query->Parameters(0, c.count);
        query->Parameters(1, c.member);
        query->Parameters(2, c.week);
        query->Execute(dao::dbFailOnError);
        EXPECT_EQ(query->RecordsAffected(), 1) << c.member;
    }
    EXPECT_EQ(Text(*db, "SELECT WeekID, MemID, NumSelections FROM tblPicks ORDER BY WeekID, MemID"),
              "1," + std::to_string(ann) + ",9;1," + std::to_string(bob) + ",0;2," + std::to_string(ann) + ",0;2," +
                  std::to_string(bob) + ",4;");
}

// Without dbFailOnError a row that cannot be written is passed over, as
// Execute passes it over; with it the run raises and writes nothing.
TEST_F(DaoQueryDef, ARowThatCannotBeWrittenIsPassedOverOnlyWithoutFailOnError) {
    auto db = Open();
    AddMember(*db, "Ann");
    auto query = db->CreateQueryDef("INSERT INTO tblMembers (Member) VALUES (?)");
    query->Parameters(0, "ANN");
    EXPECT_EQ(ErrorOf([&] { query->Execute(dao::dbFailOnError); }), dao::err::DuplicateKey);
    EXPECT_EQ(ErrorOf([&] { query->Execute(); }), 0);
    EXPECT_EQ(query->RecordsAffected(), 0);
    query->Parameters(0, "Bob");
    query->Execute();
    EXPECT_EQ(query->RecordsAffected(), 1);
    EXPECT_EQ(Text(*db, "SELECT Member FROM tblMembers ORDER BY Member"), "Ann;Bob;");
}

// A "?" stands for a value only where one is given: everywhere else the text
// lacks it, as Jet says of a name it cannot find.
TEST_F(DaoQueryDef, ATextWithParametersRunsOnlyWithItsValues) {
    auto db = Open();
    AddMember(*db, "Ann");
    const auto error = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const vb::Error& e) {
            return std::to_string(e.Number()) + " " + e.Description();
        }
        return std::string("no error");
    };
    const std::string two = "3061 Too few parameters. Expected 2.";
    EXPECT_EQ(error([&] { db->Execute("UPDATE tblMembers SET Winnings=? WHERE MemID=?", dao::dbFailOnError); }), two);
    EXPECT_EQ(error([&] { db->OpenRecordset("SELECT * FROM tblMembers WHERE MemID=? OR Member=?"); }), two);
    EXPECT_EQ(error([&] { db->ReadRows("SELECT Member, ? FROM tblMembers WHERE MemID=?", [](const auto&) {}); }), two);
    EXPECT_EQ(error([&] { db->OpenRecordset("tblMembers", dao::dbOpenTable)->FindFirst("MemID = ?"); }),
              "3061 Too few parameters. Expected 1.");
    EXPECT_EQ(error([&] { db->CreateQueryDef("SELECT * FROM tblMembers WHERE MemID=?"); }).substr(0, 4), "3065");
    auto query = db->CreateQueryDef("UPDATE tblMembers SET Winnings=? WHERE MemID=?");
    EXPECT_EQ(error([&] { query->Parameters(2, 1); }).substr(0, 4), "3265");
    EXPECT_EQ(error([&] { query->Parameters(-1, 1); }).substr(0, 4), "3265");
    EXPECT_EQ(Text(*db, "SELECT Winnings FROM tblMembers"), "0;");
}

// Closing the database closes its queries: the file is let go, and a query
// kept past it raises instead of writing.
TEST_F(DaoQueryDef, ClosingTheDatabaseClosesItsQueries) {
    auto db = Open();
    AddMember(*db, "Ann");
    auto query = db->CreateQueryDef("UPDATE tblMembers SET Winnings=?");
    query->Parameters(0, 3);
    query->Execute(dao::dbFailOnError);
    db->Close();
    EXPECT_FALSE(dao::IsOpenedByThisProcess(path_));
    EXPECT_EQ(ErrorOf([&] { query->Execute(dao::dbFailOnError); }), dao::err::ObjectInvalid);
    EXPECT_EQ(Text(*Open(), "SELECT Winnings FROM tblMembers"), "3;");
}

}  // namespace
}  // namespace daotest
