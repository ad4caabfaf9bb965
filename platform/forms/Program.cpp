#include "platform/forms/Program.h"

#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace forms {

int RunProgram(int argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish) {
    QApplication app(argc, argv);
    // The program ends when its last form unloads, not when a window closes
    // (a message box shown before the main window must not end it).
    QApplication::setQuitOnLastWindowClosed(false);

    start();

    int status = 0;
    if (!Forms().empty()) {
        WhenAllFormsUnloaded([] { QCoreApplication::quit(); });
        status = QApplication::exec();
    }
    WhenAllFormsUnloaded({});
    if (finish) finish();
    return status;
}

}  // namespace forms
