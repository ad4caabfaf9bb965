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
// process of its own), which builds and compiles the pool and leaves a copy
// of it; the loads then run in processes of their own on the compiled files,
// as a user's program opens them, the two sizes taking turns over three
// rounds (their ratio is taken in the same rounds): the process that has just
// compiled a season runs the same loads, with the same instructions, 1.3 to
// 1.9 times slower than a fresh one, a wait no user has. That process runs
// the main window's warm-up to its end once its first form has shown, before
// the first load, so that the first load is what a user's first click meets
// (the first click from the menu of a fresh main window keeps verdicts of its
// own, the first opens'). It judges: at 1,000 members every screen within one
// 16 ms frame, and from 1,000 to 5,000 members no screen growing faster than
// the members (ratio 6 at most).
// "--members N --only <screen>" measures one screen alone;
// "--members N --only copy-to=<file>" leaves a copy of the compiled pool and
// prints its last week, for "--loads <file> <week> <members> [<screen>]" (the
// loads on it, for a profiler) and "--first-open <file> <way> <screen> <week>"
// (one first click and its repeats in a fresh main window).
//
// First opens: the screens a pool lives on opened from the menu of a fresh
// main window, each in a process of its own on the same pool (so that the
// click is the first of the process, as after a restart), beside the median
// of the same click repeated; the median over several such processes. Timed
// from the click to its paint, with the thread's page faults beside it, for
// each way the window may make its screens: when first asked for ("first
// use"), one by one at idle once the window has painted ("idle"), or all with
// the window ("window", the program's); and the program's way with every
// window painting on an image of its own, as windows painted before
// ("own images"). With each, the window's open from its construction until
// painted. Every way but one lets the window warm the week's rows at idle
// once it has painted, as the program does, and the click waits until that is
// done (the bench starts it at once); "cold" is the program's way with the
// warm-up off. The warm-up's cost is printed (its thread CPU, slices, longest
// slice and page faults). The program's way is judged on the times as
// measured: every first click within 50 ms at 1,000 members and 100 ms at
// 5,000, within twice its repeat, and costing at most a frame more than its
// repeat (a slow repeat cannot hide a slow first click behind the ratio) and
// a page fault per member; and no slice of the warm-up longer than a frame;
// and Possible Winners, too narrow at the window's default width for the
// whole table, filling their table once a click, the first click too.
// Beside each, its page faults priced at what a fresh page fault costs the
// machine, measured in the same rounds (a virtual machine's faults can cost
// ten times a bare machine's), are printed for reading, never judged.
//
// Budgets in ms are this kind of machine's (8 cores, two kept free): they
// scale with a yardstick of fixed processor work measured in the same rounds
// (bench/FixedWork.h), so that a verdict holds on a slower machine and a
// faster one is held to more ("--yardstick" prints it alone).
//
// TK_BENCH_SCREENS_BEFORE may name another build of this bench (an earlier
// state of the program; the start-up bench's TK_BENCH_PROBE_BEFORE names that
// build's start-up probe, so scripts/bench.sh can be given both): its first
// opens then run in the same rounds, the program's way only, one process
// beside each of this build's, and its figures are printed beside this
// build's ("before"), for measuring a change on and off in one run. Under
// callgrind, each first click and each repeat is dumped on its own
// ("first-click", "repeat-click"), so that its instructions can be read apart
// from the rest of the process.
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
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "bench/FixedWork.h"
#include "bench/MachineCost.h"
#include "bench/Verdict.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "mainwindow/clsPoolWarmUp.h"
#include "mainwindow/frmMain.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/shell/Dialogs.h"
#include "platform/win/TestHooks.h"
#include "screens/RegisterScreens.h"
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

constexpr double kFirstOpenSmallMs = 50;
constexpr double kFirstOpenLargeMs = 100;
constexpr int kRepeatClicks = 5;
constexpr double kFirstOverRepeat = 2;
// What a first click may cost beyond its repeat: a frame, and a page fault
// per member (its rows take fresh memory the first time; at 1,000 members
// about 1.5 ms at what a fault costs).
constexpr double kFirstExtraMs = kFrameMs;
constexpr double kFirstExtraFaultsPerMember = 1;
// The name the figures of the build before carry in place of their way.
constexpr const char* kBeforeWay = "before";
// Fresh processes per screen and way: the figures are their medians.
constexpr int kFirstOpenRounds = 5;
// Rounds of the loads, each a process per pool size, the sizes in turn.
constexpr int kLoadRounds = 3;
// How long the warm-up may take before the click goes without it.
constexpr int kWarmUpLimitMs = 10000;

// The screens opened first from the menu, with their menu keys.
const std::vector<std::pair<std::string, std::string>> kFirstOpens = {
    {"standings", "keyStandings"}, {"forecast", "keyForecast"}, {"predict", "keyPredict"},
    {"members", "keyMembers"},     {"picks", "keyPicks"},
};
// The ways of making and painting the screens, by the name the figures carry.
enum class Images { Shared, Own };
enum class WarmUp { On, Off };
struct Way {
    std::string name;
    frmMain::ScreenMaking making;
    Images images;
    WarmUp warmUp;
};
const std::vector<Way> kWays = {
    {"ownimages", frmMain::ScreenMaking::WithWindow, Images::Own, WarmUp::On},
    {"idle", frmMain::ScreenMaking::AtIdle, Images::Shared, WarmUp::On},
    {"firstuse", frmMain::ScreenMaking::AtFirstUse, Images::Shared, WarmUp::On},
    {"cold", frmMain::ScreenMaking::WithWindow, Images::Shared, WarmUp::Off},
    {"window", frmMain::ScreenMaking::WithWindow, Images::Shared, WarmUp::On},
};
constexpr const char* kProgramsWay = "window";

using tkbench::BenchPool;
using Clock = std::chrono::steady_clock;

void WarmUpAsTheWindowDoes(int32_t week);

// The week the loads' process warms once its first form has shown (0: none).
int32_t gWarmUpWeek = 0;

// A screen on a shown form of its own, sited as the main window sites it.
// The first form of the process warms the week's rows once it has shown, as
// the main window does once it has painted.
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
        if (gWarmUpWeek > 0) WarmUpAsTheWindowDoes(std::exchange(gWarmUpWeek, 0));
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

// Timed, with the thread's page faults of the step beside it.
std::pair<double, double> TimedFaults(const std::function<void()>& step) {
    const long faults = tkbench::ThreadFaults();
    const double ms = Timed(step);
    return {ms, static_cast<double>(tkbench::ThreadFaults() - faults)};
}

// Prints "figure <name> <first> <median>" for the parent to read.
void Report(const std::string& name, double first, const std::vector<double>& rest) {
    std::printf("figure %s %.3f %.3f\n", name.c_str(), first, tkbench::Median(rest));
    std::fflush(stdout);
}

// The machine in one round: "figure yardstick <ms> 0" and what a fresh page
// fault costs, "figure fault-us <us> 0".
void MachineFigures() {
    std::printf("figure yardstick %.3f 0\n", tkbench::FixedWorkMs());
    std::printf("figure fault-us %.3f 0\n", tkbench::FaultMs() * 1000);
    std::fflush(stdout);
}

// The compiled pool the loads are measured on, opened by their process.
struct LoadPool {
    std::string path;
    int32_t week = 0;
    int members = 0;
};

template <class Screen>
void LoadTimes(const std::string& name, const LoadPool& pool) {
    OnForm<Screen> on;
    const int32_t week = pool.week;
    const double first = Timed([&] { on.screen->LoadScreen(week, "Week #18"); });
    std::vector<double> rest;
    for (int i = 0; i < kLoads; ++i) rest.push_back(Timed([&] { on.screen->LoadScreen(week, "Week #18"); }));
    Report(name, first, rest);
}

void PredictTicks(const LoadPool& pool) {
    OnForm<scrPredict> on;
    on.screen->LoadScreen(pool.week, "Week #18");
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
void AllPicks(const LoadPool& pool) {
    OnForm<scrPicks> on;
    on.screen->LoadScreen(pool.week, "Week #18");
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
    if (on.screen->lstPicks.RowCount() < pool.members)
        std::fprintf(stderr, "the all-picks table shows %d rows\n", on.screen->lstPicks.RowCount());
    Report("allpicks", first, rest);
}

// The export's file written (the dialog answered with a path, the overwrite
// question with yes).
void Export(const LoadPool& pool) {
    OnForm<scrPicks> on;
    on.screen->LoadScreen(pool.week, "Week #18");
    QApplication::processEvents();
    const std::string target = pool.path + ".csv";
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

// Serves the events until the window has warmed the week's rows where it
// does (the bench starts the warm-up at the first turn after the paint, not
// after the pause a user takes); the click follows at once in every way, as
// the first clicks were always measured. Given a screen's name (the program's
// way, warm-up on), prints what it cost: "figure warmup-ms-<screen> <thread CPU of its
// slices>", "warmup-slices-", "warmup-longest-" (its longest slice) and
// "warmup-faults-" (the thread's page faults meanwhile).
void ComeToTheClick(frmMain& main, const std::string& name) {
    const long faults = tkbench::ThreadFaults();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWarmUpLimitMs && main.PoolWarmUp().Running()) QApplication::processEvents();
    if (main.PoolWarmUp().Running()) std::fprintf(stderr, "the warm-up did not end\n");
    if (name.empty()) return;
    const clsPoolWarmUp::Cost& cost = main.PoolWarmUp().LastCost();
    std::printf("figure warmup-ms-%s %.3f 0\n", name.c_str(), cost.TotalMs);
    std::printf("figure warmup-slices-%s %d 0\n", name.c_str(), cost.Slices);
    std::printf("figure warmup-longest-%s %.3f 0\n", name.c_str(), cost.LongestMs);
    std::printf("figure warmup-faults-%s %ld 0\n", name.c_str(), tkbench::ThreadFaults() - faults);
    std::fflush(stdout);
}

// One first click in a fresh main window on the pool at `path`, its week
// `week`: prints "figure first-<way>-<screen> <first> <median of repeats>",
// "figure faults-<way>-<screen>" the same in page faults, and
// "figure open-<way>-<screen> <window's open from its construction until painted> 0".
int FirstOpen(int argc, char** argv, const std::string& path, const std::string& making, const std::string& name,
              int32_t week) {
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    screens::RegisterScreens();
    frmMain::SetupPool = [](frmMain&, int32_t) { return false; };
    // The warm-up starts at the first turn after the paint, not after the
    // pause a user takes.
    frmMain::Making makingOf{.WarmUp = {.StartDelayMs = 0}};
    for (const Way& way : kWays) {
        if (way.name != making) continue;
        makingOf.Screens = way.making;
        makingOf.WarmUp.On = way.warmUp == WarmUp::On;
        win::testhooks::OwnImageEveryWindow(way.images == Images::Own);
    }
    std::string key;
    for (const auto& [n, k] : kFirstOpens)
        if (n == name) key = k;
    const auto data = std::filesystem::path(path).parent_path() / ("data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    modBase::DataFolder = data.string() + "/";
    modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
    modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);

    std::unique_ptr<frmMain> main;
    const double open = Timed([&] {
        main = std::make_unique<frmMain>(makingOf);
        main->Show(forms::vbModeless);
        main->OpenDB(path);
        tkbench::Settle();
    });
    // What the window does once it has shown, before the user gets to it:
    // the week chosen and, made at idle, the screens.
    main->weekSelector.UpdateWeek(week);
    main->RefreshScreen("keyPool");
    if (makingOf.Screens == frmMain::ScreenMaking::AtIdle) {
        const double idle = tkbench::ThreadMs();
        for (int i = 0; i < 1000 && !main->AllScreensMade(); ++i) QApplication::processEvents();
        if (!main->AllScreensMade()) std::fprintf(stderr, "the screens were not made at idle\n");
        std::printf("figure idle-%s %.3f 0\n", name.c_str(), tkbench::ThreadMs() - idle);
    }
    ComeToTheClick(*main, making == kProgramsWay && makingOf.WarmUp.On ? name : "");
    tkbench::Settle();
    // Under callgrind each click is a dump of its own.
    const auto click = [&](const char* dump) {
        CALLGRIND_ZERO_STATS;
        auto figures = TimedFaults([&] { main->RefreshScreen(key); });
        CALLGRIND_DUMP_STATS_AT(dump);
        return figures;
    };
    const auto [first, firstFaults] = click("first-click");
    // Possible Winners count their table's fills: the screen had none before
    // its first load.
    const auto* predict = dynamic_cast<const scrPredict*>(main->ShownScreen());
    const auto fills = [&] { return predict ? predict->Fills() : 0; };
    const int firstFills = fills();
    std::vector<double> rest, restFaults, restFills;
    for (int i = 0; i < kRepeatClicks; ++i) {
        main->RefreshScreen("keyPool");
        QApplication::processEvents();
        const int before = fills();
        const auto [ms, faults] = click("repeat-click");
        rest.push_back(ms);
        restFaults.push_back(faults);
        restFills.push_back(fills() - before);
    }
    if (!main->ShownScreen() || main->actionMenu.MenuSelected() != key)
        std::fprintf(stderr, "the menu did not show %s\n", key.c_str());
    Report("first-" + making + "-" + name, first, rest);
    Report("faults-" + making + "-" + name, firstFaults, restFaults);
    if (name == "predict") Report("fills-" + making + "-" + name, firstFills, restFills);
    std::printf("figure open-%s-%s %.3f 0\n", making.c_str(), name.c_str(), open);
    std::fflush(stdout);
    main->Unload();
    forms::Release(main);
    modBase::ImageLibrary.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return 0;
}

// Runs one first click in a process of its own and passes its lines on; the
// figures of a build other than this one (`self` names it) carry `as` in place
// of the way's name.
void FirstOpenChild(const std::string& self, const std::string& path, const std::string& making,
                    const std::string& name, int32_t week, const std::string& as = {}) {
    const std::string command =
        "'" + self + "' --first-open '" + path + "' " + making + " " + name + " " + std::to_string(week);
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return;
    char line[512];
    const std::string way = "-" + making + "-";
    while (std::fgets(line, sizeof line, out)) {
        std::string text = line;
        if (!as.empty() && text.rfind("figure ", 0) == 0) {
            // Only the click's own figures are told apart by their way; the
            // rest (the warm-up's) are this build's to print.
            const size_t at = text.find(way);
            if (at == std::string::npos) continue;
            text.replace(at, way.size(), "-" + as + "-");
        }
        std::fputs(text.c_str(), stdout);
    }
    std::fflush(stdout);
    if (const int status = ::pclose(out); status != 0)
        std::fprintf(stderr, "the first open of %s (%s) ended with status %d\n", name.c_str(), making.c_str(), status);
}

// Prints "message: <text>" on the error stream and answers yes (the export's
// overwrite question).
void AnswerMessagesYes() {
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbYes;
    });
}

// The warm-up of the week's rows the main window runs once it has painted
// with the pool open, run to its end as the window runs it (a slice a turn
// of the events, started at once rather than after the pause a user takes):
// a user's first click on a screen comes after it. Prints what it cost.
void WarmUpAsTheWindowDoes(int32_t week) {
    clsPoolWarmUp warmUp({.StartDelayMs = 0});
    warmUp.HoldUntilPainted();
    warmUp.Week(week);
    warmUp.Painted();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWarmUpLimitMs && warmUp.Running()) QApplication::processEvents();
    if (warmUp.Running()) std::fprintf(stderr, "the warm-up before the loads did not end\n");
    const clsPoolWarmUp::Cost& cost = warmUp.LastCost();
    std::printf("warm-up before the loads: %.2f ms thread CPU in %d slices (longest %.2f ms), %d rows\n", cost.TotalMs,
                cost.Slices, cost.LongestMs, cost.Rows);
    std::fflush(stdout);
}

// The loads of every screen (or of `only`) on the compiled pool, in this
// process, which opens the pool as the program does and warms the week's
// rows as the main window does before a user's first click: prints a figure
// line per screen, each after the yardstick measured beside it.
int RunLoads(int argc, char** argv, const LoadPool& pool, const std::string& only) {
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    AnswerMessagesYes();
    modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
    modBase::PoolDatabase =
        modBase::PoolWorkspace->OpenDatabase(pool.path, false, false, ";pwd=" + modBase::DatabasePassword);
    modBase::PoolOpen = true;
    modBase::CurrentSecurity = 0;
    modBase::CurrentMemID = 1;
    modBase::PoolIniPath = pool.path + ".ini";
    modBase::ProgramIniPath = pool.path + ".pkw.ini";
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, std::to_string(kChosenMember),
                           modBase::PoolIniPath);
    gWarmUpWeek = pool.week;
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
    for (const auto& [name, measure] : screens) {
        if (!only.empty() && only != name) continue;
        // The yardstick beside each screen's loads, for their verdicts.
        if (only.empty()) std::printf("figure yardstick-loads %.3f 0\n", tkbench::FixedWorkMs());
        measure();
    }
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    modBase::PoolOpen = false;
    modBase::ImageLibrary.reset();
    return 0;
}

// Runs a command and passes its lines on; false when it did not end well.
bool PassOn(const std::string& command, const std::string& what) {
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return false;
    char line[512];
    while (std::fgets(line, sizeof line, out)) std::fputs(line, stdout);
    std::fflush(stdout);
    const int status = ::pclose(out);
    if (status != 0) std::fprintf(stderr, "%s ended with status %d\n", what.c_str(), status);
    return status == 0;
}

// One pool size: the pool built and compiled in this process, then the loads
// in a process of their own and the first opens in one each.
// Only: one screen's name to measure it alone, a copy to leave, or empty for all.
// Builds and compiles the pool of `members` and runs its first opens. Its
// loads run in a process of their own at once, or, given `loadsPool`, are
// left to the caller on a copy of the compiled pool there (its week printed
// as the figure "loads-week").
int RunSize(int argc, char** argv, int members, const std::string& only, const std::string& loadsPool) {
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    AnswerMessagesYes();
    auto& pool = BenchPool::Get(members);
    tkbench::CompileSeason(pool);
    const int32_t week = pool.Week(pool.Weeks());
    // The pool is left to the processes that measure it.
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    modBase::PoolOpen = false;
    if (only.rfind("copy-to=", 0) == 0) {
        // A compiled pool for a person to open in the program, or for a profiler.
        std::filesystem::copy_file(pool.Path(), only.substr(8), std::filesystem::copy_options::overwrite_existing);
        // The week a first open or the loads are given.
        std::printf("week %d\n", week);
        return 0;
    }
    if (loadsPool.empty()) {
        const std::string loads = "'" + std::string(argv[0]) + "' --loads '" + pool.Path() + "' " +
                                  std::to_string(week) + " " + std::to_string(members) +
                                  (only.empty() ? "" : " " + only);
        PassOn(loads, "the loads at " + std::to_string(members) + " members");
    } else {
        std::filesystem::copy_file(pool.Path(), loadsPool, std::filesystem::copy_options::overwrite_existing);
        std::printf("figure loads-week %d 0\n", week);
        std::fflush(stdout);
    }
    if (only.empty()) {
        // The first opens, one click each; the ways of making the screens
        // take turns, so that a machine's slower moments fall on each of
        // them alike.
        FirstOpenChild(argv[0], pool.Path(), kProgramsWay, "standings", week);  // the pool's first open, untimed
        const char* beforeProbe = std::getenv("TK_BENCH_SCREENS_BEFORE");
        const std::string before = beforeProbe && *beforeProbe ? beforeProbe : "";
        for (int round = 0; round < kFirstOpenRounds; ++round) {
            for (const auto& [name, key] : kFirstOpens) {
                for (const Way& way : kWays) FirstOpenChild(argv[0], pool.Path(), way.name, name, week);
                if (!before.empty()) FirstOpenChild(before, pool.Path(), kProgramsWay, name, week, kBeforeWay);
            }
            MachineFigures();
        }
    }
    modBase::ImageLibrary.reset();
    return 0;
}

struct Figure {
    double first = 0;
    double median = 0;
    // The largest first of the processes that printed the figure.
    double worst = 0;
};

using FigureRuns = std::map<std::string, std::vector<Figure>>;

// Runs a command and adds the figures it prints to `all`, passing its other
// lines on.
void ReadFigures(const std::string& command, const std::string& what, FigureRuns& all) {
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        char name[64];
        Figure f;
        if (std::sscanf(line, "figure %63s %lf %lf", name, &f.first, &f.median) == 3)
            all[name].push_back(f);
        else
            std::fputs(line, stdout);
    }
    const int status = ::pclose(out);
    if (status != 0) std::fprintf(stderr, "%s ended with status %d\n", what.c_str(), status);
}

// A figure printed by several processes (or several times) is the median of
// their firsts and of their repeats' medians.
std::map<std::string, Figure> Medians(const FigureRuns& all) {
    std::map<std::string, Figure> figures;
    for (const auto& [name, runs] : all) {
        std::vector<double> firsts, medians;
        for (const Figure& f : runs) {
            firsts.push_back(f.first);
            medians.push_back(f.median);
        }
        figures[name] =
            Figure{tkbench::Median(firsts), tkbench::Median(medians), *std::max_element(firsts.begin(), firsts.end())};
    }
    return figures;
}

// Runs this program for one pool size (its first opens), leaving its
// compiled pool at `loadsPool` for the loads, and reads its figures.
FigureRuns Child(const char* self, int members, const std::filesystem::path& loadsPool) {
    FigureRuns all;
    ReadFigures(std::string("'") + self + "' --members " + std::to_string(members) + " --loads-pool '" +
                    loadsPool.string() + "'",
                "the " + std::to_string(members) + "-member run", all);
    return all;
}

// One pool size's compiled pool for the loads, and the figures they add to.
struct LoadsOf {
    int members;
    std::filesystem::path pool;
    FigureRuns& runs;
};

// The loads on both compiled pools, a process per pool size in each round,
// the sizes taking turns: the ratio of the two is taken in the same rounds,
// whatever the machine does between them.
void LoadRounds(const char* self, const std::vector<LoadsOf>& sizes) {
    std::vector<int> weeks;
    for (const LoadsOf& size : sizes) {
        const auto week = size.runs.find("loads-week");
        weeks.push_back(week == size.runs.end() ? 0 : static_cast<int>(week->second.front().first));
        size.runs.erase("loads-week");
    }
    for (int round = 0; round < kLoadRounds; ++round) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            const LoadsOf& size = sizes[i];
            ReadFigures(std::string("'") + self + "' --loads '" + size.pool.string() + "' " + std::to_string(weeks[i]) +
                            " " + std::to_string(size.members),
                        "the loads at " + std::to_string(size.members) + " members", size.runs);
        }
    }
}

}  // namespace

bool IsFirstOpen(const std::string& name) {
    return name.rfind("first-", 0) == 0 || name.rfind("open-", 0) == 0 || name.rfind("idle-", 0) == 0 ||
           name.rfind("faults-", 0) == 0 || name.rfind("fills-", 0) == 0 || name.rfind("warmup-", 0) == 0 ||
           name.rfind("yardstick", 0) == 0 || name == "fault-us";
}

// The budgets' scale for one pool size's run: its yardstick's median over
// the yardstick's on the machine the budgets were set on (1 when the
// yardstick did not run).
double BudgetScale(const std::map<std::string, Figure>& figures, const char* yardstick = "yardstick") {
    const auto f = figures.find(yardstick);
    return tkbench::BudgetScale(f == figures.end() ? 0.0 : f->second.first);
}

void PrintMachine(const std::map<std::string, Figure>& figures, int members) {
    const auto value = [&](const char* name) {
        const auto f = figures.find(name);
        return f == figures.end() ? 0.0 : f->second.first;
    };
    std::printf(
        "machine in the %d-member rounds: yardstick %.2f ms (budgets scaled by %.2f), a fresh page fault %.2f us\n",
        members, value("yardstick"), BudgetScale(figures), value("fault-us"));
}

// What the warm-up of the week's rows cost in the program's way, the median
// over its processes, and the verdict on its longest slice (the longest of
// all processes).
void WarmUpCost(const std::map<std::string, Figure>& figures, int members, double scale) {
    std::vector<double> ms, slices, longest, faults;
    double worst = -1;
    for (const auto& [name, key] : kFirstOpens) {
        const auto add = [&](const std::string& what, std::vector<double>& to) {
            if (const auto f = figures.find("warmup-" + what + "-" + name); f != figures.end())
                to.push_back(f->second.first);
        };
        add("ms", ms);
        add("slices", slices);
        add("longest", longest);
        add("faults", faults);
        if (const auto f = figures.find("warmup-longest-" + name); f != figures.end())
            worst = std::max(worst, f->second.worst);
    }
    std::printf(
        "warm-up of the week's rows after the window painted: %.2f ms thread CPU in all, %.0f slices, "
        "longest %.2f ms (longest of all %.2f ms), %.0f page faults (medians)\n",
        tkbench::Median(ms), tkbench::Median(slices), tkbench::Median(longest), worst, tkbench::Median(faults));
    const std::string what = "longest warm-up slice, " + std::to_string(members) + " members";
    if (worst < 0)
        tkbench::Require(what + " measured", false);
    else
        tkbench::Check(what, worst, kFrameMs * scale);
}

// The first opens of one pool size: a line per screen and way, and the
// verdicts of the program's way.
void FirstOpens(const std::map<std::string, Figure>& figures, int members, double budget) {
    std::printf(
        "first opens in a fresh main window, %d members (click to paint, thread CPU and page faults; "
        "first: median of %d processes, then: of their repeats' medians of %d)\n",
        members, kFirstOpenRounds, kRepeatClicks);
    std::printf("%-10s %-10s %10s %10s %8s %8s\n", "screen", "way", "first ms", "then ms", "faults", "then");
    const auto find = [&](const std::string& name) {
        const auto f = figures.find(name);
        return f == figures.end() ? Figure{-1, -1} : f->second;
    };
    std::vector<std::string> ways;
    for (const Way& way : kWays) ways.push_back(way.name);
    // The build before, in the same rounds, when it was asked for.
    if (figures.contains(std::string("first-") + kBeforeWay + "-" + kFirstOpens.front().first))
        ways.emplace_back(kBeforeWay);
    for (const auto& [name, key] : kFirstOpens) {
        for (const std::string& way : ways) {
            const Figure t = find("first-" + way + "-" + name);
            const Figure f = find("faults-" + way + "-" + name);
            std::printf("%-10s %-10s %10.2f %10.2f %8.0f %8.0f\n", name.c_str(), way.c_str(), t.first, t.median,
                        f.first, f.median);
        }
    }
    for (const std::string& way : ways) {
        std::vector<double> opens;
        for (const auto& [name, key] : kFirstOpens)
            if (const auto f = figures.find("open-" + way + "-" + name); f != figures.end())
                opens.push_back(f->second.first);
        std::printf("window open, construction to paint (%s): %.2f ms (median)\n", way.c_str(), tkbench::Median(opens));
    }
    std::vector<double> idle;
    for (const auto& [name, key] : kFirstOpens)
        if (const auto f = figures.find("idle-" + name); f != figures.end()) idle.push_back(f->second.first);
    std::printf("screens made at idle after the window painted: %.2f ms in all (median)\n", tkbench::Median(idle));
    const double scale = BudgetScale(figures);
    WarmUpCost(figures, members, scale);
    PrintMachine(figures, members);
    for (const auto& [name, key] : kFirstOpens) {
        const auto f = figures.find(std::string("first-") + kProgramsWay + "-" + name);
        const std::string what = name + " first open, " + std::to_string(members) + " members";
        if (f == figures.end()) {
            tkbench::Require(what + " measured", false);
            continue;
        }
        const Figure faults = find(std::string("faults-") + kProgramsWay + "-" + name);
        const double first = f->second.first;
        const double repeat = f->second.median;
        // For reading beside them: their page faults at what a fresh one costs.
        const double faultMs = std::max(0.0, find("fault-us").first / 1000);
        std::printf("%s: first %s; repeat %s\n", what.c_str(),
                    tkbench::PricedMs{first, faults.first, faultMs}.Describe().c_str(),
                    tkbench::PricedMs{repeat, faults.median, faultMs}.Describe().c_str());
        tkbench::Check(what, first, budget * scale);
        tkbench::CheckRatio(what + " / repeat", first, repeat, kFirstOverRepeat);
        tkbench::Check(what + " - repeat", first - repeat, kFirstExtraMs * scale);
        tkbench::Check(what + " - repeat, page faults", faults.first - faults.median,
                       kFirstExtraFaultsPerMember * members, "faults");
    }
    // The main window's default width leaves Possible Winners too narrow for
    // the whole table: a click, the first one too, fills it once.
    const Figure fills = find(std::string("fills-") + kProgramsWay + "-predict");
    const std::string what = "predict table fills a click, " + std::to_string(members) + " members";
    std::printf("%s: first %.0f, repeat %.0f\n", what.c_str(), fills.first, fills.median);
    tkbench::Require(what + ": one, the first too", fills.first == 1 && fills.median == 1);
}

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 3 && std::string(argv[1]) == "--members") {
        const std::string option = argc == 5 ? argv[3] : "";
        return RunSize(1, argv, std::atoi(argv[2]), option == "--only" ? argv[4] : "",
                       option == "--loads-pool" ? argv[4] : "");
    }
    if (argc == 2 && std::string(argv[1]) == "--yardstick") {
        for (int i = 0; i < 9; ++i) std::printf("yardstick %.3f ms\n", tkbench::FixedWorkMs());
        return 0;
    }
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--loads")
        return RunLoads(1, argv, LoadPool{argv[2], std::atoi(argv[3]), std::atoi(argv[4])}, argc == 6 ? argv[5] : "");
    if (argc == 6 && std::string(argv[1]) == "--first-open")
        return FirstOpen(1, argv, argv[2], argv[3], argv[4], std::atoi(argv[5]));

    // The compiled pools wait here for the loads.
    const char* base = std::getenv("TK_BENCH_DIR");
    const auto pools = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path()) /
                       ("tk-bench-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(pools);
    FigureRuns smallRuns = Child(argv[0], kSmall, pools / "small.fdb");
    FigureRuns largeRuns = Child(argv[0], kLarge, pools / "large.fdb");
    LoadRounds(argv[0], {{kSmall, pools / "small.fdb", smallRuns}, {kLarge, pools / "large.fdb", largeRuns}});
    std::error_code ignored;
    std::filesystem::remove_all(pools, ignored);
    auto small = Medians(smallRuns);
    auto large = Medians(largeRuns);
    // The loads in one process are judged by the yardstick taken beside them.
    const double scale = BudgetScale(small, "yardstick-loads");
    std::printf("machine beside the 1000-member loads: yardstick %.2f ms (budgets scaled by %.2f)\n",
                small.contains("yardstick-loads") ? small.at("yardstick-loads").first : 0.0, scale);
    FirstOpens(small, kSmall, kFirstOpenSmallMs);
    FirstOpens(large, kLarge, kFirstOpenLargeMs);
    // The same screen's repeat from the menu of a fresh main window, beside its loads.
    const auto menuRepeat = [&](const std::string& name) {
        const auto f = small.find(std::string("first-") + kProgramsWay + "-" + name);
        return f == small.end() ? std::nan("") : f->second.median;
    };
    std::map<std::string, double> menu;
    for (const auto& [name, key] : kFirstOpens) menu[name] = menuRepeat(name);
    std::erase_if(small, [](const auto& f) { return IsFirstOpen(f.first); });
    std::erase_if(large, [](const auto& f) { return IsFirstOpen(f.first); });
    std::printf("loads in a process of their own on the compiled pool (menu: the repeat click in a fresh window)\n");
    std::printf("%-14s %12s %12s %12s %12s %8s %12s\n", "screen", "first 1,000", "then 1,000", "first 5,000",
                "then 5,000", "ratio", "menu 1,000");
    for (const auto& [name, s] : small) {
        const auto l = large.find(name);
        const Figure big = l == large.end() ? Figure{} : l->second;
        std::printf("%-14s %9.2f ms %9.2f ms %9.2f ms %9.2f ms %8.2f %9.2f ms\n", name.c_str(), s.first, s.median,
                    big.first, big.median, big.median / s.median, menu.contains(name) ? menu[name] : std::nan(""));
    }
    tkbench::Require("both pool sizes measured every screen", !small.empty() && small.size() == large.size());
    for (const auto& [name, s] : small) {
        // The standings tables are judged with the first fill of a table in the process.
        if (name == "standings" || name == "forecast")
            tkbench::Check(name + " at 1,000 members, first", s.first, kFrameMs * scale);
        tkbench::Check(name + " at 1,000 members", s.median, kFrameMs * scale);
        if (const auto l = large.find(name); l != large.end())
            tkbench::CheckRatio(name + " 5,000 / 1,000 members", l->second.median, s.median, kScaleRatio);
    }
    return tkbench::Finish();
}
