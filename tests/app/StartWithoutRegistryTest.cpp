// A copy of the program folder without its registry file: the start shows
// why the main window could not be made and then ends, instead of running on
// with no window for the user to close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Room for a start on a machine many times busier than an idle one; only a
// program that never ends waits this long.
constexpr int kPatientMs = 120000;
constexpr const char* kMessage = "message: ";

TEST(StartWithoutRegistry, ShowsTheErrorAndEnds) {
    tktest::ScratchDir scratch("tk-noregistry");
    const fs::path program = scratch / "program";
    fs::copy(tktest::binDir(), program, fs::copy_options::recursive);
    fs::remove(program / "registry.ini");
    fs::copy_file(TK_PROGRAM_PROBE, program / "Tallykeep", fs::copy_options::overwrite_existing);

    // A machine where the program ran before and its first-run setup is done,
    // with no registry file anywhere: not beside the program, not in the
    // user's configuration folder, not named by the build's variable.
    const fs::path data = scratch / "data";
    const fs::path settings = data / "Vantrel" / "Pickwarden" / "Pool2023";
    fs::create_directories(settings);
    std::ofstream(settings / "pkw.ini") << "[Settings]\nRunSetup=No\nClient=No\n";
    const tktest::ScopedEnv home("HOME", (scratch / "home").string());
    const tktest::ScopedEnv config("XDG_CONFIG_HOME", (scratch / "config").string());
    const tktest::ScopedEnv dataHome("XDG_DATA_HOME", data.string());
    const tktest::ScopedEnv noRegistry("TK_REGISTRY_FILE", "");
    const tktest::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");

    daotest::ChildProcess child({(program / "Tallykeep").string()});
    std::vector<std::string> messages;
    for (std::string line = child.ReadLine(kPatientMs); !line.empty(); line = child.ReadLine(kPatientMs))
        if (line.rfind(kMessage, 0) == 0) messages.push_back(line.substr(std::string(kMessage).size()));
    // Its output closed as it ended; a program still running fails here when
    // CTest's time-out stops the suite.
    const int status = child.Finish();

    ASSERT_EQ(messages.size(), 1U);
    EXPECT_NE(messages[0].find("429"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("registry.ini"), std::string::npos) << messages[0];
    EXPECT_EQ(status, 1) << "the program did not end by itself after its failed start";
}

}  // namespace
