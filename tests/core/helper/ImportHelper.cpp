// A second copy of the program importing members, for the crash test: opens
// a pool, imports the members of another pool file into it and reports its
// progress, so that the test can kill it at a chosen moment.
//
//   tk_import_helper <pool> <source> [<stop>]
//
// <stop> is a member count N: once N source members have been gone through
// it prints "at N" and waits for end of input. At the end it prints "done"
// (or "failed"); messages shown by the import go to stderr.
#include <cstdint>
#include <iostream>
#include <string>

#include "core/modBase.h"
#include "tests/support/CrashHelper.h"

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const int32_t stop = argc > 3 ? std::stoi(argv[3]) : -1;
    tktest::MessagesToStderr();
    try {
        tktest::OpenPool(argv[1]);
        bool stopped = false;
        modBase::Progress = [&](const std::string&, int32_t done, int32_t) {
            if (stopped || done != stop) return;
            stopped = true;
            std::cout << "at " << done << std::endl;
            tktest::WaitForEndOfInput();
        };
        const bool ok = modBase::ImportMembersFromDB(argv[2]);
        std::cout << (ok ? "done" : "failed") << std::endl;
        modBase::PoolDatabase->Close();
        return ok ? 0 : 2;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 3;
    }
}
