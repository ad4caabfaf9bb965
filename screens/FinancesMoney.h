#pragma once
// What the two finance screens share: money as their tables show it, the raw
// numbers kept in cell tags, and the week label of a finance row.
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"
#include "screens/DialogSupport.h"

namespace financemoney {

// Table colours as the forms runtime takes them (blue in the high byte).
inline constexpr int32_t kHeaderBack = 0x008000;  // RGB(0, 128, 0)
inline constexpr int32_t kHeaderText = 0xFFFFFF;
inline constexpr int32_t kLossText = 0x0000C0;  // RGB(192, 0, 0)

// "$1,234.50", "($12.00)".
inline std::string MoneyText(double Amount) { return vb::Format(Amount, dialogs::kMoney); }

// Tags hold plain numbers in the C locale's form, whatever the user's
// locale, so they read back to the same value and can go into SQL as they are.
inline std::string NumberText(double Value) {
    if (Value == 0) Value = 0;  // no "-0" for a negated zero
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}
// An empty or unreadable tag reads as 0.
inline double TagNumber(const std::string& Tag) {
    double value = 0;
    const auto result = std::from_chars(Tag.data(), Tag.data() + Tag.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// "Week #03: 09/18 - 09/22"; a week without games has no dates.
inline std::string WeekLabel(int32_t Position, const vb::Variant& StartDate, const vb::Variant& EndDate) {
    const auto date = [](const vb::Variant& d) {
        return d.IsNull() || d.IsEmpty() ? std::string() : vb::Format(d, "mm/dd");
    };
    return "Week #" + vb::Format(static_cast<double>(Position), "00") + ": " + date(StartDate) + " - " + date(EndDate);
}

}  // namespace financemoney
