// The main window on a full pool of 1,000 members and the season's weeks:
// opening the pool until its screen shows, and stepping through the weeks.
// The keyed opens of the file that an open makes are timed alone as well, so
// that the window's own work can be told from the database's.
//
//   keyed open   one open of the file with its key and the close, alone
//   OpenDB       the whole open (checks, loading, toolbar, menu, logos,
//                weeks, the screen), less its keyed open = the window's work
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
constexpr int kKeyedOpens = 20;
constexpr int kPoolOpens = 10;
constexpr int kWeekChanges = 100;
// The checks key the file; the open database shares their connection (no login).
constexpr int kKeyedOpensPerOpenDB = 1;
constexpr double kWindowBudgetMs = 50;
constexpr double kWeekChangeBudgetMs = 16;

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

double keyedOpenMs(const std::string& path) {
    std::vector<double> times;
    for (int i = 0; i < kKeyedOpens; ++i) {
        times.push_back(tkbench::ThreadMsOf([&] {
            auto db = modBase::PoolWorkspace->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
            auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
            rs->Close();
            db->Close();
        }));
    }
    return mean(times);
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

    // Timed while nothing else has the file open, so each one keys it afresh.
    const double keyed = keyedOpenMs(path);
    auto main = std::make_unique<frmMain>();
    main->Show(forms::vbModeless);
    QApplication::processEvents();
    // The first open gives the pool its ID; the timed ones are ordinary opens.
    main->OpenDB(path);
    main->RefreshScreen("keyStandings");

    std::vector<double> opens;
    for (int i = 0; i < kPoolOpens; ++i) {
        opens.push_back(tkbench::ThreadMsOf([&] {
            main->OpenDB(path);
            QApplication::processEvents();
        }));
    }
    const double open = mean(opens);
    const double own = open - kKeyedOpensPerOpenDB * keyed;

    std::vector<double> changes;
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
    const double worst = *std::max_element(changes.begin(), changes.end());

    std::printf("pool: %d members, %d weeks\n", kMembers, pool.Weeks());
    std::printf("keyed open alone        %8.2f ms (mean of %d)\n", keyed, kKeyedOpens);
    std::printf("OpenDB until shown      %8.2f ms (mean of %d, %d keyed opens each)\n", open, kPoolOpens,
                kKeyedOpensPerOpenDB);
    std::printf("window's own work       %8.2f ms\n", own);
    std::printf("week change             %8.2f ms mean, %.2f ms worst of %d\n", change, worst, kWeekChanges);
    main->Unload();
    forms::Release(main);
    modBase::ImageLibrary.reset();
    tkbench::Check("window's own work in an open", own, kWindowBudgetMs);
    tkbench::Check("week change", change, kWeekChangeBudgetMs);
    return tkbench::Finish();
}
