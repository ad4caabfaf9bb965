// Linked into a copy of the program for the start-up benchmark: once the main
// window has painted with its pool open and no paint follows, it prints the
// process's processor time since exec and ends the process there.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/modBase.h"

namespace {

double ProcessMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class PaintWatch : public QObject {
public:
    PaintWatch() {
        quiet_.setSingleShot(true);
        quiet_.setInterval(0);
        QObject::connect(&quiet_, &QTimer::timeout, [] {
            std::printf("startup-cpu-ms %.3f\n", ProcessMs());
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

protected:
    // Every paint with the pool open starts the wait again: the timer fires
    // once the events queued by the paints have run without another paint.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && modBase::PoolOpen) quiet_.start();
        return false;
    }

private:
    QTimer quiet_;
};

void Watch() { qApp->installEventFilter(new PaintWatch); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
