// Start-up: from exec to the main window painted with a 1,000-member season
// pool opened automatically (the program's own start-up, run as a process of
// its own under the offscreen platform), beside a bare Qt window shown and
// painted the same way and one keyed open of the same pool, all in this run.
// Each figure is processor time (the process's, from exec; the keyed open's
// thread), the median of several rounds with the three interleaved. The
// start-up may take at most 1.6 times the bare window and the keyed open
// together.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/Verdict.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"

namespace {

constexpr int kMembers = 1000;
// Enough rounds that the median holds on a machine others are loading too.
constexpr int kRounds = 9;
constexpr double kLimitRatio = 1.6;

// One open of the file with its key, a read and the close: thread time.
double KeyedOpenMs(const std::string& path) {
    const double start = tkbench::ThreadMs();
    auto db = modBase::PoolWorkspace->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
    auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    rs->Close();
    db->Close();
    return tkbench::ThreadMs() - start;
}

// Runs a program with the environment given and reads its processor time; 0
// when it printed none.
double ChildMs(const std::string& environment, const std::string& program) {
    const std::string command = "env " + environment + " QT_QPA_PLATFORM=offscreen '" + program + "'";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return 0;
    double ms = 0;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        if (std::sscanf(line, "startup-cpu-ms %lf", &ms) != 1) std::fputs(line, stdout);
    }
    ::pclose(out);
    return ms;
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
    std::vector<double> starts, bares, opens;
    for (int i = 0; i < kRounds; ++i) {
        bares.push_back(ChildMs("", bare));
        opens.push_back(KeyedOpenMs(path));
        starts.push_back(ChildMs(environment, program));
    }
    const double start = tkbench::Median(starts);
    const double window = tkbench::Median(bares);
    const double open = tkbench::Median(opens);
    std::printf("start-up to the painted main window, pool opened: %8.1f ms\n", start);
    std::printf("bare Qt window painted:                            %8.1f ms\n", window);
    std::printf("one keyed open:                                    %8.1f ms\n", open);
    std::printf("ratio start-up / (bare window + keyed open):       %8.2f\n", start / (window + open));
    tkbench::Require("every start-up painted its main window",
                     std::none_of(starts.begin(), starts.end(), [](double v) { return v <= 0; }));
    tkbench::Check("start-up against a bare window and a keyed open", start / (window + open), kLimitRatio, "x");
    return tkbench::Finish();
}
