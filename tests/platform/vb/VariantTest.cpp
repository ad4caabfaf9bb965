/*
 * Checks the Variant value type. It covers which VarType each constructor yields, how the To
 * conversions round and parse text, and how Compare orders values of mixed kinds. Empty reads as
 * 0, "" or False. Null raises InvalidUseOfNull on every To conversion, while Text gives "". Any
 * comparison with Null is Unknown, and each relational operator then gives false.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "platform/vb/Variant.h"

namespace {

using vb::Variant;

TEST(VbVariant, TypesOfConstructedValues) {
    // An int64_t that fits in 32 bits stays Long. 1 << 40 does not fit, so it is stored as Double
    // with its exact value, 1099511627776.
    const std::pair<Variant, vb::VarType> cases[] = {
        {Variant(), vb::VarType::Empty},
        {Variant::Null(), vb::VarType::Null},
        {Variant(true), vb::VarType::Boolean},
        {Variant(int16_t{3}), vb::VarType::Integer},
        {Variant(3), vb::VarType::Long},
        {Variant(int64_t{3}), vb::VarType::Long},
        {Variant(int64_t{1} << 40), vb::VarType::Double},
        {Variant(1.5f), vb::VarType::Single},
        {Variant(1.5), vb::VarType::Double},
        {Variant::Currency(1.5), vb::VarType::Currency},
        {Variant(vb::Date(45179)), vb::VarType::Date},
        {Variant("a"), vb::VarType::String},
        {Variant(std::vector<uint8_t>{1, 2}), vb::VarType::ByteArray},
        {Variant(vb::ObjectRef(std::make_shared<int>(1))), vb::VarType::Object},
    };
    for (const auto& [v, type] : cases) EXPECT_EQ(v.Type(), type) << static_cast<int>(type);
    // Currency keeps four decimals, so 1.23456 becomes 1.2346.
    EXPECT_DOUBLE_EQ(Variant::Currency(1.23456).ToDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(Variant(int64_t{1} << 40).ToDouble(), 1099511627776.0);
}

TEST(VbVariant, ConversionsFollowTheRunTime) {
    // Unlike Format, these conversions send 2.5 to 2 and 3.5 to 4, the even neighbour in both
    // cases.
    EXPECT_EQ(Variant(2.5).ToLong(), 2);
    EXPECT_EQ(Variant("3.5").ToInteger(), 4);
    // True converts to -1 as a number.
    EXPECT_EQ(Variant(true).ToLong(), -1);
    // Spaces around a numeric text are ignored when it is parsed.
    EXPECT_DOUBLE_EQ(Variant(" 12 ").ToDouble(), 12);
    EXPECT_TRUE(Variant("True").ToBool());
    // A numeric text is read by value for ToBool, so "0" is False and 7 is True. "True" is also
    // accepted, but "yes" raises below.
    EXPECT_FALSE(Variant("0").ToBool());
    EXPECT_TRUE(Variant(7).ToBool());
    EXPECT_EQ(Variant(45.5).ToString(), "45.5");
    // A Single prints as 0.1, without the extra digits its binary value would show as a double.
    EXPECT_EQ(Variant(0.1f).ToString(), "0.1");
    EXPECT_EQ(Variant(int16_t{-7}).ToString(), "-7");
    EXPECT_EQ(Variant(false).ToString(), "False");
    // 13/24 + 5/1440 is 13:05. A non-zero fraction adds the time to the text, while a whole serial
    // prints the date alone.
    EXPECT_EQ(Variant(vb::Date(45179 + 13.0 / 24 + 5.0 / 1440)).ToString(), "9/10/2023 1:05:00 PM");
    EXPECT_EQ(Variant(vb::Date(45179)).ToString(), "9/10/2023");
    // Parsing a date text gives the whole-day serial back, and a number keeps its fraction as a
    // time.
    EXPECT_EQ(Variant("9/10/2023").ToDate().serial, 45179);
    EXPECT_EQ(Variant(45179.5).ToDate().serial, 45179.5);

    // Empty reads as 0, "" and False.
    EXPECT_EQ(Variant().ToDouble(), 0);
    EXPECT_EQ(Variant().ToLong(), 0);
    EXPECT_EQ(Variant().ToString(), "");
    EXPECT_FALSE(Variant().ToBool());

    // Null cannot become a value; the "& """ idiom gives "".
    const Variant null = Variant::Null();
    EXPECT_VB_ERROR(null.ToDouble(), vb::err::InvalidUseOfNull);
    EXPECT_VB_ERROR(null.ToLong(), vb::err::InvalidUseOfNull);
    EXPECT_VB_ERROR(null.ToString(), vb::err::InvalidUseOfNull);
    EXPECT_VB_ERROR(null.ToBool(), vb::err::InvalidUseOfNull);
    EXPECT_VB_ERROR(null.ToDate(), vb::err::InvalidUseOfNull);
    EXPECT_EQ(null.Text(), "");
    EXPECT_EQ(Variant(3).Text(), "3");

    EXPECT_VB_ERROR(Variant("abc").ToDouble(), vb::err::TypeMismatch);
    EXPECT_VB_ERROR(Variant("yes").ToBool(), vb::err::TypeMismatch);
    // 40000 is outside the 16-bit Integer range, so ToInteger raises Overflow instead of wrapping.
    EXPECT_VB_ERROR(Variant(40000).ToInteger(), vb::err::Overflow);
    // Bytes and Object accept only their own kind, and a byte array has no string form.
    EXPECT_VB_ERROR(Variant("x").Bytes(), vb::err::TypeMismatch);
    EXPECT_VB_ERROR(Variant(1).Object(), vb::err::TypeMismatch);
    EXPECT_VB_ERROR(Variant(std::vector<uint8_t>{1}).ToString(), vb::err::TypeMismatch);
    EXPECT_EQ(Variant(std::vector<uint8_t>{1, 2}).Bytes().size(), 2u);
}

TEST(VbVariant, ComparisonsWithNullAreAllFalse) {
    const Variant null = Variant::Null();
    // Null is not even equal to Null, and Empty gets no special case either.
    for (const Variant& other : {Variant(0), Variant(""), Variant::Null(), Variant()}) {
        EXPECT_FALSE(null == other);
        EXPECT_FALSE(null != other);
        EXPECT_FALSE(null < other);
        EXPECT_FALSE(null <= other);
        EXPECT_FALSE(other > null);
        EXPECT_FALSE(other >= null);
        // Compare gives the third outcome, Unknown, for the same pairs.
        EXPECT_EQ(vb::Compare(other, null), vb::CompareResult::Unknown);
    }
}

TEST(VbVariant, ComparisonOrder) {
    using R = vb::CompareResult;
    struct Case {
        Variant a, b;
        R expected;
    };
    // Two texts compare by character code, so "a" follows "B". A date equals a text that parses to
    // the same day, and True equals -1. Empty equals both 0 and "", yet sorts before "a".
    const Case cases[] = {
        {Variant(2), Variant(10), R::Less},         // numbers numerically
        {Variant("2"), Variant("10"), R::Greater},  // texts by character code
        {Variant("a"), Variant("B"), R::Greater},
        {Variant(10), Variant("9"), R::Greater},  // number against a numeric text
        {Variant("10"), Variant(10.0), R::Equal},
        {Variant(5), Variant("abc"), R::Less},  // a number sorts before other text
        {Variant("abc"), Variant(5), R::Greater},
        {Variant(), Variant(0), R::Equal},  // Empty is 0 or ""
        {Variant(), Variant(""), R::Equal},
        {Variant(), Variant("a"), R::Less},
        {Variant(true), Variant(-1), R::Equal},
        {Variant(vb::Date(45179)), Variant("9/10/2023"), R::Equal},
        {Variant(int16_t{3}), Variant(3.0f), R::Equal},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Compare(c.a, c.b), c.expected) << c.a.Text() << " vs " << c.b.Text();
    EXPECT_TRUE(Variant(2) < Variant(3));
    EXPECT_TRUE(Variant("x") != Variant("y"));
    // The operators agree with Compare: 3 >= "3" holds because a numeric text compares by value.
    EXPECT_TRUE(Variant(3) >= Variant("3"));
    // Comparing a byte array raises an error instead of giving a result.
    EXPECT_VB_ERROR(Variant(std::vector<uint8_t>{}) == Variant(1), vb::err::TypeMismatch);
}

TEST(VbVariant, IsNumeric) {
    // Accepted forms include surrounding spaces, exponents, a currency sign with grouping commas,
    // parentheses and &H hex. Rejected forms include empty text, a lone point or sign, and a space
    // between digits.
    for (const char* yes : {"12", " 12 ", "-1.5", "1e3", "$1,234.50", "(50)", "&HFF"})
        EXPECT_TRUE(vb::IsNumeric(yes)) << yes;
    for (const char* no : {"", "12abc", "abc", ".", "1 2", "-"}) EXPECT_FALSE(vb::IsNumeric(no)) << no;
    EXPECT_TRUE(vb::IsNumeric(Variant(3)));
    // Empty counts as numeric because it reads as 0. Null does not, and neither does a Date,
    // despite its serial.
    EXPECT_TRUE(vb::IsNumeric(Variant()));
    EXPECT_TRUE(vb::IsNumeric(Variant("7")));
    EXPECT_FALSE(vb::IsNumeric(Variant::Null()));
    EXPECT_FALSE(vb::IsNumeric(Variant(vb::Date(1))));
}

}  // namespace
