// The pool setup dialog on a full season pool with 1,000 members: the time
// from SetupPool to the dialog shown (every page built), and the time of a
// Save that moves the time zone (every kick-off shifted, the options row
// and the payouts rewritten in one transaction). Both should stay under
// 100 ms; the program prints them and exits 1 when one does not.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "bench/BenchPool.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Form.h"
#include "setup/frmOptions.h"

namespace {

constexpr int kMembers = 1000;
constexpr double kLimitMs = 100;
constexpr int kEastern = 7;
constexpr int kPacific = 4;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    modBase::ImageLibrary = std::make_shared<clsImages>();
    modBase::ImageLibrary->OpenFile(std::string(TK_BENCH_BIN_DIR) + "/pkwTools.img");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    modBase::ProgramIniPath = std::string(xdg && *xdg ? xdg : "/tmp") + "/tk-bench-pkw.ini";
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::cerr << "message: " << text << std::endl;
        return modFile::vbOK;
    });
    auto& pool = tkbench::BenchPool::Get(kMembers);
    pool.Db().Execute("UPDATE tblVersion SET TimeZone=" + std::to_string(kEastern) + ", Title='Bench Pool'",
                      dao::dbFailOnError);
    modBase::CurrentSecurity = 0;

    auto dlg = std::make_unique<frmOptions>();
    double openMs = 0, saveMs = 0;
    const auto start = Clock::now();
    QTimer::singleShot(0, [&] {
        openMs = Ms(Clock::now() - start);
        dlg->lstZones.ListIndex(kPacific);
        const auto saveStart = Clock::now();
        dlg->cmdSave_Click();
        saveMs = Ms(Clock::now() - saveStart);
        if (dlg->Visible()) dlg->cmdCancel_Click();
    });
    const bool saved = dlg->SetupPool(pool.Week(1));
    forms::Release(dlg);

    std::cout << "open the setup dialog (" << kMembers << " members): " << openMs << " ms" << std::endl;
    std::cout << "save with a zone change: " << saveMs << " ms" << (saved ? "" : " (not saved)") << std::endl;
    modBase::ImageLibrary.reset();
    return saved && openMs < kLimitMs && saveMs < kLimitMs ? 0 : 1;
}
