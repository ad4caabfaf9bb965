// The pool setup dialog on a full season pool with 1,000 members: the time
// from SetupPool to the dialog shown (every page built), and the time of a
// Save that moves the time zone (every kick-off shifted, the options row
// and the payouts rewritten in one transaction). Both are processor time of
// the thread doing the work and should stay under 100 ms, scaled by the
// fixed work measured around them (bench/FixedWork.h); the program prints
// them and exits 1 when one does not.
#include <QApplication>
#include <QTimer>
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
#include "setup/frmOptions.h"

namespace {

constexpr int kMembers = 1000;
constexpr double kLimitMs = 100;
constexpr int kEastern = 7;
constexpr int kPacific = 4;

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
    const double scale = fixedWork.Scale();
    modBase::ImageLibrary.reset();
    tkbench::Require("the dialog saved the zone change", t.saved);
    tkbench::Check("open the setup dialog", t.openMs, kLimitMs * scale);
    tkbench::Check("save with a zone change", t.saveMs, kLimitMs * scale);
    return tkbench::Finish();
}
