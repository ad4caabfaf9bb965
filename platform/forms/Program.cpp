#include "platform/forms/Program.h"

#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace forms {

namespace {

// The exit status of a start that ended with forms loaded and none shown.
constexpr int kStartFailed = 1;

bool AnyFormShown() {
    for (const Form* form : Forms())
        if (form->Visible()) return true;
    return false;
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish) {
    QApplication app(argc, argv);
    // The program ends when its last form unloads, not when a window closes
    // (a message box shown before the main window must not end it).
    QApplication::setQuitOnLastWindowClosed(false);

    start();

    int status = 0;
    if (AnyFormShown()) {
        WhenAllFormsUnloaded([] { QCoreApplication::quit(); });
        status = QApplication::exec();
    } else if (!Forms().empty()) {
        // The start left forms loaded but showed none of them (a window whose
        // loading failed once its message was shown): nothing is left for the
        // user to close, so the program ends instead of waiting for ever.
        status = kStartFailed;
    }
    WhenAllFormsUnloaded({});
    if (finish) finish();
    return status;
}

}  // namespace forms
