/*
 * Creates the output dialog, loads it, hands it the screen's report type, week and selected item,
 * then releases it.
 */
#include "reports/PrintReport.h"

#include <memory>

#include "platform/forms/Form.h"
#include "reports/frmOutput.h"

namespace reports {

void PrintReport(const std::string& ReportType, const std::string& SubType, int32_t WeekID,
                 const std::string& WeekDescription, const std::string& ItemKey, const std::string& ItemText) {
    auto dialog = std::make_unique<frmOutput>();
    dialog->Load();
    dialog->SetupReport(ReportType, SubType, WeekID, WeekDescription, ItemKey, ItemText);
    forms::Release(dialog);
}

}  // namespace reports
