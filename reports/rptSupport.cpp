/*
 * Implements the report helpers the builders share. Put unpacks a CellStyle into AddText's
 * positional arguments, and SetupReportPage gives every report the same margin on all four sides
 * and the version as the foot title. The pool helpers turn settings into flags and text, and
 * RowReader and the text helpers turn the current row into printed strings.
 */
#include "reports/rptSupport.h"

#include <limits>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "reports/clsReports.h"

namespace reports {

void Put(frmPage& page, int16_t column, int16_t row, const std::string& text, const CellStyle& style) {
    // The argument between italic and strike is always passed as false, because CellStyle has no
    // field for it.
    page.AddText(column, row, text, style.alignment, style.fontSize, style.bold, style.italic, false, style.strike,
                 style.borders.left, style.borders.top, style.borders.right, style.borders.bottom);
}

void SetupReportPage(clsReports& report, int16_t orientation, const std::string& headTitle) {
    report.Page().SetupPage(orientation, kReportMargin, kReportMargin, kReportMargin, kReportMargin,
                            clsReports::VersionTitle(), headTitle);
}

bool PoolFlag(std::string_view name) {
    const vb::Variant value = modBase::GetPoolSetting(name);
    // Null, Empty and a false value all give false.
    return !value.IsNull() && !value.IsEmpty() && value.ToBool();
}

std::string PoolTitle() {
    const vb::Variant value = modBase::GetPoolSetting("Title");
    return value.IsNull() || value.IsEmpty() ? std::string() : value.Text();
}

int16_t GridCount(int64_t count) {
    // A count of 40,000 raises the overflow error instead of being cut down to 16 bits.
    if (count > std::numeric_limits<int16_t>::max()) vb::Raise(vb::err::Overflow);
    return static_cast<int16_t>(count);
}

vb::Variant RowReader::Value(std::string_view column) const { return rs_.Fields(column).Value(); }

int32_t RowReader::Whole(std::string_view column) const {
    const vb::Variant v = Value(column);
    return v.IsNull() ? 0 : v.ToLong();
}

double RowReader::Number(std::string_view column) const {
    const vb::Variant v = Value(column);
    return v.IsNull() ? 0.0 : v.ToDouble();
}

std::string RowReader::Text(std::string_view column) const {
    const vb::Variant v = Value(column);
    return v.IsNull() ? std::string() : vb::Trim(v.Text());
}

bool RowReader::Flag(std::string_view column) const {
    const vb::Variant v = Value(column);
    return !v.IsNull() && v.ToBool();
}

std::string WholeText(int32_t value) { return vb::Format(static_cast<double>(value), "#,##0"); }

// 10 won, 4 lost and a stored 71.4286 give "10 - 4  71.429%".
std::string RecordText(int32_t won, int32_t lost, double fraction) {
    return WholeText(won) + " - " + WholeText(lost) + "  " + vb::Format(fraction, "0.000") + "%";
}

}  // namespace reports
