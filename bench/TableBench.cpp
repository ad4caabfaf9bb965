// The table control at the size of the largest screens: 1,000 member rows,
// each a rank, a name and 16 pick cells with a 16×16 image and a team's
// initials, on a shown window (offscreen unless a display is named).
//
//   Fill    clears the table and fills it the way the screens do: with
//           AutoRefresh off, then on again (one scroll update and one paint).
//   Paint   repaints the filled table: every visible row through the one
//           drawing surface, at the top and scrolled to the middle.
//
// Every figure is the thread's processor time, judged on the median of its
// runs: a repaint within one 16 ms frame, a fill within kFillBudgetMs, each
// scaled by the fixed work measured around the runs (bench/FixedWork.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "controls/wdTable.h"
#include "core/clsImages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kPicks = 16;
constexpr int kRankWidth = 30;
constexpr int kNameWidth = 120;
constexpr int kPickWidth = 48;
constexpr float kTableWidth = 1000;
constexpr float kTableHeight = 600;

const char* const kTeams[] = {"ARI", "ATL", "BAL", "BUF", "CAR", "CHI", "CIN", "CLE", "DAL", "DEN", "DET",
                              "GB",  "HOU", "IND", "JAX", "KC",  "LV",  "LAC", "LAR", "MIA", "MIN", "NE",
                              "NO",  "NYG", "NYJ", "PHI", "PIT", "SF",  "SEA", "TB",  "TEN", "WAS"};
constexpr int kTeamCount = sizeof(kTeams) / sizeof(kTeams[0]);

constexpr double kFrameMs = 16;
constexpr double kFillBudgetMs = 50;

// The thread times of each measured run, for the verdicts at the end.
std::vector<double> fills, paints;

class BenchForm : public forms::Form {
public:
    BenchForm() : forms::Form("frmBench") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, (kTableWidth + 40) * 15, (kTableHeight + 60) * 15);
        table.Move(10, 10, kTableWidth, kTableHeight);
        Show();
        images = std::make_shared<clsImages>();
        if (!images->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
            std::cerr << "no image pack in " << TK_BENCH_BIN_DIR << ": the pick cells show no images\n";
        table.ImageClass(images);
    }
    ~BenchForm() override { Unload(); }
    wdTable table{*this, "lstStandings"};
    std::shared_ptr<clsImages> images;
};

// Made by main inside the application's life, before the benchmarks run.
BenchForm* host = nullptr;

BenchForm& Host() { return *host; }

void FillTable(wdTable& t) {
    t.Clear();
    t.AutoRefresh(false);
    for (int m = 1; m <= kMembers; ++m) {
        const std::string key = "dbM" + std::to_string(m);
        t.AddRow(key, true);
        t.AddCell(key, kRankWidth);
        t.AddCell(key, kNameWidth);
        t.FormatCell(key, 1, int32_t{wdTable::AlignRight}, {}, std::to_string(m));
        t.FormatCell(key, 2, {}, {}, "Member " + std::to_string(m));
        for (int p = 0; p < kPicks; ++p) {
            const bool won = (m + p) % 3 != 0;
            t.AddCell(key, kPickWidth, won ? 0xE0FFE0 : forms::vbWindowBackground, won ? 0x006000 : 0x0000C0);
            const int c = p + 3;
            t.FormatCell(key, c, 0, won ? "sysCheck" : "sysClose", kTeams[(m * 7 + p) % kTeamCount]);
        }
    }
    t.AutoRefresh(true);
}

void Fill(benchmark::State& state) {
    wdTable& t = Host().table;
    for (auto _ : state) {
        const double ms = tkbench::ThreadMsOf([&] { FillTable(t); });
        state.SetIterationTime(ms / 1000);
        fills.push_back(ms);
        std::cout << "fill " << kMembers << " rows x " << kPicks << " picks: " << ms << " ms" << std::endl;
    }
}

void Paint(benchmark::State& state) {
    wdTable& t = Host().table;
    if (t.RowCount() != kMembers) FillTable(t);
    t.SelectRow(kMembers / 2);  // scrolled to the middle, the current row in view
    const bool top = state.range(0) == 0;
    if (top) t.SelectRow(1);
    for (auto _ : state) {
        const double ms = tkbench::ThreadMsOf([&] { t.Refresh(); });
        state.SetIterationTime(ms / 1000);
        paints.push_back(ms);
        std::cout << "paint (" << (top ? "top" : "middle") << "): " << ms << " ms" << std::endl;
    }
}

BENCHMARK(Fill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Paint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    BenchForm form;
    host = &form;
    benchmark::Initialize(&argc, argv);
    tkbench::FixedWorkAround fixedWork;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double scale = fixedWork.Scale();
    tkbench::Require("the table holds every row", form.table.RowCount() == kMembers);
    tkbench::Check("table fill", tkbench::Median(fills), kFillBudgetMs * scale);
    tkbench::Check("table repaint", tkbench::Median(paints), kFrameMs * scale);
    return tkbench::Finish();
}
