// The schema objects as the schema script uses them: field rules, relations
// with cascades, stored queries.
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

using DaoSchema = PoolFixture;

TEST_F(DaoSchema, DeletingAMemberCascadesToItsPicks) {
    auto db = Open();
    int32_t ann = AddMember(*db, "Ann");
    int32_t bob = AddMember(*db, "Bob");
    // Ann and Bob get one pick each in week 1.
    AddPick(*db, 1, ann, 3);
    AddPick(*db, 1, bob, 4);

    // A second open of the same file sees the cascade too.
    auto other = Open();
    // Ann is deleted through the second open. The first open then counts one pick left, Bob's, so
    // the cascade removed only the deleted member's picks.
    other->Execute("DELETE FROM tblMembers WHERE MemID = " + std::to_string(ann), dao::dbFailOnError);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblPicks"), 1);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblPicks WHERE MemID = " + std::to_string(bob)), 1);
}

TEST_F(DaoSchema, PicksOfAnUnknownMemberAreRefused) {
    auto db = Open();
    // No member 42 exists, so the relation refuses the pick.
    EXPECT_EQ(ErrorOf([&] { AddPick(*db, 1, 42, 1); }), dao::err::RelatedRecordRequired);
}

TEST_F(DaoSchema, FieldRulesGiveTheirOwnNumbers) {
    auto db = Open();
    struct Case {
        std::string member;
        int32_t expected;
    };
    // Lengths 0, 33 and 32: the empty name and the one over 32 characters each fail on their own
    // rule, and 32 is stored. The size is printed so a failing case can be told apart.
    for (const auto& c : {Case{"", dao::err::ZeroLengthNotAllowed}, Case{std::string(33, 'x'), dao::err::FieldTooSmall},
                          Case{std::string(32, 'x'), 0}}) {
        EXPECT_EQ(ErrorOf([&] { AddMember(*db, c.member); }), c.expected) << c.member.size();
    }
    // The refusal comes at the assignment of text to the numeric Winnings field, before any
    // Update.
    EXPECT_EQ(ErrorOf([&] {
                  auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
                  rs->AddNew();
                  rs->Fields("Member") = "Val";
                  rs->Fields("Winnings") = "not a number";
              }),
              dao::err::DataTypeConversion);
}

TEST_F(DaoSchema, DefinitionErrors) {
    auto db = Open();
    // The name differs from tblMembers only in case and still counts as taken.
    auto again = db->CreateTableDef("TBLMEMBERS");
    AddField(*again, "X", dao::dbLong);
    EXPECT_EQ(ErrorOf([&] { db->TableDefs.Append(again); }), dao::err::TableExists);

    auto td = db->CreateTableDef("tblOdd");
    AddField(*td, "A", dao::dbLong);
    // Field names within a table also clash without regard to case.
    EXPECT_EQ(ErrorOf([&] { AddField(*td, "a", dao::dbText, 10); }), dao::err::FieldDefinedTwice);
    // An index on B, a field the table does not have, is refused at once.
    EXPECT_EQ(ErrorOf([&] { AddIndex(*td, "ByB", false, false, {"B"}); }), dao::err::ItemNotFound);

    // The relation's primary table does not exist, so Append raises ObjectNotFound.
    auto rel = db->CreateRelation("Orphan", "tblNothing", "tblPicks", dao::dbRelationDeleteCascade);
    auto f = rel->CreateField("MemID");
    f->ForeignName("MemID");
    rel->Fields.Append(f);
    EXPECT_EQ(ErrorOf([&] { db->Relations.Append(rel); }), dao::err::ObjectNotFound);

    auto bad = db->CreateTableDef("tblBadDefault");
    AddField(*bad, "D", dao::dbLong, 0, true, "Now()");
    // A default of Now() is refused at Append, and the table is not created.
    EXPECT_EQ(ErrorOf([&] { db->TableDefs.Append(bad); }), dao::err::InvalidArgument);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("tblBadDefault", dao::dbOpenTable); }), dao::err::ObjectNotFound)
        << "a refused table leaves nothing behind";
}

TEST_F(DaoSchema, StoredQueriesKeepTheirTextAndRefuseBadOnes) {
    auto db = Open();
    const std::string text = "SELECT Member FROM tblMembers ORDER BY Member;";
    db->CreateQueryDef("qryMembers", text);
    // The stored text comes back unchanged, and the query's name is found without regard to case.
    EXPECT_EQ(db->QueryDefSQL("QRYMEMBERS"), text);
    EXPECT_NE(ErrorOf([&] { db->CreateQueryDef("qryBad", "SELECT FROM WHERE"); }), 0);
    // Text that does not parse is refused, and no query is left under its name.
    EXPECT_EQ(ErrorOf([&] { db->QueryDefSQL("qryBad"); }), dao::err::ItemNotFound);
}

}  // namespace
}  // namespace daotest
