#pragma once
// The one way a screen prints: the report dialog for a report type (the
// screen's view key), with the week and the item the screen has selected.
#include <cstdint>
#include <string>

namespace reports {

void PrintReport(const std::string& ReportType, const std::string& SubType, int32_t WeekID,
                 const std::string& WeekDescription, const std::string& ItemKey, const std::string& ItemText);

}  // namespace reports
