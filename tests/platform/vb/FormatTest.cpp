/*
 * Checks Format over numbers, dates and variants using tables of value, pattern and expected text.
 * Number patterns cover semicolon-separated positive, negative and zero sections, 0 and #
 * placeholders, grouping commas, percent, quoted literals and rounding. Date patterns cover day,
 * month, year, 12- and 24-hour tokens and quoted text. The variant cases show how Null, Empty,
 * texts, booleans and byte arrays are read before a pattern applies.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "platform/vb/Format.h"

namespace {

// The second section applies to negative values and brings its own parentheses, so no minus sign
// is printed with it.
constexpr const char* kMoney = "$#,##0.00;($#,##0.00)";

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

// With one section, a negative value gets a leading minus before any literal, as in -$12.00. An
// empty negative section, as in "0;;\"none\"", falls back to the first section with a minus. A
// third section is used for zero. An empty pattern prints the plain number.
TEST(VbFormat, NumberPatterns) {
    // Rounding follows the decimal text of the value: 2.675 and 1.005 are stored just under their
    // halves in binary, yet they round up to 2.68 and 1.01. "#,000" prints 1 as 001 with no comma,
    // because there are too few digits to group.
    const NumberCase cases[] = {
        {1234.5, kMoney, "$1,234.50"},
        {-1234.5, kMoney, "($1,234.50)"},
        {-50, kMoney, "($50.00)"},
        {0, kMoney, "$0.00"},
        {-0.001, kMoney, "$0.00"},  // shows as zero, so no parentheses
        {1234567.891, kMoney, "$1,234,567.89"},
        {-12, "$#,##0.00", "-$12.00"},
        {7.499, "$#,##0.00", "$7.50"},
        {0.75 * 1000, "0000", "0750"},
        {7, "0000", "0007"},
        {12345, "0000", "12345"},
        {1234, "#,##0", "1,234"},
        {1500, "#,##0", "1,500"},
        {999, "#,##0", "999"},
        {0, "#,##0", "0"},
        {-1234567, "#,##0", "-1,234,567"},
        {2.5, "#,##0", "3"},  // halves away from zero
        {-2.5, "#,##0", "-3"},
        {0.125, "0.000", "0.125"},
        {0.0005, "0.000", "0.001"},
        {0.7894, "0.000", "0.789"},
        {-0.0004, "0.000", "0.000"},
        {0.5, "0.000%", "50.000%"},
        {0.7894, "0.000%", "78.940%"},
        {1, "#,000", "001"},
        {1234, "#,000", "1,234"},
        {1250, "#,##0.00", "1,250.00"},
        {-15, "#,##0.00", "-15.00"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        // Sums a hair under a half round as their 15-digit text reads, as CStr shows them.
        {(58.00 + 17.29) / 2, "0.00", "37.65"},  // 37.644999999999996
        {-(58.00 + 17.29) / 2, "0.00", "-37.65"},
        {1 - 0.8375, "0.000", "0.163"},  // 0.16249999999999998
        {(1 - 0.8375) / 100, "0.000%", "0.163%"},
        {1234, "#,##0.##", "1,234."},  // the point stays
        {1234.5, "#,##0.##", "1,234.5"},
        {0.5, "#.##", ".5"},
        {7, "00", "07"},
        {112, "00", "112"},
        {-5, "00", "-05"},
        {7, "000", "007"},
        {45179.5, "00000000.00000000", "00045179.50000000"},
        {123456789, "000-00-0000", "123-45-6789"},
        {5, "0 \"pts\"", "5 pts"},
        {0, "0;-0;\"none\"", "none"},
        {3, "0;-0;\"none\"", "3"},
        {-3, "0;;\"none\"", "-3"},
        {1.5, "", "1.5"},
    };
    // The failure message streams both value and pattern so that a failing row can be found.
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(VbFormat, DatePatterns) {
    // Thursday 21 September 2023, 13:05:09.
    const vb::Date d(vb::DateSerial(2023, 9, 21).serial + vb::TimeSerial(13, 5, 9).serial);
    // The time falls at 00:30, so 12-hour output must show 12 (as in 12:30 am) while hhnnss shows
    // 00.
    const vb::Date morning(vb::DateSerial(2024, 1, 7).serial + vb::TimeSerial(0, 30, 0).serial);
    struct Case {
        vb::Date date;
        const char* pattern;
        const char* expected;
    };
    // mm reads as minutes right after hh and as the month elsewhere, and nn gives minutes. Tokens
    // match in any letter case, as MM/DD/YYYY shows, and am/pm keeps the case written in the
    // pattern. The last row is noon alone, which must print 12:00 pm.
    const Case cases[] = {
        {d, "ddd mm/dd", "Thu 09/21"},
        {d, "mm/dd/yyyy", "09/21/2023"},
        {d, "ddd mm/dd/yyyy", "Thu 09/21/2023"},
        {d, "mmm", "Sep"},
        {d, "mmmm", "September"},
        {d, "dddd", "Thursday"},
        {d, "yyyy", "2023"},
        {d, "ddd", "Thu"},
        {d, "mm/dd", "09/21"},
        {d, "hh:mm am/pm", "01:05 pm"},
        {d, "hh:nn am/pm", "01:05 pm"},
        {d, "hh:mm AM/PM", "01:05 PM"},
        {d, "h:nn a/p", "1:05 p"},
        {d, "mm/dd/yyyy hh:mm am/pm", "09/21/2023 01:05 pm"},
        {d, "mm/dd hh:nn am/pm", "09/21 01:05 pm"},
        {d, "yyyymmdd", "20230921"},
        {d, "hhnnss", "130509"},
        {d, "hh:mm:ss", "13:05:09"},
        {d, " yyyy hh:nn:ss ", " 2023 13:05:09 "},
        {d, "MM/DD/YYYY", "09/21/2023"},
        {d, "d-m-yy", "21-9-23"},
        {d, "\"Week of\" mmm d", "Week of Sep 21"},
        {morning, "hh:mm am/pm", "12:30 am"},
        {morning, "hhnnss", "003000"},
        {morning, "ddd mm/dd", "Sun 01/07"},
        {vb::Date(vb::TimeSerial(12, 0, 0)), "hh:mm am/pm", "12:00 pm"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.date, c.pattern), c.expected) << c.pattern;
    // A date pattern over a number reads the number as a date serial, and back.
    EXPECT_EQ(vb::Format(d.serial, "mm/dd/yyyy"), "09/21/2023");
    EXPECT_EQ(vb::Format(vb::Date(45179.25), "0.00"), "45179.25");
}

// Null and Empty format as an empty text under both number and date patterns. Texts are converted
// before formatting only when they read as a date or a number.
TEST(VbFormat, Variants) {
    using vb::Variant;
    EXPECT_EQ(vb::Format(Variant::Null(), "mm/dd"), "");
    EXPECT_EQ(vb::Format(Variant::Null(), kMoney), "");
    EXPECT_EQ(vb::Format(Variant(), "0.00"), "");
    EXPECT_EQ(vb::Format(Variant(-50), kMoney), "($50.00)");
    EXPECT_EQ(vb::Format(Variant::Currency(7.5), kMoney), "$7.50");
    EXPECT_EQ(vb::Format(Variant(vb::Date(45179)), "ddd mm/dd/yyyy"), "Sun 09/10/2023");
    EXPECT_EQ(vb::Format(Variant("09/10/2023"), "ddd mm/dd/yyyy"), "Sun 09/10/2023");  // a date text
    EXPECT_EQ(vb::Format(Variant("1500"), "#,##0"), "1,500");                          // a number text
    EXPECT_EQ(vb::Format(Variant("abc"), "#,##0"), "abc");                             // other texts unchanged
    // True converts to -1 before the digit pattern applies.
    EXPECT_EQ(vb::Format(Variant(true), "0"), "-1");
    EXPECT_EQ(vb::Format(Variant(2.5), ""), "2.5");
    // A byte array has no number or date reading. Unlike non-numeric text such as "abc", it is not
    // passed through, so Format raises a type mismatch.
    EXPECT_VB_ERROR(vb::Format(Variant(std::vector<uint8_t>{1}), "0"), vb::err::TypeMismatch);
}

}  // namespace
