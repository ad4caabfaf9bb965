// Taking members from another pool file: the versions accepted and the
// columns read for each, the members passed over, the per-week rows of the
// new members, the open pool itself as the source, sources that are no pool
// (one answer from both imports) or that this user may not read, and a
// failure part-way that leaves the pool as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;

constexpr const char* kWeekTables[] = {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"};

class ImportMembersTest : public frmMainTest {
protected:
    // Opens the pool file as the program's pool.
    void OpenAsPool(const std::string& path) {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        modBase::PoolDatabase = OpenFile(path);
    }
    void TearDown() override {
        if (modBase::PoolDatabase) modBase::PoolDatabase->Close();
        frmMainTest::TearDown();
    }

    // A pool of the given version text (empty: no version) whose members
    // table has the columns of that version: Level instead of Security
    // before version 4, no Mail before 5. Its members: the administrator
    // (renamed), Dave (level 1, mail, padded password and notes), "bob" (the
    // receiving pool's Bob in other letters), Zed and ZED.
    std::string Source(const std::string& version, const std::string& name = "source.fdb") {
        const std::string path = NewPool(name);
        {
            auto db = OpenFile(path);
            db->Execute("UPDATE tblMembers SET Member='Boss' WHERE MemID=1;", dao::dbFailOnError);
            db->Execute(
                "INSERT INTO tblMembers (Member, Security, Mail, Password, Notes) VALUES "
                "('Dave', 1, 'dave@example.org', '  Pw9  ', '  likes ties  ');",
                dao::dbFailOnError);
            for (const char* member : {"bob", "Zed"})
                db->Execute(std::string("INSERT INTO tblMembers (Member, Security) VALUES ('") + member + "', 2);",
                            dao::dbFailOnError);
            db->Close();
        }
        // The second spelling of Zed gets past the source's own unique index.
        RawSql(path, "DROP INDEX [tblMembers.NameKey];");
        Execute(path, "INSERT INTO tblMembers (Member, Security) VALUES ('ZED', 2);");
        const double v = version.empty() ? 0 : std::stod(version);
        RawSql(path, version.empty() ? "UPDATE tblVersion SET Version=NULL;"
                                     : "UPDATE tblVersion SET Version=" + version + ";");
        if (v < 5) {
            // The members table as those versions made it.
            const std::string columns = v < 4 ? "Security AS Level" : "Security";
            RawSql(path, "CREATE TABLE old AS SELECT MemID, Member, Password, " + columns +
                             ", Notes FROM tblMembers ORDER BY MemID; DROP TABLE tblMembers; "
                             "ALTER TABLE old RENAME TO tblMembers;");
        }
        return path;
    }

    int32_t Count(const std::string& sql) {
        return modBase::PoolDatabase->OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).Value().ToLong();
    }
    int32_t Members() { return Count("SELECT Count(*) FROM tblMembers"); }
    int32_t WeekRows(const std::string& member) {
        int32_t rows = 0;
        for (const char* table : kWeekTables)
            rows += Count(std::string("SELECT Count(*) FROM ") + table + " INNER JOIN tblMembers ON tblMembers.MemID=" +
                          table + ".MemID WHERE Member='" + member + "'");
        return rows;
    }
    vb::Variant Column(const std::string& member, const std::string& column) {
        auto rs = modBase::PoolDatabase->OpenRecordset(
            "SELECT " + column + " FROM tblMembers WHERE Member='" + member + "'", dao::dbOpenSnapshot);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
};

TEST_F(ImportMembersTest, VersionsDecideWhetherAndWhichColumnsAreRead) {
    struct Case {
        const char* version;
        bool accepted;
        bool mail;
    };
    const Case cases[] = {{"3", true, false},     {"4", true, false},     {"5", true, true},    {"6", true, true},
                          {"7", false, false},    {"2002", false, false}, {"2003", true, true}, {"2023", true, true},
                          {"2024", false, false}, {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("version '") + c.version + "'");
        const std::string pool = FixturePool(std::string("pool") + c.version + ".fdb");
        OpenAsPool(pool);
        const std::string source = Source(c.version, std::string("src") + c.version + ".fdb");
        const int32_t before = Members();
        messages.clear();
        EXPECT_EQ(modBase::ImportMembersFromDB(source), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(messages, std::vector<std::string>{"Unable to import members from this version."});
            EXPECT_EQ(Members(), before);
        } else {
            EXPECT_TRUE(messages.empty()) << messages.front();
            // Dave, Zed; not Boss (member 1), bob (Bob is there) or ZED (Zed came first).
            EXPECT_EQ(Members(), before + 2);
            EXPECT_EQ(Column("Dave", "Security").ToLong(), 1);  // from Level before version 4
            EXPECT_EQ(Column("Dave", "Mail").IsNull(), !c.mail);
            if (c.mail) {
                EXPECT_EQ(Column("Dave", "Mail").Text(), "dave@example.org");
            }
            EXPECT_EQ(Column("Dave", "Password").Text(), "Pw9");
            EXPECT_EQ(Column("Dave", "Notes").Text(), "likes ties");
            EXPECT_EQ(Column("Dave", "Active").ToBool(), true);  // the schema's default
            EXPECT_TRUE(Column("Boss", "MemID").IsNull());
            EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers WHERE Member='Zed'"), 1);
        }
        modBase::PoolDatabase->Close();
        modBase::PoolDatabase.reset();
    }
}

TEST_F(ImportMembersTest, NewMembersGetFiveRowsPerWeekAndASecondImportAddsNobody) {
    OpenAsPool(FixturePool());  // weeks 1 and 9
    const std::string source = Source("2023");
    ASSERT_TRUE(modBase::ImportMembersFromDB(source));
    EXPECT_EQ(WeekRows("Dave"), 5 * 2);
    EXPECT_EQ(WeekRows("Zed"), 5 * 2);
    EXPECT_EQ(WeekRows("Bob"), 5 * 2);  // an existing member is not given rows again

    const int32_t members = Members();
    const int32_t rows = Count("SELECT Count(*) FROM tblPicks");
    EXPECT_TRUE(modBase::ImportMembersFromDB(source));
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks"), rows);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ImportMembersTest, APoolWithoutWeeksGetsMembersWithoutWeekRows) {
    OpenAsPool(NewPool("empty.fdb"));
    ASSERT_TRUE(modBase::ImportMembersFromDB(Source("2023")));
    EXPECT_FALSE(Column("Dave", "MemID").IsNull());
    EXPECT_EQ(WeekRows("Dave"), 0);
}

TEST_F(ImportMembersTest, ARowAUniqueIndexRefusesIsLeftOutAndTheNextFollows) {
    const std::string pool = FixturePool();
    // Addresses are unique in this pool: Dave's is Bob's already.
    RawSql(pool, "CREATE UNIQUE INDEX MailKey ON tblMembers (Mail);");
    OpenAsPool(pool);
    const std::string source = Source("2023");
    Execute(source, "UPDATE tblMembers SET Mail='bob@example.org' WHERE Member='Dave';");
    EXPECT_TRUE(modBase::ImportMembersFromDB(source));
    EXPECT_TRUE(Column("Dave", "MemID").IsNull());
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks WHERE MemID NOT IN (SELECT MemID FROM tblMembers)"), 0);
    EXPECT_FALSE(Column("Zed", "MemID").IsNull());
    EXPECT_EQ(WeekRows("Zed"), 5 * 2);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ImportMembersTest, TheOpenPoolItselfAddsNobody) {
    OpenAsPool(FixturePool());
    const int32_t members = Members();
    const int32_t rows = Count("SELECT Count(*) FROM tblPicks");
    EXPECT_TRUE(modBase::ImportMembersFromDB(modBase::PoolDatabase->Name()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks"), rows);
    // The pool is still open and usable.
    modBase::PoolDatabase->Execute("UPDATE tblMembers SET Notes='x' WHERE MemID=1;", dao::dbFailOnError);
}

// The member and the team import give one answer for one bad source, and
// write nothing.
TEST_F(ImportMembersTest, BothImportsGiveOneAnswerForASourceThatIsNoPool) {
    const std::string pool = FixturePool();
    OpenAsPool(pool);
    const int32_t members = Members();
    const int32_t teams = Count("SELECT Count(*) FROM tblTeams");
    const std::string text = (dir_ / "notes.txt").string();
    WriteBytes(text, "not a pool at all\n");
    const std::string otherKey = Source("2023", "otherkey.fdb");
    {
        auto db = OpenFile(otherKey);
        db->NewPassword(modBase::DatabasePassword, "OTHERK");
        db->Close();
    }
    const std::string otherKeyBytes = ReadBytes(otherKey);
    const std::string noTable = Source("2023", "notable.fdb");
    RawSql(noTable, "DROP TABLE tblVersion;");
    const std::string noTeams = Source("2023", "noteams.fdb");
    RawSql(noTeams, "DROP TABLE tblResults; DROP TABLE tblGames; DROP TABLE tblTeams; DROP TABLE tblMembers;");

    const std::string notPool = "This file is not in the proper database format.  Operation failed.";
    const std::pair<std::string, std::string> cases[] = {
        {text, notPool},
        {otherKey, "The file '" + otherKey + "' cannot be read as a pool.  " + modBase::kAnotherPasswordText},
        {noTable, notPool},
        {noTeams, notPool},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(source);
        messages.clear();
        EXPECT_FALSE(modBase::ImportMembersFromDB(source));
        EXPECT_FALSE(modBase::ImportTeamsFromDB(pool, source));
        EXPECT_EQ(messages, (std::vector<std::string>{message, message}));
        EXPECT_EQ(Members(), members);
        EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams"), teams);
    }
    EXPECT_EQ(ReadBytes(text), "not a pool at all\n");
    EXPECT_EQ(ReadBytes(otherKey), otherKeyBytes);
}

// The whole import is one change: a failure at the last member takes back
// every member and row before it.
TEST_F(ImportMembersTest, AFailurePartWayLeavesThePoolAsItWas) {
    const std::string pool = FixturePool();
    RawSql(pool,
           "CREATE TRIGGER refuse BEFORE INSERT ON tblRunHome WHEN (SELECT Member FROM tblMembers WHERE "
           "MemID=NEW.MemID)='Zed' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    OpenAsPool(pool);
    const int32_t members = Members();
    const int32_t rows = Count("SELECT Count(*) FROM tblPicks");
    EXPECT_FALSE(modBase::ImportMembersFromDB(Source("2023")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 7), "Error #");
    EXPECT_EQ(Members(), members);
    EXPECT_TRUE(Column("Dave", "MemID").IsNull());
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks"), rows);
    EXPECT_FALSE(dao::DBEngine::Workspaces(0)->InTransaction());
}

TEST_F(ImportMembersTest, ASourceThisUserMayNotReadIsNamedSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    OpenAsPool(FixturePool());
    const std::string source = Source("2023");
    ASSERT_EQ(::chmod(source.c_str(), 0), 0);
    EXPECT_FALSE(modBase::ImportMembersFromDB(source));
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to open this file due to system incompatibilities."});
}

}  // namespace
