// The program's frame with a pool open at its end, for the exit tests:
//
//   tk_exit_helper <pool> <image pack> end      the finish step calls modBase::EndProgram,
//                                                as the program's entry does
//   tk_exit_helper <pool> <image pack> static   the finish step lets the image library and
//                                                the catalogue go, as the entry once did,
//                                                and leaves the pool in its global for
//                                                the destruction of statics
//
// Prints "open" once the pool is the program's pool and, after the frame
// ended, "closed" or "still open". An address-sanitizer build reports any use
// of a freed object on the way out.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Program.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed
    const std::string pool = argv[1];
    const std::string imagePack = argv[2];
    const bool end = std::string(argv[3]) == "end";
    const int status = forms::RunProgram(
        argc, argv,
        [&] {
            modBase::ImageLibrary = std::make_shared<clsImages>();
            modBase::ImageLibrary->OpenFile(imagePack);
            modBase::QueryCatalogue = std::make_shared<clsData>();
            modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
            modBase::PoolDatabase =
                modBase::PoolWorkspace->OpenDatabase(pool, false, false, ";pwd=" + modBase::DatabasePassword);
            modBase::PoolOpen = true;
            std::cout << "open" << std::endl;
        },
        [&] {
            if (end) {
                modBase::EndProgram();
            } else {
                modBase::QueryCatalogue.reset();
                modBase::ImageLibrary.reset();
            }
        });
    std::cout << (dao::IsOpenedByThisProcess(pool) ? "still open" : "closed") << std::endl;
    return status;
}
