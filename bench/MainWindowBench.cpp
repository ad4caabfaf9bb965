// The main window on a full pool of 1,000 members and the season's weeks:
// opening the pool until its screen shows, and stepping through the weeks.
// The keyed open of the file that an open makes is timed alone as well, so
// that the window's own work can be told from the database's.
//
//   keyed open   one open of the file with its key and the close, alone
//   OpenDB       the whole open (checks, loading, toolbar, menu, logos,
//                weeks, the screen), less its keyed open = the window's work
//
// Each round times a keyed open and then an OpenDB, one after the other, so
// that both meet the machine in the same state; the window's own work is
// judged as the median over the rounds of OpenDB / keyed open, and printed
// as the median of the rounds' differences. A difference of two means moved
// by a few slow opens could pass below zero or fail on nothing.
//   week change  one step to the next or previous week (toggles read from
//                the week's flags, the shown screen reloaded)
//
// Each figure is the processor time of the thread doing the work.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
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
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kRounds = 15;
constexpr int kWeekChanges = 100;
// The checks key the file; the open database shares their connection (no login).
constexpr int kKeyedOpensPerOpenDB = 1;
// An open may cost its keyed open and at most one and a half times that
// again for the window's own work (about 50 ms on a 33 ms keyed open).
constexpr double kOpenRatioBudget = 2.5;
constexpr double kWeekChangeBudgetMs = 16;

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

double keyedOpenMs(const std::string& path) {
    return tkbench::ThreadMsOf([&] {
        auto db = modBase::PoolWorkspace->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
        rs->Close();
        db->Close();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return modFile::vbOK;
    });
    frmMain::SetupPool = [](frmMain&, int32_t) { return false; };

    auto& pool = tkbench::BenchPool::Get(kMembers);
    const std::string path = pool.Path();
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase.reset();
    modBase::PoolOpen = false;

    const auto data = std::filesystem::path(path).parent_path() / "data";
    std::filesystem::create_directories(data);
    modBase::DataFolder = data.string() + "/";
    modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
    modBase::ImageLibrary = std::make_shared<clsImages>();
    if (!modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img"))
        std::fprintf(stderr, "no image pack in %s\n", TK_BENCH_BIN_DIR);

    auto main = std::make_unique<frmMain>();
    main->Show(forms::vbModeless);
    QApplication::processEvents();
    // The first open gives the pool its ID; the timed ones are ordinary opens.
    main->OpenDB(path);
    main->RefreshScreen("keyStandings");

    std::vector<double> keyeds, opens, owns, ratios;
    for (int i = 0; i < kRounds; ++i) {
        // Keyed alone while the window's pool is closed, so it keys the file afresh.
        main->ClosePool();
        const double keyed = keyedOpenMs(path);
        const double open = tkbench::ThreadMsOf([&] {
            main->OpenDB(path);
            QApplication::processEvents();
        });
        keyeds.push_back(keyed);
        opens.push_back(open);
        owns.push_back(open - kKeyedOpensPerOpenDB * keyed);
        ratios.push_back(open / keyed);
    }
    const double keyed = tkbench::Median(keyeds);
    const double open = tkbench::Median(opens);
    const double own = tkbench::Median(owns);
    const double ratio = tkbench::Median(ratios);

    std::vector<double> changes;
    tkbench::FixedWorkAround fixedWork;
    for (int i = 0; i < kWeekChanges; ++i) {
        const bool forward = (i / (pool.Weeks() - 1)) % 2 == 0;
        changes.push_back(tkbench::ThreadMsOf([&] {
            if (forward)
                main->weekSelector.SelectNextWeek();
            else
                main->weekSelector.SelectPrevWeek();
        }));
    }
    const double change = mean(changes);
    const double scale = fixedWork.Scale();
    const double worst = *std::max_element(changes.begin(), changes.end());

    std::printf("pool: %d members, %d weeks\n", kMembers, pool.Weeks());
    std::printf("keyed open alone        %8.2f ms (median of %d rounds)\n", keyed, kRounds);
    std::printf("OpenDB until shown      %8.2f ms (median of %d rounds, %d keyed open each)\n", open, kRounds,
                kKeyedOpensPerOpenDB);
    std::printf("window's own work       %8.2f ms (median of the rounds' differences)\n", own);
    std::printf("OpenDB / keyed open     %8.2f (median of the rounds' ratios)\n", ratio);
    std::printf("week change             %8.2f ms mean, %.2f ms worst of %d\n", change, worst, kWeekChanges);
    main->Unload();
    forms::Release(main);
    modBase::ImageLibrary.reset();
    tkbench::Check("an open against its keyed open", ratio, kOpenRatioBudget, "x");
    tkbench::Check("week change", change, kWeekChangeBudgetMs * scale);
    return tkbench::Finish();
}
