// A pick sheet opened as the Enter Picks screen opens it, and a whole week of
// picks typed into it: 16 hot keys, each followed by its rank and Enter, as
// key events delivered to whatever control has the focus. Measured as the
// processor time of this thread (the program's own work, apart from waiting
// for a core on a shared machine): each key from its press to the paint it
// asked for, and the whole from the request to the last Enter. A user waits
// on each key, never on the whole: every key's median over the rounds should
// be handled and painted within one 16 ms frame on the machine the budgets
// were set on, scaled by the fixed work of bench/FixedWork.h measured in the
// same rounds, one beside each round; the program prints the worst and the
// median key, the whole, and its verdicts. Rounds with every window painting
// on an image of its own, as windows painted before, take turns with the
// program's way and are printed beside.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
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
constexpr double kFrameMs = 16;

using Clock = std::chrono::steady_clock;

// The keys of one round in the order pressed: each one's thread time and name.
struct Keys {
    std::vector<double> ms;
    std::vector<std::string> names;
};

// One key, pressed and released where the focus is, and the events it queued
// (its paint) served; false without a focus.
bool Press(int key, const QString& text, Keys& keys) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    const double start = tkbench::ThreadMs();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(now, &up);
    }
    QApplication::processEvents();
    keys.ms.push_back(tkbench::ThreadMs() - start);
    keys.names.push_back(key == Qt::Key_Return ? "Enter" : text.toStdString());
    return true;
}

bool Type(const std::string& text, Keys& keys) {
    for (char c : text)
        if (!Press(c, QString(QChar(c)), keys)) return false;
    return true;
}

// The keys' figures over the rounds: each key's median over them, the worst
// of those (and which key it was) and their median.
struct KeyFigures {
    double worst = std::nan("");
    double median = std::nan("");
    std::string worstKey;
    size_t count = 0;
};

KeyFigures FiguresOf(const std::vector<Keys>& rounds) {
    std::vector<std::vector<double>> ms;
    for (const Keys& round : rounds) ms.push_back(round.ms);
    const std::vector<double> perKey = tkbench::MedianByPosition(ms);
    KeyFigures figures;
    if (perKey.empty() || rounds.empty()) return figures;
    const size_t at = static_cast<size_t>(std::max_element(perKey.begin(), perKey.end()) - perKey.begin());
    figures.worst = perKey[at];
    figures.median = tkbench::Median(perKey);
    figures.count = perKey.size();
    const std::vector<std::string>& names = rounds.front().names;
    figures.worstKey = "key " + std::to_string(at + 1) + (at < names.size() ? " (" + names[at] + ")" : "");
    return figures;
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
    std::vector<double> opens;
    std::vector<Keys> keyRounds;
    std::vector<Keys> ownImageKeyRounds;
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
        const double openMs = tkbench::ThreadMs() - cpuStart;
        games = sheet->GameCount();
        Keys keys;
        for (int row = 1; row <= games && typed; ++row)
            typed = Type(std::to_string(row % 2 == 1 ? 1 : 2), keys) && Type(std::to_string(games + 1 - row), keys) &&
                    Press(Qt::Key_Return, "\r", keys);
        const double cpuMs = tkbench::ThreadMs() - cpuStart;
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        typed = typed && sheet->Rows().back().Rank == 1;
        frmSelect::ReleaseAll();
        if (run == 0) continue;
        fixedWork.push_back(tkbench::FixedWorkMs());
        if (ownImages) {
            ownImageCpus.push_back(cpuMs);
            ownImageKeyRounds.push_back(std::move(keys));
            continue;
        }
        cpus.push_back(cpuMs);
        walls.push_back(wallMs);
        opens.push_back(openMs);
        keyRounds.push_back(std::move(keys));
    }
    const double cpuMs = tkbench::Median(cpus);
    const double fixedMs = tkbench::Median(fixedWork);
    const double scale = tkbench::BudgetScale(fixedMs);
    const KeyFigures keys = FiguresOf(keyRounds);
    const KeyFigures ownImageKeys = FiguresOf(ownImageKeyRounds);
    std::cout << "open a " << games << "-game sheet and type its picks and ranks (" << kMembers
              << " members): processor time " << cpuMs << " ms (the open " << tkbench::Median(opens) << " ms; wall "
              << tkbench::Median(walls) << " ms)" << (typed ? "" : " (the keys did not reach the grid)") << std::endl;
    std::cout << "each of its " << keys.count << " keys, pressed to painted (its median over the rounds): worst "
              << keys.worst << " ms (" << keys.worstKey << "), median " << keys.median << " ms" << std::endl;
    std::cout << "the same with every window on an image of its own: processor time " << tkbench::Median(ownImageCpus)
              << " ms; keys worst " << ownImageKeys.worst << " ms (" << ownImageKeys.worstKey << "), median "
              << ownImageKeys.median << " ms" << std::endl;
    std::cout << "fixed work beside the rounds: " << fixedMs << " ms (budget scaled by " << scale << ")" << std::endl;
    modBase::ImageLibrary.reset();
    tkbench::Require("every key reached the grid", typed);
    tkbench::Check("worst key, pressed to painted", keys.worst, kFrameMs * scale);
    return tkbench::Finish();
}
