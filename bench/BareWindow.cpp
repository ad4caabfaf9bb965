// A bare Qt window, the start-up benchmark's yardstick: shown at the main
// window's size, it prints the process's processor time since exec once it
// has painted and no paint follows, and ends the process there.
#include <QApplication>
#include <QWidget>

#include "bench/QuietAfterPaint.h"

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { quiet_.Painted(); }

private:
    tkbench::QuietAfterPaint quiet_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.resize(800, 600);
    w.show();
    return QApplication::exec();
}
