// A copy of the program folder without its registry file or its image pack:
// the start shows why it cannot go on and then ends with a failure status,
// instead of running on with no window for the user to close.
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

struct Start {
    std::vector<std::string> messages;
    int status = 0;
    fs::path program;  // the program's folder
};

// Starts a copy of the program folder without the file Missing, on a machine
// where the program ran before and its first-run setup is done, with no
// registry file anywhere else: not in the user's configuration folder, not
// named by the build's variable.
Start startWithout(const char* missing) {
    tktest::ScratchDir scratch("tk-nofile");
    Start start;
    start.program = scratch / "program";
    fs::copy(tktest::binDir(), start.program, fs::copy_options::recursive);
    fs::remove(start.program / missing);
    fs::copy_file(TK_PROGRAM_PROBE, start.program / "Tallykeep", fs::copy_options::overwrite_existing);

    const fs::path data = scratch / "data";
    const fs::path settings = data / "Vantrel" / "Pickwarden" / "Pool2023";
    fs::create_directories(settings);
    std::ofstream(settings / "pkw.ini") << "[Settings]\nRunSetup=No\nClient=No\n";
    const tktest::ScopedEnv home("HOME", (scratch / "home").string());
    const tktest::ScopedEnv config("XDG_CONFIG_HOME", (scratch / "config").string());
    const tktest::ScopedEnv dataHome("XDG_DATA_HOME", data.string());
    const tktest::ScopedEnv noRegistry("TK_REGISTRY_FILE", "");
    const tktest::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");

    daotest::ChildProcess child({(start.program / "Tallykeep").string()});
    for (std::string line = child.ReadLine(kPatientMs); !line.empty(); line = child.ReadLine(kPatientMs))
        if (line.rfind(kMessage, 0) == 0) start.messages.push_back(line.substr(std::string(kMessage).size()));
    // Its output closed as it ended; a program still running fails here when
    // CTest's time-out stops the suite.
    start.status = child.Finish();
    return start;
}

// The message names the registry file the build writes beside the program
// (not the fallback in the user's configuration folder) and what writes it.
TEST(StartWithoutRegistry, ShowsTheErrorAndEnds) {
    const Start start = startWithout("registry.ini");
    ASSERT_EQ(start.messages.size(), 1U);
    const std::string& message = start.messages[0];
    EXPECT_NE(message.find("429"), std::string::npos) << message;
    EXPECT_NE(message.find((start.program / "registry.ini").string()), std::string::npos) << message;
    EXPECT_NE(message.find("scripts/run.sh"), std::string::npos) << message;
    EXPECT_EQ(start.status, 1) << "the program did not end by itself after its failed start";
}

TEST(StartWithoutImagePack, ShowsTheMissingFileAndEndsWithAFailure) {
    const Start start = startWithout("pkwTools.img");
    ASSERT_EQ(start.messages.size(), 1U);
    EXPECT_NE(
        start.messages[0].find("The program is missing a required file: " + (start.program / "pkwTools.img").string()),
        std::string::npos)
        << start.messages[0];
    EXPECT_NE(start.status, 0);
}

}  // namespace
