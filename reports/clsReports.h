#pragma once
// The report object: one per report run. Creating it loads the page window
// (an empty page model); a builder fills the model inside the frame below;
// one output route hands it to the page engine; releasing the object
// unloads the page window.
#include <cstdint>
#include <memory>
#include <string>

#include "reports/frmPage.h"

class clsReports {
public:
    clsReports();
    ~clsReports();
    clsReports(const clsReports&) = delete;
    clsReports& operator=(const clsReports&) = delete;

    // Output routes: errors reach the caller.
    void PrintReport(int32_t NumCopies);
    // Shows the page window as the preview, modal and without an owner.
    void PreviewReport(int32_t NumCopies);
    void PrintText();
    // Writes the report as "report.txt" in a new folder private to the user,
    // hands it to the mail dialog with the title as subject, and removes the
    // folder with the file when the dialog closes.
    void PrintMail();

    // The page window of this run (builders fill it).
    frmPage& Page() { return *page_; }
    const std::string& ReportTitle() const { return reportTitle_; }

    // The frame every builder follows: the page header (title, wrapped
    // comment) and footer (version, page, printing date) over three columns.
    void CreateReportHeader(const std::string& Title, const std::string& Comment, double Width1, double Width2,
                            double Width3);
    void CreateReportFooter(double Width1, double Width2, double Width3);
    // How Text wraps at Width inches in FontSize points, in the wrap box.
    int32_t CountWrappedLines(double Width, const std::string& Text, double FontSize);
    std::string GetWrappedLine(int32_t LineNumber, double Width, const std::string& Text, double FontSize);

    // "Pickwarden v" major "." minor: the footer's first cell and the preview's caption.
    static std::string VersionTitle();

private:
    std::unique_ptr<frmPage> page_;
    std::string reportTitle_;
};
