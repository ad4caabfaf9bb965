// OLE dates. Sections: calendar arithmetic; serial <-> day and time of day;
// constructors and parts; DateAdd; parsing of date and time texts.
#include "platform/vb/Date.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/detail/Calendar.h"
#include "platform/vb/detail/Utf8.h"

namespace vb {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kMonthsPerYear = 12;
constexpr int kFirstYear = 100;  // the range of years a date may hold
constexpr int kLastYear = 9999;
constexpr int kTwoDigitYearPivot = 30;  // 00..29 are 2000..2029, 30..99 are 1930..1999

// ---- Calendar arithmetic (proleptic Gregorian) ----

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February are counted as months of the previous year, so the leap day falls last
    // and the day of the year counts from March 1. Each 400-year era then has exactly 146097 days.
    // Example: 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080. Then 4*146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // The month is shifted so that March is 0 and February is 11. (153*shifted+2)/5 is the number
    // of days before that month in a year starting in March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The months that come from the next calendar year (January and February) add one to the year
    // counted from March.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The day 1899-12-30, where serial 0 falls, is -25569 days from 1970-01-01.
const int64_t kEpochFromUnix = DaysFromCivil(1899, 12, 30);

// Example: SerialDayOf(1900, 1, 1) is 2.
int64_t SerialDayOf(int64_t y, int m, int d) { return DaysFromCivil(y, m, d) - kEpochFromUnix; }

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Only 0..99 are expanded: 29 becomes 2029, 30 becomes 1930 and 100 is kept. This holds for every
// caller, so DateSerial(5, 1, 1) is in 2005.
int64_t ExpandYear(int64_t y) {
    if (y >= 0 && y < kTwoDigitYearPivot) return y + 2000;
    if (y >= kTwoDigitYearPivot && y < 100) return y + 1900;
    return y;
}

// ---- Serial <-> whole day and second of the day ----

struct DayTime {
    int64_t day;
    int64_t seconds;
};

// The fraction counts forward from the day's start also for negative serials.
DayTime SplitSerial(Date d) {
    // Serials of 100-01-01 and 9999-12-31, the range a date may hold.
    constexpr double kMinSerial = -657434.0;
    constexpr double kMaxSerial = 2958466.0;
    // The lower bound is exclusive at -657435, so every time of day -657434 is accepted, since
    // negative serials carry their time further below zero. A NaN fails both tests and raises 6.
    if (!(d.serial > kMinSerial - 1 && d.serial < kMaxSerial)) throw Error(err::Overflow);
    const double whole = std::trunc(d.serial);
    // The fraction is taken as an absolute value, so -1.25 splits into day -1 and a quarter of a
    // day, which is 06:00.
    const double fraction = std::fabs(d.serial - whole);
    DayTime dt{static_cast<int64_t>(whole), std::llround(fraction * kSecondsPerDay)};
    // Rounding to whole seconds can reach 86400, for example at 0.9999999 of a day. That is
    // carried as second 0 of the day after.
    if (dt.seconds >= kSecondsPerDay) {
        dt.seconds -= kSecondsPerDay;
        ++dt.day;
    }
    return dt;
}

Date Compose(int64_t day, int64_t seconds) {
    const int64_t minDay = SerialDayOf(kFirstYear, 1, 1);
    const int64_t maxDay = SerialDayOf(kLastYear, 12, 31);
    // Days outside years 100..9999 raise 5 here, unlike SplitSerial's 6.
    if (day < minDay || day > maxDay) throw Error(err::InvalidCall);
    const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
    // Negative days subtract the fraction to keep the OLE encoding. Day -1 with 21600 seconds
    // gives -1.25.
    return Date(day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction);
}

Date ComposeTotalSeconds(int64_t total) {
    // Flooring keeps the seconds between 0 and a day even for negative totals. A total of -3600
    // gives day -1 with 82800 seconds, which is 1899-12-29 23:00, or serial -1.958333.
    const int64_t day = FloorDiv(total, kSecondsPerDay);
    return Compose(day, total - day * kSecondsPerDay);
}

int64_t TotalSeconds(Date d) {
    const DayTime dt = SplitSerial(d);
    // The serial becomes a single count of seconds that runs forward across day 0, so plain
    // addition is right on both sides of it.
    return dt.day * kSecondsPerDay + dt.seconds;
}

Date AddMonths(Date d, int64_t months) {
    const DayTime dt = SplitSerial(d);
    const Civil c = CivilFromDays(dt.day + kEpochFromUnix);
    // Months are counted as year*12 plus month so that any signed number of months carries into
    // the year.
    const int64_t index = c.year * kMonthsPerYear + (c.month - 1) + months;
    const int64_t y = FloorDiv(index, kMonthsPerYear);
    const int m = static_cast<int>(index - y * kMonthsPerYear) + 1;
    if (y < kFirstYear || y > kLastYear) throw Error(err::InvalidCall);
    // The day is cut to the target month's length, so 2023-01-31 plus one month is 2023-02-28. The
    // time of day is kept.
    const int day = std::min(c.day, DaysInMonth(y, m));
    return Compose(SerialDayOf(y, m, day), dt.seconds);
}

// ---- Parsing ----

// A small cursor over the text; every reader leaves it untouched on failure.
struct Scanner {
    std::string_view s;
    size_t i = 0;

    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    void SkipSpaces() {
        while (!AtEnd() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // A run of digits; `width` gets its length.
    std::optional<int64_t> Number(int* width = nullptr) {
        const size_t start = i;
        int64_t v = 0;
        // At most nine digits are read so that v cannot overflow. A tenth digit makes the whole
        // run fail and restores the cursor, so "1234567890" is not a number.
        for (; IsDigit(Peek()) && i - start < 9; ++i) v = v * 10 + (s[i] - '0');
        if (i == start || IsDigit(Peek())) {
            i = start;
            return std::nullopt;
        }
        if (width) *width = static_cast<int>(i - start);
        return v;
    }
    std::string Word() {
        const size_t start = i;
        while (IsLetter(Peek())) ++i;
        // Only ASCII letters form a word, and the word is returned lower-cased for comparison.
        return LCase(s.substr(start, i - start));
    }
    static std::string LCase(std::string_view w) { return detail::MapCase(w, detail::LowerOf); }
};

// "Sep", "sept", "September": 1..12, 0 when the word names no month.
int MonthOfWord(const std::string& word) {
    // Words shorter than kShortNameLength never match. A longer word matches as a prefix of a full
    // name, so "sept" finds September; table order decides which name wins.
    if (word.size() < detail::kShortNameLength) return 0;
    for (size_t k = 0; k < detail::kMonthNames.size(); ++k) {
        const std::string name = Scanner::LCase(detail::kMonthNames[k]);
        if (name.compare(0, word.size(), word) == 0) return static_cast<int>(k) + 1;
    }
    return 0;
}

// Used when a date text gives no year, so the result depends on the clock.
int64_t CurrentYear() { return Year(Today()); }

std::optional<int64_t> ValidDay(int64_t y, int64_t m, int64_t d) {
    y = ExpandYear(y);
    if (y < kFirstYear || y > kLastYear || m < 1 || m > kMonthsPerYear) return std::nullopt;
    // The day is checked against the month's length in the expanded year, so 2/29/23 fails and
    // 2/29/24 is valid.
    if (d < 1 || d > DaysInMonth(y, static_cast<int>(m))) return std::nullopt;
    return SerialDayOf(y, static_cast<int>(m), static_cast<int>(d));
}

// "Sep 10, 2023", "September 10 2023", "Sep 10".
std::optional<int64_t> ReadNamedMonthDate(Scanner& sc) {
    // All reading is done on the copy t; sc only moves once a whole valid date has been read.
    Scanner t = sc;
    const int month = MonthOfWord(t.Word());
    if (month == 0) return std::nullopt;
    t.Take('.');
    t.SkipSpaces();
    const auto day = t.Number();
    if (!day) return std::nullopt;
    Scanner afterDay = t;
    t.Take(',');
    t.SkipSpaces();
    auto year = t.Number();
    // Without a year, the cursor goes back to just after the day, so the comma and blanks are left
    // unread for the caller.
    if (!year) t = afterDay;
    const auto serialDay = ValidDay(year ? *year : CurrentYear(), month, *day);
    if (serialDay) sc = t;
    return serialDay;
}

// "09/10/2023", "9/10/23", "9/10", "09-10-2023", "2023-09-10", "2023/9/10".
std::optional<int64_t> ReadNumericDate(Scanner& sc) {
    Scanner t = sc;
    int firstWidth = 0;
    const auto a = t.Number(&firstWidth);
    const char sep = t.Peek();
    if (!a || (sep != '/' && sep != '-')) return std::nullopt;
    ++t.i;
    const auto b = t.Number();
    if (!b) return std::nullopt;
    std::optional<int64_t> c;
    // A third part is read only after the same separator, so "9/10-23" reads only "9/10".
    if (t.Take(sep)) {
        c = t.Number();
        if (!c) return std::nullopt;
    }
    std::optional<int64_t> serialDay;
    // A first number of three or more digits is taken as the year, and then all three parts are
    // needed. Otherwise the order is month, day, year: "10/9/2023" is October 9, and "23/9/10"
    // fails because 23 is no month.
    if (firstWidth >= 3) {
        if (c) serialDay = ValidDay(*a, *b, *c);  // year first
    } else {
        serialDay = ValidDay(c ? *c : CurrentYear(), *a, *b);  // month first
    }
    if (serialDay) sc = t;
    return serialDay;
}

std::optional<int64_t> ReadDate(Scanner& sc) {
    // A leading letter can only begin a month name; anything else is tried as a numeric date.
    if (Scanner::IsLetter(sc.Peek())) return ReadNamedMonthDate(sc);
    return ReadNumericDate(sc);
}

// "13:05", "1:05 pm", "01:05:30 PM", "1 pm": the second of the day.
std::optional<int64_t> ReadTime(Scanner& sc) {
    Scanner t = sc;
    const auto h = t.Number();
    if (!h) return std::nullopt;
    int64_t m = 0;
    int64_t s = 0;
    bool colon = false;
    if (t.Take(':')) {
        colon = true;
        const auto mm = t.Number();
        if (!mm) return std::nullopt;
        m = *mm;
        if (t.Take(':')) {
            const auto ss = t.Number();
            if (!ss) return std::nullopt;
            s = *ss;
        }
    }
    // The position before the blanks and the mark is saved, so that a following word that is not a
    // mark is left unread.
    Scanner beforeMark = t;
    t.SkipSpaces();
    const std::string mark = t.Word();
    const bool pm = mark == "pm" || mark == "p";
    const bool am = mark == "am" || mark == "a";
    if (!am && !pm) t = beforeMark;
    // A bare number with neither a colon nor a mark is not a time, so "5" alone parses as nothing.
    if (!colon && !am && !pm) return std::nullopt;
    int64_t hour = *h;
    if (am || pm) {
        if (hour > 12) return std::nullopt;
        // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13. An hour above 12 with a mark
        // fails.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || m > 59 || s > 59) return std::nullopt;
    sc = t;
    return hour * kSecondsPerHour + m * kSecondsPerMinute + s;
}

}  // namespace

// ---- Constructors and parts ----

Date DateSerial(int year, int month, int day) {
    // The month may be out of range and carries into the year: DateSerial(2023, 13, 1) is
    // 2024-01-01.
    const int64_t index = ExpandYear(year) * kMonthsPerYear + (static_cast<int64_t>(month) - 1);
    const int64_t y = FloorDiv(index, kMonthsPerYear);
    const int m = static_cast<int>(index - y * kMonthsPerYear) + 1;
    // One year beyond each end is allowed so that a day carry can still land in range:
    // DateSerial(10000, 1, 0) is 9999-12-31. Compose checks the final day.
    if (y < kFirstYear - 1 || y > kLastYear + 1) throw Error(err::InvalidCall);
    // The day is added to the first of the month, so overflowing days carry: DateSerial(2023, 2,
    // 30) is 2023-03-02.
    return Compose(SerialDayOf(y, m, 1) + (static_cast<int64_t>(day) - 1), 0);
}

Date TimeSerial(int hour, int minute, int second) {
    // The parts may be negative or exceed their ranges, and the total carries through days.
    // TimeSerial(25, 0, 0) is 1899-12-31 01:00. TimeSerial(0, -1, 0) is day -1 at 23:59.
    return ComposeTotalSeconds(static_cast<int64_t>(hour) * kSecondsPerHour +
                               static_cast<int64_t>(minute) * kSecondsPerMinute + second);
}

// Every part goes through SplitSerial, so a serial out of range raises 6 here.
int Year(Date d) { return static_cast<int>(CivilFromDays(SplitSerial(d).day + kEpochFromUnix).year); }
int Month(Date d) { return CivilFromDays(SplitSerial(d).day + kEpochFromUnix).month; }
int Day(Date d) { return CivilFromDays(SplitSerial(d).day + kEpochFromUnix).day; }
int Hour(Date d) { return static_cast<int>(SplitSerial(d).seconds / kSecondsPerHour); }
int Minute(Date d) { return static_cast<int>(SplitSerial(d).seconds % kSecondsPerHour / kSecondsPerMinute); }
int Second(Date d) { return static_cast<int>(SplitSerial(d).seconds % kSecondsPerMinute); }

int Weekday(Date d) {
    // Day 0 (1899-12-30) was a Saturday.
    constexpr int64_t kDaysPerWeek = 7;
    const int64_t day = SplitSerial(d).day;
    // Day 0 gives (0+6)%7+1 = 7, which is Saturday when Sunday is 1. The second modulo keeps
    // negative days in range: day -1 gives 6, Friday.
    return static_cast<int>(((day + 6) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek) + 1;
}

Date Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // The time is read in the local zone with localtime_r and counted in whole seconds.
    localtime_r(&now, &local);
    const int64_t day = SerialDayOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return Compose(
        day, static_cast<int64_t>(local.tm_hour) * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec);
}

Date Today() { return DatePart(Now()); }

float Timer() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    // The part below a second is the gap between now and the whole second that to_time_t gave.
    const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    return static_cast<float>(local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec +
                              fraction);
}

Date DatePart(Date d) { return Date(std::trunc(d.serial)); }
// For a negative serial the time is still positive: -1.25 gives 0.25.
Date TimePart(Date d) { return Date(std::fabs(d.serial - std::trunc(d.serial))); }

// ---- DateAdd ----

Date DateAdd(DateInterval interval, double number, Date d) {
    // Far beyond any date's range, and small enough that the arithmetic below cannot overflow.
    constexpr double kMaxUnits = 1e12;
    // The count is rounded with halves to even, so adding 2.5 days adds 2. A NaN fails the test
    // below and raises 5.
    const double whole = RoundHalfEven(number);
    if (!(std::fabs(whole) <= kMaxUnits)) throw Error(err::InvalidCall);
    const auto n = static_cast<int64_t>(whole);
    switch (interval) {
        case DateInterval::Year: return AddMonths(d, n * kMonthsPerYear);
        case DateInterval::Month: return AddMonths(d, n);
        // Fixed-length units go through total seconds, so they cross day 0 correctly, and Compose
        // raises 5 outside the date range.
        case DateInterval::Day: return ComposeTotalSeconds(TotalSeconds(d) + n * kSecondsPerDay);
        case DateInterval::Hour: return ComposeTotalSeconds(TotalSeconds(d) + n * kSecondsPerHour);
        case DateInterval::Minute: return ComposeTotalSeconds(TotalSeconds(d) + n * kSecondsPerMinute);
        case DateInterval::Second: return ComposeTotalSeconds(TotalSeconds(d) + n);
    }
    // Reached only for a value outside the listed intervals.
    throw Error(err::InvalidCall);
}

// ---- Texts ----

std::optional<Date> ParseDate(std::string_view text) {
    Scanner sc{text};
    sc.SkipSpaces();
    const auto day = ReadDate(sc);
    sc.SkipSpaces();
    const auto seconds = ReadTime(sc);
    sc.SkipSpaces();
    // A date and a time are each optional, but at least one must be found and nothing may follow.
    // "13:05" alone and "9/10/2023 1 pm" both parse.
    if (!sc.AtEnd() || (!day && !seconds)) return std::nullopt;
    // A time alone is placed on day 0, so its serial is just the fraction of the day.
    return Compose(day.value_or(0), seconds.value_or(0));
}

bool IsDate(std::string_view text) { return ParseDate(text).has_value(); }

Date CDate(std::string_view text) {
    const auto d = ParseDate(text);
    if (!d) throw Error(err::TypeMismatch);
    return *d;
}

namespace detail {

std::string ShortDateText(Date d) {
    // Month, day and year without padding, for example 9/10/2023.
    return std::to_string(Month(d)) + "/" + std::to_string(Day(d)) + "/" + std::to_string(Year(d));
}

std::string GeneralDateText(Date d) {
    constexpr int kHoursPerHalfDay = 12;
    const bool hasDate = DatePart(d).serial != 0;
    const bool hasTime = TimePart(d).serial != 0;
    // A date part of 0 is left out when there is a time. Midnight shows the date only, and serial
    // 0 shows "12/30/1899".
    std::string out = hasDate || !hasTime ? ShortDateText(d) : std::string();
    if (hasTime) {
        const int h = Hour(d);
        // Hour 0 is written as 12 AM and hour 13 as 1 PM.
        const int h12 = h % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : h % kHoursPerHalfDay;
        const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        if (!out.empty()) out += ' ';
        out +=
            std::to_string(h12) + ":" + two(Minute(d)) + ":" + two(Second(d)) + (h < kHoursPerHalfDay ? " AM" : " PM");
    }
    return out;
}

}  // namespace detail

// Both parse the whole text as CDate does, so a date-only text gives TimeValue 0 and a time-only
// text gives DateValue 0.
Date DateValue(std::string_view text) { return DatePart(CDate(text)); }
Date TimeValue(std::string_view text) { return TimePart(CDate(text)); }

}  // namespace vb
