// The login and change-password dialogs driven by the keyboard alone, as a
// user does who starts typing the moment a dialog opens: every key goes to
// the control that has the focus, nothing is clicked or set in code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "mainwindow/frmPassword.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using namespace mwtest;
namespace PoolSection = modBase::PoolIni::PoolSection;

constexpr const char* kPoolID = "ABCDEF20230901120000GHIJKL";
constexpr int32_t kAdministrator = 1;
constexpr int32_t kBob = 2;

using focuskeys::Enter;
using focuskeys::Press;
using focuskeys::Type;

class PasswordsByKeys : public frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        pool_ = FixturePool();
        Execute(pool_, "UPDATE tblMembers SET Password='Secret' WHERE MemID=1;");
        modBase::CurrentPoolID = kPoolID;
        modBase::PoolIniPath = modBase::DataFolder + kPoolID + ".ini";
    }

    // Runs `keys` once the modal dialog of that name has opened and taken the
    // keyboard; a dialog still open afterwards is closed with Esc.
    void WhenOpen(const std::string& name, const std::function<void(forms::Form&)>& keys) {
        QTimer::singleShot(0, [this, name, keys] {
            Settle();
            forms::Form* dialog = nullptr;
            for (forms::Form* f : forms::Forms())
                if (f->Name() == name && f->Visible()) dialog = f;
            if (!dialog) {
                ADD_FAILURE() << name << " did not open";
                return;
            }
            keys(*dialog);
            stayedOpen_ = dialog->Visible();
            if (dialog->Visible()) Press(Qt::Key_Escape);
        });
    }

    std::string pool_;
    bool stayedOpen_ = false;
};

TEST_F(PasswordsByKeys, TheLoginTakesThePasswordTypedAtOnceAndEnterLogsIn) {
    modBase::WriteIniValue(kPoolID, PoolSection::LastUserID.Key, std::to_string(kAdministrator), modBase::PoolIniPath);
    std::string typed;
    int attempts = -1;
    WhenOpen("frmLogin", [&](forms::Form& f) {
        auto& login = static_cast<frmLogin&>(f);
        Type("sEcReT");
        typed = login.txtPassword.Text();
        Enter();
        attempts = login.Attempts();
    });
    auto dialog = std::make_unique<frmLogin>();
    const bool ok = dialog->LoginOK(pool_);
    forms::Release(dialog);
    EXPECT_EQ(typed, "sEcReT") << "the keys typed first land in the password box";
    EXPECT_TRUE(ok);
    EXPECT_EQ(attempts, 1) << "one try, and it was the typed password";
    EXPECT_EQ(modBase::CurrentMemID, kAdministrator);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PasswordsByKeys, ANewPasswordTypedAtOnceIsStoredAsTyped) {
    modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
    modBase::PoolDatabase = OpenFile(pool_);
    // New box, Enter, confirmation box, Enter onto OK, Enter presses it.
    WhenOpen("frmPassword", [&](forms::Form&) {
        Type("Blue42");
        Enter();
        Type("blue42");
        Enter();
        Enter();
    });
    frmPassword dialog;
    const bool changed = dialog.ChangePassword(kBob);
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    EXPECT_TRUE(changed);
    EXPECT_FALSE(stayedOpen_);
    EXPECT_EQ(Value(pool_, "SELECT Password FROM tblMembers WHERE MemID=2;").Text(), "Blue42");
}

}  // namespace
