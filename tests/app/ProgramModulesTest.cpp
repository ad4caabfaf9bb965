// What the program maps at start: Qt's network and print libraries (and what
// they bring: Kerberos, the proxy resolver, the print system) come only with
// the modules beside the program, at the first use of their feature.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace {

// The libraries an ELF file names as needed, as readelf lists them.
std::vector<std::string> Needed(const std::filesystem::path& file) {
    std::vector<std::string> names;
    const std::string command = "readelf -d '" + file.string() + "' 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        const auto open = text.find("Shared library: [");
        if (open == std::string::npos) continue;
        const auto start = open + 17;
        names.push_back(text.substr(start, text.find(']', start) - start));
    }
    ::pclose(out);
    return names;
}

bool Names(const std::vector<std::string>& needed, const std::string& part) {
    for (const auto& n : needed)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(ProgramModules, TheProgramLeavesTheNetworkAndPrintLibrariesToItsModulesBesideIt) {
    const auto bin = tktest::binDir();
    const auto program = Needed(bin / "Tallykeep");
    ASSERT_TRUE(Names(program, "libQt6Widgets")) << "readelf could not read the program";
    for (const char* library : {"libQt6Network", "libQt6PrintSupport", "libcurl", "libcups"})
        EXPECT_FALSE(Names(program, library)) << library;
    EXPECT_TRUE(Names(Needed(bin / "libTallykeepNet.so"), "libQt6Network"));
    EXPECT_TRUE(Names(Needed(bin / "libTallykeepPrint.so"), "libQt6PrintSupport"));
}
