// The layout chooser (what it shows for each value passed in, what OK and
// Cancel give back) and the About box's title from the program's version.
#include <gtest/gtest.h>

#include "mainwindow/frmAbout.h"
#include "mainwindow/frmLayout.h"
#include "tests/mainwindow/PoolCenterHost.h"

namespace {

using namespace mwtest;

using frmLayoutTest = frmMainTest;

// Each case gives the layout passed in, what the dialog does, whether Horizontal showed ticked,
// ChangeLayout's result and the layout afterwards.
TEST_F(frmLayoutTest, ShowsTheValuePassedInAndGivesBackTheChoice) {
    enum class Act { Ok, ChooseHorizontalOk, ChooseVerticalOk, Cancel };
    struct Case {
        int32_t passed;
        Act act;
        bool shownHorizontal;
        bool result;
        int32_t returned;
    };
    // OK writes back whatever is shown, so 5 comes back as 0, while Cancel returns false and
    // leaves even 5 untouched.
    const Case cases[] = {
        {0, Act::Ok, false, true, 0},
        {1, Act::Ok, true, true, 1},
        {5, Act::Ok, false, true, 0},  // anything but 1 shows as vertical
        {0, Act::ChooseHorizontalOk, false, true, 1},
        {1, Act::ChooseVerticalOk, true, true, 0},
        {1, Act::Cancel, true, false, 1},
        {5, Act::Cancel, false, false, 5},
    };
    for (const Case& c : cases) {
        // This starts as the opposite of the expected value, so the check fails if the answering
        // lambda never ran.
        bool shownHorizontal = !c.shownHorizontal;
        // The answer is registered before the dialog is made, so it is in place when ChangeLayout
        // shows it.
        pctest::Answer<frmLayout>(
            [&](frmLayout& d) {
                shownHorizontal = d.optHorizontal.Value();
                // The two options must always disagree.
                EXPECT_NE(d.optVertical.Value(), shownHorizontal);
                if (c.act == Act::ChooseHorizontalOk) d.optHorizontal.Value(true);
                if (c.act == Act::ChooseVerticalOk) d.optVertical.Value(true);
                if (c.act == Act::Cancel)
                    d.cmdCancel_Click();
                else
                    d.cmdSave_Click();
            },
            [](frmLayout& d) { d.cmdCancel_Click(); });
        auto dlg = std::make_unique<frmLayout>();
        int32_t layout = c.passed;
        EXPECT_EQ(dlg->ChangeLayout(layout), c.result) << c.passed;
        forms::Release(dlg);
        EXPECT_EQ(shownHorizontal, c.shownHorizontal) << c.passed;
        EXPECT_EQ(layout, c.returned) << c.passed;
    }
}

TEST_F(frmLayoutTest, HelpTopicsAndPreviews) {
    std::vector<std::string> topics;
    pctest::Answer<frmLayout>(
        [&](frmLayout& d) {
            // Only help lines flagged as topics are collected, in their order.
            for (const auto& line : d.Help.Lines())
                if (line.Topic) topics.push_back(line.Text);
            EXPECT_EQ(d.Caption(), "Program Layout");
            EXPECT_FALSE(d.cmdSave.Default());
            Settle();
            tktest::SaveScreenshot(Grab(d), "frmLayout.png",
                                   {{40, 200, 0xFFFFE0},
                                    pctest::Pixel(d, d.picVerticalMenu, 4, 30, 0x008000),
                                    pctest::Pixel(d, d.picVerticalTitle, 20, 4, 0x0000FF),
                                    pctest::Pixel(d, d.picVertical, 100, 40, 0xFFFFFF),
                                    pctest::Pixel(d, d.picHorizontalMenu, 60, 4, 0x008000),
                                    pctest::Pixel(d, d.picHorizontalTitle, 60, 4, 0x0000FF)});
            d.cmdCancel_Click();
        },
        [](frmLayout& d) { d.cmdCancel_Click(); });
    auto dlg = std::make_unique<frmLayout>();
    int32_t layout = 0;
    dlg->ChangeLayout(layout);
    forms::Release(dlg);
    EXPECT_EQ(topics, (std::vector<std::string>{"Overview", "Vertical Layout", "Horizontal Layout"}));
}

// The version is saved in SetUp and restored in TearDown, because a test here sets the program's
// version globally and later tests would otherwise see it.
class frmAboutTest : public frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        major_ = forms::App.Major();
        minor_ = forms::App.Minor();
        revision_ = forms::App.Revision();
    }
    void TearDown() override {
        forms::App.Version(major_, minor_, revision_);
        frmMainTest::TearDown();
    }

private:
    int16_t major_ = 0, minor_ = 0, revision_ = 0;
};

// A plain test with no window: VersionTitle is given the numbers directly. Major and minor are
// padded to two digits (3, 0 gives "v03.00") and keep any extra digits (123 and 105 stay whole).
// The build number is never padded.
TEST(frmAbout, TheTitleShowsTheVersionWithTwoDigitsAtLeast) {
    struct Case {
        int32_t major, minor, revision;
        const char* title;
    };
    const Case cases[] = {
        {6, 105, 2349, "Pickwarden v06.105 Build (2349)"},
        {3, 0, 7, "Pickwarden v03.00 Build (7)"},
        {12, 34, 0, "Pickwarden v12.34 Build (0)"},
        {123, 4, 56789, "Pickwarden v123.04 Build (56789)"},
    };
    for (const Case& c : cases) EXPECT_EQ(frmAbout::VersionTitle(c.major, c.minor, c.revision), c.title);
}

TEST_F(frmAboutTest, EachOpeningShowsTheProgramsVersion) {
    forms::App.Version(6, 105, 2349);
    frmMain& m = Show();
    std::vector<std::string> titles;
    // Opened twice to show the title comes from the version at each opening; only the first
    // opening is photographed.
    for (int i = 0; i < 2; ++i) {
        pctest::Answer<frmAbout>(
            [&](frmAbout& d) {
                titles.push_back(d.lblTitle.Caption());
                EXPECT_EQ(d.Caption(), "About...");
                EXPECT_EQ(d.Icon(), nullptr);
                if (titles.size() == 1) {
                    Settle();
                    tktest::SaveScreenshot(
                        Grab(d), "frmAbout.png",
                        {pctest::Pixel(d, d.picFrame, 5, 200, 0xFFFFFF), pctest::Pixel(d, d.imgAbout, 0, 0, 0x1B5E20)});
                }
                d.cmdSave_Click();
            },
            [](frmAbout& d) { d.cmdSave_Click(); });
        frmAbout::ShowAbout(&m);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Pickwarden v06.105 Build (2349)", "Pickwarden v06.105 Build (2349)"}));
    // Once the second box is closed, no About box is left showing.
    EXPECT_EQ(pctest::Shown<frmAbout>(), nullptr);
}

}  // namespace
