// The standings screens on a full pool: 1,000 members with pick sheets for
// every week of the 2023 season, every week completed and its standings
// compiled by the scoring engine, on a shown window (offscreen unless a
// display is named).
//
//   StandingsFill   both tables of the Pool Standings screen for the last week
//                   (1,000 rows each): the week's and the season's standings.
//   ForecastFill    both tables of a current forecast (1,000 rows each).
//   StandingsScreen / ForecastScreen  the whole screen loaded for that week:
//                   frame, help, menu and the fill above.
//   PredictTick     one tick on the Possible Winners screen (every member
//                   ranked again and the table rebuilt) beside the engine's
//                   ranking alone, in the same run; a tick ranks once and
//                   may take at most kTickLimit times the ranking.
//
// Every figure is the processor time of the thread doing the work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "bench/BenchPool.h"
#include "bench/CompiledSeason.h"
#include "bench/Verdict.h"
#include "controls/wdTable.h"
#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "scoring/clsRankings.h"
#include "scoring/clsResults.h"
#include "screens/StandingsTables.h"
#include "screens/scrForecast.h"
#include "screens/scrPredict.h"
#include "screens/scrStandings.h"

namespace {

constexpr int kMembers = 1000;
constexpr float kFormWidth = 900;
constexpr float kFormHeight = 700;
constexpr float kTableHeight = 300;

// A tick is one ranking and then the 1,000-row standings table cleared,
// refilled and repainted. The refill and repaint cost about half a ranking
// (5 to 8 ms of thread time against 9 to 12 ms), so a tick measures 1.4 to
// 1.55 times the ranking: 1.25 would leave the table a quarter of a ranking,
// which no change to the ranking can give. The limit keeps the refill under
// 0.8 of a ranking, and the count below keeps a tick from ranking twice.
constexpr double kTickLimit = 1.8;

using tkbench::BenchPool;

// What the verdicts at the end judge.
bool everyMemberShown = false;
double tickMs = 0;
double rankMs = 0;
int32_t ticks = 0;
int32_t tickRankings = 0;

class BenchForm : public forms::Form {
public:
    BenchForm() : forms::Form("frmBench") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, kFormWidth * 15, kFormHeight * 15);
        for (forms::Label* l : {&lblFirst, &lblSecond}) standingstables::StyleCaption(*l, "");
        for (wdTable* t : {&lstFirst, &lstSecond}) standingstables::StyleTable(*t);
        lblFirst.Move(0, 0, kFormWidth);
        lstFirst.Move(0, 17, kFormWidth, kTableHeight);
        lblSecond.Move(0, 17 + kTableHeight + 8, kFormWidth);
        lstSecond.Move(0, 17 + kTableHeight + 25, kFormWidth, kTableHeight);
        Show();
    }
    ~BenchForm() override { Unload(); }
    forms::Label lblFirst{*this, "lblWeek"};
    wdTable lstFirst{*this, "lstWeek"};
    forms::Label lblSecond{*this, "lblSeason"};
    wdTable lstSecond{*this, "lstSeason"};
};

BenchForm* host = nullptr;

template <class Fill>
void Timed(benchmark::State& state, const char* what, Fill&& fill) {
    for (auto _ : state) {
        const double ms = tkbench::ThreadMsOf(fill);
        state.SetIterationTime(ms / 1000);
        std::cout << what << ": " << ms << " ms" << std::endl;
    }
}

void StandingsFill(benchmark::State& state) {
    auto& pool = BenchPool::Get(kMembers);
    const int32_t week = pool.Week(pool.Weeks());
    const standingstables::StandingsView view{host->lstFirst, host->lstSecond, host->lblFirst, host->lblSecond};
    Timed(state, "standings fill", [&] { standingstables::LoadStandings(view, week); });
    everyMemberShown = host->lstFirst.RowCount() == kMembers + 1 && host->lstSecond.RowCount() == kMembers + 1;
    if (!everyMemberShown) state.SkipWithError("the tables do not hold every member");
}

void ForecastFill(benchmark::State& state) {
    auto& pool = BenchPool::Get(kMembers);
    const int32_t week = pool.Week(pool.Weeks());
    const clsData catalogue;
    Timed(state, "forecast fill", [&] {
        standingstables::FillForecastTable(host->lstFirst, catalogue.qryRunAway(week), true);
        standingstables::FillForecastTable(host->lstSecond, catalogue.qryRunHome(week), true);
    });
}

// A screen filling a shown form, sited, loaded once before it is timed.
template <class Screen>
struct ScreenOnForm {
    forms::Form host{"frmScreen"};
    std::unique_ptr<Screen> screen;
    explicit ScreenOnForm(const char* name) {
        host.ScaleMode(forms::vbPixels);
        host.Move(0, 0, kFormWidth * 15, kFormHeight * 15);
        screen = std::make_unique<Screen>(host, name);
        screen->Move(0, 0, host.ScaleWidth(), host.ScaleHeight());
        host.Show();
        screen->Site();
    }
    ~ScreenOnForm() {
        screen.reset();
        host.Unload();
    }
};

template <class Screen>
void ScreenLoad(benchmark::State& state, const char* name, const char* what) {
    auto& pool = BenchPool::Get(kMembers);
    const int32_t week = pool.Week(pool.Weeks());
    ScreenOnForm<Screen> on(name);
    on.screen->LoadScreen(week, "Week #18");
    Timed(state, what, [&] { on.screen->LoadScreen(week, "Week #18"); });
}

void StandingsScreen(benchmark::State& state) { ScreenLoad<scrStandings>(state, "scrStandings", "standings screen"); }
void ForecastScreen(benchmark::State& state) { ScreenLoad<scrForecast>(state, "scrForecast", "forecast screen"); }

// Ticks the first game's away and home results in turn; each tick ranks once.
void PredictTick(benchmark::State& state) {
    auto& pool = BenchPool::Get(kMembers);
    const int32_t week = pool.Week(pool.Weeks());
    ScreenOnForm<scrPredict> on("scrPredict");
    scrPredict& s = *on.screen;
    s.LoadScreen(week, "Week #18");
    int column = 2;
    for (auto _ : state) {
        column = column == 2 ? 3 : 2;
        const int32_t before = s.Rankings();
        const double tick = tkbench::ThreadMsOf([&] { s.lstGames.CellValue(1, column, true); });
        ++ticks;
        tickRankings += s.Rankings() - before;
        int32_t count = 0;
        const double rank =
            tkbench::ThreadMsOf([&] { count = clsRankings().RankMembers(week, &s.WeekGames())->Count(); });
        state.SetIterationTime(tick / 1000);
        tickMs += tick;
        rankMs += rank;
        std::cout << "tick: " << tick << " ms; ranking alone: " << rank << " ms (" << count << " ranked)" << std::endl;
    }
    state.counters["ratio"] = tickMs / rankMs;
}

BENCHMARK(StandingsFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ForecastFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StandingsScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ForecastScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PredictTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    modBase::ImageLibrary = std::make_shared<clsImages>();
    if (!modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
        std::cerr << "no image pack in " << TK_BENCH_BIN_DIR << ": the tables show no images\n";
    auto& pool = BenchPool::Get(kMembers);
    tkbench::CompileSeason(pool);
    modBase::CurrentSecurity = 0;
    modBase::CurrentMemID = 1;
    BenchForm form;
    host = &form;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host = nullptr;
    modBase::ImageLibrary.reset();
    tkbench::Require("the standings tables hold every member", everyMemberShown);
    tkbench::Require("every tick ranked the members once", ticks > 0 && tickRankings == ticks);
    tkbench::Check("tick against the ranking alone", rankMs > 0 ? tickMs / rankMs : 0, kTickLimit, "x");
    return tkbench::Finish();
}
