// A new pool built by frmNew from the shipped schema script: every table,
// column, index and relation, the first rows, unique names and the cascades;
// and the script's line rules on small scripts of their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmNew.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/CipherKeyStatements.h"

namespace {

using ColumnList = std::vector<std::string>;

// Maps each table name to the columns the shipped script must create. HasEveryTableAndColumn
// checks every column, and CommandLineToolSeesTheSchema uses only the names. Columns in the pool
// but not listed here are never a failure.
const std::map<std::string, ColumnList> kTables = {
    {"tblVersion",
     {"Program", "Version", "Title", "PoolID", "UseSecurity", "UseRanking", "AllowDuplicate", "AllowHighRanking",
      "SaveAllSelections", "ShowSpread", "UseSpread", "TieOption", "PushOption", "TimeZone", "WeekMoney", "SeasonMoney",
      "WeekStandings", "SeasonStandings", "LastBackup"}},
    {"tblSchedule",
     {"WeekID", "IsWeekOpen", "IsNetworkOpen", "RunningOK", "NumGamesInWeek", "NumGamesInList", "vwGames", "vwEntry",
      "vwAllPicks", "vwRunning", "vwPossibles", "vwStandings", "vwAccounting", "vwAllMembers", "vwAllTeams",
      "vwDivisions"}},
    {"tblGames",
     {"GameID", "WeekID", "Date", "Time", "AwayID", "HomeID", "AwayScore", "HomeScore", "IsPlayed", "FavID", "Spread",
      "TieGame", "IsEntry"}},
    {"tblTeams", {"TeamID", "City", "Name", "Init", "Division", "Logo"}},
    {"tblResults",
     {"TeamID", "WeekID", "Win", "Loss", "Tie", "Scored", "Allowed", "HomeWin", "HomeLoss", "HomeTie", "AwayWin",
      "AwayLoss", "AwayTie", "DivWin", "DivLoss", "DivTie"}},
    {"tblMembers",
     {"MemID", "Member", "Password", "Security", "Active", "Mail", "Notes", "SeasonPlayer", "PlaysFree", "Paid",
      "Winnings"}},
    {"tblPicks", {"WeekID", "MemID", "Selections", "NumSelections", "TiePoints", "Paid", "Analysis"}},
    {"tblWeek",
     {"WeekID", "MemID", "Rank", "Trail", "PointsWon", "PointsLost", "PointsPerc", "GamesWon", "GamesLost", "GamesPerc",
      "TieDiff", "TieWinnerPicked", "TieUnderTotal", "Winnings"}},
    {"tblSeason",
     {"WeekID", "MemID", "Rank", "Trail", "PointsWon", "PointsLost", "PointsPerc", "GamesWon", "GamesLost", "GamesPerc",
      "TieAverage"}},
    {"tblRunAway",
     {"WeekID", "MemID", "Rank", "Trail", "PointsWon", "PointsLost", "PointsPerc", "GamesWon", "GamesLost", "GamesPerc",
      "TieDiff", "TieWinnerPicked", "TieUnderTotal"}},
    {"tblRunHome",
     {"WeekID", "MemID", "Rank", "Trail", "PointsWon", "PointsLost", "PointsPerc", "GamesWon", "GamesLost", "GamesPerc",
      "TieDiff", "TieWinnerPicked", "TieUnderTotal"}},
    {"tblPayouts", {"Rank", "Payout"}},
    {"tblFees", {"FeeID", "Amount", "Description"}},
};

using poolfixture::AddRow;
using poolfixture::MessageLog;

// The shipped schema script, taken from the source tree through the fixture, so these tests build
// the same schema as the program.
std::string shippedScript() { return poolfixture::SchemaScriptPath().string(); }

// Opens the pool through the first workspace with the fixture's connect string; the caller owns
// the returned database and closes it.
std::shared_ptr<dao::Database> openPool(const std::string& path) {
    return dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, poolfixture::Connect());
}

// Reads the first field of the first row from a snapshot; an empty result gives Null instead of
// reading past the end.
vb::Variant valueOf(dao::Database& db, const std::string& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
}

// Builds the count query, adding a WHERE clause only when `where` is not empty; countOf(db,
// "tblPicks", "MemID=2") runs "SELECT Count(*) FROM tblPicks WHERE MemID=2".
int32_t countOf(dao::Database& db, const std::string& table, const std::string& where = "") {
    return valueOf(db, "SELECT Count(*) FROM " + table + (where.empty() ? "" : " WHERE " + where)).ToLong();
}

// Adds a tblSchedule row with nothing but its defaults. WeekID is read between AddNew and Update,
// so the new key must already be filled in when AddNew returns; the new week's number is returned.
int32_t addWeek(dao::Database& db) {
    auto rs = db.OpenRecordset("tblSchedule", dao::dbOpenTable);
    rs->AddNew();
    const int32_t id = rs->Fields("WeekID").Value().ToLong();
    rs->Update();
    return id;
}

// Each test gets its own pool built from the shipped script. CreateSchema comes before
// InitializeDatabase because the first rows go into tables the schema makes, and the pool appears
// at its path only after the second step.
class NewPool : public ::testing::Test {
protected:
    // An ASSERT failing here skips the test body, so no test runs against a half-built pool.
    void SetUp() override {
        path_ = (scratch_ / "pool.fdb").string();
        frmNew form;
        form.SchemaScript(shippedScript());
        ASSERT_TRUE(form.CreateSchema(path_));
        ASSERT_TRUE(form.InitializeDatabase(path_));
        db_ = openPool(path_);
    }
    // db_ can be empty: SetUp may stop before opening it, and CommandLineToolSeesTheSchema resets
    // it.
    void TearDown() override {
        if (db_) db_->Close();
    }

    tktest::ScratchDir scratch_{"tk-newpool"};
    std::string path_;
    std::shared_ptr<dao::Database> db_;
};

// Fields.Find returns null for a missing column, and the stream names the exact table and column
// that failed.
TEST_F(NewPool, HasEveryTableAndColumn) {
    for (const auto& [table, columns] : kTables) {
        auto rs = db_->OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
        for (const auto& column : columns) EXPECT_NE(rs->Fields.Find(column), nullptr) << table << "." << column;
    }
}

// A week and a tblPicks row are added first so the schedule key and the two-part picks key have
// rows to find. Member 1 and the administrator's name come from the first rows. The name is sought
// in capitals, so NameKey must match regardless of letter case.
TEST_F(NewPool, SeeksWorkOnTheNamedIndexes) {
    const int32_t week = addWeek(*db_);
    AddRow(*db_, "tblPicks", {{"WeekID", week}, {"MemID", 1}});

    struct Case {
        std::string table, index;
        std::vector<vb::Variant> key;
    };
    const std::vector<Case> cases = {
        {"tblSchedule", "PrimaryKey", {week}},
        {"tblMembers", "PrimaryKey", {1}},
        {"tblMembers", "NameKey", {"POOL ADMINISTRATOR"}},
        {"tblPicks", "PrimaryKey", {week, 1}},
    };
    // The index is chosen before each Seek, and NoMatch false means the key was found.
    for (const auto& c : cases) {
        auto rs = db_->OpenRecordset(c.table, dao::dbOpenTable, dao::dbReadOnly);
        rs->Index(c.index);
        rs->Seek("=", c.key);
        EXPECT_FALSE(rs->NoMatch()) << c.table << " " << c.index;
    }
    // These tables have no rows yet, so the only check is that an index named PrimaryKey can be
    // selected.
    for (const char* table : {"tblGames", "tblTeams", "tblFees"}) {
        auto rs = db_->OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
        EXPECT_NO_THROW(rs->Index("PrimaryKey")) << table;
    }
}

// InitializeDatabase writes exactly one tblVersion row and one tblMembers row, and this test pins
// their values.
TEST_F(NewPool, FirstRowsAndDefaults) {
    auto version = db_->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    ASSERT_EQ(version->RecordCount(), 1);
    EXPECT_EQ(version->Fields("Program").Value().ToString(), "Tallykeep");
    EXPECT_EQ(version->Fields("Version").Value().ToLong(), 2023);
    EXPECT_EQ(version->Fields("Title").Value().ToString(), "2023 Office Pool");
    EXPECT_EQ(version->Fields("WeekStandings").Value().ToString(), "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y");
    EXPECT_EQ(version->Fields("SeasonStandings").Value().ToString(), "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y");
    EXPECT_FALSE(version->Fields("UseSecurity").Value().ToBool());
    EXPECT_EQ(version->Fields("PoolID").Value().Text(), "");
    // No backup has been taken in a new pool, so the date stays Null.
    EXPECT_TRUE(version->Fields("LastBackup").Value().IsNull());

    auto members = db_->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    ASSERT_EQ(members->RecordCount(), 1);
    EXPECT_EQ(members->Fields("MemID").Value().ToLong(), 1);
    EXPECT_EQ(members->Fields("Member").Value().ToString(), "Pool Administrator");
    EXPECT_EQ(members->Fields("Security").Value().ToLong(), 0);
    EXPECT_TRUE(members->Fields("Active").Value().ToBool());

    // A new week is open and its forecast not current; a new game is on the entry form.
    const int32_t week = addWeek(*db_);
    // In these SQL filters -1 is true and 0 is false, the same values the command-line check reads
    // back for Active.
    EXPECT_EQ(countOf(*db_, "tblSchedule",
                      "WeekID=" + std::to_string(week) + " AND IsWeekOpen=-1 AND IsNetworkOpen=-1 AND RunningOK=0"),
              1);
    // Two teams come first so the game's AwayID 1 and HomeID 2 name existing teams, since tblGames
    // keys point at tblTeams.
    AddRow(*db_, "tblTeams", {{"City", "A"}, {"Name", "Ants"}, {"Init", "A"}, {"Division", "D"}});
    AddRow(*db_, "tblTeams", {{"City", "B"}, {"Name", "Bees"}, {"Init", "B"}, {"Division", "D"}});
    AddRow(*db_, "tblGames", {{"WeekID", week}, {"AwayID", 1}, {"HomeID", 2}});
    EXPECT_EQ(countOf(*db_, "tblGames", "IsEntry=-1 AND IsPlayed=0 AND TieGame=0 AND Spread=0 AND FavID=0"), 1);
}

// The stored team is the one every tblTeams case collides with. Each case differs from a stored
// row only in the letter case of one unique column (Member, Name or Init), and each must throw
// DuplicateKey.
TEST_F(NewPool, DuplicateNamesInAnyCaseAreRefused) {
    AddRow(*db_, "tblTeams", {{"City", "New York"}, {"Name", "Giants"}, {"Init", "NYG"}, {"Division", "East"}});
    struct Case {
        std::string table;
        poolfixture::Row row;
    };
    const std::vector<Case> cases = {
        {"tblMembers", {{"Member", "POOL administrator"}}},
        {"tblTeams", {{"City", "Elsewhere"}, {"Name", "GIANTS"}, {"Init", "XX"}, {"Division", "East"}}},
        {"tblTeams", {{"City", "Elsewhere"}, {"Name", "Others"}, {"Init", "nyg"}, {"Division", "East"}}},
    };
    for (const auto& c : cases) {
        try {
            AddRow(*db_, c.table, c.row);
            // Reached only when AddRow returned, that is, when the duplicate went in.
            ADD_FAILURE() << c.table << ": the duplicate was stored";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), dao::err::DuplicateKey) << c.table << ": " << e.Description();
        }
    }
    // The counts prove that no refused row was left behind.
    EXPECT_EQ(countOf(*db_, "tblMembers"), 1);
    EXPECT_EQ(countOf(*db_, "tblTeams"), 1);
}

// Zoe gets MemID 2 beside the administrator's 1, and the teams get 1 to 3. Each of the two weeks
// gets one row per member in the five member tables and one tblResults row per team. Two of the
// three games involve team 1.
TEST_F(NewPool, DeletingMemberTeamOrWeekTakesItsRows) {
    AddRow(*db_, "tblMembers", {{"Member", "Zoe"}});
    AddRow(*db_, "tblTeams", {{"City", "A"}, {"Name", "Ants"}, {"Init", "A"}, {"Division", "D"}});
    AddRow(*db_, "tblTeams", {{"City", "B"}, {"Name", "Bees"}, {"Init", "B"}, {"Division", "D"}});
    AddRow(*db_, "tblTeams", {{"City", "C"}, {"Name", "Cats"}, {"Init", "C"}, {"Division", "D"}});
    const int32_t week1 = addWeek(*db_), week2 = addWeek(*db_);
    for (int32_t week : {week1, week2}) {
        for (int32_t member : {1, 2})
            for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
                AddRow(*db_, table, {{"WeekID", week}, {"MemID", member}});
        for (int32_t team : {1, 2, 3}) AddRow(*db_, "tblResults", {{"TeamID", team}, {"WeekID", week}});
    }
    AddRow(*db_, "tblGames", {{"WeekID", week1}, {"AwayID", 1}, {"HomeID", 2}});  // team 1 away
    AddRow(*db_, "tblGames", {{"WeekID", week2}, {"AwayID", 3}, {"HomeID", 1}});  // team 1 at home
    AddRow(*db_, "tblGames", {{"WeekID", week2}, {"AwayID", 2}, {"HomeID", 3}});

    // dbFailOnError makes a delete that breaks a rule throw, not pass silently. Member 1 keeps one
    // row per week, two in each table.
    db_->Execute("DELETE FROM tblMembers WHERE MemID=2", dao::dbFailOnError);
    for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"}) {
        EXPECT_EQ(countOf(*db_, table, "MemID=2"), 0) << table;
        EXPECT_EQ(countOf(*db_, table, "MemID=1"), 2) << table;
    }

    // Team 1 plays away in one game and at home in another, so both go and only the game between
    // teams 2 and 3 is left. tblResults drops from 6 rows to 4.
    db_->Execute("DELETE FROM tblTeams WHERE TeamID=1", dao::dbFailOnError);
    EXPECT_EQ(countOf(*db_, "tblGames"), 1);
    EXPECT_EQ(countOf(*db_, "tblResults", "TeamID=1"), 0);
    EXPECT_EQ(countOf(*db_, "tblResults"), 4);

    // A deleted week's rows go with it, and its number is never handed out again.
    db_->Execute("DELETE FROM tblSchedule WHERE WeekID=" + std::to_string(week2), dao::dbFailOnError);
    // tblResults is checked too because it references tblSchedule as well as tblTeams.
    for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome", "tblResults"})
        EXPECT_EQ(countOf(*db_, table, "WeekID=" + std::to_string(week2)), 0) << table;
    // A new week after the delete gets a number above the deleted one.
    EXPECT_GT(addWeek(*db_), week2);
}

// ---- the file as the command-line tool sees it ------------------------------

// Runs the sqlcipher tool on the file with the statements on its standard input.
std::string runSqlcipher(const std::string& dbPath, const std::string& statements, const std::string& scratch) {
    // Both files sit in the scratch folder and are overwritten on every call.
    const std::string input = scratch + "/input.sql", output = scratch + "/output.txt";
    std::ofstream(input) << statements;
    // The child sends standard input from the statements file and both output streams to one file,
    // then runs the tool in batch mode. If exec fails, _exit(127) leaves without running the
    // parent's exit handlers, and the output stays empty so the callers' find checks fail.
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(input.c_str(), O_RDONLY), out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execlp("sqlcipher", "sqlcipher", "-batch", dbPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The exit status is not checked; callers judge by the text, and any error text from the tool
    // is in it.
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pool is closed first so the tool has the file to itself. Each run starts a new tool process,
// so the key statements lead every statement list.
TEST_F(NewPool, CommandLineToolSeesTheSchema) {
    db_->Close();
    db_.reset();
    const std::string key = tktest::CipherKeyStatements(modBase::DatabasePassword);
    const std::string tables = runSqlcipher(
        path_, key + "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'tbl%' ORDER BY name;\n",
        scratch_.path().string());
    // Searching for the name plus a line end matches whole output lines only.
    for (const auto& [table, columns] : kTables) EXPECT_NE(tables.find(table + "\n"), std::string::npos) << table;

    // SQLite's foreign_key_list prints id|seq|table|from|to|on_update|on_delete|match, so each
    // expected string is the middle run of one key's line.
    struct Case {
        std::string child, expected;  // "parent|from|to|on_update|on_delete" of one foreign key
    };
    const std::vector<Case> relations = {
        {"tblPicks", "tblMembers|MemID|MemID|CASCADE|CASCADE"},
        {"tblPicks", "tblSchedule|WeekID|WeekID|CASCADE|CASCADE"},
        {"tblWeek", "tblMembers|MemID|MemID|CASCADE|CASCADE"},
        {"tblSeason", "tblMembers|MemID|MemID|CASCADE|CASCADE"},
        {"tblRunAway", "tblMembers|MemID|MemID|CASCADE|CASCADE"},
        {"tblRunHome", "tblMembers|MemID|MemID|CASCADE|CASCADE"},
        {"tblGames", "tblTeams|AwayID|TeamID|CASCADE|CASCADE"},
        {"tblGames", "tblTeams|HomeID|TeamID|CASCADE|CASCADE"},
        {"tblResults", "tblTeams|TeamID|TeamID|CASCADE|CASCADE"},
        {"tblResults", "tblSchedule|WeekID|WeekID|CASCADE|CASCADE"},
    };
    for (const auto& r : relations) {
        const std::string keys =
            runSqlcipher(path_, key + "PRAGMA foreign_key_list(" + r.child + ");\n", scratch_.path().string());
        EXPECT_NE(keys.find(r.expected), std::string::npos) << r.child << ":\n" << keys;
    }

    const std::string member = runSqlcipher(path_, key + "SELECT MemID, Member, Security, Active FROM tblMembers;\n",
                                            scratch_.path().string());
    // The tool shows the raw stored values, so Active true appears as -1.
    EXPECT_NE(member.find("1|Pool Administrator|0|-1\n"), std::string::npos) << member;
}

// ---- line rules, on scripts of their own --------------------------------------

struct ScriptRun {
    // CreateSchema's result for the script.
    bool created = false;
    // Set only when the schema was created, since InitializeDatabase is not tried otherwise.
    bool initialized = false;
    // The messages shown during both steps, in order.
    std::vector<std::string> messages;
};

// Every run rewrites the same script.tkb but builds pool1.fdb, pool2.fdb and so on, so no run
// meets an earlier run's file.
class ScriptRules : public ::testing::Test {
protected:
    ScriptRun Run(const std::string& script) {
        const std::string scriptPath = (scratch_ / "script.tkb").string();
        std::ofstream(scriptPath, std::ios::binary) << script;
        path_ = (scratch_ / ("pool" + std::to_string(++runs_) + ".fdb")).string();
        // Collects only the messages shown while this capture is alive, that is, during this run's
        // two steps.
        MessageLog capture;
        frmNew form;
        form.SchemaScript(scriptPath);
        ScriptRun run;
        run.created = form.CreateSchema(path_);
        if (run.created) run.initialized = form.InitializeDatabase(path_);
        run.messages = capture.messages;
        return run;
    }
    // Opens the pool of the latest Run.
    std::shared_ptr<dao::Database> Open() { return openPool(path_); }

    tktest::ScratchDir scratch_{"tk-script"};
    std::string path_;
    int runs_ = 0;
};

// Holds only the tblVersion and tblMembers columns the first rows are written into, which is
// enough for InitializeDatabase to succeed. Each addtablefield line has six colons.
constexpr const char* kMinimalOptions =
    "opentable:tblVersion\n"
    "addtablefield:Program:dbText:20:True::\n"
    "addtablefield:Version:dbInteger::::0\n"
    "addtablefield:Title:dbText:32:True::\n"
    "addtablefield:WeekStandings:dbText:50:True::\n"
    "addtablefield:SeasonStandings:dbText:50:True::\n"
    "closetable\n"
    "opentable:tblMembers\n"
    "addtablefield:MemID:dbLong:::-1:\n"
    "addtablefield:Member:dbText:32:True::\n"
    "addtablefield:Security:dbInteger::::3\n"
    "closetable\n";

// Each case adds one bad line to a sound script. The run must stop with created false and exactly
// one message, the error text, starting with "Error #".
TEST_F(ScriptRules, FailingLinesStopTheRunWithTheErrorShown) {
    struct Case {
        const char* what;
        std::string tail;  // appended to a script that is sound so far
    };
    // A field needs six colons, a type the parser knows, and a size when it is text. An index
    // needs a true or false value and existing fields. A relation's tables must already be
    // appended, and a table name cannot be used twice.
    const std::vector<Case> cases = {
        {"five colons", "opentable:tblMore\naddtablefield:Extra:dbLong:::\nclosetable\n"},
        {"a type not in the table", "opentable:tblMore\naddtablefield:Extra:dbCurrency:::0:\nclosetable\n"},
        {"a text field without a size", "opentable:tblMore\naddtablefield:Extra:dbText::True::\nclosetable\n"},
        {"a Boolean that is none", "openindex:Key:Maybe:True\n"},
        {"an index on a missing field", "openindex:Key:False:False\naddindexfield:Nothing\ncloseindex\n"},
        {"a relation to a table not appended",
         "openrelation:R:tblNowhere:tblMembers\naddrelationship:MemID:MemID\ncloserelation\n"},
        {"a second table of the same name", "opentable:tblMembers\naddtablefield:X:dbLong::::\nclosetable\n"},
    };
    for (const auto& c : cases) {
        const auto run = Run(std::string(kMinimalOptions) + c.tail);
        EXPECT_FALSE(run.created) << c.what;
        ASSERT_EQ(run.messages.size(), 1u) << c.what;
        EXPECT_TRUE(run.messages[0].starts_with("Error #")) << c.what << ": " << run.messages[0];
    }
}

// Lines starting with two backslashes are comments, and blank lines are skipped. As this test
// shows, OpenTable in capitals, droptable and closeQuery are not taken as commands. The schema is
// built with no tables, and InitializeDatabase then fails with one error.
TEST_F(ScriptRules, OnlyCommentsBlanksAndUnknownCommandsMakeAnEmptyPool) {
    const auto run = Run("\\\\ a comment\n\n   \nOpenTable:tblVersion\ndroptable:tblVersion\ncloseQuery\n");
    EXPECT_TRUE(run.created);
    EXPECT_FALSE(run.initialized);  // there is no tblVersion to write into
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].starts_with("Error #"));
}

// Every line end becomes "  \r\n  ", so each line has blanks on both sides and a Windows line end;
// both steps must still succeed with no messages.
TEST_F(ScriptRules, LinesAreTrimmedAndWindowsLineEndsAccepted) {
    std::string script = "   \\\\ indented comment\r\n";
    for (char c : std::string(kMinimalOptions)) script += c == '\n' ? std::string("  \r\n  ") : std::string(1, c);
    const auto run = Run(script);
    EXPECT_TRUE(run.created);
    EXPECT_TRUE(run.initialized);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
}

// Inside a query block, comment lines are dropped and the remaining lines are joined with one
// space. Colons are not separators there, and closequery ends the block even with blanks around
// it. CloseQuery in other letter case stays SQL text. A block still open at the end of the script
// is not saved, yet the schema counts as created.
TEST_F(ScriptRules, QueryBlocks) {
    const auto run = Run(std::string(kMinimalOptions) +
                         "openquery:qryKept\n"
                         "SELECT Member FROM tblMembers\n"
                         "\\\\ skipped inside the block too\n"
                         "WHERE Member <> 'a:b'\n"
                         "   closequery   \n"
                         "openquery:qryCapital\n"
                         "SELECT Member AS\n"
                         "CloseQuery\n"
                         "FROM tblMembers\n"
                         "closequery\n"
                         "opentable:tblAfter\n"  // inside no block: a real command again
                         "addtablefield:ID:dbLong:::-1:\n"
                         "closetable\n"
                         "openquery:qryNeverClosed\n"
                         "SELECT 1\n");
    // The first message, if any, is shown so a failing parse explains itself.
    ASSERT_TRUE(run.created) << (run.messages.empty() ? "" : run.messages.front());
    auto db = Open();
    EXPECT_EQ(db->QueryDefSQL("qryKept"), "SELECT Member FROM tblMembers WHERE Member <> 'a:b'");
    EXPECT_EQ(db->QueryDefSQL("qryCapital"), "SELECT Member AS CloseQuery FROM tblMembers");
    EXPECT_NO_THROW(db->OpenRecordset("tblAfter", dao::dbOpenTable));
    EXPECT_THROW(db->QueryDefSQL("qryNeverClosed"), vb::Error);
    db->Close();
}

// Only closetable appends a table; a second opentable drops the unfinished one without an error.
TEST_F(ScriptRules, AnUnclosedTableIsReplacedByTheNextOne) {
    const auto run = Run(std::string(kMinimalOptions) +
                         "opentable:tblDropped\naddtablefield:ID:dbLong:::-1:\n"
                         "opentable:tblKept\naddtablefield:ID:dbLong:::-1:\nclosetable\n");
    ASSERT_TRUE(run.created);
    auto db = Open();
    EXPECT_NO_THROW(db->OpenRecordset("tblKept", dao::dbOpenTable));
    EXPECT_THROW(db->OpenRecordset("tblDropped", dao::dbOpenTable), vb::Error);
    db->Close();
}

// With no script file, CreateSchema fails with a single message that starts with this error
// number.
TEST_F(ScriptRules, MissingScriptFails) {
    frmNew form;
    form.SchemaScript((scratch_ / "absent.tkb").string());
    MessageLog capture;
    EXPECT_FALSE(form.CreateSchema((scratch_ / "x.fdb").string()));
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_TRUE(capture.messages[0].starts_with("Error #53: ")) << capture.messages[0];
}

// ---- the file appears at its path only when whole ---------------------------------

std::string fileBytes(const std::string& path) {
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names are sorted so the comparison does not depend on directory order.
std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The old bytes at the path must outlive three kinds of failure: a bad script line, a schema
// without tblVersion (where only InitializeDatabase fails), and a form dropped before any first
// rows. After each, the folder must hold only the old pool and the script.
TEST(NewPoolFile, AppearsOnlyWhenWholeAndAFailureKeepsTheOldFile) {
    tktest::ScratchDir dir("tk-newfile");
    const std::string path = (dir / "pool.fdb").string();
    const std::string scriptPath = (dir / "script.tkb").string();
    std::ofstream(path, std::ios::binary) << "the old pool";
    struct Case {
        const char* what;
        std::string script;
        bool initialize;
    };
    const std::vector<Case> cases = {
        {"a failing script line", std::string(kMinimalOptions) + "opentable:tblMore\naddtablefield:X:dbLong:::\n",
         true},
        {"no tblVersion for the first rows", "opentable:tblOther\naddtablefield:ID:dbLong:::-1:\nclosetable\n", true},
        {"first rows never written", kMinimalOptions, false},
    };
    MessageLog capture;
    for (const auto& c : cases) {
        std::ofstream(scriptPath, std::ios::binary) << c.script;
        {
            // The form lives in its own block so its destructor has run before the folder is
            // checked; the third case depends on that to clear the built file.
            frmNew form;
            form.SchemaScript(scriptPath);
            // A failed CreateSchema skips InitializeDatabase; the third case skips it by its flag
            // even though the schema was built.
            if (form.CreateSchema(path) && c.initialize) {
                EXPECT_FALSE(form.InitializeDatabase(path)) << c.what;
            }
        }
        EXPECT_EQ(fileBytes(path), "the old pool") << c.what;
        EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"pool.fdb", "script.tkb"}))
            << c.what << ": the temporary file and its companions are gone";
    }

    std::ofstream(scriptPath, std::ios::binary) << kMinimalOptions;
    frmNew form;
    form.SchemaScript(scriptPath);
    ASSERT_TRUE(form.CreateSchema(path));
    // Between the two steps the old file is still untouched; only InitializeDatabase puts the new
    // pool at the path.
    EXPECT_EQ(fileBytes(path), "the old pool") << "nothing at the path before the first rows";
    ASSERT_TRUE(form.InitializeDatabase(path));
    auto db = openPool(path);
    // The administrator's row proves the file at the path is the new pool, not the old bytes.
    EXPECT_EQ(valueOf(*db, "SELECT Member FROM tblMembers WHERE MemID = 1").ToString(), "Pool Administrator");
    db->Close();
}

}  // namespace
