// Rows of a query read straight from the engine (Database::ReadRows): every
// reading agrees with the recordset over the same text, rows come in the
// result's order, and misuse raises the recordset's errors.
#include <string>
#include <vector>

#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

using DaoQueryRows = PoolFixture;

// What one reading gives: the value, or the error number it raised.
template <class T>
std::pair<T, int32_t> Reading(const std::function<T()>& read) {
    try {
        return {read(), 0};
    } catch (const vb::Error& e) {
        return {T{}, e.Number()};
    }
}

TEST_F(DaoQueryRows, EveryColumnReadsAsTheRecordsetsFieldReads) {
    auto db = Open();
    db->Execute("INSERT INTO tblMembers (MemID, Member, Active, Winnings, Notes) VALUES (1, ' Ann ', True, 2.5, '42')",
                dao::dbFailOnError);
    db->Execute("INSERT INTO tblMembers (MemID, Member, Active, Winnings, Notes) VALUES (2, 'Bob', False, 3.5, Null)",
                dao::dbFailOnError);
    db->Execute("INSERT INTO tblMembers (MemID, Member, Active, Winnings) VALUES (3, '7', True, -0.5)",
                dao::dbFailOnError);
    auto schedule = db->OpenRecordset("tblSchedule", dao::dbOpenTable);
    schedule->AddNew();
    schedule->Fields("IsWeekOpen") = true;
    schedule->Fields("StartDate") = vb::Date(45179.0);
    schedule->Update();
    // Whole numbers, halves (rounded to even by ToLong), texts that read as
    // numbers or not, Null, Yes/No and a date from a join, and expressions of
    // each kind.
    const std::string sql =
        "SELECT tblMembers.MemID, tblMembers.Member, tblMembers.Active, tblMembers.Winnings, tblMembers.Notes, "
        "tblSchedule.StartDate, tblSchedule.IsWeekOpen, tblMembers.MemID * 1000000 AS Big, "
        "IIf(tblMembers.MemID = 2, Null, tblMembers.Winnings * 2) AS Twice, tblMembers.Member & '!' AS Shout "
        "FROM tblMembers LEFT JOIN tblSchedule ON tblMembers.MemID = tblSchedule.WeekID ORDER BY tblMembers.MemID";

    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    const int32_t columns = rs->Fields.Count();
    struct Expected {
        bool isNull;
        std::pair<int32_t, int32_t> whole;
        std::pair<double, int32_t> number;
        std::string text;
    };
    std::vector<std::vector<Expected>> expected;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto& row = expected.emplace_back();
        for (int32_t c = 0; c < columns; ++c) {
            const vb::Variant v = rs->Fields(c).Value();
            row.push_back({v.IsNull(), v.IsNull() ? std::pair{0, 0} : Reading<int32_t>([&] { return v.ToLong(); }),
                           v.IsNull() ? std::pair{0.0, 0} : Reading<double>([&] { return v.ToDouble(); }), v.Text()});
        }
    }
    ASSERT_EQ(expected.size(), 3U);

    size_t at = 0;
    db->ReadRows(sql, [&](const dao::QueryRow& row) {
        ASSERT_LT(at, expected.size());
        for (int32_t c = 0; c < columns; ++c) {
            const Expected& e = expected[at][static_cast<size_t>(c)];
            SCOPED_TRACE("row " + std::to_string(at + 1) + ", column " + rs->Fields(c).Name());
            EXPECT_EQ(row.IsNull(c), e.isNull);
            EXPECT_EQ(Reading<int32_t>([&] { return row.Whole(c); }), e.whole);
            EXPECT_EQ(Reading<double>([&] { return row.Number(c); }), e.number);
            EXPECT_EQ(row.Text(c), e.text);
        }
        ++at;
    });
    EXPECT_EQ(at, expected.size());
}

TEST_F(DaoQueryRows, RowsComeInOrderAndMisuseRaisesTheRecordsetErrors) {
    auto db = Open();
    for (const char* name : {"Cy", "Ann", "Bob"}) AddMember(*db, name);
    const std::string sql = "SELECT MemID, Member FROM tblMembers ORDER BY Member";

    std::vector<std::string> names;
    db->ReadRows(sql, [&](const dao::QueryRow& row) {
        EXPECT_EQ(row.Ordinal("member"), 1) << "names are found without regard to case";
        EXPECT_EQ(ErrorOf([&] { row.Ordinal("NoSuchColumn"); }), dao::err::ItemNotFound);
        EXPECT_EQ(ErrorOf([&] { row.Whole(2); }), dao::err::ItemNotFound);
        EXPECT_EQ(ErrorOf([&] { row.Text(-1); }), dao::err::ItemNotFound);
        names.push_back(row.Text(1));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy"}));

    EXPECT_EQ(ErrorOf([&] { db->ReadRows("DELETE FROM tblMembers", [](const dao::QueryRow&) {}); }),
              dao::err::InvalidOperation);
    EXPECT_EQ(CountRows(*db, "SELECT * FROM tblMembers"), 3) << "the action text was not run";

    // A visit that stops with an error leaves the statement reset: the same
    // text reads again from its first row, and the file can be written.
    EXPECT_EQ(ErrorOf([&] { db->ReadRows(sql, [](const dao::QueryRow&) { vb::Raise(5); }); }), 5);
    names.clear();
    db->ReadRows(sql, [&](const dao::QueryRow& row) { names.push_back(row.Text(1)); });
    EXPECT_EQ(names.size(), 3U);
    EXPECT_EQ(AddMember(*db, "Dee"), 4);
}

}  // namespace
}  // namespace daotest
