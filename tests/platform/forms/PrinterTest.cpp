// The printer object: the "PDF File" device and its Letter paper, values the
// printer refuses, a document printed into the file the save dialog names,
// and a cancelled dialog that prints nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestPaths.h"

using namespace forms;

namespace {

// Answers the PDF device's save dialog with `path` ("" cancels) while it lives.
class PdfAnswer {
public:
    // The hook captures this, so the object must outlive it; the destructor removes the hook
    // before that can break.
    explicit PdfAnswer(std::string path) {
        shell::testhooks::AnswerDialogs([path, this](const shell::testhooks::DialogRequest& r) {
            ++asked;
            title = r.title;
            shell::testhooks::DialogReply reply;
            // An empty path turns the reply into a cancel.
            reply.accept = !path.empty();
            reply.path = path;
            return reply;
        });
    }
    // An empty handler clears the scripted answers, so later dialogs are not answered with this
    // test's path.
    ~PdfAnswer() { shell::testhooks::AnswerDialogs({}); }
    int asked = 0;
    std::string title;
};

// Returns the number of any vb::Error that work raises, or 0 if work returns; other exception
// types pass through.
int32_t ErrorOf(auto&& work) {
    try {
        work();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace

TEST(Printer, PdfFileIsAlwaysInstalledWithAllOfLetterPaperPrintable) {
    const auto names = Printers();
    ASSERT_FALSE(names.empty());
    // The PDF device comes last in the printer list.
    EXPECT_EQ(names.back(), kPdfPrinterName);
    PrinterObject& p = Printer();
    p.Select(kPdfPrinterName);
    p.ScaleMode(vbInches);
    struct Case {
        int16_t orientation;
        float width, height;
    } cases[] = {{vbPRORPortrait, 8.5f, 11.0f}, {vbPRORLandscape, 11.0f, 8.5f}};
    for (const Case& c : cases) {
        p.Orientation(c.orientation);
        // Width and Height are in twips, at 1440 per inch: 8.5 × 1440 = 12240 and 11 × 1440 =
        // 15840; the Scale values follow vbInches.
        EXPECT_NEAR(p.Width(), c.width * 1440, 1) << c.orientation;
        EXPECT_NEAR(p.Height(), c.height * 1440, 1) << c.orientation;
        EXPECT_NEAR(p.ScaleWidth(), c.width, 1e-3) << c.orientation;
        EXPECT_NEAR(p.ScaleHeight(), c.height, 1e-3) << c.orientation;
    }
    // Printer() hands out one object shared by every test, so the orientation is put back.
    p.Orientation(vbPRORPortrait);
    EXPECT_GT(p.FontCount(), 0);
    EXPECT_EQ(ErrorOf([&] { p.Select("No Such Printer"); }), vb::err::InvalidCall);
    // The failed Select leaves the PDF device selected.
    EXPECT_EQ(p.DeviceName(), kPdfPrinterName);
}

TEST(Printer, RefusedValuesRaise380AndKeepThePreviousValue) {
    PrinterObject& p = Printer();
    p.Copies(2);
    p.DrawWidth(3);
    p.DrawFont().Size(10);
    EXPECT_EQ(ErrorOf([&] { p.Copies(0); }), vb::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { p.DrawWidth(0); }), vb::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { p.DrawFont().Size(-1); }), vb::err::InvalidPropertyValue);
    EXPECT_EQ(ErrorOf([&] { p.Orientation(3); }), vb::err::InvalidPropertyValue);
    EXPECT_EQ(p.Copies(), 2);
    EXPECT_EQ(p.DrawWidth(), 3);
    EXPECT_EQ(p.DrawFont().Size(), 10);
    // Returns the shared printer to one copy and width 1 for later tests.
    p.Copies(1);
    p.DrawWidth(1);
}

TEST(Printer, ADocumentGoesToTheFileTheSaveDialogNames) {
    tktest::ScratchDir dir("printer");
    const auto pdf = dir / "out.pdf";
    PdfAnswer answer(pdf.string());
    PrinterObject& p = Printer();
    p.Select(kPdfPrinterName);
    p.ScaleMode(vbInches);
    p.DrawFont().Name("Arial");
    p.DrawFont().Size(12);
    EXPECT_GT(p.TextWidth("Wide text"), p.TextWidth("W"));
    p.CurrentX(1);
    p.CurrentY(1);
    p.Print("First sheet");
    p.DrawLine(1, 2, 7.5f, 2, 0);
    p.NewPage();
    p.CurrentX(1);
    p.CurrentY(1);
    p.Print("Second sheet");
    p.EndDoc();
    // One document asks the save dialog exactly once.
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(p.LastOutputFile(), pdf.string());
    EXPECT_EQ(tktest::PdfPageCount(pdf), 2);
    // 612 × 792 points is 8.5 × 72 by 11 × 72, portrait Letter.
    EXPECT_EQ(tktest::PdfInfoField(pdf, "Page size").substr(0, 14), "612 x 792 pts ");
    const std::string text = tktest::PdfText(pdf);
    EXPECT_NE(text.find("First sheet"), std::string::npos) << text;
    EXPECT_NE(text.find("Second sheet"), std::string::npos) << text;
}

TEST(Printer, CancelInTheSaveDialogPrintsNothing) {
    tktest::ScratchDir dir("printer");
    PdfAnswer answer("");
    PrinterObject& p = Printer();
    p.Select(kPdfPrinterName);
    p.Print("dropped");
    p.NewPage();
    p.Print("dropped too");
    p.EndDoc();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(p.LastOutputFile(), "");
    // A cancel leaves no file and no output name behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The PDF device has no copy count of its own: the file holds the document
// again for every copy, whole copy after whole copy.
TEST(Printer, CopiesOnThePdfDeviceRepeatTheDocumentCollated) {
    tktest::ScratchDir dir("printer");
    const auto pdf = dir / "copies.pdf";
    PdfAnswer answer(pdf.string());
    PrinterObject& p = Printer();
    p.Select(kPdfPrinterName);
    p.ScaleMode(vbInches);
    p.Copies(2);
    p.CurrentY(1);
    p.Print("Sheet one");
    p.NewPage();
    p.Orientation(vbPRORLandscape);
    p.NewPage();
    p.CurrentY(1);
    p.Print("Sheet three");
    p.EndDoc();
    p.Copies(1);
    p.Orientation(vbPRORPortrait);
    // Three pages per copy (the middle one blank, the third set to landscape) times two copies
    // gives 6.
    EXPECT_EQ(tktest::PdfPageCount(pdf), 6);
    std::string text = tktest::PdfText(pdf);
    std::vector<std::string> pages;
    // Each piece ends at a form feed; text after the last one is dropped.
    for (size_t at = 0, ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1)
        pages.push_back(text.substr(at, ff - at));
    ASSERT_EQ(pages.size(), 6u) << text;
    // The copies start at pages 0 and 3, each holding the whole document in order.
    for (size_t copy : {0u, 3u}) {
        EXPECT_NE(pages[copy].find("Sheet one"), std::string::npos) << copy;
        EXPECT_EQ(pages[copy + 1].find("Sheet"), std::string::npos) << copy;
        EXPECT_NE(pages[copy + 2].find("Sheet three"), std::string::npos) << copy;
    }
    // The reported size is still portrait Letter, although each copy's third page was set to
    // landscape.
    EXPECT_EQ(tktest::PdfInfoField(pdf, "Page size").substr(0, 14), "612 x 792 pts ");
}

// Names with emoji and symbols print as they show: each character is drawn
// as outlines (a colour emoji face holds pictures, which a page drops), so
// the page shows ink where each one stands. The picture is saved for a look.
TEST(Printer, EmojiAndSymbolsInANamePrintAsOutlines) {
    tktest::ScratchDir dir("printer");
    const auto pdf = dir / "emoji.pdf";
    PdfAnswer answer(pdf.string());
    PrinterObject& p = Printer();
    p.Select(kPdfPrinterName);
    p.ScaleMode(vbInches);
    p.DrawFont().Name("Arial");
    p.DrawFont().Size(36);
    const struct {
        const char* what;
        std::string text;
    } marks[] = {{"a football", "\xF0\x9F\x8F\x88"},  // 🏈
                 {"a trophy", "\xF0\x9F\x8F\x86"},    // 🏆
                 {"a smile", "\xF0\x9F\x98\x80"},     // 😀
                 {"a star", "\xE2\x98\x85"}};         // ★
    const std::string name = "Bob ";
    std::vector<std::pair<float, float>> spans;  // each mark's left and right, in inches
    float y = 1;
    for (const auto& m : marks) {
        // Each mark starts after the one-inch margin plus the width of "Bob ", so its span is
        // measured in the same font used to print it.
        const float left = 1 + p.TextWidth(name);
        spans.emplace_back(left, left + p.TextWidth(m.text));
        p.CurrentX(1);
        p.CurrentY(y);
        p.Print(name + m.text);
        y += 1;
    }
    p.EndDoc();
    // The name's own letters keep their face: not every font on the page is
    // the symbols' face.
    const std::string fonts = tktest::RunTool("pdffonts", {QString::fromStdString(pdf.string())});
    bool otherFace = false;
    const std::vector<std::string> lines = vb::Split(fonts, "\n");
    for (size_t i = 2; i < lines.size(); ++i)  // below the heading and its rule
        otherFace |= !lines[i].empty() && lines[i].find("Symbola") == std::string::npos;
    EXPECT_TRUE(otherFace) << fonts;
    // At 72 dpi one inch is 72 pixels, so the spans in inches scale directly to columns.
    constexpr int kDpi = 72;
    const QImage page = tktest::PdfFirstPage(pdf, dir / "emoji", kDpi);
    ASSERT_FALSE(page.isNull());
    page.save(QString::fromStdString((tktest::outputDir() / "printer-emoji.png").string()));
    for (size_t i = 0; i < std::size(marks); ++i) {
        SCOPED_TRACE(marks[i].what);
        // Moving one pixel in from each edge keeps the count inside the mark: a span of 1.5 to 2.0
        // inches scans columns 109 to 143.
        const int left = static_cast<int>(spans[i].first * kDpi) + 1;
        const int right = static_cast<int>(spans[i].second * kDpi) - 1;
        ASSERT_GT(right, left + 10) << "the mark takes no room";
        // Line i starts at 1 + i inches, and half an inch below that is scanned.
        const int top = static_cast<int>((1 + static_cast<float>(i)) * kDpi);
        int ink = 0;
        for (int py = top; py < top + kDpi / 2 && py < page.height(); ++py)
            for (int px = left; px <= right; ++px)
                if (qGray(page.pixel(px, py)) < 128) ++ink;
        EXPECT_GT(ink, 20) << "nothing printed where the mark stands";
    }
}
