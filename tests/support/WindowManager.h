#pragma once
// A test that needs a real window manager (frames, title bars, placement as
// a desktop does it) runs itself again in a child process on a virtual X
// display with openbox; the offscreen platform has no frames to get wrong.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <string>

namespace tktest {

inline constexpr const char* kWindowManagerChild = "TK_WINDOW_MANAGER_CHILD";
inline constexpr int kFirstDisplay = 200;
inline constexpr int kDisplaySpread = 2000;

// True in the child that runs on the window manager's display.
inline bool OnWindowManagerDisplay() {
    return qEnvironmentVariableIsSet(kWindowManagerChild) && QGuiApplication::platformName() == "xcb";
}

// Runs the tests matching `filter` of this binary on a virtual display of
// `screen` (1280x1024 unless given) with openbox. Returns the child's exit
// code; `output` gets what it wrote.
inline int RunUnderWindowManager(const std::string& filter, std::string& output,
                                 const std::string& screen = "1280x1024") {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kWindowManagerChild, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Displays are searched from a number of this process's own, so that test
    // processes started together do not race for the same one.
    const QString first = QString::number(kFirstDisplay + QCoreApplication::applicationPid() % kDisplaySpread);
    child.start("xvfb-run", {"-a", "-n", first, "-s", QString::fromStdString("-screen 0 " + screen + "x24"), "sh", "-c",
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

// Where a window of `size` centred over `owner` and then held on the work
// area goes: the place the forms layer gives a dialog over its owner.
inline QPoint CentredOver(const QRect& owner, const QSize& size) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect r(QPoint(0, 0), size);
    r.moveCenter(owner.center());
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - size.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - size.height()));
    return r.topLeft();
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
        // For a moment the frame may read as 1 x 1 at the window's corner:
        // it is the manager's once it lies round the window.
        const QRect frame = window->frameGeometry();
        const bool framed = frame != window->geometry() && frame.contains(window->geometry());
        steady = framed && frame == last ? steady + 1 : 0;
        last = frame;
        if (steady >= 5) return true;
    }
    return false;
}

// Waits until the window manager frames windows (it starts beside the
// child): a new probe window shows until one gets its frame. A window mapped
// before the manager ran may never tell of the frame it got later.
inline bool WaitForWindowManager() {
    constexpr int kStartMs = 60000;  // a loaded machine starts it slowly
    constexpr int kProbeMs = 2000;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kStartMs) {
        QWidget probe;
        probe.resize(100, 50);
        probe.show();
        const bool framed = WaitForFrame(&probe, kProbeMs);
        probe.hide();
        if (framed) return true;
    }
    return false;
}

// The start of a test that needs the window manager:
//     if (!tktest::RunsUnderWindowManager()) return;
// In the test's own process it runs this very test again in a child under
// the manager on a display of `screen`, reports the child's failures as its
// own and returns false. In that child it returns true once the manager
// frames windows (a failure, and false, when it never does).
inline bool RunsUnderWindowManager(const std::string& screen = "1280x1024") {
    if (!OnWindowManagerDisplay()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string output;
        EXPECT_EQ(RunUnderWindowManager(std::string(test->test_suite_name()) + "." + test->name(), output, screen), 0)
            << output;
        return false;
    }
    const bool managed = WaitForWindowManager();
    EXPECT_TRUE(managed) << "the window manager never framed a window";
    return managed;
}

}  // namespace tktest
