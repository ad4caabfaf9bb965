#pragma once
// The start-up benchmark's end mark, shared by the copy of the program and the
// bare window it is measured against: once a window has painted and the events
// its paints queued have run without another paint, the process prints its
// processor time since exec and ends there.
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tkbench {

class QuietAfterPaint {
public:
    QuietAfterPaint() {
        quiet_.setSingleShot(true);
        quiet_.setInterval(0);
        QObject::connect(&quiet_, &QTimer::timeout, [] {
            timespec ts{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
            std::printf("startup-cpu-ms %.3f\n",
                        static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }
    // Every paint starts the wait again.
    void Painted() { quiet_.start(); }

private:
    QTimer quiet_;
};

}  // namespace tkbench
