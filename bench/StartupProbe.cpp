// Linked into a copy of the program for the start-up benchmark: once the main
// window has painted with its pool open and no paint follows, it prints the
// process's processor time since exec and ends the process there.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "bench/QuietAfterPaint.h"
#include "core/modBase.h"

namespace {

class PaintWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && modBase::PoolOpen) quiet_.Painted();
        return false;
    }

private:
    tkbench::QuietAfterPaint quiet_;
};

void Watch() { qApp->installEventFilter(new PaintWatch); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
