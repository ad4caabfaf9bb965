// Start-up: from exec to the main window painted with a 1,000-member season
// pool opened automatically (the program's own start-up, run as a process of
// its own under the offscreen platform), judged against a yardstick run the
// same way in the same rounds: a window linked with the program's Qt modules
// that opens the same pool with its key, reads the tables the main window
// reads on opening and paints 40 lines of text at the main window's size in
// the faces of its first paint (tk_bench_yardstick). The start-up may take
// at most 1.3 times the yardstick, judged on the median of the rounds'
// ratios (each round runs both, one after the other, so that a slower moment
// of the machine falls on both), each program's time as measured: its page
// faults (mostly the pages of the libraries it maps) are work it causes.
// Each round also measures what a fresh page fault costs the machine
// (bench/MachineCost.h), and the ratio with each program's faults priced at
// that cost and taken out is printed beside, for reading a machine whose
// faults are dear, never judged; a round whose faults are priced above its
// time is left out of it and counted. A bare Qt window and one keyed open in
// this process are printed beside them for reference, without a verdict.
//
// TK_BENCH_PROBE_BEFORE may name another build of the start-up probe (an
// earlier state of the program): it then runs in the same rounds too and its
// ratio is printed beside, for measuring a change on and off in one run.
//
// Each figure is processor time (the process's, from exec; the keyed open's
// thread), the median of the rounds.
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/MachineCost.h"
#include "bench/Verdict.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"

namespace {

constexpr int kMembers = 1000;
// Enough rounds that two runs' medians of the ratios agree within 0.1 on a
// machine others are loading too.
constexpr int kRounds = 45;
constexpr double kLimitRatio = 1.3;

// One open of the file with its key, a read and the close: thread time.
double KeyedOpenMs(const std::string& path) {
    const double start = tkbench::ThreadMs();
    auto db = modBase::PoolWorkspace->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
    auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    rs->Close();
    db->Close();
    return tkbench::ThreadMs() - start;
}

struct Run {
    double ms = 0;         // processor time from exec to the quiet after the paint; 0 when none was printed
    long minorFaults = 0;  // the page faults the kernel served without the disk
};

// Runs a program with the environment and arguments given and reads its
// processor time; its page faults are the children's count before and after.
Run ChildRun(const std::string& environment, const std::string& program, const std::string& arguments = "") {
    Run run;
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const std::string command = "env " + environment + " QT_QPA_PLATFORM=offscreen '" + program + "' " + arguments;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        if (std::sscanf(line, "startup-cpu-ms %lf", &run.ms) != 1) std::fputs(line, stdout);
    }
    ::pclose(out);
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    run.minorFaults = after.ru_minflt - before.ru_minflt;
    return run;
}

double ChildMs(const std::string& environment, const std::string& program, const std::string& arguments = "") {
    return ChildRun(environment, program, arguments).ms;
}

double MedianFaults(const std::vector<Run>& runs) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(static_cast<double>(r.minorFaults));
    return tkbench::Median(v);
}

std::vector<double> Times(const std::vector<Run>& runs) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.ms);
    return v;
}

// The ratio of each round's start-up to the same round's yardstick.
std::vector<double> PairedRatios(const std::vector<Run>& starts, const std::vector<double>& yards) {
    std::vector<double> v;
    for (size_t i = 0; i < starts.size() && i < yards.size(); ++i)
        if (yards[i] > 0) v.push_back(starts[i].ms / yards[i]);
    return v;
}

// A run's time with its page faults priced at the round's cost.
tkbench::PricedMs Priced(const Run& run, double faultMs) {
    return {run.ms, static_cast<double>(run.minorFaults), faultMs};
}

// The ratio of each round's start-up to the same round's yardstick, both
// with their page faults priced and taken out; a round where either has no
// time left is counted in `pricedOut` instead.
std::vector<double> PricedRatios(const std::vector<Run>& starts, const std::vector<Run>& yards,
                                 const std::vector<double>& faultMs, int& pricedOut) {
    std::vector<double> v;
    pricedOut = 0;
    for (size_t i = 0; i < starts.size() && i < yards.size() && i < faultMs.size(); ++i) {
        const auto start = Priced(starts[i], faultMs[i]).RestMs();
        const auto yard = Priced(yards[i], faultMs[i]).RestMs();
        if (start && yard)
            v.push_back(*start / *yard);
        else
            ++pricedOut;
    }
    return v;
}

// The value a quarter (q = 1) or three quarters (q = 3) up the sorted set.
double Quartile(std::vector<double> v, int q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<size_t>(q) / 4];
}

void PrintRatios(const char* what, const std::vector<Run>& starts, const std::vector<Run>& yards,
                 const std::vector<double>& faultMs) {
    const auto ratios = PairedRatios(starts, Times(yards));
    int pricedOut = 0;
    const auto priced = PricedRatios(starts, yards, faultMs, pricedOut);
    std::printf(
        "%s: start-up %.1f ms (%.0f page faults), ratio of medians %.2f, median of paired ratios %.2f "
        "(quartiles %.2f-%.2f); with page faults priced out, for reading only: %.2f (quartiles %.2f-%.2f, "
        "%d rounds priced above their time left out)\n",
        what, tkbench::Median(Times(starts)), MedianFaults(starts),
        tkbench::Median(Times(starts)) / tkbench::Median(Times(yards)), tkbench::Median(ratios), Quartile(ratios, 1),
        Quartile(ratios, 3), tkbench::Median(priced), Quartile(priced, 1), Quartile(priced, 3), pricedOut);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    auto& pool = tkbench::BenchPool::Get(kMembers);
    const std::string path = pool.Path();
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    modBase::PoolOpen = false;

    // The program's settings in a data folder of the bench's own: set up, a
    // pool manager's installation, the pool opened at start.
    const auto home = std::filesystem::path(path).parent_path() / "xdg";
    const auto data = home / "Vantrel" / "Pickwarden" / "Pool2023";
    std::filesystem::create_directories(data);
    {
        std::ofstream ini(data / "pkw.ini");
        ini << "[Settings]\r\nRunSetup=No\r\nClient=No\r\nAutoDB=" << path << "\r\n";
    }
    const std::string environment = "XDG_DATA_HOME='" + home.string() + "'";
    const std::string program = std::string(TK_BENCH_BIN_DIR) + "/tk_bench_startup_probe";
    const std::string bare = std::string(TK_BENCH_BIN_DIR) + "/tk_bench_bare_window";

    // Once first: the first open gives the pool its ID and settings file.
    ChildMs(environment, program);
    if (argc > 1 && std::string(argv[1]) == "--keep") {
        // For a profiler: the start-up's command, valid until Enter is pressed.
        std::printf("env %s QT_QPA_PLATFORM=offscreen '%s'\n", environment.c_str(), program.c_str());
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    const std::string yardstick = std::string(TK_BENCH_BIN_DIR) + "/tk_bench_yardstick";
    const std::string poolArgument = "'" + path + "'";
    ChildMs("", yardstick, poolArgument);
    const char* beforeProbe = std::getenv("TK_BENCH_PROBE_BEFORE");
    const std::string before = beforeProbe && *beforeProbe ? beforeProbe : "";
    if (!before.empty()) ChildMs(environment, before);
    std::vector<Run> starts, befores, yards;
    std::vector<double> bares, opens, faultMs;
    for (int i = 0; i < kRounds; ++i) {
        yards.push_back(ChildRun("", yardstick, poolArgument));
        faultMs.push_back(tkbench::FaultMs());
        bares.push_back(ChildMs("", bare));
        opens.push_back(KeyedOpenMs(path));
        starts.push_back(ChildRun(environment, program));
        if (!before.empty()) befores.push_back(ChildRun(environment, before));
    }
    const double start = tkbench::Median(Times(starts));
    const double yard = tkbench::Median(Times(yards));
    const double window = tkbench::Median(bares);
    const double open = tkbench::Median(opens);
    const auto ratios = PairedRatios(starts, Times(yards));
    const double ratio = ratios.empty() ? std::nan("") : tkbench::Median(ratios);
    std::printf("start-up to the painted main window, pool opened: %8.1f ms (%.0f page faults)\n", start,
                MedianFaults(starts));
    std::printf("yardstick: keyed open, opening reads, 40 lines:   %8.1f ms (%.0f page faults)\n", yard,
                MedianFaults(yards));
    std::printf("a fresh page fault (median of the rounds):          %8.2f us\n", tkbench::Median(faultMs) * 1000);
    std::printf("ratio start-up / yardstick (median of %d rounds' ratios): %.2f\n", kRounds, ratio);
    PrintRatios("this build", starts, yards, faultMs);
    if (!before.empty()) PrintRatios("the build before", befores, yards, faultMs);
    std::printf("for reference: bare Qt window painted               %8.1f ms\n", window);
    std::printf("for reference: one keyed open                       %8.1f ms\n", open);
    std::printf("for reference: start-up / (bare window + keyed open) %7.2f\n", start / (window + open));
    const auto painted = [](const std::vector<Run>& runs) {
        return std::none_of(runs.begin(), runs.end(), [](const Run& r) { return r.ms <= 0; });
    };
    tkbench::Require("every start-up painted its main window", painted(starts));
    tkbench::Require("every yardstick painted its window",
                     std::none_of(yards.begin(), yards.end(), [](const Run& r) { return r.ms <= 0; }));
    tkbench::Check("start-up against the yardstick", ratio, kLimitRatio, "x");
    return tkbench::Finish();
}
