#pragma once
// VB's Format with the patterns the system uses: numbers ("0.000", "#,##0",
// "$#,##0.00;($#,##0.00)", "0.000%", "00", "#,000", "#,##0.##") rounding halves
// away from zero, and dates ("ddd mm/dd", "mm/dd/yyyy", "hh:nn am/pm",
// "hh:mm am/pm", "yyyymmdd", "hhnnss", "mmm", "yyyy", "ddd mm/dd/yyyy").
// Separators are always "," and "." (never the process locale), so texts
// written into SQL, files and pages read the same on every machine.
#include <string>
#include <string_view>

#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

namespace vb {

std::string Format(double value, std::string_view pattern);
std::string Format(Date value, std::string_view pattern);
// A Variant: Null and Empty give "" (Empty with a number pattern formats 0 as VB
// does not: it gives ""), numbers and dates by their type, a text that reads as
// a date or number is formatted as one, other texts are returned unchanged.
std::string Format(const Variant& value, std::string_view pattern);

}  // namespace vb
