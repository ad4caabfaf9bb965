// A second copy of the program completing a week, for the crash test: opens a
// pool, locks the week as the main window does and reports its progress, so
// that the test can kill it at a chosen moment.
//
//   tk_complete_week <pool> <WeekID> [<stop>]
//
// <stop> is a statement number N (after the engine's N-th statement it prints
// "at N" and waits for end of input), "commit" (prints "committing" just
// before the commit and goes on) or "committed" (prints it after the commit
// and waits). Without it the run goes to the end. At the end it prints
// "done <statements>" (or "failed"); errors shown by the engine go to stderr.
#include <cstdint>
#include <iostream>
#include <string>

#include "core/modBase.h"
#include "scoring/ScoringSupport.h"
#include "tests/scoring/WeekLock.h"
#include "tests/support/CrashHelper.h"

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const std::string stop = argc > 3 ? argv[3] : "";
    tktest::MessagesToStderr();
    try {
        tktest::OpenPool(argv[1]);
        if (!stop.empty() && stop != "commit" && stop != "committed") {
            const int64_t at = std::stoll(stop);
            scoring::StatementObserver() = [at](int64_t statement) {
                if (statement != at) return;
                std::cout << "at " << statement << std::endl;
                tktest::WaitForEndOfInput();
            };
        }
        const auto beforeCommit = [&] {
            if (stop == "commit") std::cout << "committing" << std::endl;
        };
        const bool ok =
            scoringtest::LockWeek(*modBase::PoolWorkspace, *modBase::PoolDatabase, std::stoi(argv[2]), beforeCommit);
        if (ok && stop == "committed") {
            std::cout << "committed" << std::endl;
            tktest::WaitForEndOfInput();
        }
        std::cout << (ok ? "done " + std::to_string(scoring::StatementCount()) : std::string("failed")) << std::endl;
        modBase::PoolDatabase->Close();
        return ok ? 0 : 2;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 3;
    }
}
