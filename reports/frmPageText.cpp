// The report as a text file: the header's titles, the body in fixed-width
// columns, two closing lines, with CR LF line ends. Columns are padded by
// the width a terminal or a monospace editor gives each character (two for
// East Asian wide letters and emoji, none for combining marks), so they line
// up in any script, and the text is written by the text-file rule
// (core/TextFile.h): all ASCII as it always was, anything else in UTF-8
// behind a byte order mark, so no member's name loses a letter. The file is
// written beside its target and renamed over it only when whole, so a failed
// write leaves the old file as it was.
#include <algorithm>

#include "core/TextFile.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/FileBuild.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "reports/DisplayWidth.h"
#include "reports/frmPage.h"

namespace {

constexpr const char* kNotFormatted = "The report has not been properly formated to perform this action.";
constexpr const char* kOverwrite = "That file already exists.  Do you want to overwrite that file?";
constexpr const char* kSaveTitle = "Save Text Report...";
constexpr const char* kCRLF = "\r\n";
constexpr size_t kColumnPadding = 4;
constexpr int kSeparatorGiven = 1;
constexpr int kSeparatorChosen = 2;
constexpr const char* kClosingLines[] = {"Pickwarden", "By Vantrel"};

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// One cell filled out to n columns by its alignment code; a text wider than
// its field is cut to the field (a wide character that would not fit whole
// gives way to a blank).
std::string Padded(const std::string& text, uint8_t alignment, size_t n) {
    const size_t L = reports::DisplayWidth(text);
    const auto cut = [&] {
        size_t width = 0;
        const std::string kept(reports::Columns(text, n, width));
        return kept + std::string(n - width, ' ');
    };
    const bool centred = alignment == 1 || alignment == 4 || alignment == 7;
    const bool right = alignment == 2 || alignment == 5 || alignment == 8;
    if (centred) {
        if (L > n) return cut();
        const size_t k = n / 2 > L / 2 ? n / 2 - L / 2 : 0;
        if (k + L > n) return cut();
        return std::string(k, ' ') + text + std::string(n - k - L, ' ');
    }
    if (right) {
        if (L + 1 > n) return cut();
        return std::string(n - L - 1, ' ') + text + " ";
    }
    if (L > n) return cut();
    return text + std::string(n - L, ' ');
}

// The whole text goes to a new private file beside the target, which takes
// the target's name only when written: never through a name another account
// may have put there, and a failure leaves the old file as it was.
void WriteReplacing(const std::string& path, const std::string& bytes) {
    dao::FileBuild build(path, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
    build.Put(bytes);
    build.Commit();
}

void ReportWriteError(const vb::Error& e) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(vb::ErrorMessage(e), modFile::vbCritical, modFile::ProductTitle);
}

}  // namespace

std::string frmPage::TextFileContent(int Separator) const {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + kCRLF; };
    auto separator = [&] {
        for (int i = 0; i < Separator; ++i) line("");
    };
    if (header_.TotalHeight() > 0) {
        for (int16_t r = 1; r <= header_.Rows(); ++r) line(header_.Columns() >= 2 ? header_.At(2, r).Text : "");
        separator();
    }
    const PageGrid& b = body_;
    std::vector<std::string> texts(static_cast<size_t>(b.Columns()) * static_cast<size_t>(b.Rows()));
    std::vector<size_t> widths(static_cast<size_t>(b.Columns()), 0);
    for (int16_t r = 1; r <= b.Rows(); ++r)
        for (int16_t c = 1; c <= b.Columns(); ++c) {
            std::string& a = texts[static_cast<size_t>(r - 1) * b.Columns() + static_cast<size_t>(c - 1)];
            a = b.At(c, r).Text;
            widths[static_cast<size_t>(c - 1)] =
                std::max(widths[static_cast<size_t>(c - 1)], reports::DisplayWidth(Trimmed(a)));
        }
    for (int16_t r = 1; r <= b.Rows(); ++r) {
        std::string row;
        for (int16_t c = 1; c <= b.Columns(); ++c)
            row += Padded(texts[static_cast<size_t>(r - 1) * b.Columns() + static_cast<size_t>(c - 1)],
                          b.At(c, r).Alignment, widths[static_cast<size_t>(c - 1)] + kColumnPadding);
        line(row);
    }
    separator();
    for (const char* closing : kClosingLines) line(closing);
    return textfile::Bytes(out);
}

// The file dialog opens over the page shown, or over the window in use when
// the page is not shown (a report written from the output dialog).
win::HWND frmPage::DialogOwner() const {
    if (Visible()) return hWnd();
    const forms::Form* active = forms::Screen.ActiveForm();
    return active && active->Visible() ? active->hWnd() : 0;
}

void frmPage::CreateTextFile(const std::string& FileName) {
    if (!gridCreated_ || !pagesSetUp_) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kNotFormatted, modFile::vbCritical, modFile::ProductTitle);
        return;
    }
    try {
        std::string path = FileName;
        int separator = kSeparatorGiven;
        if (path.empty()) {
            std::string folder =
                modBase::ReadIniValue(modBase::ProgramIni::Reports::LastTextPath, modBase::ProgramIniPath);
            if (!modBase::FolderExists(folder)) folder = modBase::DataFolder;
            forms::Screen.MousePointer(forms::vbDefault);
            separator = kSeparatorChosen;
            path = modFile::ShowSaveDialog(static_cast<int32_t>(DialogOwner()), kSaveTitle, folder, "Text", "txt");
            if (path.empty()) return;
            if (modBase::FileExists(path) && modFile::ShowMessage(kOverwrite, modFile::vbQuestion | modFile::vbYesNo,
                                                                  modFile::ProductTitle) == modFile::vbNo)
                return;
            forms::Screen.MousePointer(forms::vbHourglass);
            modBase::WriteIniValue(modBase::ProgramIni::Reports::LastTextPath, path.substr(0, path.rfind('/') + 1),
                                   modBase::ProgramIniPath);
        }
        WriteReplacing(path, TextFileContent(separator));
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const vb::Error& e) {
        ReportWriteError(e);
    } catch (const std::exception& e) {
        ReportWriteError(vb::FromException(e));
    }
}
