#include "reports/PrintReport.h"

#include "core/modFile.h"

namespace reports {

void PrintReport(const std::string& ReportType, const std::string& SubType, int32_t WeekID,
                 const std::string& WeekDescription, const std::string& ItemKey, const std::string& ItemText) {
    // The report dialog is not built yet: say so plainly rather than do nothing.
    modFile::ShowMessage("Printing is not available yet in this version.", modFile::vbInformation,
                         modFile::ProductTitle);
}

}  // namespace reports
