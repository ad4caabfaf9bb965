// A bare Qt window, the start-up benchmark's yardstick: shown at the main
// window's size, it prints the process's processor time since exec once it
// has painted and no paint follows, and ends the process there.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double ProcessMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class Window : public QWidget {
public:
    Window() {
        quiet_.setSingleShot(true);
        quiet_.setInterval(0);
        QObject::connect(&quiet_, &QTimer::timeout, [] {
            std::printf("startup-cpu-ms %.3f\n", ProcessMs());
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override { quiet_.start(); }

private:
    QTimer quiet_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.resize(1000, 700);
    w.show();
    return QApplication::exec();
}
