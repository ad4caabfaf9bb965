// The sending-status window keeps its place over many sends: on a desktop
// with a window manager, what it saves at closing is where it opens next.
#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <memory>

#include "core/modBase.h"
#include "mail/frmStatus.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "tests/mail/MailWindows.h"
#include "tests/support/WindowManager.h"

namespace windowtest {

namespace {
namespace SMTP = modBase::ProgramIni::SMTP;
constexpr int kOpenings = 6;
}  // namespace

class frmStatusPlacement : public mailtest::WindowTest {};

TEST_F(frmStatusPlacement, SixOpeningsLeaveTheWindowWhereItWas) {
    if (!tktest::RunsUnderWindowManager()) return;
    Program(SMTP::Name, "FormLeft", "720");
    Program(SMTP::Name, "FormTop", "720");
    for (int opening = 1; opening <= kOpenings; ++opening) {
        auto form = std::make_unique<::frmStatus>();
        form->Load();
        form->Show(forms::vbModeless);
        QWidget* top = forms::WidgetOf(*form);
        ASSERT_TRUE(tktest::WaitForFrame(top)) << "opening " << opening;
        EXPECT_EQ(top->frameGeometry().topLeft(), QPoint(48, 48)) << "opening " << opening;
        ASSERT_TRUE(form->Unload());
        EXPECT_EQ(modBase::ReadIniValue(SMTP::FormLeft, modBase::ProgramIniPath), "720") << "opening " << opening;
        EXPECT_EQ(modBase::ReadIniValue(SMTP::FormTop, modBase::ProgramIniPath), "720") << "opening " << opening;
        forms::Release(form);
    }
}

}  // namespace windowtest
