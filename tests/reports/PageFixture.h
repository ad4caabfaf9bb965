#pragma once
// The fixture of the frmPage suite: a page window with half-inch margins on
// the "PDF File" printer's Letter paper (7.5 in by 10 in inside the margins),
// settings and data in a scratch folder, messages captured and answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "reports/frmPage.h"
#include "tests/support/TestPaths.h"

namespace pagetests {

constexpr double kMargin = 0.5;

// Named after the window under test.
class frmPage : public ::testing::Test {
protected:
    void SetUp() override {
        modBase::DataFolder = dir.path().string() + "/";
        modBase::ProgramIniPath = (dir / "pkw.ini").string();
        modBase::WriteIniValue(modBase::ProgramIni::Settings::LastPrinter, forms::kPdfPrinterName,
                               modBase::ProgramIniPath);
        modFile::SetMessagePresenter([this](const std::string& text, int32_t, const std::string&, int32_t) {
            messages.push_back(text);
            return answer;
        });
        page.SetupPage(1, kMargin, kMargin, kMargin, kMargin, "Foot", "Head");
    }
    void TearDown() override {
        modFile::SetMessagePresenter({});
        shell::testhooks::AnswerDialogs({});
    }

    tktest::ScratchDir dir{"frmpage"};
    ::frmPage page;
    std::vector<std::string> messages;
    int32_t answer = modFile::vbYes;
};

}  // namespace pagetests
