// The pool setup dialog on a full season pool with 1,000 members: the time
// from SetupPool to the dialog shown (every page built), and the time of a
// Save that moves the time zone (every kick-off shifted, the options row
// and the payouts rewritten in one transaction). Both are processor time of
// the thread doing the work and should stay under 100 ms, scaled by the
// fixed work measured around them (bench/FixedWork.h); the program prints
// them and exits 1 when one does not.
//
// And the dialog left alone with the caret in the Pool Title box: what each
// blink of the caret costs the thread (its processor time over a stretch of
// idling, divided by the blinks the box painted), judged against a quarter
// of a frame scaled the same way (the thread's time here is mostly its waking
// up, which instructions do not show); and the tab strip the box's page lies
// on, which is not painted at all meanwhile. Under callgrind the stretch is a dump of its own
// ("idle-caret"), so that its instructions can be read apart.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/win/Host.h"
#include "setup/frmOptions.h"

namespace {

constexpr int kMembers = 1000;
constexpr double kLimitMs = 100;
constexpr int kEastern = 7;
constexpr int kPacific = 4;

// A caret blink costs the thread this much at most: a quarter of a 16 ms
// frame for the blink's own paint of the box and the wake-up around it.
constexpr double kBlinkLimitMs = 4;
// The stretch of idling: a few blinks at the usual half-second rhythm.
constexpr int kIdleMs = 4000;

struct Times {
    double openMs = 0;
    double saveMs = 0;
    bool saved = false;
};

// Opens the dialog, moves the zone to `zone` and saves.
Times Measure(int zone, int32_t week) {
    auto dlg = std::make_unique<frmOptions>();
    Times t;
    const double start = tkbench::ThreadMs();
    QTimer::singleShot(0, [&] {
        t.openMs = tkbench::ThreadMs() - start;
        dlg->lstZones.ListIndex(zone);
        t.saveMs = tkbench::ThreadMsOf([&] { dlg->cmdSave_Click(); });
        if (dlg->Visible()) dlg->cmdCancel_Click();
    });
    t.saved = dlg->SetupPool(week);
    forms::Release(dlg);
    return t;
}

// Counts the paints Qt gives one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) {
        if (widget_) widget_->installEventFilter(this);
    }
    ~PaintCounter() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_;
        return false;
    }

private:
    QWidget* widget_;
    int paints_ = 0;
};

struct Idle {
    double ms = 0;
    int blinks = 0;
    int tabPaints = 0;
};

// Opens the dialog, puts the caret in the Pool Title box and leaves it
// alone for kIdleMs of wall-clock time, the events served as they come.
Idle MeasureIdleCaret(int32_t week) {
    auto dlg = std::make_unique<frmOptions>();
    Idle idle;
    QTimer::singleShot(0, [&] {
        dlg->txtTitle.SetFocus();
        QApplication::processEvents();
        PaintCounter caret(forms::WidgetOf(dlg->txtTitle));
        PaintCounter tabs(win::WidgetOf(dlg->Tabs.hWnd()));
        QEventLoop stretch;
        QTimer::singleShot(kIdleMs, &stretch, &QEventLoop::quit);
        CALLGRIND_ZERO_STATS;
        idle.ms = tkbench::ThreadMsOf([&] { stretch.exec(); });
        CALLGRIND_DUMP_STATS_AT("idle-caret");
        idle.blinks = caret.Paints();
        idle.tabPaints = tabs.Paints();
        dlg->cmdCancel_Click();
    });
    dlg->SetupPool(week);
    forms::Release(dlg);
    return idle;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    tkbench::UseBenchSettings();
    auto& pool = tkbench::BenchPool::Get(kMembers);
    pool.Db().Execute("UPDATE tblVersion SET TimeZone=" + std::to_string(kEastern) + ", Title='Bench Pool'",
                      dao::dbFailOnError);
    modBase::CurrentSecurity = 0;

    // One showing first, as the running program has its fonts, images and
    // window classes ready before anyone opens the dialog.
    Measure(kPacific, pool.Week(1));
    tkbench::FixedWorkAround fixedWork;
    const Times t = Measure(kEastern, pool.Week(1));
    const Idle idle = MeasureIdleCaret(pool.Week(1));
    const double scale = fixedWork.Scale();
    modBase::ImageLibrary.reset();
    tkbench::Require("the dialog saved the zone change", t.saved);
    tkbench::Check("open the setup dialog", t.openMs, kLimitMs * scale);
    tkbench::Check("save with a zone change", t.saveMs, kLimitMs * scale);
    std::cout << "idle with the caret in the Pool Title box: " << idle.ms << " ms thread CPU over " << kIdleMs
              << " ms, " << idle.blinks << " paints of the box, " << idle.tabPaints << " of the tab strip\n";
    tkbench::Require("the caret blinked in the Pool Title box", idle.blinks > 0);
    tkbench::Check("idle cost of a caret blink", idle.blinks > 0 ? idle.ms / idle.blinks : NAN, kBlinkLimitMs * scale);
    tkbench::Check("tab strip paints while the caret blinks", idle.tabPaints, 0, "paints");
    return tkbench::Finish();
}
