#pragma once
// English day and month names and the plain date texts, shared by date
// parsing, Variant and Format. Not part of
// the run-time's public surface.
#include <array>
#include <string>
#include <string_view>

#include "platform/vb/Date.h"

namespace vb::detail {

inline constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                                 "May",       "June",     "July",     "August",
                                                                 "September", "October",  "November", "December"};

// Index 0 is Sunday (Weekday 1).
inline constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                              "Thursday", "Friday", "Saturday"};

inline constexpr size_t kShortNameLength = 3;

// "9/10/2023": month and day without leading zeros.
std::string ShortDateText(Date d);
// The run-time's general date text: "9/10/2023 1:05:00 PM", the date alone at
// midnight, the time alone on day 0.
std::string GeneralDateText(Date d);

}  // namespace vb::detail
