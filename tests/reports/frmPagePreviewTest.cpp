// The preview window: zoom from the settings, paging and its caption, one
// drawing per change, the scroll bars' steps and ranges, the placement kept
// in [Preview], and its pictures at 100 % and 50 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

#include "core/clsImages.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "reports/clsReports.h"
#include "tests/mail/MailWindows.h"
#include "tests/reports/PageFixture.h"
#include "tests/reports/ReportWindows.h"
#include "tests/support/Screenshot.h"

namespace pagetests {

namespace {

using namespace Pewterkit;
namespace Preview = modBase::ProgramIni::Preview;

constexpr int kLetterWidthPixels = 816;  // 8.5 in at 96 pixels per inch
// One caption row and 45 rows of 0.2 in fill a page under the frame's
// 0.6 in header and 0.2 in footer, so 101 rows make three pages.
constexpr int16_t kThreePages = 101;

// The stock images for the toolbar while a test lives.
class StockImages {
public:
    // The current image library is saved so it can be restored when the test ends.
    StockImages() : saved_(modBase::ImageLibrary) {
        auto images = std::make_shared<clsImages>();
        // The toolbar images are loaded from pkwTools.img in the binaries folder.
        images->OpenFile((tktest::binDir() / "pkwTools.img").string());
        modBase::ImageLibrary = images;
    }
    // Restoring the saved library stops these stock images from leaking into other tests.
    ~StockImages() { modBase::ImageLibrary = saved_; }

private:
    std::shared_ptr<clsImages> saved_;
};

// Builds a report of `rows` rows and previews it, running `during` on the
// shown window before closing it by its button.
void ShowPreview(int16_t rows, const std::function<void(::frmPage&)>& during) {
    clsReports report;
    // Builds the small test report with `rows` body rows; the default request is used.
    reporttest::SmallReport(report, {}, rows);
    // The hook is registered before PreviewReport, which shows the window.
    mailtest::WhenReady([&] { return report.Page().Visible(); },
                        [&] {
                            // Three rounds of event processing let pending layout and painting
                            // finish before `during` inspects the window.
                            for (int i = 0; i < 3; ++i) QApplication::processEvents();
                            during(report.Page());
                            // Closing by the toolbar key saves zoom and placement, which several
                            // tests read back afterwards.
                            report.Page().wdToolBar_ButtonPressed("keyClose");
                        });
    report.PreviewReport(1);
}

// Reads a key from the program's ini file.
std::string Setting(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::ProgramIniPath); }

}  // namespace

TEST_F(frmPage, TheZoomComesFromTheSettingsAndIsSavedOnClosing) {
    const StockImages images;
    struct Case {
        const char* stored;  // nullptr: no key
        double zoom;
        const char* saved;
    } cases[] = {{nullptr, 1.0, "0"}, {"1", 0.75, "1"}, {"2", 0.5, "2"}, {"5", 1.0, "0"}, {"-1", 1.0, "0"}};
    for (const Case& c : cases) {
        // The no-key case comes first, before any case writes a value.
        if (c.stored) modBase::WriteIniValue(Preview::Zoom, c.stored, modBase::ProgramIniPath);
        ShowPreview(3, [&](::frmPage& p) {
            EXPECT_DOUBLE_EQ(p.Zoom(), c.zoom) << (c.stored ? c.stored : "none");
            // The page's pixel width follows the zoom, for example 0.75 × 816 = 612.
            EXPECT_EQ(static_cast<int>(p.Page.Width()), static_cast<int>(c.zoom * kLetterWidthPixels));
        });
        EXPECT_EQ(Setting(Preview::Zoom), c.saved);
    }
}

TEST_F(frmPage, PagingEnablesTheButtonsAndDrawsOncePerChange) {
    const StockImages images;
    const std::string title = clsReports::VersionTitle();
    ShowPreview(3, [&](::frmPage& p) {
        // A one-page report disables both paging buttons.
        EXPECT_FALSE(p.ToolBar.Enabled("keyPrevious"));
        EXPECT_FALSE(p.ToolBar.Enabled("keyNext"));
        EXPECT_EQ(p.Caption(), title + " - Page 1 of 1");
    });
    ShowPreview(kThreePages, [&](::frmPage& p) {
        ASSERT_EQ(p.PageCount(), 3);
        // Showing draws the page once. Each Next draws once more, which makes 3 after two steps.
        EXPECT_EQ(p.PreviewDrawings(), 1);
        EXPECT_FALSE(p.ToolBar.Enabled("keyPrevious"));
        EXPECT_TRUE(p.ToolBar.Enabled("keyNext"));
        p.wdToolBar_ButtonPressed("keyNext");
        EXPECT_EQ(p.Caption(), title + " - Page 2 of 3");
        EXPECT_TRUE(p.ToolBar.Enabled("keyPrevious"));
        EXPECT_TRUE(p.ToolBar.Enabled("keyNext"));
        p.wdToolBar_ButtonPressed("keyNext");
        EXPECT_EQ(p.Caption(), title + " - Page 3 of 3");
        EXPECT_EQ(p.CurrentPageRow(), 3);
        EXPECT_FALSE(p.ToolBar.Enabled("keyNext"));
        EXPECT_EQ(p.PreviewDrawings(), 3);
        // Repainting shows the kept image without drawing the cells again.
        p.Refresh();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(p.PreviewDrawings(), 3);
        // Choosing list index 2 sets zoom 0.5 and draws once more.
        p.ZoomList.ListIndex(2);
        EXPECT_DOUBLE_EQ(p.Zoom(), 0.5);
        EXPECT_EQ(p.PreviewDrawings(), 4);
        p.wdToolBar_ButtonPressed("keyPrevious");
        p.wdToolBar_ButtonPressed("keyPrevious");
        EXPECT_FALSE(p.ToolBar.Enabled("keyPrevious"));
        EXPECT_EQ(p.Caption(), title + " - Page 1 of 3");
    });
}

TEST_F(frmPage, AReportNeverLoadedSaysSoInTheCaption) {
    const StockImages images;
    clsReports report;
    mailtest::WhenReady([&] { return report.Page().Visible(); },
                        [&] {
                            // A report that was never built previews with this error caption and
                            // draws nothing.
                            EXPECT_EQ(report.Page().Caption(), "Pickwarden - Error! Report not properly loaded!");
                            EXPECT_EQ(report.Page().PreviewDrawings(), 0);
                            report.Page().wdToolBar_ButtonPressed("keyClose");
                        });
    report.PreviewReport(1);
}

TEST_F(frmPage, TheScrollBarsStepThroughTheOverflowInEqualPages) {
    const StockImages images;
    ShowPreview(3, [&](::frmPage& p) {
        p.Width(14000);  // wide enough that the page never overflows across
        // Up to four attempts adjust the window height in twips until the frame's inner height is
        // 400 pixels.
        for (int i = 0; i < 4 && static_cast<int>(p.Frame.ScaleHeight()) != 400; ++i) {
            p.Height(p.Height() + (400 - p.Frame.ScaleHeight()) * forms::Screen.TwipsPerPixelY());
            QApplication::processEvents();
        }
        ASSERT_EQ(static_cast<int>(p.Frame.ScaleHeight()), 400);
        Pewterkit::_clsScrollbar* bars = p.PageScroll();
        ASSERT_NE(bars, nullptr);
        // The small steps are 16 pixels vertically and 64 horizontally.
        EXPECT_EQ(bars->SmallChange(sbVert), 16);
        EXPECT_EQ(bars->SmallChange(sbHorz), 64);
        struct Case {
            int height;
            int step, max;
        } cases[] = {{1100, 350, 700}, {1300, 300, 900}};
        for (const Case& c : cases) {
            p.PageFrame.Move(p.PageFrame.Left(), p.PageFrame.Top(), p.PageFrame.Width(), static_cast<float>(c.height));
            // Growing and shrinking the window by 15 twips forces a layout pass that recomputes
            // the bars.
            p.Height(p.Height() + 15);  // a resize lays the window out again
            p.Height(p.Height() - 15);
            QApplication::processEvents();
            EXPECT_EQ(bars->LargeChange(sbVert), c.step) << c.height;
            EXPECT_EQ(bars->Max(sbVert), c.max) << c.height;
            EXPECT_EQ(bars->Visible(sbVert), kTrue) << c.height;
        }
        // Scrolling to 120 moves the page frame up by 120 pixels.
        bars->Value(sbVert, 120);
        EXPECT_EQ(static_cast<int>(p.PageFrame.Top()), -120);
        // A 200 by 200 page fits, so both bars hide and the vertical value returns to its minimum.
        p.PageFrame.Move(p.PageFrame.Left(), p.PageFrame.Top(), 200, 200);
        p.Height(p.Height() + 15);
        QApplication::processEvents();
        EXPECT_EQ(bars->Visible(sbVert), kFalse);
        EXPECT_EQ(bars->Visible(sbHorz), kFalse);
        EXPECT_EQ(bars->Value(sbVert), bars->Min(sbVert));
    });
}

TEST_F(frmPage, ThePlacementIsSavedOnlyInTheNormalState) {
    const StockImages images;
    const std::pair<const modBase::IniKey&, const char*> placement[] = {
        {Preview::Left, "1500"}, {Preview::Top, "1200"}, {Preview::Width, "9000"}, {Preview::Height, "7500"}};
    for (const auto& [key, value] : placement) modBase::WriteIniValue(key, value, modBase::ProgramIniPath);
    // State 2 opens the preview maximized. Closing it then leaves the state and all four placement
    // values as they were.
    modBase::WriteIniValue(Preview::State, "2", modBase::ProgramIniPath);
    ShowPreview(3, [](::frmPage& p) { EXPECT_EQ(p.WindowState(), forms::vbMaximized); });
    EXPECT_EQ(Setting(Preview::State), "2");
    for (const auto& [key, value] : placement) EXPECT_EQ(Setting(key), value) << key.Key;

    // State 1 opens the preview in the normal state. After a move, closing saves state "0" and the
    // new placement.
    modBase::WriteIniValue(Preview::State, "1", modBase::ProgramIniPath);
    ShowPreview(3, [](::frmPage& p) {
        EXPECT_EQ(p.WindowState(), forms::vbNormal);
        p.Move(600, 900, 9600, 7800);
    });
    EXPECT_EQ(Setting(Preview::State), "0");
    EXPECT_EQ(Setting(Preview::Left), "600");
    EXPECT_EQ(Setting(Preview::Top), "900");
    EXPECT_EQ(Setting(Preview::Width), "9600");
    EXPECT_EQ(Setting(Preview::Height), "7800");
}

TEST_F(frmPage, PicturesAtFullAndHalfSize) {
    const StockImages images;
    struct Case {
        const char* zoom;
        const char* file;
    } cases[] = {{"0", "frmPage-100.png"}, {"2", "frmPage-50.png"}};
    for (const Case& c : cases) {
        // Zoom "0" gives full size and "2" gives half size.
        modBase::WriteIniValue(Preview::Zoom, c.zoom, modBase::ProgramIniPath);
        ShowPreview(kThreePages, [&](::frmPage& p) {
            p.Move(0, 0, 12000, 9000);
            QApplication::processEvents();
            const QImage shot = mailtest::Shot(p);
            const QRect frame = mailtest::Area(p.Frame, p);
            const QRect page = mailtest::Area(p.Page, p);
            // Grey around the page, the page's paper, and the title's double rule drawn.
            tktest::SaveScreenshot(
                shot, c.file,
                {{frame.left() + 2, frame.top() + 2, 0x808080}, {page.left() + 3, page.top() + 3, 0xFFFFFF}});
            // The rule is half an inch below the page top at 96 pixels per inch times the zoom: 48
            // pixels at full size, 24 at half size.
            const int ruleTop = page.top() + static_cast<int>(0.5 * 96 * p.Zoom());
            // A 4 by 6 box at a quarter of the page width straddles the rule's line.
            const QRect rule(page.left() + page.width() / 4, ruleTop - 2, 4, 6);
            EXPECT_GT(mailtest::Inked(shot, rule, 0xFFFFFF), 0) << c.file << ": the rule above the title";
        });
    }
}

}  // namespace pagetests
