#pragma once
// Reading a printed PDF back with the poppler tools: its page count and page
// size, its text laid out as printed, and its first page as a picture.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace tktest {

// The standard output of a tool run with an argument list ("" when it fails).
inline std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

// The value of one "Key:" line of pdfinfo's report, trimmed.
inline std::string PdfInfoField(const std::filesystem::path& pdf, const std::string& key) {
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf.string())});
    const size_t at = info.find(key + ":");
    if (at == std::string::npos) return {};
    size_t start = info.find_first_not_of(' ', at + key.size() + 1);
    const size_t end = info.find('\n', start);
    return info.substr(start, end - start);
}

inline int PdfPageCount(const std::filesystem::path& pdf) {
    const std::string pages = PdfInfoField(pdf, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}

// The text of every page in its printed layout; pages are separated by form feeds.
inline std::string PdfText(const std::filesystem::path& pdf) {
    return RunTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
}

// The first page rendered at `dpi`.
inline QImage PdfFirstPage(const std::filesystem::path& pdf, const std::filesystem::path& prefix, int dpi = 48) {
    RunTool("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile",
                         QString::fromStdString(pdf.string()), QString::fromStdString(prefix.string())});
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

}  // namespace tktest
