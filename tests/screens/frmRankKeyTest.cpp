// The rank picker's columns of buttons and its choice, and the hot-key
// dialog's checks and the codes it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "screens/frmKey.h"
#include "screens/frmRank.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace ranksuite {

using Picker = ::frmRank;
using KeyDialog = ::frmKey;

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class frmRank : public ::testing::Test {
protected:
    // A picker for a sheet of `games`, rank `used` struck through.
    std::unique_ptr<Picker> Make(int games, int used = 0) {
        auto picker = std::make_unique<Picker>();
        picker->Load();
        for (int r = 1; r <= games; ++r) picker->AddRankButton(r != used);
        picker->ResizeForm();
        return picker;
    }
};

TEST_F(frmRank, ColumnsOfFourButtons) {
    struct Case {
        int games;
        int columns;
        int rows;
    } cases[] = {{1, 1, 2}, {3, 1, 4}, {4, 2, 4}, {14, 4, 4}, {16, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games");
        auto picker = Make(c.games);
        EXPECT_EQ(picker->ButtonCount(), c.games);
        EXPECT_EQ(picker->ScaleWidth(), static_cast<float>(c.columns * Picker::kButtonWidth));
        EXPECT_EQ(picker->ScaleHeight(), static_cast<float>(c.rows * Picker::kButtonHeight));
        EXPECT_EQ(picker->RankButton(0).Caption(), "X");
        const auto& last = picker->RankButton(static_cast<int16_t>(c.games));
        EXPECT_EQ(last.Caption(), std::to_string(c.games));
        EXPECT_EQ(last.Left(), static_cast<float>(Picker::kButtonWidth * (c.games / 4)));
        EXPECT_EQ(last.Top(), static_cast<float>(Picker::kButtonHeight * (c.games % 4)));
        EXPECT_EQ(last.Width(), static_cast<float>(Picker::kButtonWidth));
        forms::Release(picker);
    }
}

TEST_F(frmRank, StruckThroughRankCanStillBeChosen) {
    auto picker = Make(14, 3);
    EXPECT_TRUE(picker->RankButton(3).Font().Strikethrough());
    EXPECT_FALSE(picker->RankButton(3).Font().Bold());
    EXPECT_TRUE(picker->RankButton(4).Font().Bold());
    QImage shot;
    QTimer::singleShot(0, [&] {
        Settle();
        shot = forms::WidgetOf(*picker)->grab().toImage();
        picker->RankButton(3).Press();
    });
    picker->Show(forms::vbModal);
    EXPECT_EQ(picker->CurRank, 3);
    EXPECT_FALSE(picker->Visible());
    // Four rows of buttons, four columns for "X" and 14 ranks.
    EXPECT_EQ(shot.width(), 4 * Picker::kButtonWidth);
    EXPECT_EQ(shot.height(), 4 * Picker::kButtonHeight);
    // The form's face at a button's rounded corner, and the stroke through
    // rank 3 left of its digit (the fourth row of the first column).
    tktest::SaveScreenshot(shot, "frmRank.png", {{0, 0, 0xF0F0F0}, {10, 84, 0x000000}});
    forms::Release(picker);

    auto cancelled = Make(3);
    cancelled->RankButton(0).Press();
    EXPECT_EQ(cancelled->CurRank, 0) << "X gives no rank";
    forms::Release(cancelled);
}

class frmKey : public ::testing::Test {
protected:
    void SetUp() override { modBase::ProgramIniPath = (dir_.path() / "pkw.ini").string(); }
    std::string Stored(const char* key) { return modBase::ReadIniValue("PickForm", key, "-", modBase::ProgramIniPath); }

    tktest::ScratchDir dir_{"tk-keys"};
    poolfixture::MessageLog log_;
};

TEST_F(frmKey, OkChecksThenStoresWindows1252Codes) {
    struct Case {
        const char* away;
        const char* home;
        const char* missing;
        std::string refusal;  // "": stored
        const char* codes[3];
    } cases[] = {
        {"a", "A", "3", "", {"97", "65", "51"}},
        {"a", "b", "a", KeyDialog::kSameKeys, {}},
        {" ", "2", "3", KeyDialog::kBlankKey, {}},
        {"1", "", "3", KeyDialog::kBlankKey, {}},
        {"\xC3\xA9", "2", "3", "", {"233", "50", "51"}},
        // A control code pasted into a box is no key the grid could take as a pick.
        {"\t", "2", "3", KeyDialog::kNoCharacter, {}},
        {"1", "\x7F", "3", KeyDialog::kNoCharacter, {}},
        {"1", "2", "\x1B", KeyDialog::kNoCharacter, {}},
        // A character outside the code page has no code to keep: refused by
        // name rather than kept as "?", so two of them, or one and "?", are
        // never two keys stored alike.
        {"\xD0\xB6", "2", "3", KeyDialog::NotStorableMessage("\xD0\xB6"), {}},
        {"1", "\xCE\xA9", "3", KeyDialog::NotStorableMessage("\xCE\xA9"), {}},
        {"1", "2", "\xE6\x9D\x8E", KeyDialog::NotStorableMessage("\xE6\x9D\x8E"), {}},
        {"\xD0\xB6", "\xCE\xA9", "3", KeyDialog::NotStorableMessage("\xD0\xB6"), {}},
        {"?", "\xD0\xB6", "3", KeyDialog::NotStorableMessage("\xD0\xB6"), {}},
        {"?", "\xE2\x82\xAC", "3", "", {"63", "128", "51"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.away) + "|" + c.home + "|" + c.missing);
        modBase::WriteIniValue("PickForm", "keyAway", "49", modBase::ProgramIniPath);
        log_.messages.clear();
        auto dialog = std::make_unique<KeyDialog>();
        dialog->Load();
        EXPECT_EQ(dialog->txtAway.Text(), "1");
        dialog->txtAway.Text(c.away);
        dialog->txtHome.Text(c.home);
        dialog->txtMissing.Text(c.missing);
        dialog->cmdSave_Click();
        if (!c.refusal.empty()) {
            ASSERT_EQ(log_.messages.size(), 1U);
            EXPECT_EQ(log_.messages[0], c.refusal);
            EXPECT_TRUE(dialog->Loaded());
            EXPECT_EQ(dialog->txtAway.Text(), c.away);
            EXPECT_EQ(Stored("keyAway"), "49");
            EXPECT_EQ(Stored("keyHome"), "126");
        } else {
            EXPECT_TRUE(log_.messages.empty());
            EXPECT_FALSE(dialog->Loaded());
            EXPECT_EQ(Stored("keyAway"), c.codes[0]);
            EXPECT_EQ(Stored("keyHome"), c.codes[1]);
            EXPECT_EQ(Stored("keyMissing"), c.codes[2]);
        }
        forms::Release(dialog);
        // A code no case types: what a refused entry leaves as it was.
        modBase::WriteIniValue("PickForm", "keyHome", "126", modBase::ProgramIniPath);
    }
    // The refusal quotes the key it cannot keep.
    EXPECT_NE(KeyDialog::NotStorableMessage("\xE6\x9D\x8E").find("\"\xE6\x9D\x8E\""), std::string::npos);
}

TEST_F(frmKey, DefaultThenCancelStoresNothing) {
    modBase::WriteIniValue("PickForm", "keyAway", "97", modBase::ProgramIniPath);
    auto dialog = std::make_unique<KeyDialog>();
    dialog->Load();
    EXPECT_EQ(dialog->txtAway.Text(), "a");
    EXPECT_EQ(dialog->txtHome.Text(), "2");
    EXPECT_EQ(dialog->txtAway.MaxLength(), 1);
    dialog->cmdDefault_Click();
    EXPECT_EQ(dialog->txtAway.Text(), "1");
    dialog->cmdCancel_Click();
    EXPECT_FALSE(dialog->Loaded());
    EXPECT_EQ(Stored("keyAway"), "97");
    EXPECT_EQ(Stored("keyHome"), "-");
    forms::Release(dialog);
}

TEST_F(frmKey, Picture) {
    modBase::ImageLibrary = std::make_shared<clsImages>();
    ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
    auto dialog = std::make_unique<KeyDialog>();
    QImage shot;
    QTimer::singleShot(0, [&] {
        Settle();
        EXPECT_EQ(dialog->Caption(), "Hot Key Information");
        EXPECT_EQ(dialog->wdTabs1.TabSelected(), "keyKeys");
        shot = forms::WidgetOf(*dialog)->grab().toImage();
        dialog->cmdCancel_Click();
    });
    dialog->Show(forms::vbModal);
    forms::Release(dialog);
    modBase::ImageLibrary.reset();
    // The help panel's pale yellow at the left.
    tktest::SaveScreenshot(shot, "frmKey.png", {{180, 160, 0xFFFFE0}});
}

}  // namespace ranksuite
