// Table recordsets: identities, Seek on the named indexes, order, moves and
// the engine errors the program passes over or reports.
#include "tests/platform/dao/DaoTestUtil.h"

#include <algorithm>
#include <utility>

namespace daotest {
namespace {

using DaoRecordset = PoolFixture;

// AddNew puts the new identity and the field defaults into the buffer at once, so on an empty
// table MemID reads 1 and Active reads true before Update stores the row.
TEST_F(DaoRecordset, NewIdentityIsReadableBeforeUpdateAndNeverReused) {
    auto db = Open();
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->AddNew();
    EXPECT_EQ(rs->Fields("MemID").Value().ToLong(), 1);
    EXPECT_TRUE(rs->Fields("Active").Value().ToBool()) << "defaults show in the new record";
    rs->Fields("Member") = "Ann";
    rs->Update();

    // AddMember returns the identity given: Bob takes 2, and after Bob is deleted Cy still gets 3,
    // so the counter keeps its highest value and is not worked out again from the rows left.
    EXPECT_EQ(AddMember(*db, "Bob"), 2);
    db->Execute("DELETE FROM tblMembers WHERE MemID = 2", dao::dbFailOnError);
    EXPECT_EQ(AddMember(*db, "Cy"), 3) << "the deleted last identity is not handed out again";

    // A cancelled AddNew gives its lock back: another add still works.
    rs->AddNew();
    rs->CancelUpdate();
    EXPECT_EQ(AddMember(*db, "Dee"), 4);
    // After CancelUpdate no AddNew or Edit is pending, so assigning a field raises
    // UpdateWithoutEdit and does not start a new one.
    EXPECT_EQ(ErrorOf([&] { rs->Fields("MemID") = 9; }), dao::err::UpdateWithoutEdit);
}

TEST_F(DaoRecordset, SeekFindsCompositeKeysInIndexOrder) {
    auto db = Open();
    int32_t ann = AddMember(*db, "Ann");
    int32_t bob = AddMember(*db, "Bob");
    // Ann is 1 and Bob is 2. The picks go in as (2,1), (1,2), (1,1), out of key order, so a result
    // that followed the order of insertion would show up here.
    AddPick(*db, 2, ann, 7);
    AddPick(*db, 1, bob, 5);
    AddPick(*db, 1, ann, 3);

    auto rs = db->OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    // Seek takes the key values in the index's column order, week first and member second, so this
    // looks for (1,2).
    rs->Seek("=", 1, bob);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("NumSelections").Value().ToLong(), 5);
    // Index order is (1,1), (1,2), (2,1): the row after (1,2) is Ann's week-2 pick.
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("WeekID").Value().ToLong(), 2) << "after a seek the index order continues";

    // No pick (2,2) was added, so NoMatch is set and no row is current, which is why the field
    // read below raises.
    rs->Seek("=", 2, bob);
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(ErrorOf([&] { rs->Fields("NumSelections").Value(); }), dao::err::NoCurrentRecord);

    // No week-1 pick has a MemID of 99 or more, so ">=" goes on to the next key, (2,1).
    rs->Seek(">=", 1, 99);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("WeekID").Value().ToLong(), 2);
}

TEST_F(DaoRecordset, NameKeyIgnoresLetterCase) {
    auto db = Open();
    AddMember(*db, "Zoe");
    // The second name differs only in case and is refused as a duplicate, so NameKey compares
    // without case; the Seek below finds "Zoe" by "zoe" for the same reason.
    EXPECT_EQ(ErrorOf([&] { AddMember(*db, "ZOE"); }), dao::err::DuplicateKey);

    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->Index("NameKey");
    rs->Seek("=", "zoe");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Member").Value().ToString(), "Zoe");
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 1) << "the refused row is not stored";
}

TEST_F(DaoRecordset, SeekMisuseRaisesTheEngineErrors) {
    auto db = Open();
    auto table = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    // Seek before any Index call has no index to search; an unknown index name gives the number
    // 3800 the test expects.
    EXPECT_EQ(ErrorOf([&] { table->Seek("=", 1); }), dao::err::NoCurrentIndex);
    EXPECT_EQ(ErrorOf([&] { table->Index("NoSuchIndex"); }), 3800);
    auto dynaset = db->OpenRecordset("SELECT * FROM tblMembers", dao::dbOpenDynaset, dao::dbReadOnly);
    // Index is refused on a dynaset opened over SQL text.
    EXPECT_EQ(ErrorOf([&] { dynaset->Index("PrimaryKey"); }), dao::err::NotSupported);
}

TEST_F(DaoRecordset, TablesReadInKeyOrder) {
    auto db = Open();
    int32_t ann = AddMember(*db, "Ann");
    int32_t bob = AddMember(*db, "Bob");
    AddPick(*db, 2, ann, 0);
    AddPick(*db, 1, bob, 0);
    AddPick(*db, 1, ann, 0);

    auto rs = db->OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
    std::vector<std::pair<int32_t, int32_t>> keys;
    // No Index is set, yet the walk still comes out in primary key order, week first and then
    // member, not in the order the rows were added.
    for (; !rs->Eof(); rs->MoveNext())
        keys.emplace_back(rs->Fields("WeekID").Value().ToLong(), rs->Fields("MemID").Value().ToLong());
    EXPECT_EQ(keys, (std::vector<std::pair<int32_t, int32_t>>{{1, ann}, {1, bob}, {2, ann}}));
}

TEST_F(DaoRecordset, MovesOnEmptyAndPastTheEndRaise3021) {
    auto db = Open();
    auto empty = db->OpenRecordset("SELECT * FROM tblMembers", dao::dbOpenDynaset, dao::dbReadOnly);
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    // Each move is called through a member pointer on the empty dynaset, and all three must raise
    // the same error.
    for (auto move : {&dao::Recordset::MoveFirst, &dao::Recordset::MoveLast, &dao::Recordset::MoveNext})
        EXPECT_EQ(ErrorOf([&] { ((*empty).*move)(); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { empty->Fields("Member").Value(); }), dao::err::NoCurrentRecord);

    AddMember(*db, "Ann");
    AddMember(*db, "Bob");
    auto rs = db->OpenRecordset("SELECT * FROM tblMembers ORDER BY MemID", dao::dbOpenDynaset, dao::dbReadOnly);
    // RecordCount is read after MoveLast, where it counts both rows.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 2);
    // Moving on from the last row only reaches Eof; a second move past Eof is what raises.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
    // MovePrevious from Eof comes back to the last row, Bob, since the rows are ordered by MemID.
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Member").Value().ToString(), "Bob");
    // An unknown name already raises in Fields, before any Value is read.
    EXPECT_EQ(ErrorOf([&] { rs->Fields("NoSuchField"); }), dao::err::ItemNotFound);
}

TEST_F(DaoRecordset, ValuesComeBackWithTheirTypes) {
    auto db = Open();
    auto rs = db->OpenRecordset("tblSchedule", dao::dbOpenTable);
    rs->AddNew();
    rs->Fields("IsWeekOpen") = true;
    rs->Fields("StartDate") = vb::Date(45179.0);
    rs->Update();

    auto check =
        db->OpenRecordset("SELECT * FROM tblSchedule WHERE IsWeekOpen = -1", dao::dbOpenDynaset, dao::dbReadOnly);
    ASSERT_EQ(check->RecordCount(), 1) << "true is stored as -1";
    // Each Value keeps its column's type: Boolean for the Yes/No field, Date with the serial as
    // written, and Long for the identity.
    EXPECT_EQ(check->Fields("IsWeekOpen").Value().Type(), vb::VarType::Boolean);
    EXPECT_EQ(check->Fields("StartDate").Value().Type(), vb::VarType::Date);
    EXPECT_EQ(check->Fields("StartDate").Value().ToDate().serial, 45179.0);
    EXPECT_EQ(check->Fields("WeekID").Value().Type(), vb::VarType::Long);

    // Picture bytes in a memo field come back byte for byte, never through a text codec.
    const std::vector<uint8_t> bytes{'B', 'M', 0x00, 0xBD, 0xFF, 0x80};
    // The bytes include 0x00 and values above 0x7F, which a conversion to text and back could drop
    // or change.
    auto members = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    members->AddNew();
    members->Fields("Member") = "Logo";
    members->Fields("Notes") = bytes;
    members->Update();
    // MoveFirst makes the table's only row current before Notes is read.
    members->MoveFirst();
    EXPECT_EQ(members->Fields("Notes").Value().Bytes(), bytes);
}

TEST_F(DaoRecordset, EditStartsFromTheStoredRowAndDeleteLeavesNoCurrentRecord) {
    auto db = Open();
    int32_t ann = AddMember(*db, "Ann");
    AddMember(*db, "Bob");
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", ann);
    // The UPDATE goes through the database after the Seek, so what the recordset saw at the Seek
    // is stale; Edit must start from the stored 10.
    db->Execute("UPDATE tblMembers SET Winnings = 10 WHERE MemID = 1", dao::dbFailOnError);

    rs->Edit();
    EXPECT_EQ(rs->Fields("Winnings").Value().ToDouble(), 10.0);
    rs->Fields("Winnings") = rs->Fields("Winnings").Value().ToDouble() + 1;
    rs->Update();
    // After Update the same row stays current and shows the stored 11.
    EXPECT_EQ(rs->Fields("Winnings").Value().ToDouble(), 11.0);

    // Delete leaves no current row until a move; MoveNext then goes on to the row after the
    // deleted one, which is Bob.
    rs->Delete();
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Member").Value(); }), dao::err::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Member").Value().ToString(), "Bob");
    // Nothing is pending after the Delete and the move, so Update raises.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), dao::err::UpdateWithoutEdit);

    // A table opened read-only refuses both Edit and AddNew.
    auto readOnly = db->OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    EXPECT_EQ(ErrorOf([&] { readOnly->Edit(); }), dao::err::ReadOnly);
    EXPECT_EQ(ErrorOf([&] { readOnly->AddNew(); }), dao::err::ReadOnly);
}

TEST_F(DaoRecordset, FindFirstSearchesFromTheFirstRow) {
    auto db = Open();
    AddMember(*db, "Ann");
    AddMember(*db, "Bob");
    auto rs =
        db->OpenRecordset("SELECT MemID, Member FROM tblMembers ORDER BY Member", dao::dbOpenDynaset, dao::dbReadOnly);
    // The recordset stands on the last row, Bob. A search that began at the current row would miss
    // Ann, so FindFirst has to begin at the first row.
    rs->MoveLast();
    rs->FindFirst("MemID = 1");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Member").Value().ToString(), "Ann");
    // No row has MemID 7, so NoMatch is set.
    rs->FindFirst("MemID = 7");
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(DaoRecordset, ClosedObjectsRaiseInsteadOfCrashing) {
    auto db = Open();
    auto rs = db->OpenRecordset("tblMembers", dao::dbOpenTable);
    // Closing the database makes its recordsets invalid: later calls raise ObjectInvalid, and the
    // closed database raises it even for a table that does not exist, before any name is looked
    // up.
    db->Close();
    EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), dao::err::ObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("tblMembers"); }), dao::err::ObjectInvalid);
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset("tblMissing"); }), dao::err::ObjectInvalid);
    // On a database that is still open, the missing table gives ObjectNotFound.
    auto db2 = Open();
    EXPECT_EQ(ErrorOf([&] { db2->OpenRecordset("tblMissing", dao::dbOpenTable); }), dao::err::ObjectNotFound);
}

// ---- Table recordsets read by window --------------------------------------

// More picks than the first reads of a table recordset take, a few of them
// with no week (Null keys sort first), added out of key order.
class DaoTableWindow : public PoolFixture {
protected:
    // 30 members over 5 weeks give 150 picks with a week, plus the two with a Null week, 152 in
    // all.
    static constexpr int kMembers = 30;
    static constexpr int kWeeks = 5;

    void SetUp() override {
        PoolFixture::SetUp();
        db_ = Open();
        for (int m = 1; m <= kMembers; ++m) AddMember(*db_, "Member " + std::to_string(m));
        // The weeks go in from 5 down to 1, each with every member and NumSelections set to the
        // MemID, so the order on disk differs from key order.
        for (int w = kWeeks; w >= 1; --w)
            db_->Execute("INSERT INTO tblPicks (WeekID, MemID, NumSelections) SELECT " + std::to_string(w) +
                             ", MemID, MemID FROM tblMembers",
                         dao::dbFailOnError);
        // These two picks have no week and MemIDs 3 then 2. Null sorts first, so by key they come
        // first as (Null,2) and then (Null,3).
        db_->Execute("INSERT INTO tblPicks (MemID) VALUES (3)", dao::dbFailOnError);
        db_->Execute("INSERT INTO tblPicks (MemID) VALUES (2)", dao::dbFailOnError);
    }

    using Key = std::pair<std::string, int32_t>;  // WeekID as text ("Null"), MemID

    // The key of the current row, so a row must be current; a Null week becomes the text "Null",
    // which the Expected list and the cases compare against.
    static Key KeyOf(dao::Recordset& rs) {
        const vb::Variant week = rs.Fields("WeekID").Value();
        return {week.IsNull() ? "Null" : week.ToString(), rs.Fields("MemID").Value().ToLong()};
    }

    // The keys in index order as SQLite sorts them.
    std::vector<Key> Expected() {
        auto rs = db_->OpenRecordset("SELECT WeekID, MemID FROM tblPicks ORDER BY WeekID, MemID", dao::dbOpenSnapshot);
        std::vector<Key> keys;
        for (; !rs->Eof(); rs->MoveNext()) keys.push_back(KeyOf(*rs));
        return keys;
    }

    // Reads from the current row up to Eof, which leaves the recordset at Eof.
    static std::vector<Key> Forward(dao::Recordset& rs) {
        std::vector<Key> keys;
        for (; !rs.Eof(); rs.MoveNext()) keys.push_back(KeyOf(rs));
        return keys;
    }

    // Reads from the current row back to Bof, then reverses the list so it is in index order like
    // Forward's.
    static std::vector<Key> Backward(dao::Recordset& rs) {
        std::vector<Key> keys;
        for (; !rs.Bof(); rs.MovePrevious()) keys.push_back(KeyOf(rs));
        std::reverse(keys.begin(), keys.end());
        return keys;
    }

    // Every walk and Seek here runs on PrimaryKey.
    std::shared_ptr<dao::Recordset> Picks() {
        auto rs = db_->OpenRecordset("tblPicks", dao::dbOpenTable);
        rs->Index("PrimaryKey");
        return rs;
    }

    std::shared_ptr<dao::Database> db_;
};

TEST_F(DaoTableWindow, WalksTheWholeIndexOrderBothWays) {
    const auto expected = Expected();
    ASSERT_EQ(expected.size(), static_cast<size_t>(kMembers * kWeeks + 2));
    auto rs = Picks();
    EXPECT_EQ(rs->RecordCount(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Forward(*rs), expected);
    // Forward left the recordset at Eof; MoveLast goes back to the last key, so the backward walk
    // covers the whole index.
    rs->MoveLast();
    EXPECT_EQ(Backward(*rs), expected);
    // At Bof a further MovePrevious raises, just as MoveNext does past Eof.
    EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }), dao::err::NoCurrentRecord);
}

TEST_F(DaoTableWindow, MovesAfterASeekGoOnInIndexOrder) {
    const auto expected = Expected();
    struct Case {
        const char* comparison;
        std::vector<vb::Variant> keys;
        Key found;
    };
    // ">=" (3,99) finds no week-3 key that high and lands on (4,1); ">" (2,30) steps past the last
    // of week 2 to (3,1); "<" (3,1) gives the key just before, (2,30); "=" with the week alone, 4,
    // matches week 4's first member.
    const std::vector<Case> cases = {
        {"=", {3, 17}, {"3", 17}}, {">=", {3, 99}, {"4", 1}}, {">", {2, 30}, {"3", 1}},
        {"<", {3, 1}, {"2", 30}},  {"<=", {1, 1}, {"1", 1}},  {"=", {4}, {"4", 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comparison) + " " + c.found.first + "," + std::to_string(c.found.second));
        // Where the found key sits in the expected order: the forward walk must give every key
        // from there on, and the backward walk every key up to it and including it.
        const auto at = static_cast<size_t>(std::find(expected.begin(), expected.end(), c.found) - expected.begin());
        ASSERT_LT(at, expected.size());
        auto rs = Picks();
        rs->Seek(c.comparison, c.keys);
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(KeyOf(*rs), c.found);
        EXPECT_EQ(Forward(*rs), std::vector<Key>(expected.begin() + static_cast<long>(at), expected.end()));
        // Forward left the recordset at Eof, so it seeks again before walking back.
        rs->Seek(c.comparison, c.keys);
        EXPECT_EQ(Backward(*rs), std::vector<Key>(expected.begin(), expected.begin() + static_cast<long>(at) + 1));
    }
}

TEST_F(DaoTableWindow, EditsAndDeletesAfterASeekKeepTheOrder) {
    auto rs = Picks();
    // (2,30) is the last pick of week 2. The edit changes only NumSelections, so the row keeps its
    // place in the index.
    rs->Seek("=", 2, 30);
    rs->Edit();
    rs->Fields("NumSelections") = 99;
    rs->Update();
    EXPECT_EQ(rs->Fields("NumSelections").Value().ToLong(), 99);

    // Deleting the last row of the window: the next row is read by key.
    rs->Delete();
    // The next key after the deleted (2,30) is (3,1), and a step back passes over the gap to
    // (2,29).
    rs->MoveNext();
    EXPECT_EQ(KeyOf(*rs), Key("3", 1));
    rs->MovePrevious();
    EXPECT_EQ(KeyOf(*rs), Key("2", 29));
    EXPECT_EQ(CountRows(*db_, "SELECT * FROM tblPicks WHERE WeekID = 2 AND MemID = 30"), 0);

    // A row added after the open is read when the walk gets to it.
    db_->Execute("INSERT INTO tblPicks (WeekID, MemID, NumSelections) VALUES (9, 1, 7)", dao::dbFailOnError);
    // The new week-9 key sorts last. With one pick deleted and one added, the count stays at 152.
    rs->MoveLast();
    EXPECT_EQ(KeyOf(*rs), Key("9", 1));
    EXPECT_EQ(rs->RecordCount(), kMembers * kWeeks + 2);

    // FindFirst searches every row and FindNext goes on from there.
    rs->FindFirst("NumSelections = 7");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(KeyOf(*rs), Key("1", 7));
    rs->FindNext("NumSelections = 7");
    EXPECT_EQ(KeyOf(*rs), Key("2", 7));
}

// Jet stores any non-zero number written into a Yes/No field as True (-1).
TEST_F(DaoRecordset, NonZeroNumbersInYesNoFieldsStoreTrue) {
    auto db = Open();
    AddMember(*db, "Ann");
    // One pick for Ann gives the LEFT JOIN UPDATE a joined row. tblMembers holds only Ann, so the
    // INSERT that selects from it adds exactly one row.
    AddPick(*db, 1, 1, 0);
    struct Case {
        vb::Variant value;
        const char* text;
        int stored;
    };
    // Each value is written once as a Variant through Edit and Update, then as its text inside
    // each SQL statement; stored is the value read back as Long, -1 or 0.
    const std::vector<Case> cases = {
        {vb::Variant(int32_t{1}), "1", -1}, {vb::Variant(int32_t{5}), "5", -1}, {vb::Variant(-3.0), "-3", -1},
        {vb::Variant(0.25), "0.25", -1},    {vb::Variant(int32_t{0}), "0", 0},  {vb::Variant(true), "True", -1},
    };
    const std::vector<std::string> statements = {
        "UPDATE tblMembers SET Active = {v}",
        "UPDATE tblMembers LEFT JOIN tblPicks ON tblMembers.MemID = tblPicks.MemID SET tblMembers.Active = {v}",
        "INSERT INTO tblSchedule (IsWeekOpen) VALUES ({v})",
        "INSERT INTO tblSchedule (IsWeekOpen) SELECT {v} FROM tblMembers",
    };
    // The first column of the query's first row, as a whole number.
    auto stored = [&](const std::string& sql) {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        return static_cast<int>(rs->Fields(0).Value().ToLong());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only Ann is in tblMembers and she is current on open, so Edit acts on her row without a
        // move.
        auto members = db->OpenRecordset("tblMembers", dao::dbOpenTable);
        members->Edit();
        members->Fields("Active") = c.value;
        members->Update();
        EXPECT_EQ(stored("SELECT Active FROM tblMembers"), c.stored) << "Edit / Update";

        for (const auto& statement : statements) {
            SCOPED_TRACE(statement);
            std::string sql = statement;
            // Only the first "{v}" is replaced; each statement holds exactly one.
            sql.replace(sql.find("{v}"), 3, c.text);
            // tblSchedule is emptied first, so after an INSERT form it holds one row and stored
            // reads that row.
            db->Execute("DELETE FROM tblSchedule", dao::dbFailOnError);
            db->Execute(sql, dao::dbFailOnError);
            // Statements that start with INSERT wrote tblSchedule; the UPDATE forms wrote
            // tblMembers.
            const bool intoSchedule = sql.rfind("INSERT", 0) == 0;
            EXPECT_EQ(stored(intoSchedule ? "SELECT IsWeekOpen FROM tblSchedule" : "SELECT Active FROM tblMembers"),
                      c.stored);
        }
    }
    // Text still has to read as a Yes/No value.
    EXPECT_NE(ErrorOf([&] { db->Execute("UPDATE tblMembers SET Active = 'maybe'", dao::dbFailOnError); }), 0);
}

}  // namespace
}  // namespace daotest
