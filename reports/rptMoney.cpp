/*
 * Formats the texts the money reports print, all through vb::Format. A negative amount takes the
 * format's second section and so prints in parentheses, and a pool fee setting is read as a plain
 * number.
 */
#include "reports/rptMoney.h"

#include "core/modBase.h"
#include "platform/vb/Format.h"

namespace reports {

std::string MoneyText(double amount) { return vb::Format(amount, "$#,##0.00;($#,##0.00)"); }

double FeeSetting(std::string_view name) {
    const vb::Variant value = modBase::GetPoolSetting(name);
    return value.IsEmpty() ? 0.0 : value.ToDouble();
}

std::string WeekLabel(int32_t position, const vb::Variant& startDate, const vb::Variant& endDate) {
    return "Week #" + vb::Format(static_cast<double>(position), "00") + ": " + vb::Format(startDate, "mm/dd") + " - " +
           vb::Format(endDate, "mm/dd");
}

}  // namespace reports
