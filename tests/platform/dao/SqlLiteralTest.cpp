// Values written into SQL text: how each kind is spelled, and that what is
// written is what the file stores.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/dao/SqlLiteral.h"
#include "tests/platform/dao/DaoTestUtil.h"

namespace daotest {
namespace {

// Each case compares the text a helper returns with its exact spelling. Text doubles single quotes
// and leaves double quotes alone. Integer reaches the int64 minimum. Number keeps at most fifteen
// significant digits and never uses an exponent, and it writes NaN as 0. Fixed rounds to the given
// places. Date is written as its serial number, and true is written as -1.
TEST(SqlLiteral, SpellsEachKindOfValue) {
    struct Case {
        std::string written;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {dao::sql::Text("O'Neil's"), "'O''Neil''s'"},
        {dao::sql::Text(""), "''"},
        {dao::sql::Text("say \"hi\""), "'say \"hi\"'"},
        {dao::sql::Integer(-42), "-42"},
        {dao::sql::Integer(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {dao::sql::Number(12.5), "12.5"},
        {dao::sql::Number(-0.1), "-0.1"},
        {dao::sql::Number(1.0 / 3), "0.333333333333333"},
        {dao::sql::Number(37.645), "37.645"},
        {dao::sql::Number(1e20), "100000000000000000000"},
        {dao::sql::Number(0.0), "0"},
        {dao::sql::Number(std::nan("")), "0"},
        {dao::sql::Fixed(12.5, 2), "12.50"},
        {dao::sql::Fixed(-3.456, 2), "-3.46"},
        {dao::sql::Date(vb::Date(45179.5416666667)), "45179.5416666667"},
        {dao::sql::Boolean(true), "-1"},
        {dao::sql::Boolean(false), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

using DaoSqlLiteral = PoolFixture;

TEST_F(DaoSqlLiteral, WhatIsWrittenIsWhatIsStored) {
    auto db = Open();
    // The name holds both kinds of quote, so the insert and the WHERE lookup only match if Text
    // doubles the single quotes and keeps the double ones.
    const std::string name = "O'Neil \"Big\" Ann";
    // One third has more digits than the fifteen Number writes, so the stored value is compared
    // within 1e-15 rather than exactly.
    const double winnings = 1.0 / 3;
    db->Execute("INSERT INTO tblMembers (Member, Active, Winnings) VALUES (" + dao::sql::Text(name) + ", " +
                    dao::sql::Boolean(false) + ", " + dao::sql::Number(winnings) + ")",
                dao::dbFailOnError);
    db->Execute("INSERT INTO tblSchedule (StartDate) VALUES (" + dao::sql::Date(vb::Date(45179.5)) + ")",
                dao::dbFailOnError);
    auto members =
        db->OpenRecordset("SELECT * FROM tblMembers WHERE Member = " + dao::sql::Text(name), dao::dbOpenSnapshot);
    // Exactly one row must match the quoted name, so the quoting both stored and found the same
    // text.
    ASSERT_EQ(members->RecordCount(), 1);
    EXPECT_FALSE(members->Fields("Active").Value().ToBool());
    EXPECT_NEAR(members->Fields("Winnings").Value().ToDouble(), winnings, 1e-15);
    auto weeks = db->OpenRecordset("tblSchedule", dao::dbOpenTable);
    // 45179.5 has few digits and an exact binary form, so the serial read back can be compared
    // exactly.
    EXPECT_EQ(weeks->Fields("StartDate").Value().ToDate().serial, 45179.5);
}

}  // namespace
}  // namespace daotest
