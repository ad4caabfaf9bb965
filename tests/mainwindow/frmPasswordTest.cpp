// The password dialog: entries that match store the first box's text
// trimmed, entries that differ keep the dialog open, and a member without a
// row is never reported as changed.
#include <gtest/gtest.h>

#include <QTimer>

#include "mainwindow/frmPassword.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;

// The fixture member these tests change; the cases reset its password by MemID 2.
constexpr int32_t kBob = 2;

// Points modBase::PoolWorkspace and modBase::PoolDatabase at a fresh fixture pool before each test
// and closes it afterwards.
class frmPasswordTest : public frmMainTest {
protected:
    void SetUp() override {
        // The base setup runs first; TearDown closes the pool before the base teardown, the
        // reverse order.
        frmMainTest::SetUp();
        pool_ = FixturePool();
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        modBase::PoolDatabase = OpenFile(pool_);
    }
    void TearDown() override {
        if (modBase::PoolDatabase) modBase::PoolDatabase->Close();
        frmMainTest::TearDown();
    }

    // Runs ChangePassword with `act` driving the shown dialog; cancelled
    // afterwards when it is still open.
    bool Run(int32_t memID, const std::function<void(frmPassword&)>& act) {
        // The zero-delay timer fires only once ChangePassword spins the event loop with the dialog
        // shown, so `act` works on the live dialog. Visibility is recorded before any cancel.
        frmPassword dialog;
        QTimer::singleShot(0, [&] {
            act(dialog);
            stayedOpen = dialog.Visible();
            if (dialog.Visible()) dialog.cmdCancel_Click();
        });
        return dialog.ChangePassword(memID);
    }
    // Fills both boxes and presses Save, the path every stored or refused entry takes.
    bool Enter(int32_t memID, const std::string& first, const std::string& second) {
        return Run(memID, [&](frmPassword& d) {
            d.newPassword.Text(first);
            d.cfmPassword.Text(second);
            d.cmdSave_Click();
        });
    }
    // Reads the stored value from the file by path, separate from the dialog's open database.
    std::string Stored(int32_t memID) {
        return Value(pool_, "SELECT Password FROM tblMembers WHERE MemID=" + std::to_string(memID)).Text();
    }

    std::string pool_;
    // Set by every Run: true when the dialog was still shown after `act`.
    bool stayedOpen = false;
};

// Letter case and outer blanks are ignored when the boxes are compared, but the first box is
// stored with its case and inner blanks kept: "  Pa ss " stores "Pa ss". Two empty boxes store an
// empty password. A mismatch keeps "keep", leaves the dialog open and shows one message.
TEST_F(frmPasswordTest, MatchingEntriesStoreTheFirstBoxTrimmedAndOthersKeepTheDialogOpen) {
    struct Case {
        const char* first;
        const char* second;
        bool stored;
        const char* expected;
    };
    const Case cases[] = {
        {"Secret", "  sECRET ", true, "Secret"},  // letter case and blanks do not matter
        {"  Pa ss ", "pa ss", true, "Pa ss"},
        {"", "", true, ""},
        {"abc", "abd", false, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        // Each case starts from a known value, so an unchanged row can be told apart from a stored
        // one.
        Execute(pool_, "UPDATE tblMembers SET Password='keep' WHERE MemID=2;");
        messages.clear();
        EXPECT_EQ(Enter(kBob, c.first, c.second), c.stored);
        EXPECT_EQ(stayedOpen, !c.stored);
        EXPECT_EQ(Stored(kBob), c.expected);
        if (c.stored)
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_EQ(messages, std::vector<std::string>{"The new password and its confirmation do not match.  "
                                                         "Plase try to re-enter your password."});
    }
}

// MemID 99 has no row: the dialog closes without a message, the result is false, and the pool file
// is byte-for-byte unchanged.
TEST_F(frmPasswordTest, AMemberWithoutARowIsNotReportedAsChanged) {
    const std::string before = ReadBytes(pool_);
    EXPECT_FALSE(Enter(99, "new", "new"));
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadBytes(pool_), before);
}

TEST_F(frmPasswordTest, CancelStoresNothingAndTheDialogLooksRight) {
    bool drawn = false;
    EXPECT_FALSE(Run(kBob, [&](frmPassword& d) {
        EXPECT_EQ(d.Caption(), "Change Password...");
        EXPECT_FALSE(d.cmdSave.Default());
        EXPECT_TRUE(d.cmdCancel.Cancel());
        EXPECT_EQ(d.newPassword.MaxLength(), 10);
        EXPECT_EQ(d.cfmPassword.PasswordChar(), "*");
        d.newPassword.Text("secret");
        d.cfmPassword.Text("secret");
        Settle();
        const QImage shot = Grab(d);
        SavePng(shot, "frmPassword-filled.png");
        // The help panel's back colour at the left, the button face on the page.
        drawn = (shot.pixelColor(40, 200).rgb() & 0xFFFFFF) == 0xFFFFE0u &&
                (shot.pixelColor(430, 200).rgb() & 0xFFFFFF) != 0xFFFFE0u;
        // Cancel is pressed inside `act`, so the dialog is already hidden and Run does not cancel
        // again.
        d.cmdCancel_Click();
    }));
    EXPECT_TRUE(drawn);
    // The typed "secret" never reaches the row, which still reads as empty text.
    EXPECT_EQ(Stored(kBob), "");
}

// KeyPress takes the key by reference. Carriage return (13) and line feed (10) are set to 0 so no
// line break reaches a box, while a letter passes through unchanged. The dialog is still open
// afterwards, so Run cancels it.
TEST_F(frmPasswordTest, EnterMovesFromBoxToBoxWithoutALineBreak) {
    Run(kBob, [&](frmPassword& d) {
        int16_t key = 13;
        d.newPassword.KeyPress(key);
        EXPECT_EQ(key, 0);
        key = 10;
        d.cfmPassword.KeyPress(key);
        EXPECT_EQ(key, 0);
        key = 'a';
        d.cfmPassword.KeyPress(key);
        EXPECT_EQ(key, 'a');
    });
}

}  // namespace
