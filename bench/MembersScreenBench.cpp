// The Members screen on a pool of 1,000 members: one load of the screen (its
// comment, help, menu and the 1,000 cards read, sorted by the database and
// painted once) on a shown window, as the main window loads it. "working" is
// the thread's processor time, which a machine busy with other work leaves
// as it is while the wall-clock time grows.
#include <QApplication>
#include <algorithm>
#include <chrono>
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
#include "screens/scrMembers.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kLoads = 50;
constexpr double kBudgetMs = 16;
constexpr float kWidth = 800;
constexpr float kHeight = 600;

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class HostForm : public forms::Form {
public:
    HostForm() : forms::Form("frmHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, kWidth * forms::kTwipsPerPixel, kHeight * forms::kTwipsPerPixel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbOK;
    });
    auto& pool = tkbench::BenchPool::Get(kMembers);
    modBase::ImageLibrary = std::make_shared<clsImages>();
    if (!modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
        std::fprintf(stderr, "no image pack in %s\n", TK_BENCH_BIN_DIR);
    modBase::CurrentSecurity = 0;

    auto host = std::make_unique<HostForm>();
    auto screen = std::make_unique<scrMembers>(*host, "scrMembers");
    screen->Move(0, 0, kWidth, kHeight);
    host->Show();
    screen->Site();
    screen->LoadScreen(pool.Week(1), "Week #01");
    QApplication::processEvents();

    std::vector<double> loads, working;
    tkbench::FixedWorkAround fixedWork;
    for (int i = 0; i < kLoads; ++i) {
        const auto start = Clock::now();
        const double cpu = tkbench::ThreadMs();
        screen->LoadScreen(pool.Week(1 + i % pool.Weeks()), "Week");
        QApplication::processEvents();
        working.push_back(tkbench::ThreadMs() - cpu);
        loads.push_back(ms(Clock::now() - start));
    }
    const double scale = fixedWork.Scale();
    auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    const double worst = *std::max_element(loads.begin(), loads.end());
    std::printf("members screen: %d cards\n", screen->lstMembers.IconCount());
    std::printf("load and paint          %8.2f ms mean, %.2f ms worst of %d\n", mean(loads), worst, kLoads);
    std::printf("  working               %8.2f ms mean\n", mean(working));
    screen.reset();
    host->Unload();
    forms::Release(host);
    modBase::ImageLibrary.reset();
    tkbench::Check("Members screen load, thread time", mean(working), kBudgetMs * scale);
    return tkbench::Finish();
}
