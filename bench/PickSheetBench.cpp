// The pick sheet on a full season pool with 1,000 members: the time to open
// a 16-game sheet with ranks (window built, games, member and picks read,
// grid filled, shown and first painted), and the time of a save against the cost of the two
// commits it makes (the row's transaction and the forecast flag), measured
// in the same run. The sheet should open under 16 ms (scaled by the fixed
// work measured around the rounds, bench/FixedWork.h) and save within twice
// its commits; the program prints the figures and exits 1 otherwise.
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Form.h"
#include "screens/frmSelect.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kRuns = 101;
constexpr double kOpenLimitMs = 16;
// Besides its two commits a save makes three reads of its own (the week still
// there, its picks still open, the pool's save-all option), each read afresh
// from the file in a read transaction with its own locks and checks: on a
// machine where system calls are dear those come to half a commit and more
// (1.40 to 1.71 measured on one virtual machine, before and after the page
// encryption went back to the library's own routines alike).
constexpr double kSaveFactor = 2;
constexpr int kCommitsPerSave = 2;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
    modBase::CurrentSecurity = 0;
    modBase::CurrentMemID = 1;
    const int32_t member = 500;

    std::vector<double> opens;
    tkbench::FixedWorkAround fixedWork;
    std::vector<double> saves;
    std::vector<double> loads;
    std::vector<double> openCpus;
    std::vector<double> fills;
    std::vector<double> shows;
    int games = 0;
    bool saved = true;
    // The first round warms fonts, images and window classes up, as the
    // running program has them ready; it is not counted.
    // The commit cost just before and just after the saves, on the same file.
    const double commitBefore = pool.CommitSeconds(tkbench::kCommitSamples / 2);
    for (int run = 0; run <= kRuns; ++run) {
        auto sheet = std::make_unique<frmSelect>();
        const auto start = Clock::now();
        const double cpuStart = tkbench::ThreadMs();
        sheet->Load();
        const auto loaded = Clock::now();
        const bool ready = sheet->EditSelections(member, week);
        const auto filled = Clock::now();
        sheet->Show(forms::vbModeless);
        const auto shown = Clock::now();
        tkbench::Settle();
        const double openMs = Ms(Clock::now() - start);
        const double openCpuMs = tkbench::ThreadMs() - cpuStart;
        if (run > 0) {
            openCpus.push_back(openCpuMs);
            loads.push_back(Ms(loaded - start));
            fills.push_back(Ms(filled - loaded));
            shows.push_back(Ms(shown - filled));
        }
        games = sheet->GameCount();
        const auto saveStart = Clock::now();
        saved = sheet->SaveSelections() && ready && saved;
        const double saveMs = Ms(Clock::now() - saveStart);
        forms::Release(sheet);
        if (run == 0) continue;
        opens.push_back(openMs);
        saves.push_back(saveMs);
    }
    const double commitMs =
        (commitBefore + pool.CommitSeconds(tkbench::kCommitSamples / 2)) / 2 * 1000 * kCommitsPerSave;
    const double openMs = tkbench::Median(opens);
    const double scale = fixedWork.Scale();
    const double saveMs = tkbench::Median(saves);
    std::cout << "open a " << games << "-game sheet (" << kMembers << " members): " << openMs << " ms (processor time "
              << tkbench::Median(openCpus) << " ms)" << std::endl;
    std::cout << "  of which the window built " << tkbench::Median(loads) << " ms, filled " << tkbench::Median(fills)
              << " ms, shown " << tkbench::Median(shows) << " ms" << std::endl;
    std::cout << "save: " << saveMs << " ms against its " << kCommitsPerSave << " commits " << commitMs << " ms ("
              << saveMs / commitMs << "x)" << (saved ? "" : " (not saved)") << std::endl;
    modBase::ImageLibrary.reset();
    tkbench::Check("sheet open, thread time", tkbench::Median(openCpus), kOpenLimitMs * scale);
    tkbench::Require("every sheet saved", saved);
    tkbench::Check("sheet save against its commits", saveMs / commitMs, kSaveFactor, "x");
    return tkbench::Finish();
}
