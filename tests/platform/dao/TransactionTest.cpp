// The workspace transaction, its nested levels and their guard, and
// Execute's fail-on-error option.
#include <functional>
#include <optional>

#include "platform/dao/Transaction.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

using DaoTransaction = PoolFixture;

// A second database opened on the same workspace joins its transaction. One Rollback undoes the
// update and the inserts in both files, and with no level left, CommitTrans and Rollback each
// report NoTransaction.
TEST_F(DaoTransaction, RollbackUndoesEveryDatabaseOfTheWorkspace) {
    std::string secondPath = (dir_ / "second.tkp").string();
    {
        auto second = ws().CreateDatabase(secondPath, kLocale, dao::dbEncrypt);
        BuildSchema(*second);
    }
    auto db = Open();
    auto second = ws().OpenDatabase(secondPath, false, false, kConnect);
    AddMember(*db, "Kept");

    ws().BeginTrans();
    db->Execute("UPDATE tblMembers SET Winnings = 99", dao::dbFailOnError);
    AddMember(*db, "Dropped");
    AddMember(*second, "Dropped too");
    ws().Rollback();

    // Kept is the only row and its Winnings is 0 again, so the UPDATE to 99 was undone along with
    // the inserts.
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 0"), 1);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1);
    EXPECT_EQ(CountRows(*second, "SELECT * FROM tblMembers"), 0);
    EXPECT_EQ(ErrorOf([&] { ws().CommitTrans(); }), dao::err::NoTransaction);
    EXPECT_EQ(ErrorOf([&] { ws().Rollback(); }), dao::err::NoTransaction);
}

// The names in tblMembers, in key order.
std::vector<std::string> Names(dao::Database& db) {
    std::vector<std::string> names;
    auto rs = db.OpenRecordset("SELECT Member FROM tblMembers ORDER BY MemID", dao::dbOpenSnapshot);
    // Fields(0) is Member, the only column selected; an empty table gives an empty vector.
    for (; !rs->Eof(); rs->MoveNext()) names.push_back(rs->Fields(0).Value().Text());
    return names;
}
using Names_ = std::vector<std::string>;

TEST_F(DaoTransaction, InnerLevelsAreSavepointsOfTheOuterTransaction) {
    auto db = Open();
    std::string secondPath = (dir_ / "second.tkp").string();
    {
        auto second = ws().CreateDatabase(secondPath, kLocale, dao::dbEncrypt);
        BuildSchema(*second);
    }
    auto second = ws().OpenDatabase(secondPath, false, false, kConnect);
    // Another copy's view of the file: it sees only what the outermost commit wrote.
    dao::Workspace other;
    auto outside = other.OpenDatabase(path_, false, true, kConnect);

    // A committed inner level goes with its outer level's rollback.
    ws().BeginTrans();
    AddMember(*db, "Outer");
    ws().BeginTrans();
    AddMember(*db, "Inner");
    AddMember(*second, "Joined inside");  // a file first written at the inner level
    // Committing the inner level only hands its work to the outer level. db shows both rows while
    // outside sees none, and the outer Rollback then removes them and the row in second.
    ws().CommitTrans();
    EXPECT_EQ(Names(*db), (Names_{"Outer", "Inner"}));
    EXPECT_TRUE(Names(*outside).empty());
    ws().Rollback();
    EXPECT_TRUE(Names(*db).empty());
    EXPECT_TRUE(Names(*second).empty());

    // A rolled-back inner level keeps the outer level's work, before and after it.
    ws().BeginTrans();
    AddMember(*db, "Before");
    ws().BeginTrans();
    db->Execute("UPDATE tblMembers SET Winnings = 7", dao::dbFailOnError);
    AddMember(*db, "Undone");
    AddMember(*second, "Undone too");
    // Rolling back the inner level undoes the UPDATE to 7 and both Undone rows, but keeps Before.
    // The outer commit then publishes Before and After with Winnings still 0, hence two rows.
    ws().Rollback();
    AddMember(*db, "After");
    ws().CommitTrans();
    EXPECT_EQ(Names(*outside), (Names_{"Before", "After"}));
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 0"), 2);
    EXPECT_TRUE(Names(*second).empty());
    EXPECT_FALSE(ws().InTransaction());
}

TEST_F(DaoTransaction, FiveLevelsNestAndASixthIsRefused) {
    auto db = Open();
    for (int level = 1; level <= 5; ++level) {
        ws().BeginTrans();
        AddMember(*db, "Level " + std::to_string(level));
    }
    // The refused sixth BeginTrans leaves the level at 5.
    EXPECT_EQ(ErrorOf([&] { ws().BeginTrans(); }), dao::err::TooManyTransactions);
    EXPECT_EQ(ws().TransactionLevel(), 5);
    // Level 5's row goes, level 4 commits into 3, and level 3's rollback removes Level 3 and Level
    // 4. The last two commits then write Level 1 and Level 2.
    ws().Rollback();  // level 5
    ws().CommitTrans();
    ws().Rollback();  // level 3 takes level 4's work with it
    ws().CommitTrans();
    ws().CommitTrans();
    EXPECT_EQ(Names(*db), (Names_{"Level 1", "Level 2"}));
    EXPECT_EQ(ErrorOf([&] { ws().CommitTrans(); }), dao::err::NoTransaction);
}

TEST_F(DaoTransaction, GuardsNestAndRollBackWhatTheyDidNotCommit) {
    auto db = Open();
    {
        // A guard begins a level when built, and leaving its scope without Commit rolls that level
        // back.
        dao::TransactionGuard outer(ws());
        AddMember(*db, "Kept");
        {
            dao::TransactionGuard inner(ws());
            AddMember(*db, "Dropped");
        }  // left without Commit: only the inner work goes
        {
            dao::TransactionGuard inner(ws());
            AddMember(*db, "Handed on");
            ws().BeginTrans();  // a level left open inside is undone, never committed
            AddMember(*db, "Left open");
            inner.Commit();
        }
        // Both the inner guard's level and the one begun above it are closed, leaving only outer's
        // level.
        EXPECT_EQ(ws().TransactionLevel(), 1);
        outer.Commit();
    }
    EXPECT_EQ(Names(*db), (Names_{"Kept", "Handed on"}));
    {
        // outer is never committed here, so its end rolls back Never along with whatever the inner
        // commit handed to it.
        dao::TransactionGuard outer(ws());
        dao::TransactionGuard inner(ws());
        AddMember(*db, "Never");
        ws().BeginTrans();
        inner.Commit();
    }
    EXPECT_FALSE(ws().InTransaction());
    EXPECT_EQ(Names(*db), (Names_{"Kept", "Handed on"}));
}

// A guard inside another ends its own level once: whatever ends it a second
// time is refused and leaves the enclosing transaction open with its work.
TEST_F(DaoTransaction, AGuardRefusesASecondEndAndKeepsTheEnclosingLevel) {
    auto db = Open();
    using End = std::function<void(dao::TransactionGuard&)>;
    const End commit = [](dao::TransactionGuard& g) { g.Commit(); };
    const End rollback = [](dao::TransactionGuard& g) { g.Rollback(); };
    // Ends the guard's level through the workspace rather than through the guard.
    const End byHand = [this](dao::TransactionGuard&) { ws().Rollback(); };
    // An empty function: the loop checks it and destroys the guard instead of calling it.
    const End goes;  // the guard only goes out of scope
    struct Case {
        const char* what;
        End first, second;
        // The enclosing code begins a level of its own at the guard's depth
        // before the guard's second end, which must leave it open too.
        bool levelBegunAgain = false;
    };
    const Case cases[] = {
        {"a second commit", commit, commit},
        {"a rollback after the commit", commit, rollback},
        {"a second rollback", rollback, rollback},
        {"a commit after the rollback", rollback, commit},
        {"a commit after its level was ended by hand", byHand, commit},
        {"a second commit once another level is open at its depth", commit, commit, true},
        {"a rollback after the rollback, another level open at its depth", rollback, rollback, true},
        {"a commit after its level was ended by hand and another begun at its depth", byHand, commit, true},
        {"a rollback after its level was ended by hand and another begun at its depth", byHand, rollback, true},
        {"its going after its level was ended by hand and another begun at its depth", byHand, goes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            dao::TransactionGuard outer(ws());
            AddMember(*db, "Outer");
            {
                // optional lets the goes case destroy the guard with reset at a chosen point,
                // before the level check.
                std::optional<dao::TransactionGuard> inner(std::in_place, ws());
                AddMember(*db, "Inner");
                c.first(*inner);
                if (c.levelBegunAgain) ws().BeginTrans();
                // The level expected after the second end is outer's, plus the one begun again at
                // the guard's depth.
                const int32_t open = c.levelBegunAgain ? 2 : 1;
                if (c.second) {
                    EXPECT_EQ(ErrorOf([&] { c.second(*inner); }), dao::err::NoTransaction);
                } else {
                    inner.reset();
                }
                EXPECT_EQ(ws().TransactionLevel(), open) << "the levels around and beside it are still open";
                // The test began this level itself, so it closes it to return to outer's level
                // before the assert.
                if (c.levelBegunAgain) ws().Rollback();
            }
            ASSERT_EQ(ws().TransactionLevel(), 1);
            AddMember(*db, "After");
            // Rolling back outer discards Outer, After and anything inner committed. An empty
            // table then shows that no second end committed or ended outer's level, and each case
            // starts from an empty table.
            outer.Rollback();
        }
        EXPECT_FALSE(ws().InTransaction());
        EXPECT_TRUE(Names(*db).empty()) << "nothing was written before the enclosing level's rollback";
    }
}

// A record found by Seek before BeginTrans is edited, and another is added, through the same
// recordset. Rollback undoes both, and the recordset still takes a second edit that commits.
TEST_F(DaoTransaction, RecordPositionedBeforeBeginTransIsEditedInsideIt) {
    auto db = Open();
    int32_t ann = AddMember(*db, "Ann");
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", ann);

    ws().BeginTrans();
    rs->Edit();
    rs->Fields("Winnings") = 12.5;
    rs->Update();
    rs->AddNew();
    rs->Fields("Member") = "Bob";
    rs->Update();
    ws().Rollback();

    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 0"), 1);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1);

    ws().BeginTrans();
    rs->Edit();
    rs->Fields("Winnings") = 12.5;
    rs->Update();
    ws().CommitTrans();
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 12.5"), 1);
}

// Open() twice gives two handles on path_ in one workspace. Both inserts commit together, giving
// two rows.
TEST_F(DaoTransaction, TwoOpensOfOneFileShareTheTransaction) {
    auto first = Open();
    auto again = Open();
    ws().BeginTrans();
    first->Execute("INSERT INTO tblMembers (Member) VALUES ('Ann')", dao::dbFailOnError);
    AddMember(*again, "Bob");  // would wait for the first open's lock if they did not share
    ws().CommitTrans();
    EXPECT_EQ(CountRows(*first, "SELECT * FROM tblMembers"), 2);
}

TEST_F(DaoTransaction, FailOnErrorUndoesTheWholeStatementWithoutItFailingRowsArePassedOver) {
    auto db = Open();
    AddMember(*db, "Ann");
    AddMember(*db, "Bob");
    const std::string rename = "UPDATE tblMembers SET Member = 'Same'";

    // With dbFailOnError, the clash on the second row fails the whole UPDATE, so no row keeps
    // Same.
    EXPECT_EQ(ErrorOf([&] { db->Execute(rename, dao::dbFailOnError); }), dao::err::DuplicateKey);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Member = 'Same'"), 0);

    // Without the option the first row is renamed and the clashing row is skipped with no error,
    // so RecordsAffected counts 1.
    EXPECT_EQ(ErrorOf([&] { db->Execute(rename); }), 0);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Member = 'Same'"), 1);
    EXPECT_EQ(db->RecordsAffected(), 1);
}

TEST_F(DaoTransaction, StatementErrorsAreReportedWithOrWithoutTheOption) {
    auto db = Open();
    // Execute reports an error without dbFailOnError for an UPDATE of a missing table and for a
    // SELECT alike.
    EXPECT_NE(ErrorOf([&] { db->Execute("UPDATE tblNothing SET X = 1"); }), 0);
    EXPECT_NE(ErrorOf([&] { db->Execute("SELECT * FROM tblMembers"); }), 0);
}

}  // namespace
}  // namespace daotest
