// The end of the run with a pool still open: the program's entry closes the
// pool and lets the program-wide objects go before the platform layers do,
// and a pool left in its global for the destruction of statics still ends
// cleanly (the presence-lock registry outlives it). Each run is a process of
// its own; an address-sanitizer build turns any use of a freed object on the
// way out into a failed exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace {

TEST(ProgramExit, EndsCleanlyWithAPoolOpen) {
    struct Case {
        const char* mode;
        const char* afterwards;
    };
    tktest::ScratchDir dir("tk-exit");
    const std::string pool = (dir / "pool.fdb").string();
    std::filesystem::copy_file(poolfixture::TemplatePool(), pool);
    const std::string imagePack = (tktest::binDir() / "pkwTools.img").string();
    for (const Case c : {Case{"end", "closed"}, Case{"static", "still open"}}) {
        SCOPED_TRACE(c.mode);
        daotest::ChildProcess program({EXIT_HELPER, pool, imagePack, c.mode});
        EXPECT_EQ(program.ReadLine(), "open");
        EXPECT_EQ(program.ReadLine(), c.afterwards);
        EXPECT_EQ(program.Finish(), 0);
        EXPECT_FALSE(dao::IsOpenedByAnotherProcess(pool)) << "the lock went with the process";
    }
}

}  // namespace
