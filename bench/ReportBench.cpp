// The report engine on a 1,000-member, 15-column report (landscape, two
// caption rows and the name column repeated on every page): filling the
// page model with SetupInformation (limit 50 ms), the text file (100 ms),
// one preview page drawn (100 ms) and every page printed to a PDF file (3 s).
// Each figure is the processor time of the thread doing the work; the
// program prints them and exits 1 when one is over its limit.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "reports/clsReports.h"

namespace {

constexpr int16_t kMembers = 1000;
constexpr int16_t kColumns = 15;
constexpr int16_t kCaptionRows = 2;
constexpr double kFillLimitMs = 50;
constexpr double kTextLimitMs = 100;
constexpr double kPreviewLimitMs = 100;
constexpr double kPdfLimitMs = 3000;

void Fill(clsReports& report) {
    frmPage& page = report.Page();
    page.SetupPage(2, 0.5, 0.5, 0.5, 0.5, clsReports::VersionTitle(), "Bench");
    report.CreateReportHeader("Season Statistics", "Every member, every column.", 2.5, 5.0, 2.5);
    const int16_t rows = kMembers + kCaptionRows;
    page.CreateGrid(kColumns, rows, 1, kCaptionRows);
    page.ColumnWidth(1, 1.5);
    for (int16_t c = 2; c <= kColumns; ++c) page.ColumnWidth(c, 0.7);
    for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, 0.17);
    page.AddText(1, 1, "Member", 0, 8, true, false, false, false, 0, 0, 0, 1);
    for (int16_t c = 2; c <= kColumns; ++c)
        page.AddText(c, 1, "Week " + std::to_string(c - 1), 1, 8, true, false, false, false, 0, 0, 0, 1);
    for (int16_t c = 1; c <= kColumns; ++c) page.AddText(c, 2, "", 0, 4);
    for (int16_t r = 1; r <= kMembers; ++r) {
        const int16_t row = r + kCaptionRows;
        page.AddText(1, row, "Member " + std::to_string(r), 0, 8);
        for (int16_t c = 2; c <= kColumns; ++c) page.AddText(c, row, std::to_string(r * c % 97) + ".500", 2, 8);
    }
    report.CreateReportFooter(3.0, 4.0, 3.0);
    page.SetupInformation(1);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tk-bench-reports";
    std::filesystem::create_directories(dir);
    modBase::DataFolder = dir.string() + "/";
    modBase::ProgramIniPath = (dir / "pkw.ini").string();
    modBase::WriteIniValue(modBase::ProgramIni::Settings::LastPrinter, forms::kPdfPrinterName, modBase::ProgramIniPath);
    modBase::ImageLibrary = std::make_shared<clsImages>();
    modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img");
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::cerr << "message: " << text << std::endl;
        return modFile::vbOK;
    });
    const std::string pdf = (dir / "report.pdf").string();
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf;
        return reply;
    });

    double fillMs = 0, textMs = 0, previewMs = 0, pdfMs = 0;
    tkbench::FixedWorkAround fixedWork;
    int16_t pages = 0;
    {
        // One run first, as the program has its fonts and printer ready by then.
        clsReports warm;
        Fill(warm);
    }
    {
        clsReports report;
        fillMs = tkbench::ThreadMsOf([&] { Fill(report); });
        frmPage& page = report.Page();
        pages = page.PageCount();
        textMs = tkbench::ThreadMsOf([&] { page.CreateTextFile((dir / "report.txt").string()); });
        page.Page.Move(0, 0, 1056, 816);
        page.Page.Scale(0, 0, static_cast<float>(page.PaperWidth()), static_cast<float>(page.PaperHeight()));
        previewMs = tkbench::ThreadMsOf([&] {
            page.Page.Cls();
            page.DrawPage(page.Page, 1, 1, 1, 0, 0, 1.0);
        });
        pdfMs = tkbench::ThreadMsOf([&] { page.PrintReport(); });
    }
    const double scale = fixedWork.Scale();
    std::cout << kMembers << " members x " << kColumns << " columns, " << pages << " pages" << std::endl;
    modBase::ImageLibrary.reset();
    std::filesystem::remove_all(dir);
    tkbench::Require("the report has pages", pages > 0);
    tkbench::Check("fill and SetupInformation", fillMs, kFillLimitMs * scale);
    tkbench::Check("text file", textMs, kTextLimitMs * scale);
    tkbench::Check("one preview page", previewMs, kPreviewLimitMs * scale);
    tkbench::Check("all pages to PDF", pdfMs, kPdfLimitMs * scale);
    return tkbench::Finish();
}
