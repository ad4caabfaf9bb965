// Printing a report to the "PDF File" printer and reading the PDF back:
// one Letter sheet per page, captions and the repeated column on every
// sheet, the footer's placeholders replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "tests/reports/PageFixture.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Screenshot.h"

namespace pagetests {

namespace {

constexpr int16_t kColumns = 20;
constexpr int16_t kRows = 120;

// 2 caption rows and a name column repeated on every page, under a title
// header and a footer with the page and date placeholders.
void FillReport(::frmPage& page, int16_t orientation) {
    page.SetupPage(orientation, kMargin, kMargin, kMargin, kMargin, "Foot", "Head");
    page.CreateHeader(3, 2);
    page.HeaderRowHeight(1, 0.35);
    page.HeaderRowHeight(2, 0.25);
    for (int16_t c = 1; c <= 3; ++c) page.HeaderColumnWidth(c, 2.5);
    page.AddHeaderText(2, 1, "Big Report", 4, 10, true, false, false, false, 0, 4, 0, 0);
    page.CreateGrid(kColumns, kRows, 1, 2);
    for (int16_t c = 1; c <= kColumns; ++c) page.ColumnWidth(c, 1.0);
    for (int16_t r = 1; r <= kRows; ++r) page.RowHeight(r, 0.2);
    page.AddText(1, 1, "Name", 0, 8, true);
    for (int16_t c = 2; c <= kColumns; ++c) page.AddText(c, 1, "Col" + std::to_string(c), 1, 8, true);
    for (int16_t c = 1; c <= kColumns; ++c) page.AddText(c, 2, "", 0, 8, false, false, false, false, 0, 0, 0, 4);
    for (int16_t r = 3; r <= kRows; ++r) {
        page.AddText(1, r, "Member" + std::to_string(r - 2), 0, 8);
        for (int16_t c = 2; c <= kColumns; ++c)
            page.AddText(c, r, std::to_string(r * 100 + c), 2, 8, false, false, false, false, 0, 0, 1, 0);
    }
    page.CreateFooter(3, 1);
    page.FooterRowHeight(1, 0.2);
    for (int16_t c = 1; c <= 3; ++c) page.FooterColumnWidth(c, 2.5);
    page.AddFooterText(1, 1, "Pickwarden v1.0", 6, 7, false, false, false, false, 0, 4, 0, 0);
    page.AddFooterText(2, 1, "Page # of ?", 7, 7, false, false, false, false, 0, 4, 0, 0);
    page.AddFooterText(3, 1, "Printed D T", 8, 7, false, false, false, false, 0, 4, 0, 0);
}

// The PDF printer's save dialog answers with `pdf`.
void PrintInto(const std::filesystem::path& pdf) {
    shell::testhooks::AnswerDialogs([pdf](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf.string();
        return reply;
    });
}

std::vector<std::string> Sheets(const std::string& text) {
    std::vector<std::string> sheets;
    size_t start = 0;
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        sheets.push_back(text.substr(start, ff - start));
    return sheets;
}

}  // namespace

TEST_F(frmPage, PrintsEveryPageToPdfWithCaptionsAndTheRepeatedColumn) {
    struct Case {
        int16_t orientation;
        const char* pageSize;
    } cases[] = {{1, "612 x 792 pts"}, {2, "792 x 612 pts"}};
    for (const Case& c : cases) {
        FillReport(page, c.orientation);
        page.SetupInformation(1);
        ASSERT_GT(page.PageColumns(), 1);
        ASSERT_GT(page.PageRows(), 1);
        const auto pdf = dir / ("report-" + std::to_string(c.orientation) + ".pdf");
        PrintInto(pdf);
        page.PrintReport();
        ASSERT_EQ(tktest::PdfPageCount(pdf), page.PageColumns() * page.PageRows()) << c.orientation;
        EXPECT_EQ(tktest::PdfInfoField(pdf, "Page size").substr(0, 13), c.pageSize);
        const std::vector<std::string> sheets = Sheets(tktest::PdfText(pdf));
        ASSERT_EQ(static_cast<int>(sheets.size()), page.PageCount());
        const std::string today = vb::Format(vb::Now(), "mm/dd/yyyy");
        for (size_t i = 0; i < sheets.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            EXPECT_NE(sheets[i].find("Big Report"), std::string::npos) << "sheet " << n;
            EXPECT_NE(sheets[i].find("Name"), std::string::npos) << "sheet " << n;
            EXPECT_NE(sheets[i].find("Member"), std::string::npos) << "sheet " << n;
            EXPECT_NE(sheets[i].find("Page " + n + " of " + std::to_string(page.PageCount())), std::string::npos)
                << "sheet " << n;
            EXPECT_NE(sheets[i].find("Printed: " + today), std::string::npos) << "sheet " << n;
        }
        // Page 2 is the second page column of the first page row: its first
        // data column follows the repeated names.
        const int16_t secondColumnStart = [&] {
            for (int16_t col = 2; col <= kColumns; ++col)
                if (page.Body().At(col, 1).PageColumn == 2) return col;
            return int16_t{0};
        }();
        EXPECT_NE(sheets[1].find("Col" + std::to_string(secondColumnStart)), std::string::npos);
        EXPECT_EQ(sheets[1].find("Col2 "), std::string::npos);
        if (c.orientation == 1) {
            const QImage first = tktest::PdfFirstPage(pdf, dir / "first");
            tktest::SaveScreenshot(first, "frmPage-pdf-page1.png", {{0, 0, 0xFFFFFF}});
        }
    }
}

TEST_F(frmPage, PrintingAReportNotSetUpPrintsNothing) {
    page.CreateGrid(2, 2, 0, 0);
    int asked = 0;
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        ++asked;
        return shell::testhooks::DialogReply{};
    });
    page.PrintReport();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The report has not been properly formated to perform this action.");
}

TEST_F(frmPage, PlaceholdersAreExactAndCaseSensitive) {
    page.CreateGrid(1, 1, 0, 0);
    page.SetupInformation(1);
    struct Case {
        std::string text, drawn;
    } cases[] = {
        {"Page #", "Page 3"},
        {"Page # of ?", "Page 3 of 1"},
        {"Page #x", "Page #x"},
        {"page #", "page #"},
        {"Printed D", "Printed: " + vb::Format(vb::Now(), "mm/dd/yyyy")},
    };
    for (const Case& c : cases) EXPECT_EQ(page.DrawnText(c.text, 3), c.drawn) << c.text;
}

// A name longer than its column is cut at the column's edge: the next,
// empty column stays blank on the printed page; widths are as set.
TEST_F(frmPage, ACellsTextIsCutAtTheCell) {
    constexpr double kDpi = 72;
    page.SetupPage(1, kMargin, kMargin, kMargin, kMargin, "Foot", "Head");
    page.CreateGrid(2, 1, 0, 0);
    page.ColumnWidth(1, 1.0);
    page.ColumnWidth(2, 2.0);
    page.RowHeight(1, 0.3);
    page.AddText(1, 1, "Bartholomew Alexander Worthington", 0, 10, true);
    page.SetupInformation(1);
    const auto pdf = dir / "clip.pdf";
    PrintInto(pdf);
    page.PrintReport();
    const QImage sheet = tktest::PdfFirstPage(pdf, dir / "clip", static_cast<int>(kDpi));
    ASSERT_FALSE(sheet.isNull());
    const auto dark = [&](int left, int right) {
        int count = 0;
        for (int y = static_cast<int>(kMargin * kDpi); y < static_cast<int>((kMargin + 0.3) * kDpi); ++y)
            for (int x = left; x < right; ++x) count += qGray(sheet.pixel(x, y)) < 128;
        return count;
    };
    const int cellLeft = static_cast<int>(kMargin * kDpi);
    const int cellRight = static_cast<int>((kMargin + 1.0) * kDpi);
    EXPECT_GT(dark(cellLeft, cellRight - 1), 0) << "the cell shows the start of the name";
    EXPECT_EQ(dark(cellRight + 1, cellRight + static_cast<int>(2.0 * kDpi)), 0) << "nothing runs into the next cell";
}

// A tie difference too long for its narrow, right-aligned column keeps out
// of the record column before it; a group title let run on shows over the
// empty cells after it, and stops at the next cell with a text.
TEST_F(frmPage, LongNumbersKeepToTheirCellAndTitlesRunOverEmptyCells) {
    constexpr double kDpi = 72;
    constexpr double kRow = 0.3;
    page.SetupPage(1, kMargin, kMargin, kMargin, kMargin, "Foot", "Head");
    page.CreateGrid(4, 3, 0, 0);
    const double widths[] = {1.0, 0.35, 1.0, 1.0};
    for (int16_t c = 1; c <= 4; ++c) page.ColumnWidth(c, widths[c - 1]);
    for (int16_t r = 1; r <= 3; ++r) page.RowHeight(r, kRow);
    page.AddText(2, 1, "+123456789", 5, 10);
    page.AddText(1, 2, " Week Standings And More", 3, 10, true, true);
    page.LetTextRunOn(1, 2);
    page.AddText(3, 2, "Season", 3, 10, true, true);
    page.AddText(1, 3, " Week Standings And More", 3, 10, true, true);
    page.SetupInformation(1);
    const auto pdf = dir / "runon.pdf";
    PrintInto(pdf);
    page.PrintReport();
    const QImage sheet = tktest::PdfFirstPage(pdf, dir / "runon", static_cast<int>(kDpi));
    ASSERT_FALSE(sheet.isNull());
    const auto x = [&](double inches) { return static_cast<int>((kMargin + inches) * kDpi); };
    const auto dark = [&](int row, int left, int right) {
        const int top = static_cast<int>((kMargin + kRow * (row - 1)) * kDpi) + 1;
        const int bottom = static_cast<int>((kMargin + kRow * row) * kDpi) - 1;
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int px = left; px < right; ++px) count += qGray(sheet.pixel(px, y)) < 128;
        return count;
    };
    EXPECT_GT(dark(1, x(1.0) + 1, x(1.35) - 1), 0) << "the number shows in its cell";
    EXPECT_EQ(dark(1, x(0), x(1.0) - 1), 0) << "nothing runs into the record column";
    EXPECT_GT(dark(2, x(1.0) + 1, x(1.35) - 1), 0) << "the title runs on over the empty cell";
    EXPECT_GT(dark(2, x(1.35) + 1, x(2.35)), 0) << "the next title shows";
    EXPECT_EQ(dark(3, x(1.0) + 1, x(3.35)), 0) << "a text not let run on keeps to its cell";
}

// Members' names in Han, Kana and Hangul print as their letters, not as
// empty boxes: the PDF gives each name back, embeds every face it draws
// them in, and draws two different letters of each script differently (a
// letter no face holds is drawn as the same box, whatever it is).
TEST_F(frmPage, NamesInEveryEastAsianScriptPrintAsTheirLetters) {
    constexpr double kDpi = 96;
    constexpr double kRow = 0.5;
    struct Script {
        const char* what;
        std::string name, first, second;  // the name, and two letters drawn alone
    };
    const std::vector<Script> scripts = {
        {"Han", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "\xE4\xB8\x80", "\xE9\xAC\xB1"},  // 王小明; 一, 鬱
        {"Kana", "\xE3\x82\x84\xE3\x81\xBE\xE3\x81\xA0 \xE3\x82\xBF\xE3\x83\xAD\xE3\x82\xA6", "\xE3\x81\x8F",
         "\xE3\x83\xB2"},                                                                    // やまだ タロウ; く, ヲ
        {"Hangul", "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80", "\xEA\xB0\x80", "\xED\x9E\xA3"},  // 김민준; 가, 힣
    };
    page.SetupPage(1, kMargin, kMargin, kMargin, kMargin, "Foot", "Head");
    page.CreateGrid(3, static_cast<int16_t>(scripts.size()), 0, 0);
    for (int16_t c = 1; c <= 3; ++c) page.ColumnWidth(c, 2.0);
    for (size_t r = 0; r < scripts.size(); ++r) {
        const auto row = static_cast<int16_t>(r + 1);
        page.RowHeight(row, kRow);
        page.AddText(1, row, scripts[r].name, 0, 14);
        page.AddText(2, row, scripts[r].first, 0, 28);
        page.AddText(3, row, scripts[r].second, 0, 28);
    }
    page.SetupInformation(1);
    const auto pdf = dir / "east-asian.pdf";
    PrintInto(pdf);
    page.PrintReport();
    const std::string text = tktest::PdfText(pdf);
    const std::string fonts = tktest::RunTool("pdffonts", {QString::fromStdString(pdf.string())});
    // pdffonts: two lines of heading, then one line per font, "emb" the fifth column from the end.
    std::vector<std::string> faces;
    std::istringstream lines(fonts);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        if (++lineNumber <= 2 || line.empty()) continue;
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string field; fields >> field;) columns.push_back(field);
        ASSERT_GE(columns.size(), 6U) << fonts;
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "not embedded: " << line;
        faces.push_back(columns[0]);
    }
    EXPECT_GE(faces.size(), 1U) << fonts;
    const QImage sheet = tktest::PdfFirstPage(pdf, dir / "east-asian", static_cast<int>(kDpi));
    ASSERT_FALSE(sheet.isNull());
    // The cell's pixels, dark or not, from its top left corner.
    const auto cell = [&](int column, size_t row) {
        const int left = static_cast<int>((kMargin + 2.0 * (column - 1)) * kDpi) + 1;
        const int top = static_cast<int>((kMargin + kRow * static_cast<double>(row)) * kDpi) + 1;
        std::vector<bool> dark;
        for (int y = top; y < top + static_cast<int>(kRow * kDpi) - 2; ++y)
            for (int x = left; x < left + static_cast<int>(2.0 * kDpi) - 2; ++x)
                dark.push_back(qGray(sheet.pixel(x, y)) < 128);
        return dark;
    };
    for (size_t r = 0; r < scripts.size(); ++r) {
        SCOPED_TRACE(scripts[r].what);
        EXPECT_NE(text.find(scripts[r].name), std::string::npos) << text;
        const std::vector<bool> first = cell(2, r), second = cell(3, r);
        EXPECT_GT(std::count(first.begin(), first.end(), true), 0) << "the letter is drawn";
        EXPECT_NE(first, second) << "two letters drawn as the same box";
    }
    if (!HasFailure()) tktest::SaveScreenshot(sheet, "frmPage-pdf-east-asian.png", {{0, 0, 0xFFFFFF}});
}

}  // namespace pagetests
