// The Enter Picks screen on a pool of 1,000 members: the two member lists
// filled for a week (half the sheets complete, half partial), and one saved
// sheet's card moved across and back.
//
//   load         LoadScreen: comment, help, menu and both lists filled and drawn
//   move         MoveMember completing a sheet, then opening it again, drawn
//
// Each figure is the processor time of the thread doing the work.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "screens/scrPicks.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kLoads = 50;
constexpr int kMoves = 100;
constexpr double kLoadBudgetMs = 16;
constexpr float kTwips = 15.0F;
constexpr float kWidth = 1000, kHeight = 640;

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbOK;
    });
    auto& pool = tkbench::BenchPool::Get(kMembers);
    const int32_t week = pool.Week(1);
    pool.Db().Execute(
        "UPDATE tblPicks SET NumSelections=NumSelections-1 WHERE MemID Mod 2 = 0 AND WeekID=" + std::to_string(week),
        dao::dbFailOnError);
    modBase::ImageLibrary = std::make_shared<clsImages>();
    if (!modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
        std::fprintf(stderr, "no image pack in %s\n", TK_BENCH_BIN_DIR);

    auto host = std::make_unique<forms::Form>("frmHost");
    host->Move(0, 0, kWidth * kTwips, kHeight * kTwips);
    auto screen = std::make_unique<scrPicks>(*host, "scrPicks");
    host->Show(forms::vbModeless);
    screen->Move(0, 0, host->ScaleWidth(), host->ScaleHeight());
    QApplication::processEvents();
    screen->LoadScreen(week, "Week #01");  // warm the caches once

    std::vector<double> loads;
    tkbench::FixedWorkAround fixedWork;
    for (int i = 0; i < kLoads; ++i) {
        loads.push_back(tkbench::ThreadMsOf([&] {
            screen->LoadScreen(week, "Week #01");
            QApplication::processEvents();  // the lists are drawn at the next paint
        }));
    }
    const double load = mean(loads);
    const double scale = fixedWork.Scale();
    const double worst = *std::max_element(loads.begin(), loads.end());

    const int32_t member =
        modBase::OpenQuery("SELECT Min(MemID) FROM tblMembers WHERE MemID Mod 2 = 0")->Fields(0).Value().ToLong();
    const int16_t games = static_cast<int16_t>(
        modBase::OpenQuery("SELECT NumGamesInList FROM tblSchedule WHERE WeekID=" + std::to_string(week))
            ->Fields(0)
            .Value()
            .ToLong());
    std::vector<double> moves;
    std::vector<double> calls;
    for (int i = 0; i < kMoves; ++i) {
        const double start = tkbench::ThreadMs();
        screen->MoveMember(member, i % 2 == 0 ? games : static_cast<int16_t>(games - 1), games);
        calls.push_back(tkbench::ThreadMs() - start);
        QApplication::processEvents();
        moves.push_back(tkbench::ThreadMs() - start);
    }

    std::printf("pool: %d members, week %d (%d open, %d complete)\n", kMembers, week, screen->lstOpen.IconCount(),
                screen->lstComplete.IconCount());
    std::printf("Enter Picks lists filled %8.2f ms mean, %.2f ms worst of %d\n", load, worst, kLoads);
    std::printf("MoveMember across        %8.2f ms mean of %d (the call %.2f ms, the rest drawing)\n", mean(moves),
                kMoves, mean(calls));
    screen.reset();
    host->Unload();
    forms::Release(host);
    modBase::ImageLibrary.reset();
    tkbench::Check("Enter Picks lists filled", load, kLoadBudgetMs * scale);
    return tkbench::Finish();
}
