// A pick sheet opened as the Enter Picks screen opens it, and a whole week of
// picks typed into it: 16 hot keys, each followed by its rank and Enter, as
// key events delivered to whatever control has the focus. Measured as the
// processor time of this thread (the program's own work, apart from waiting
// for a core on a shared machine), from the request to the last Enter. It
// should stay under 100 ms on the machine the budgets were set on, scaled by
// the fixed work of bench/FixedWork.h measured in the same rounds, one beside
// each round; the program prints the figures and its verdicts. Rounds with
// every window painting on an image of its own, as windows painted before,
// take turns with the program's way and are printed beside.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Form.h"
#include "platform/win/TestHooks.h"
#include "screens/frmSelect.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kRuns = 31;
constexpr double kLimitMs = 100;

using Clock = std::chrono::steady_clock;

// One key, pressed and released where the focus is; false without a focus.
bool Press(int key, const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(now, &up);
    }
    QApplication::processEvents();
    return true;
}

bool Type(const std::string& text) {
    for (char c : text)
        if (!Press(c, QString(QChar(c)))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    tkbench::UseBenchSettings();
    auto& pool = tkbench::BenchPool::Get(kMembers);
    const int32_t week = pool.Week(1);
    pool.Db().Execute("UPDATE tblSchedule SET IsNetworkOpen=-1 WHERE WeekID=" + std::to_string(week),
                      dao::dbFailOnError);
    pool.Db().Execute("UPDATE tblVersion SET UseRanking=-1", dao::dbFailOnError);
    modBase::CurrentSecurity = 0;
    modBase::CurrentMemID = 1;
    const int32_t member = 500;

    std::vector<double> cpus;
    std::vector<double> walls;
    std::vector<double> ownImageCpus;
    std::vector<double> fixedWork;
    int games = 0;
    bool typed = true;
    // The first round warms fonts, images and window classes up; not counted.
    for (int run = 0; run <= 2 * kRuns; ++run) {
        const bool ownImages = run > 0 && run % 2 == 0;
        win::testhooks::OwnImageEveryWindow(ownImages);
        pool.Db().Execute("UPDATE tblPicks SET Selections='', NumSelections=0 WHERE WeekID=" + std::to_string(week) +
                              " AND MemID=" + std::to_string(member),
                          dao::dbFailOnError);
        const auto start = Clock::now();
        const double cpuStart = tkbench::ThreadMs();
        frmSelect::OpenSheet(member, week);
        tkbench::Settle();
        frmSelect* sheet = frmSelect::FindSheet(member, week);
        if (!sheet) {
            std::cout << "the sheet did not open" << std::endl;
            return 1;
        }
        games = sheet->GameCount();
        for (int row = 1; row <= games && typed; ++row)
            typed = Type(std::to_string(row % 2 == 1 ? 1 : 2)) && Type(std::to_string(games + 1 - row)) &&
                    Press(Qt::Key_Return, "\r");
        const double cpuMs = tkbench::ThreadMs() - cpuStart;
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        typed = typed && sheet->Rows().back().Rank == 1;
        frmSelect::ReleaseAll();
        if (run == 0) continue;
        fixedWork.push_back(tkbench::FixedWorkMs());
        if (ownImages) {
            ownImageCpus.push_back(cpuMs);
            continue;
        }
        cpus.push_back(cpuMs);
        walls.push_back(wallMs);
    }
    const double cpuMs = tkbench::Median(cpus);
    const double fixedMs = tkbench::Median(fixedWork);
    const double scale = tkbench::BudgetScale(fixedMs);
    std::cout << "open a " << games << "-game sheet and type its picks and ranks (" << kMembers
              << " members): processor time " << cpuMs << " ms (wall " << tkbench::Median(walls) << " ms)"
              << (typed ? "" : " (the keys did not reach the grid)") << std::endl;
    std::cout << "the same with every window on an image of its own: processor time " << tkbench::Median(ownImageCpus)
              << " ms" << std::endl;
    std::cout << "fixed work beside the rounds: " << fixedMs << " ms (budget scaled by " << scale << ")" << std::endl;
    modBase::ImageLibrary.reset();
    tkbench::Require("every key reached the grid", typed);
    tkbench::Check("sheet opened and its picks typed", cpuMs, kLimitMs * scale);
    return tkbench::Finish();
}
