// The report object: the frame's page header and footer, comment wrapping
// and the output routes.
#include "reports/clsReports.h"

#include <cstdint>
#include <vector>

#include "core/modBase.h"
#include "mail/frmMail.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/dao/FileBuild.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"
#include "reports/WrapBox.h"

namespace {
constexpr double kTitleRow = 0.35;
constexpr double kBlankRow = 0.25;
constexpr double kCommentRow = 0.15;
constexpr double kSpacerRow = 0.175;
constexpr double kFooterRow = 0.2;
constexpr double kTitleSize = 10;
constexpr double kCommentSize = 8;
constexpr double kFooterSize = 7;
constexpr int32_t kMiddleCentre = 4;
constexpr int32_t kTopRight = 2;
constexpr int32_t kTopLeft = 0;
constexpr int32_t kBottomLeft = 6;
constexpr int32_t kBottomCentre = 7;
constexpr int32_t kBottomRight = 8;
constexpr int32_t kDoubleLine = 4;
// The page model's font switches, named where the frame's cells pass them
// all to reach the borders after them.
constexpr bool kBold = true, kNotBold = false, kNotItalic = false, kNotUnderlined = false, kNotStruck = false;
constexpr int kLineBuffer = 128;
constexpr const char* kCommentLabel = "Comment:  ";
constexpr const char* kMailFile = "report.txt";

// The mailed report's folder: private to the user, so no other account can
// read the report or put a link where it is written, and gone with its file
// once the mail dialog has closed (or, after a crash, at the next report).
class MailFolder {
public:
    MailFolder() : folder_(modBase::DataFolder + kMailFile) {}
    std::string File() const { return folder_.File(kMailFile); }

private:
    dao::BuildFolder folder_;
};

void PrepareWrapBox(double width, const std::string& text, double fontSize) {
    forms::TextBox& box = reports::txtWrap();
    box.Font().Size(static_cast<float>(fontSize));
    box.Width(static_cast<float>(width));
    box.Text(text);
}
// The page engine counts copies in 16 bits: a larger count is an overflow
// the caller reports, not a wrapped number.
int16_t CopiesOf(int32_t count) {
    if (count < INT16_MIN || count > INT16_MAX) vb::Raise(vb::err::Overflow);
    return static_cast<int16_t>(count);
}
}  // namespace

clsReports::clsReports() : page_(std::make_unique<frmPage>()) { page_->Load(); }

clsReports::~clsReports() { forms::Release(page_); }

std::string clsReports::VersionTitle() {
    return std::string("Pickwarden") + " v" + std::to_string(forms::App.Major()) + "." +
           std::to_string(forms::App.Minor());
}

int32_t clsReports::CountWrappedLines(double Width, const std::string& Text, double FontSize) {
    PrepareWrapBox(Width, Text, FontSize);
    return win::SendMessageA(reports::txtWrap().hWnd(), win::EM_GETLINECOUNT, 0, 0);
}

std::string clsReports::GetWrappedLine(int32_t LineNumber, double Width, const std::string& Text, double FontSize) {
    PrepareWrapBox(Width, Text, FontSize);
    // Read from the box as it holds the text: the code-page line message
    // would turn a member's letters outside the code page into "?". A line
    // keeps at most the line buffer's characters, as it always has.
    const std::vector<std::string> lines = reports::txtWrap().DisplayLines();
    if (LineNumber < 1 || static_cast<size_t>(LineNumber) > lines.size()) return std::string();
    return vb::Left(lines[static_cast<size_t>(LineNumber - 1)], kLineBuffer);
}

void clsReports::CreateReportHeader(const std::string& Title, const std::string& Comment, double Width1, double Width2,
                                    double Width3) {
    reportTitle_ = Title;
    const int32_t n = Comment.empty() ? 0 : CountWrappedLines(Width2, Comment, kCommentSize);
    page_->CreateHeader(3, static_cast<int16_t>(n == 0 ? 2 : n + 3));
    const double widths[] = {Width1, Width2, Width3};
    for (int16_t c = 1; c <= 3; ++c) {
        page_->HeaderColumnWidth(c, widths[c - 1]);
        page_->AddHeaderText(c, 1, c == 2 ? Title : "", kMiddleCentre, kTitleSize, kBold, kNotItalic, kNotUnderlined,
                             kNotStruck, 0, kDoubleLine, 0, 0);
    }
    page_->HeaderRowHeight(1, kTitleRow);
    page_->HeaderRowHeight(2, kBlankRow);
    if (n < 1) return;
    page_->AddHeaderText(1, 2, kCommentLabel, kTopRight, kCommentSize);
    for (int32_t i = 1; i <= n; ++i) {
        page_->HeaderRowHeight(static_cast<int16_t>(i + 1), kCommentRow);
        page_->AddHeaderText(2, static_cast<int16_t>(i + 1), GetWrappedLine(i, Width2, Comment, kCommentSize), kTopLeft,
                             kCommentSize);
    }
    page_->HeaderRowHeight(static_cast<int16_t>(n + 3), kSpacerRow);
}

void clsReports::CreateReportFooter(double Width1, double Width2, double Width3) {
    page_->CreateFooter(3, 1);
    const double widths[] = {Width1, Width2, Width3};
    for (int16_t c = 1; c <= 3; ++c) page_->FooterColumnWidth(c, widths[c - 1]);
    page_->FooterRowHeight(1, kFooterRow);
    page_->AddFooterText(1, 1, VersionTitle(), kBottomLeft, kFooterSize, kNotBold, kNotItalic, kNotUnderlined,
                         kNotStruck, 0, kDoubleLine);
    page_->AddFooterText(2, 1, "Page # of ?", kBottomCentre, kFooterSize, kNotBold, kNotItalic, kNotUnderlined,
                         kNotStruck, 0, kDoubleLine);
    page_->AddFooterText(3, 1, "Printed D T", kBottomRight, kFooterSize, kNotBold, kNotItalic, kNotUnderlined,
                         kNotStruck, 0, kDoubleLine);
}

void clsReports::PrintReport(int32_t NumCopies) {
    page_->SetupInformation(CopiesOf(NumCopies));
    page_->PrintReport();
}

void clsReports::PreviewReport(int32_t NumCopies) {
    page_->SetupInformation(CopiesOf(NumCopies));
    page_->Show(forms::vbModal);
}

void clsReports::PrintMail() {
    const MailFolder folder;
    const std::string path = folder.File();
    page_->SetupInformation(1);
    page_->CreateTextFile(path);
    auto mail = std::make_unique<frmMail>();
    mail->Load();
    mail->PreloadAddresses();
    mail->FileName(path);
    mail->Subject(reportTitle_);
    mail->Show(forms::vbModal);
    forms::Release(mail);
}

void clsReports::PrintText() {
    page_->SetupInformation(1);
    page_->CreateTextFile("");
}
