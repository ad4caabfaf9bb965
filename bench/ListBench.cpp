// The list box and the tree at the sizes their users give them, on a shown
// window (offscreen unless a display is named).
//
//   ListPaint    repaints a full page of a check-style list box whose rows
//                carry an image: every visible row through the one surface.
//   ListAdds     adds 1,000 items with AutoRefresh on, each add repainting
//                the visible rows as the list box does.
//   TreeExpand   expands 50 branches of a tree one after another, with the
//                tree's own pauses of its scroll animation.
//
// Every figure is the thread's processor time (which leaves the tree's pauses
// out), judged on the median of its runs: a page repainted and a branch
// expanded within one 16 ms frame, an add with its repaint within
// kAddBudgetMs, each scaled by the fixed work measured around the runs
// (bench/FixedWork.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "controls/wdList.h"
#include "controls/wdTree.h"
#include "core/clsImages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace {

constexpr int kPageRows = 20;
constexpr float kListWidth = 300;
constexpr float kListHeight = kPageRows * wdList::kRowHeight + 4;  // the rows and a raised border's inset
constexpr int kAdds = 1000;
constexpr int kBranches = 50;
constexpr int kLeavesPerBranch = 4;
constexpr float kTreeWidth = 300;
constexpr float kTreeHeight = 400;
constexpr float kTwips = 15;

constexpr double kFrameMs = 16;
constexpr double kAddBudgetMs = 1;

const char* const kImages[] = {"sysCheck", "sysClose", "sysFlag"};

// The thread times of each measured run, for the verdicts at the end.
std::vector<double> paints, adds, expands;

class BenchForm : public forms::Form {
public:
    BenchForm() : forms::Form("frmBench") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, (kListWidth + kTreeWidth + 60) * kTwips, (kTreeHeight + 60) * kTwips);
        list.Move(10, 10, kListWidth, kListHeight);
        tree.Move(kListWidth + 30, 10, kTreeWidth, kTreeHeight);
        Show();
        images = std::make_shared<clsImages>();
        if (!images->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
            std::cerr << "no image pack in " << TK_BENCH_BIN_DIR << ": the rows show no images\n";
        list.ImageClass(images);
        list.Style(wdList::StyleCheck);
        tree.ImageClass(images);
    }
    ~BenchForm() override { Unload(); }
    wdList list{*this, "lstRecipients"};
    wdTree tree{*this, "treRules"};
    std::shared_ptr<clsImages> images;
};

BenchForm* host = nullptr;

void AddItems(wdList& list, int count) {
    for (int i = 1; i <= count; ++i)
        list.AddItem("dbM" + std::to_string(i), "Member " + std::to_string(i) + " <member@example.org>",
                     kImages[i % 3]);
}

void ListPaint(benchmark::State& state) {
    wdList& list = host->list;
    list.AutoRefresh(false);
    list.Clear();
    AddItems(list, kPageRows * 2);
    list.AutoRefresh(true);
    list.SelectItem("dbM3");
    for (auto _ : state) {
        const double ms = tkbench::ThreadMsOf([&] { list.Refresh(); });
        state.SetIterationTime(ms / 1000);
        paints.push_back(ms);
        std::cout << "list box repaint of " << kPageRows << " rows: " << ms << " ms" << std::endl;
    }
}

void ListAdds(benchmark::State& state) {
    wdList& list = host->list;
    for (auto _ : state) {
        list.Clear();
        list.AutoRefresh(true);
        const double ms = tkbench::ThreadMsOf([&] { AddItems(list, kAdds); });
        state.SetIterationTime(ms / 1000);
        adds.push_back(ms / kAdds);
        std::cout << "list box " << kAdds << " adds with AutoRefresh on: " << ms << " ms" << std::endl;
    }
}

void FillTree(wdTree& tree) {
    tree.AutoRefresh(false);
    tree.Clear();
    for (int b = 1; b <= kBranches; ++b) {
        const std::string branch = "grp" + std::to_string(b);
        tree.AddNode(branch, "", "Rule group " + std::to_string(b), "sysFlag");
        for (int l = 1; l <= kLeavesPerBranch; ++l)
            tree.AddNode(branch + "_" + std::to_string(l), branch,
                         "Rule " + std::to_string(l) + " of group " + std::to_string(b), {},
                         l % 2 ? wdTree::CheckNode : wdTree::OptionNode);
    }
    tree.AutoRefresh(true);
    tree.Refresh();
}

void TreeExpand(benchmark::State& state) {
    wdTree& tree = host->tree;
    for (auto _ : state) {
        FillTree(tree);
        const double ms = tkbench::ThreadMsOf([&] {
            for (int b = 1; b <= kBranches; ++b) tree.ExpandTree("grp" + std::to_string(b));
        });
        state.SetIterationTime(ms / 1000);
        expands.push_back(ms / kBranches);
        std::cout << "tree expand " << kBranches << " branches: " << ms << " ms" << std::endl;
    }
}

BENCHMARK(ListPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ListAdds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TreeExpand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
    tkbench::Require("every part ran", !paints.empty() && !adds.empty() && !expands.empty());
    tkbench::Check("list box page repaint", tkbench::Median(paints), kFrameMs * scale);
    tkbench::Check("list box add with its repaint", tkbench::Median(adds), kAddBudgetMs * scale);
    tkbench::Check("tree branch expanded", tkbench::Median(expands), kFrameMs * scale);
    return tkbench::Finish();
}
