#pragma once
// A test that needs a real window manager (frames, title bars, placement as
// a desktop does it) runs itself again in a child process on a virtual X
// display with openbox; the offscreen platform has no frames to get wrong.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <string>

namespace tktest {

inline constexpr const char* kWindowManagerChild = "TK_WINDOW_MANAGER_CHILD";

// True in the child that runs on the window manager's display.
inline bool OnWindowManagerDisplay() {
    return qEnvironmentVariableIsSet(kWindowManagerChild) && QGuiApplication::platformName() == "xcb";
}

// Runs the tests matching `filter` of this binary on a 1280x1024 virtual
// display with openbox. Returns the child's exit code; `output` gets what it wrote.
inline int RunUnderWindowManager(const std::string& filter, std::string& output) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kWindowManagerChild, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "sh", "-c",
                             "openbox >/dev/null 2>&1 & exec \"$0\" --gtest_filter=\"$1\"",
                             QCoreApplication::applicationFilePath(), QString::fromStdString(filter)});
    const bool ended = child.waitForFinished(120000);
    output = child.readAll().toStdString();
    if (!ended) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// Lets the event loop run for `ms`.
inline void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Waits until the window manager has put its frame round the shown `window`
// and left it in place; false after `ms`.
inline bool WaitForFrame(const QWidget* window, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    QRect last;
    int steady = 0;
    while (t.elapsed() < ms) {
        Pump(20);
        const QRect frame = window->frameGeometry();
        const bool framed = frame != window->geometry();
        steady = framed && frame == last ? steady + 1 : 0;
        last = frame;
        if (steady >= 5) return true;
    }
    return false;
}

// Waits until the window manager frames windows (it starts beside the
// child): a probe window shows until it has its frame.
inline bool WaitForWindowManager() {
    QWidget probe;
    probe.resize(100, 50);
    probe.show();
    const bool framed = WaitForFrame(&probe);
    probe.hide();
    return framed;
}

}  // namespace tktest
