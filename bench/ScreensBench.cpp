// The screens a user waits on, on a full season pool (pick sheets for every
// week, every week completed and compiled, the last week's forecast run), at
// 1,000 and at 5,000 members. Each screen is loaded on a shown window and
// painted; the figure is the processor time of the thread for the load and
// its paint (a machine busy with other work leaves it as it is while the
// wall-clock time grows): the first load of the screen in the process (the
// table's first fill included) and the median of the loads after it. The
// standings screen loads first, so its first load holds the first fill of a
// table in the process.
//
// Run without arguments, the program runs itself once per pool size (each a
// process of its own, so that the first loads are first loads) and judges:
// at 1,000 members every screen within one 16 ms frame, and from 1,000 to
// 5,000 members no screen growing faster than the members (ratio 6 at most).
// "--members N --only <screen>" measures one screen alone, for a profiler.
//
//   standings  Pool Standings        forecast   Forecast Winners
//   predict    Possible Winners (load; "predict tick": one assumed result
//              ticked, every member ranked again and the table rebuilt)
//   accounting Pool Accounting       finances   Member Finances
//   statistics Season Statistics     analysis   Pick Analysis
//   allpicks   View All Picks        export     the picks export file
//   members    Members (the cards)   picks      Enter Picks (the member lists)
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/CompiledSeason.h"
#include "bench/Verdict.h"
#include "core/modBase.h"
#include "platform/forms/Form.h"
#include "platform/shell/Dialogs.h"
#include "screens/scrAccounting.h"
#include "screens/scrAnalysis.h"
#include "screens/scrFinances.h"
#include "screens/scrForecast.h"
#include "screens/scrMembers.h"
#include "screens/scrPicks.h"
#include "screens/scrPredict.h"
#include "screens/scrStandings.h"
#include "screens/scrStatistics.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 5000;
constexpr double kFrameMs = 16;
constexpr double kScaleRatio = 6;
constexpr int kLoads = 9;
constexpr float kWidth = 1000;
constexpr float kHeight = 700;
constexpr int32_t kChosenMember = 2;

using tkbench::BenchPool;
using Clock = std::chrono::steady_clock;

// A screen on a shown form of its own, sited as the main window sites it.
template <class Screen>
struct OnForm {
    forms::Form host{"frmScreen"};
    std::unique_ptr<Screen> screen;
    OnForm() {
        host.ScaleMode(forms::vbPixels);
        host.Move(0, 0, kWidth * 15, kHeight * 15);
        screen = std::make_unique<Screen>(host, "scrBench");
        screen->Move(0, 0, host.ScaleWidth(), host.ScaleHeight());
        host.Show();
        screen->Site();
        QApplication::processEvents();
    }
    ~OnForm() {
        screen.reset();
        host.Unload();
    }
};

// The thread's processor time of one step and the paint it asks for.
double Timed(const std::function<void()>& step) {
    const double start = tkbench::ThreadMs();
    step();
    QApplication::processEvents();
    return tkbench::ThreadMs() - start;
}

// Prints "figure <name> <first> <median>" for the parent to read.
void Report(const std::string& name, double first, const std::vector<double>& rest) {
    std::printf("figure %s %.3f %.3f\n", name.c_str(), first, tkbench::Median(rest));
    std::fflush(stdout);
}

template <class Screen>
void LoadTimes(const std::string& name, BenchPool& pool) {
    OnForm<Screen> on;
    const int32_t week = pool.Week(pool.Weeks());
    const double first = Timed([&] { on.screen->LoadScreen(week, "Week #18"); });
    std::vector<double> rest;
    for (int i = 0; i < kLoads; ++i) rest.push_back(Timed([&] { on.screen->LoadScreen(week, "Week #18"); }));
    Report(name, first, rest);
}

void PredictTicks(BenchPool& pool) {
    OnForm<scrPredict> on;
    on.screen->LoadScreen(pool.Week(pool.Weeks()), "Week #18");
    QApplication::processEvents();
    int column = 2;
    const auto tick = [&] {
        column = column == 2 ? 3 : 2;  // the first game's away and home result in turn
        on.screen->lstGames.CellValue(1, column, true);
    };
    const double first = Timed(tick);
    std::vector<double> rest;
    for (int i = 0; i < kLoads; ++i) rest.push_back(Timed(tick));
    Report("predict-tick", first, rest);
}

// The all-picks table shown from the member lists (the menu's tick), and back.
void AllPicks(BenchPool& pool) {
    OnForm<scrPicks> on;
    on.screen->LoadScreen(pool.Week(pool.Weeks()), "Week #18");
    QApplication::processEvents();
    // A click flips the entry's tick before the screen hears of it.
    const auto view = [&] {
        auto& menu = on.screen->mnuAction;
        menu.MenuValue(scrPicks::kViewAllKey, !menu.MenuValue(scrPicks::kViewAllKey));
        menu.MenuClicked(scrPicks::kViewAllKey);
    };
    const double first = Timed(view);
    std::vector<double> rest;
    for (int i = 0; i < kLoads; ++i) {
        view();  // back to the member lists, not timed
        QApplication::processEvents();
        rest.push_back(Timed(view));
    }
    if (on.screen->lstPicks.RowCount() < pool.Members())
        std::fprintf(stderr, "the all-picks table shows %d rows\n", on.screen->lstPicks.RowCount());
    Report("allpicks", first, rest);
}

// The export's file written (the dialog answered with a path, the overwrite
// question with yes).
void Export(BenchPool& pool) {
    OnForm<scrPicks> on;
    on.screen->LoadScreen(pool.Week(pool.Weeks()), "Week #18");
    QApplication::processEvents();
    const std::string target = pool.Path() + ".csv";
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = target;
        return reply;
    });
    const auto exportFile = [&] { on.screen->mnuAction.MenuClicked(scrPicks::kExportKey); };
    const double first = Timed(exportFile);
    std::vector<double> rest;
    for (int i = 0; i < kLoads; ++i) rest.push_back(Timed(exportFile));
    shell::testhooks::AnswerDialogs({});
    if (!std::filesystem::exists(target)) std::fprintf(stderr, "the export wrote no file\n");
    Report("export", first, rest);
}

// One pool size in this process: prints a figure line per screen.
// Only: one screen's name to measure it alone (for a profiler), or empty for all.
int RunSize(int argc, char** argv, int members, const std::string& only) {
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbYes;
    });
    auto& pool = BenchPool::Get(members);
    tkbench::CompileSeason(pool);
    modBase::CurrentSecurity = 0;
    modBase::CurrentMemID = 1;
    modBase::PoolIniPath = pool.Path() + ".ini";
    modBase::ProgramIniPath = pool.Path() + ".pkw.ini";
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(kChosenMember),
                           modBase::PoolIniPath);
    // The first fill of a table in this process is the standings' own.
    const std::vector<std::pair<std::string, std::function<void()>>> screens = {
        {"standings", [&] { LoadTimes<scrStandings>("standings", pool); }},
        {"forecast", [&] { LoadTimes<scrForecast>("forecast", pool); }},
        {"predict", [&] { LoadTimes<scrPredict>("predict", pool); }},
        {"predict-tick", [&] { PredictTicks(pool); }},
        {"accounting", [&] { LoadTimes<scrAccounting>("accounting", pool); }},
        {"finances", [&] { LoadTimes<scrFinances>("finances", pool); }},
        {"statistics", [&] { LoadTimes<scrStatistics>("statistics", pool); }},
        {"analysis", [&] { LoadTimes<scrAnalysis>("analysis", pool); }},
        {"members", [&] { LoadTimes<scrMembers>("members", pool); }},
        {"picks", [&] { LoadTimes<scrPicks>("picks", pool); }},
        {"allpicks", [&] { AllPicks(pool); }},
        {"export", [&] { Export(pool); }},
    };
    for (const auto& [name, measure] : screens)
        if (only.empty() || only == name) measure();
    modBase::ImageLibrary.reset();
    return 0;
}

struct Figure {
    double first = 0;
    double median = 0;
};

// Runs this program for one pool size and reads its figures.
std::map<std::string, Figure> Child(const char* self, int members) {
    std::map<std::string, Figure> figures;
    const std::string command = std::string("'") + self + "' --members " + std::to_string(members);
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return figures;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        char name[64];
        Figure f;
        if (std::sscanf(line, "figure %63s %lf %lf", name, &f.first, &f.median) == 3)
            figures[name] = f;
        else
            std::fputs(line, stdout);
    }
    const int status = ::pclose(out);
    if (status != 0) std::fprintf(stderr, "the %d-member run ended with status %d\n", members, status);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 3 && std::string(argv[1]) == "--members")
        return RunSize(1, argv, std::atoi(argv[2]), argc == 5 && std::string(argv[3]) == "--only" ? argv[4] : "");

    const auto small = Child(argv[0], kSmall);
    const auto large = Child(argv[0], kLarge);
    std::printf("%-14s %12s %12s %12s %12s %8s\n", "screen", "first 1,000", "then 1,000", "first 5,000", "then 5,000",
                "ratio");
    for (const auto& [name, s] : small) {
        const auto l = large.find(name);
        const Figure big = l == large.end() ? Figure{} : l->second;
        std::printf("%-14s %9.2f ms %9.2f ms %9.2f ms %9.2f ms %8.2f\n", name.c_str(), s.first, s.median, big.first,
                    big.median, big.median / s.median);
    }
    tkbench::Require("both pool sizes measured every screen", !small.empty() && small.size() == large.size());
    for (const auto& [name, s] : small) {
        // The standings tables are judged with the first fill of a table in the process.
        if (name == "standings" || name == "forecast")
            tkbench::Check(name + " at 1,000 members, first", s.first, kFrameMs);
        tkbench::Check(name + " at 1,000 members", s.median, kFrameMs);
        if (const auto l = large.find(name); l != large.end())
            tkbench::Check(name + " 5,000 / 1,000 members", l->second.median / s.median, kScaleRatio, "x");
    }
    return tkbench::Finish();
}
