/*
 * Shows a builder's error titled with its kind, "Function: " or "Sub: ", and its name.
 */
#include "reports/ReportFrame.h"

#include "core/modBase.h"
#include "core/modFile.h"

std::string ReportFrame::Title() const { return (kind_ == Sub ? "Sub: " : "Function: ") + name_; }

void ReportFrame::Report(const vb::Error& error) const { modBase::ShowError(error, modFile::vbExclamation, Title()); }
