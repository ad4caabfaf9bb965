// The workspace transaction and Execute's fail-on-error option.
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

using DaoTransaction = PoolFixture;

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

    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Winnings = 0"), 1);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1);
    EXPECT_EQ(CountRows(*second, "SELECT * FROM tblMembers"), 0);
    EXPECT_EQ(ErrorOf([&] { ws().CommitTrans(); }), dao::err::NoTransaction);
    EXPECT_EQ(ErrorOf([&] { ws().Rollback(); }), dao::err::NoTransaction);
}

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

    EXPECT_EQ(ErrorOf([&] { db->Execute(rename, dao::dbFailOnError); }), dao::err::DuplicateKey);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Member = 'Same'"), 0);

    EXPECT_EQ(ErrorOf([&] { db->Execute(rename); }), 0);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers WHERE Member = 'Same'"), 1);
    EXPECT_EQ(db->RecordsAffected(), 1);
}

TEST_F(DaoTransaction, StatementErrorsAreReportedWithOrWithoutTheOption) {
    auto db = Open();
    EXPECT_NE(ErrorOf([&] { db->Execute("UPDATE tblNothing SET X = 1"); }), 0);
    EXPECT_NE(ErrorOf([&] { db->Execute("SELECT * FROM tblMembers"); }), 0);
}

}  // namespace
}  // namespace daotest
