#pragma once
// What the two money reports share: the money text, a pool fee setting and
// the label of a week row.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace reports {

// "$1,234.50", "($75.00)".
std::string MoneyText(double amount);
// A fee setting as a number: an unreadable (empty) setting counts as 0.
double FeeSetting(std::string_view name);
// "Week #01: 09/07 - 09/11"; a week without games leaves both dates empty.
std::string WeekLabel(int32_t position, const vb::Variant& startDate, const vb::Variant& endDate);

}  // namespace reports
