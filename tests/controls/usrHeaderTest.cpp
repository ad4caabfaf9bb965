// The screen title banner (frame, shading and title placement on a 32-pixel
// box) and the header control (default title, forced height, logo corner,
// saved font).
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/DrawScreenHeader.h"
#include "controls/usrHeader.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Date.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

// Converts a colour value such as a system colour constant into the RGB value GetPixel reports, so
// expectations can use named system colours.
int32_t Rgb(int32_t oleColour) { return gdi::TranslateColorOrMinusOne(oleColour); }

void SaveWidget(QWidget* w, const std::string& name) {
    tktest::SaveScreenshot(w->grab().toImage().scaled(w->width() * 2, w->height() * 2), name);
}

// The 240×32-pixel borderless picture box puts the banner's frame at pixel 0. The Paint handler
// redraws the banner whenever the box repaints.
class BannerHost : public forms::Form {
public:
    BannerHost() : forms::Form("frmBannerHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, 6000, 3000);
        picLabel.ScaleMode(forms::vbPixels);
        picLabel.BorderStyle(forms::vbBorderNone);
        picLabel.Move(0, 0, 240, 32);
        picLabel.Paint.Connect([this] { modBase::DrawScreenHeader(picLabel, title); });
        Show();
    }
    forms::PictureBox picLabel{*this, "picLabel"};
    std::string title = "Game Schedule";
};

TEST(ScreenBanner, FramedShadedBandWithTheTitleAtFour) {
    BannerHost host;
    // The test draws directly as well, so the pixel reads do not depend on a paint event having
    // run yet.
    modBase::DrawScreenHeader(host.picLabel, host.title);
    const auto at = [&](int x, int y) { return static_cast<int32_t>(gdi::GetPixel(host.picLabel.hDC(), x, y)); };
    const int32_t frame = Rgb(forms::vb3DDKShadow);
    for (int x : {0, 100, 239}) {
        EXPECT_EQ(at(x, 0), frame) << x;
        EXPECT_EQ(at(x, 31), frame) << x;
    }
    EXPECT_EQ(at(0, 15), frame);
    EXPECT_EQ(at(239, 15), frame);
    // Rows 1 to 30 run from the application workspace down to the dark shadow.
    EXPECT_EQ(at(238, 1), Rgb(forms::vbApplicationWorkspace));
    EXPECT_EQ(at(238, 30), frame);

    // The title is in the 3-D highlight, starting at x = 4.
    const int32_t text = Rgb(forms::vb3DHighlight);
    // Columns are scanned left to right. The break only leaves the inner loop; the outer loop's
    // condition stops once a column has been found.
    int firstColumn = -1;
    for (int x = 1; x < 239 && firstColumn < 0; ++x)
        for (int y = 1; y < 31; ++y)
            if (at(x, y) == text) {
                firstColumn = x;
                break;
            }
    // A range from 4 to 6, rather than exactly 4, allows for where the first glyph's ink begins.
    EXPECT_GE(firstColumn, 4);
    EXPECT_LE(firstColumn, 6);
    SaveWidget(forms::WidgetOf(host.picLabel), "screen-banner.png");
}

TEST(ScreenBanner, EmptyBoxIsLeftAlone) {
    BannerHost host;
    // A box with zero width or zero height must not throw.
    for (auto [w, h] : {std::pair{0, 32}, {240, 0}}) {
        host.picLabel.Move(0, 0, static_cast<float>(w), static_cast<float>(h));
        EXPECT_NO_THROW(modBase::DrawScreenHeader(host.picLabel, "Teams"));
    }
}

// The host form is given Tahoma 8 so that the header can be seen to take the host's font when it
// is first sited.
class HeaderHost : public forms::Form {
public:
    HeaderHost() : forms::Form("frmHeaderHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, 12000, 3000);
        Font(forms::Font("Tahoma", 8));
        header.Move(0, 0, 600, 40);
        header.Site();
        Show();
    }
    usrHeader header{*this, "usrHeader1"};
};

TEST(Header, StartsWithThisYearsPoolTitle) {
    HeaderHost host;
    // The expected title is built from the current year, followed by " Office Pool".
    EXPECT_EQ(host.header.Title(), std::to_string(vb::Year(vb::Now())) + " Office Pool");
    host.header.Title("Smith & Sons Pool");
    EXPECT_EQ(host.header.Title(), "Smith & Sons Pool");
    EXPECT_EQ(host.header.Font().Name(), "Tahoma");  // the host's font on first placement
}

TEST(Header, KeepsItsHeightAndTheLogoInTheTopRightCorner) {
    HeaderHost host;
    auto& header = host.header;
    EXPECT_EQ(header.picLogo.Width(), usrHeader::kLogoWidth);
    EXPECT_EQ(header.picLogo.Height(), usrHeader::kLogoHeight);
    // Whatever height is asked for (40, 300 or 88), the height comes back as the logo height plus
    // 24. The logo's left edge is the width minus the logo width; for example, a width of 700
    // gives 700 - kLogoWidth.
    for (auto [w, h] : {std::pair{600, 40}, {700, 300}, {500, 88}}) {
        header.Move(0, 0, static_cast<float>(w), static_cast<float>(h));
        EXPECT_EQ(header.Height(), usrHeader::kLogoHeight + 24) << w << "x" << h;
        EXPECT_EQ(header.picLogo.Left(), static_cast<float>(w - usrHeader::kLogoWidth)) << w;
        EXPECT_EQ(header.picLogo.Top(), 0);
    }
    EXPECT_EQ(header.picLogo.ToolTipText(), "Visit Vantrel on the internet...");
    EXPECT_EQ(header.picLogo.MousePointer(), forms::vbCustom);
    header.Title("2023 Office Pool");
    SaveWidget(forms::WidgetOf(header), "usrHeader.png");
}

// The title is not a saved property, so a copy loaded from the bag gets the font but not the
// title.
TEST(Header, OnlyTheFontIsSaved) {
    HeaderHost host;
    host.header.Title("Not kept");
    EXPECT_TRUE(host.header.SaveProperties().Names().empty());
    host.header.Font(forms::Font("Verdana", 8));
    EXPECT_TRUE(host.header.ChangedProperties().count("Font"));
    const forms::PropertyBag bag = host.header.SaveProperties();
    EXPECT_EQ(bag.Names(), std::vector<std::string>{"font"});

    usrHeader copy{host, "usrHeader2"};
    copy.Site(&bag);
    EXPECT_EQ(copy.Font().Name(), "Verdana");
    EXPECT_NE(copy.Title(), "Not kept");
}

}  // namespace
