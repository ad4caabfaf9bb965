// The first-run wizard: what each choice gives back, the greyed description
// of the choice not made, the refusal of a path that exists, the path that
// changes only through the button, and Alt+F4 refused.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <ctime>

#include "mainwindow/frmInit.h"
#include "platform/forms/Host.h"
#include "tests/mainwindow/PoolCenterHost.h"

namespace {

using namespace mwtest;

constexpr const char* kExists = "The file already exists.  You must select a non-existing file name.";
constexpr int32_t kGreen = 0x008000;

struct Result {
    bool ok = false;
    bool manager = false;
    bool unpack = false;
    std::string file = "as passed";
};

class frmInitTest : public frmMainTest {
protected:
    Result Run(const std::function<void(frmInit&)>& act) {
        pctest::Answer<frmInit>(act, [](frmInit& d) { d.cmdCancel_Click(); });
        Result r;
        r.ok = frmInit::ShowProgramSetup(r.manager, r.unpack, r.file);
        return r;
    }
    static void Ok(frmInit& d) { d.cmdOK_Click(); }
};

TEST_F(frmInitTest, StartsAsPoolManagerUnpackingToThisYearsPool) {
    const std::time_t now = std::time(nullptr);
    const std::string year = std::to_string(std::localtime(&now)->tm_year + 1900);
    EXPECT_EQ(frmInit::DefaultPoolPath(), modBase::DataFolder + "pool" + year + ".fdb");
    const Result r = Run([](frmInit& d) {
        EXPECT_EQ(d.Caption(), "Vantrel");
        EXPECT_TRUE(d.optManager.Value());
        EXPECT_EQ(d.chkFile.Value(), forms::vbChecked);
        EXPECT_TRUE(d.txtFile.Visible());
        EXPECT_TRUE(d.txtFile.Locked());
        EXPECT_EQ(d.lblHelp(0).ForeColor(), frmInit::kChosenHelpColor);
        EXPECT_EQ(d.lblHelp(1).ForeColor(), frmInit::kOtherHelpColor);
        Settle();
        tktest::SaveScreenshot(Grab(d), "frmInit-manager.png",
                               {{3, 3, kGreen}, pctest::Pixel(d, d.picFrame, 3, 3, 0xFFFFFF)});
        d.cmdOK_Click();
    });
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.manager);
    EXPECT_TRUE(r.unpack);
    EXPECT_EQ(r.file, frmInit::DefaultPoolPath());
}

TEST_F(frmInitTest, EachChoiceGivesBackWhatItSets) {
    struct Case {
        const char* name;
        std::function<void(frmInit&)> act;
        Result expected;
    };
    const Case cases[] = {
        {"network client",
         [](frmInit& d) {
             d.optNetwork.Value(true);
             Ok(d);
         },
         {true, false, false, "as passed"}},
        {"manager without unpacking",
         [](frmInit& d) {
             d.chkFile.Value(forms::vbUnchecked);
             Ok(d);
         },
         {true, true, false, "as passed"}},
        {"cancelled", [](frmInit& d) { d.cmdCancel_Click(); }, {false, false, false, "as passed"}},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.act);
        EXPECT_EQ(r.ok, c.expected.ok) << c.name;
        EXPECT_EQ(r.manager, c.expected.manager) << c.name;
        EXPECT_EQ(r.unpack, c.expected.unpack) << c.name;
        EXPECT_EQ(r.file, c.expected.file) << c.name;
    }
}

TEST_F(frmInitTest, TheNetworkChoiceGreysTheManagersDescriptionAndHidesThePath) {
    Run([](frmInit& d) {
        d.optNetwork.Value(true);
        EXPECT_EQ(d.chkFile.Value(), forms::vbUnchecked);
        EXPECT_FALSE(d.chkFile.Enabled());
        EXPECT_FALSE(d.txtFile.Visible());
        EXPECT_EQ(d.lblHelp(0).ForeColor(), frmInit::kOtherHelpColor);
        EXPECT_EQ(d.lblHelp(1).ForeColor(), frmInit::kChosenHelpColor);
        Settle();
        tktest::SaveScreenshot(Grab(d), "frmInit-network.png",
                               {{3, 3, kGreen}, pctest::Pixel(d, d.picFrame, 3, 3, 0xFFFFFF)});
        // Back to the manager: the box is ticked and the path shown again.
        d.optManager.Value(true);
        EXPECT_EQ(d.chkFile.Value(), forms::vbChecked);
        EXPECT_TRUE(d.chkFile.Enabled());
        EXPECT_TRUE(d.txtFile.Visible());
        EXPECT_EQ(d.lblHelp(0).ForeColor(), frmInit::kChosenHelpColor);
        d.cmdCancel_Click();
    });
}

TEST_F(frmInitTest, APathThatExistsIsRefusedUntilTheButtonGivesAnother) {
    WriteBytes(frmInit::DefaultPoolPath(), "a pool unpacked earlier this year");
    const std::string other = (dir_ / "other.fdb").string();
    dialogPath = other;
    bool stayed = false;
    const Result r = Run([&](frmInit& d) {
        d.cmdOK_Click();
        stayed = d.Visible();
        d.txtFile_ButtonClicked();
        d.cmdOK_Click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, std::vector<std::string>{kExists});
    EXPECT_EQ(dialogTitles, std::vector<std::string>{"Save Database Location"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.file, other);
    EXPECT_EQ(ReadBytes(frmInit::DefaultPoolPath()), "a pool unpacked earlier this year");

    // The check is the unpacking's: a network client passes.
    messages.clear();
    const Result client = Run([](frmInit& d) {
        d.optNetwork.Value(true);
        d.cmdOK_Click();
    });
    EXPECT_TRUE(client.ok);
    EXPECT_TRUE(messages.empty());
}

// The width the path box gives its text: its contents less its margins (as
// the window-fit check measures it).
int TextRoom(const QLineEdit& edit) {
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins m = edit.textMargins();
    constexpr int kCursorRoom = 4;
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit).width() - m.left() - m.right() -
           kCursorRoom;
}

// A pool folder of any length (a long temporary or home folder): the box
// shows the path's start and its file name with the middle left out, every
// character of what it shows in sight, the whole path as its tooltip, and
// the whole path is what the wizard gives back.
TEST_F(frmInitTest, ALongPoolPathShowsItsStartAndEndAndGivesBackTheWholePath) {
    const std::string saved = modBase::DataFolder;
    for (const int depth : {0, 3, 12}) {
        SCOPED_TRACE(depth);
        // A short folder of its own for the path that fits, whatever the
        // temporary folder's length; nothing is written there.
        modBase::DataFolder = depth == 0 ? std::string("/srv/pool/") : saved;
        for (int level = 0; level < depth; ++level)
            modBase::DataFolder += "a-rather-long-folder-name-" + std::to_string(level) + "/";
        const std::string whole = frmInit::DefaultPoolPath();
        std::string shown, tip;
        int need = 0, room = 0;
        const Result r = Run([&](frmInit& d) {
            Settle();
            shown = d.txtFile.Text();
            tip = d.txtFile.ToolTipText();
            const auto* edit = forms::WidgetOf(d.txtFile)->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            need = edit->fontMetrics().horizontalAdvance(edit->text());
            room = TextRoom(*edit);
            d.cmdOK_Click();
        });
        EXPECT_LE(need, room) << shown;
        EXPECT_EQ(tip, whole);
        EXPECT_EQ(r.file, whole);
        if (depth == 0) {
            EXPECT_EQ(shown, whole);
            continue;
        }
        ASSERT_NE(shown.find("..."), std::string::npos) << shown;
        EXPECT_EQ(whole.rfind(shown.substr(0, shown.find("...")), 0), 0U) << shown;
        const std::string end = shown.substr(shown.find("...") + 3);
        EXPECT_TRUE(whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0)
            << shown;
        EXPECT_NE(end.find("pool"), std::string::npos) << "the file's name stays in sight: " << shown;
    }
    modBase::DataFolder = saved;
}

TEST_F(frmInitTest, AltF4IsRefused) {
    bool open = false;
    Run([&](frmInit& d) {
        EXPECT_FALSE(d.CloseRequested());
        Settle();
        open = d.Visible();
    });
    EXPECT_TRUE(open);
}

}  // namespace
