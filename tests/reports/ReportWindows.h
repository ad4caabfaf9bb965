#pragma once
// What the report window suites share: the mail suites' private settings,
// captured messages and stock images, a pool, the "PDF File" printer chosen,
// and a small report builder of the suites' own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/modBase.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "reports/ReportBuilders.h"
#include "reports/clsReports.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/mail/MailWindows.h"

namespace reporttest {

// Fills a report of `rows` body rows in two columns under the frame's header
// and footer; two pages when `rows` is large.
inline bool SmallReport(clsReports& report, const reports::BuildRequest& request, int16_t rows = 3) {
    frmPage& page = report.Page();
    page.SetupPage(1, 0.5, 0.5, 0.5, 0.5, clsReports::VersionTitle(), "Test");
    report.CreateReportHeader("Test Report", request.Comment, 1.5, 4.5, 1.5);
    page.CreateGrid(2, rows, 0, 1);
    page.ColumnWidth(1, 2.0);
    page.ColumnWidth(2, 1.0);
    for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, 0.2);
    page.AddText(1, 1, "Member", 0, 8, true, false, false, false, 0, 0, 0, 1);
    page.AddText(2, 1, "Points", 2, 8, true, false, false, false, 0, 0, 0, 1);
    for (int16_t r = 2; r <= rows; ++r) {
        page.AddText(1, r, "Member " + std::to_string(r - 1), 0, 8);
        page.AddText(2, r, std::to_string(r * 10), 2, 8);
    }
    report.CreateReportFooter(2.5, 2.5, 2.5);
    return true;
}

// A window test with a pool open, the "PDF File" printer saved as the last
// one, and builders registered only for the test's life.
class ReportWindowTest : public mailtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        pool_ = std::make_unique<poolfixture::OpenPool>();
        modBase::PoolOpen = true;
        modBase::CurrentSecurity = 0;
        modBase::DataFolder = Dir().path().string() + "/";
        Program("Settings", "LastPrinter", forms::kPdfPrinterName);
    }
    void TearDown() override {
        for (const std::string& name : registered_) reports::RegisterBuilder(name, {});
        shell::testhooks::AnswerDialogs({});
        modBase::CurrentSecurity = 0;
        modBase::PoolOpen = false;
        pool_.reset();
        WindowTest::TearDown();
    }
    void Register(const std::string& name, reports::Builder builder) {
        reports::RegisterBuilder(name, std::move(builder));
        registered_.push_back(name);
    }
    dao::Database& db() { return pool_->db(); }

private:
    std::unique_ptr<poolfixture::OpenPool> pool_;
    std::vector<std::string> registered_;
};

}  // namespace reporttest

// The suites are named after their class; inside this namespace the class
// itself is ::clsReports.
namespace windowtest {
class clsReports : public reporttest::ReportWindowTest {};
}  // namespace windowtest
