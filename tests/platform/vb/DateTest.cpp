/*
 * Checks vb::Date, which holds a serial made of whole days counted from 1899-12-30 plus the time
 * of day as a fraction. The tests cover building dates and times from parts with rollover, reading
 * the parts back, weekday numbering, DateAdd by calendar intervals, parsing of date and time
 * texts, and the clock functions. ExpectYmd checks year, month and day together and labels each
 * failure with the case text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VbTestUtil.h"
#include "platform/vb/Date.h"

namespace {

struct Ymd {
    int y, m, d;
};

void ExpectYmd(vb::Date d, Ymd e, const std::string& what) {
    EXPECT_EQ(vb::Year(d), e.y) << what;
    EXPECT_EQ(vb::Month(d), e.m) << what;
    EXPECT_EQ(vb::Day(d), e.d) << what;
}

TEST(VbDate, SerialsAreOleDays) {
    // Day 0 is 1899-12-30, so 1900-01-01 is serial 2 and 2023-09-10 is 45179.
    EXPECT_EQ(vb::DateSerial(1899, 12, 30).serial, 0);
    EXPECT_EQ(vb::DateSerial(1900, 1, 1).serial, 2);
    EXPECT_EQ(vb::DateSerial(2023, 9, 10).serial, 45179);
    // Negative serials: the fraction counts forward from the day's start.
    const vb::Date d(-1.25);
    // -1.25 is day -1, 1899-12-29, plus 0.25 of a day, so Hour reads 6, DatePart keeps -1 and
    // TimePart keeps 0.25.
    ExpectYmd(d, {1899, 12, 29}, "-1.25");
    EXPECT_EQ(vb::Hour(d), 6);
    // Minus one hour is 23:00 on day -1, which under the same rule is the serial -1 - 23/24.
    EXPECT_EQ(vb::TimeSerial(-1, 0, 0).serial, -1 - 23.0 / 24);
    EXPECT_EQ(vb::DatePart(d).serial, -1);
    EXPECT_EQ(vb::TimePart(d).serial, 0.25);
    // Serials outside the years 100..9999 hold no date.
    ExpectYmd(vb::Date(2958465.5), {9999, 12, 31}, "last day");
    ExpectYmd(vb::Date(-657434), {100, 1, 1}, "first day");
    // Serials just past either end, huge values and NaN raise Overflow when a part is read.
    for (double bad : {2958466.0, -657435.0, 1e300, std::nan("")})
        EXPECT_VB_ERROR(vb::Year(vb::Date(bad)), vb::err::Overflow);
}

TEST(VbDate, DateSerialRollsOver) {
    // Months and days out of range carry into the neighbouring month or year: month 13 is January
    // of the next year, day 0 is the last day of the month before, and month -1 is November of the
    // year before. Years below 100 map to 19xx or 20xx: 23 is 2023 and 99 is 1999.
    const std::pair<Ymd, Ymd> cases[] = {
        {{2023, 13, 1}, {2024, 1, 1}},   {{2023, 3, 0}, {2023, 2, 28}}, {{2024, 3, 0}, {2024, 2, 29}},
        {{2023, 0, 1}, {2022, 12, 1}},   {{2023, 1, 32}, {2023, 2, 1}}, {{2023, -1, 15}, {2022, 11, 15}},
        {{2023, 12, 398}, {2025, 1, 1}}, {{23, 9, 10}, {2023, 9, 10}},  {{99, 1, 1}, {1999, 1, 1}},
    };
    for (const auto& [in, out] : cases)
        ExpectYmd(vb::DateSerial(in.y, in.m, in.d), out,
                  std::to_string(in.y) + "-" + std::to_string(in.m) + "-" + std::to_string(in.d));
    // Year 10000 is past the last valid year and raises InvalidCall.
    EXPECT_VB_ERROR(vb::DateSerial(10000, 1, 1), vb::err::InvalidCall);
}

TEST(VbDate, TimePartsAndWeekday) {
    const vb::Date d(vb::DateSerial(2023, 9, 10).serial + vb::TimeSerial(13, 5, 59).serial);
    EXPECT_EQ(vb::Hour(d), 13);
    EXPECT_EQ(vb::Minute(d), 5);
    EXPECT_EQ(vb::Second(d), 59);
    // Hours past 24 carry into the next day.
    EXPECT_EQ(vb::TimeSerial(25, 0, 0).serial, 1 + 1.0 / 24);
    // 2023-09-10 was a Sunday.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(vb::Weekday(vb::DateSerial(2023, 9, 10 + k)), k + 1) << k;
    // Serial 0 is a Saturday, 7, and -1.5 falls on day -1, the Friday before, 6.
    EXPECT_EQ(vb::Weekday(vb::Date(0)), 7);
    EXPECT_EQ(vb::Weekday(vb::Date(-1.5)), 6);
    // A time a hair before midnight reads as the next day's midnight.
    const vb::Date nearly(vb::DateSerial(2023, 9, 10).serial + 0.9999999);
    // The shortfall of 0.0000001 day, about 0.009 seconds, is rounded away and carries into the
    // date.
    EXPECT_EQ(vb::Day(nearly), 11);
    EXPECT_EQ(vb::Hour(nearly), 0);
}

TEST(VbDate, DateAdd) {
    using I = vb::DateInterval;
    const vb::Date jan31 = vb::DateSerial(2024, 1, 31);
    // Adding months keeps the day when it can and otherwise clamps to the month's last day: 31
    // January plus one month is 29 February in leap year 2024.
    ExpectYmd(vb::DateAdd(I::Month, 1, jan31), {2024, 2, 29}, "month clamps");
    ExpectYmd(vb::DateAdd(I::Month, -13, jan31), {2022, 12, 31}, "back a year and a month");
    // Likewise, 29 February plus a year is 28 February 2025.
    ExpectYmd(vb::DateAdd(I::Year, 1, vb::DateSerial(2024, 2, 29)), {2025, 2, 28}, "leap day");
    ExpectYmd(vb::DateAdd(I::Day, 7, jan31), {2024, 2, 7}, "week");
    const vb::Date late(jan31.serial + vb::TimeSerial(23, 30, 0).serial);
    // Minute steps carry across midnight, so 23:30 plus 45 minutes is 00:15 the next day, while a
    // month step keeps the time of day.
    const vb::Date next = vb::DateAdd(I::Minute, 45, late);
    ExpectYmd(next, {2024, 2, 1}, "minutes over midnight");
    EXPECT_EQ(vb::Hour(next), 0);
    EXPECT_EQ(vb::Minute(next), 15);
    EXPECT_EQ(vb::Hour(vb::DateAdd(I::Month, 1, late)), 23);
    // 2024 plus 9000 years leaves the valid range and raises InvalidCall.
    EXPECT_VB_ERROR(vb::DateAdd(I::Year, 9000, jan31), vb::err::InvalidCall);
}

TEST(VbDate, ParsesTheTextsTheSystemWrites) {
    const double sep10 = vb::DateSerial(2023, 9, 10).serial;
    const double pm105 = vb::TimeSerial(13, 5, 0).serial;
    // Numeric dates are month first, with slashes or dashes, or year-month-day. Month names may be
    // abbreviated and in any case, times may be 12- or 24-hour with 12 am as midnight, and extra
    // blanks are ignored.
    const std::pair<const char*, double> cases[] = {
        {"09/10/2023", sep10},
        {"9/10/2023", sep10},
        {"9/10/23", sep10},
        {"2023-09-10", sep10},
        {"09-10-2023", sep10},
        {"Sep 10, 2023", sep10},
        {"september 10 2023", sep10},
        {"01:05 pm", pm105},
        {"1:05 PM", pm105},
        {"13:05", pm105},
        {"1 pm", vb::TimeSerial(13, 0, 0).serial},
        {"12:00 am", 0},
        {"12:30 pm", vb::TimeSerial(12, 30, 0).serial},
        {"13:05:30", vb::TimeSerial(13, 5, 30).serial},
        {"09/10/2023 01:05 pm", sep10 + pm105},
        {"9/10/2023 1:05:00 PM", sep10 + pm105},  // the general date text reads back
        {"  09/10/2023   13:05  ", sep10 + pm105},
    };
    for (const auto& [text, serial] : cases) {
        const auto d = vb::ParseDate(text);
        ASSERT_TRUE(d.has_value()) << text;
        EXPECT_NEAR(d->serial, serial, 1e-9) << text;
    }
    // Month first, whatever the numbers.
    ExpectYmd(vb::CDate("02/03/2024"), {2024, 2, 3}, "month first");
    // A date without a year takes the current year.
    EXPECT_EQ(vb::Year(*vb::ParseDate("9/10")), vb::Year(vb::Today()));
}

TEST(VbDate, RejectsTextsThatAreNoDate) {
    // A lone number, an impossible day or month, 13 with pm, trailing text and year 10000 are all
    // rejected.
    for (const char* text : {"", "12", "abc", "13/10/2023", "02/30/2023", "2023-13-01", "25:00", "13:05 pm", "1:60",
                             "09/10/2023 x", "9/10/2023 1:05 pmx", "Sep 31, 2023", "0/1/2023", "1/1/10000"}) {
        EXPECT_FALSE(vb::IsDate(text)) << text;
    }
    // CDate raises TypeMismatch on a text that IsDate rejects.
    EXPECT_VB_ERROR(vb::CDate("soon"), vb::err::TypeMismatch);
}

TEST(VbDate, DateValueAndTimeValueSplitTheText) {
    // DateValue drops the time and TimeValue drops the date; a text with only a time has date
    // serial 0.
    EXPECT_EQ(vb::DateValue("09/10/2023 01:05 pm").serial, vb::DateSerial(2023, 9, 10).serial);
    EXPECT_NEAR(vb::TimeValue("09/10/2023 01:05 pm").serial, vb::TimeSerial(13, 5, 0).serial, 1e-9);
    EXPECT_EQ(vb::DateValue("13:05").serial, 0);
}

TEST(VbDate, NowIsToday) {
    const vb::Date now = vb::Now();
    // Today is Now with its fraction cut off.
    EXPECT_EQ(vb::Today().serial, std::trunc(now.serial));
    EXPECT_GT(vb::Year(now), 2000);
    // Timer counts seconds since midnight, so it stays below 86400.
    const float t = vb::Timer();
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 86400.0f);
}

}  // namespace
