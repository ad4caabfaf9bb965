// The main window's wrap box, which the reports measure their wrapped text
// in: a report column's width in inches wraps a comment into the same lines
// as the reports' own stand-in box does.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/Types.h"
#include "platform/win/Window.h"
#include "reports/WrapBox.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;

int32_t LinesAt(forms::TextBox& box, float inches, const std::string& text) {
    box.Font().Size(9);
    box.Width(inches);
    box.Text(text);
    return win::SendMessageA(box.hWnd(), win::EM_GETLINECOUNT, 0, 0);
}

TEST_F(frmMainTest, TheWrapBoxWrapsAReportColumnLikeTheReportsOwn) {
    frmMain& window = Show();
    const std::string text =
        "The Pool Administrator has decided that the late games of this week count double for everybody.";
    const int32_t ownLines = LinesAt(reports::txtWrap(), 2.5F, text);
    reports::UseWrapBox([&window]() -> forms::TextBox& { return window.txtWrap(); });
    const int32_t mainLines = LinesAt(reports::txtWrap(), 2.5F, text);
    reports::UseWrapBox(nullptr);
    EXPECT_GT(mainLines, 1);
    EXPECT_EQ(mainLines, ownLines);
    EXPECT_EQ(LinesAt(window.txtWrap(), 8.0F, "short\r\ntwo"), 2);
}

}  // namespace
