#pragma once
// OLE dates: a double counting days since 1899-12-30, the time of day as the
// fraction. Negative serials follow the OLE rule (the fraction counts forward
// from the day's start: -1.25 is 1899-12-29 06:00).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct Date {
    double serial = 0.0;
    constexpr Date() = default;
    constexpr explicit Date(double s) : serial(s) {}
    friend constexpr bool operator==(Date a, Date b) { return a.serial == b.serial; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.serial <=> b.serial; }
};

// Month and day overflow roll over as VB does (DateSerial(2023, 13, 1) is 2024-01-01,
// day 0 is the last day of the month before).
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);

int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
// 1 = Sunday ... 7 = Saturday.
int Weekday(Date d);

Date Now();
Date Today();
// Timer: seconds since local midnight, with fractions (restarts at 0 each midnight).
float Timer();

// Parses the date and time texts the system writes and reads back, month first:
// "09/10/2023", "9/10/2023", "2023-09-10", "01:05 pm", "1:05 PM", "13:05",
// "09/10/2023 01:05 pm", "Sep 10, 2023". Empty optional when the text is no date.
std::optional<Date> ParseDate(std::string_view text);
bool IsDate(std::string_view text);
// CDate of a text: error 13 when it is no date.
Date CDate(std::string_view text);
Date DateValue(std::string_view text);  // the date part only
Date TimeValue(std::string_view text);  // the time part only (serial in [0,1))

enum class DateInterval { Day, Month, Year, Hour, Minute, Second };
Date DateAdd(DateInterval interval, double number, Date d);

// The date part (whole days) and time part (fraction) as VB's Int/Fix split them.
Date DatePart(Date d);
Date TimePart(Date d);

}  // namespace vb
