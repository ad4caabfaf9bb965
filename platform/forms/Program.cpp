#include "platform/forms/Program.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include "platform/dao/LockWait.h"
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

// While a user's action waits for another copy's lock on the pool, the
// pointer over every window shows that the program waits, until the action
// has ended (with the locked message when the wait was in vain).
// Only the windows' own thread touches the pointer.
// The event-loop level of the action that waited, 0 when none did: a message
// box that action shows (the locked message) runs a loop of its own, and
// waiting for input there does not end the action, so the parts of it after
// the box give up at once instead of waiting the busy time again.
int g_waitLevel = 0;

void ShowLockWait(bool waiting) {
    static bool shown = false;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (waiting && g_waitLevel == 0) g_waitLevel = QThread::currentThread()->loopLevel();
    if (waiting == shown) return;
    shown = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish) {
    QApplication app(argc, argv);
    // The program ends when its last form unloads, not when a window closes
    // (a message box shown before the main window must not end it).
    QApplication::setQuitOnLastWindowClosed(false);
    // One action is what runs between two moments the window waits for
    // input: it waits for another copy's lock once, not once per statement.
    dao::UserActions actions(ShowLockWait);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&actions] {
        if (g_waitLevel != 0 && QThread::currentThread()->loopLevel() > g_waitLevel) return;
        g_waitLevel = 0;
        actions.ActionEnded();
    });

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
