// The program folder carries its library with it: a copy of the built
// program folder, moved away from where it was copied, creates every class of
// the library from its own libPewterkit.so and never reaches the build tree's.
// A copy whose library is gone fails with error 429 naming the path tried.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/winsupport/LibraryClasses.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLibraryFile = "libPewterkit.so";
constexpr const char* kRegistryOverride = "TK_REGISTRY_FILE";

// What the probe printed: the library file of each class, the errors and the
// library files mapped into it.
struct ProbeReport {
    std::map<std::string, std::string> libraryOf;
    std::vector<std::string> errors;
    std::vector<std::string> mapped;
    int status = -1;
};

// The test process points TK_REGISTRY_FILE at the build's registry file; the
// probe must find the registry the way the program does, beside itself.
class WithoutRegistryOverride {
public:
    WithoutRegistryOverride() {
        if (const char* v = std::getenv(kRegistryOverride)) saved_ = v;
        ::unsetenv(kRegistryOverride);
    }
    ~WithoutRegistryOverride() {
        if (saved_) ::setenv(kRegistryOverride, saved_->c_str(), 1);
    }
    WithoutRegistryOverride(const WithoutRegistryOverride&) = delete;
    WithoutRegistryOverride& operator=(const WithoutRegistryOverride&) = delete;

private:
    std::optional<std::string> saved_;
};

ProbeReport RunProbe(const fs::path& probe) {
    WithoutRegistryOverride clean;
    daotest::ChildProcess child({probe.string()});
    ProbeReport report;
    for (std::string line; !(line = child.ReadLine()).empty();) {
        const auto space = line.find(' ');
        const std::string first = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (first == "mapped")
            report.mapped.push_back(rest);
        else if (rest.starts_with("error "))
            report.errors.push_back(line);
        else
            report.libraryOf[first] = rest;
    }
    report.status = child.Finish();
    return report;
}

// A copy of the built program folder with the probe beside the program,
// renamed after copying, so that nothing can lead back to where it was made.
class CopiedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path copied = scratch_ / "copied";
        fs::copy(tktest::binDir(), copied, fs::copy_options::recursive);
        fs::copy_file(TK_PEWTERKIT_PROBE, copied / "probe");
        folder_ = scratch_ / "moved";
        fs::rename(copied, folder_);
        folder_ = fs::canonical(folder_);
    }

    tktest::ScratchDir scratch_{"pk-copy"};
    fs::path folder_;
};

TEST_F(CopiedProgramFolder, CreatesEveryClassFromItsOwnLibrary) {
    const ProbeReport report = RunProbe(folder_ / "probe");
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    const std::string own = (folder_ / kLibraryFile).string();
    for (const auto& [clsid, name] : pktest::kLibraryClasses)
        EXPECT_EQ(report.libraryOf.count(name) ? report.libraryOf.at(name) : "", own) << name;
    // The build tree's library was never loaded.
    EXPECT_EQ(report.mapped, std::vector<std::string>{own});
}

TEST_F(CopiedProgramFolder, WithoutItsLibraryFailsNamingThePathTried) {
    fs::remove(folder_ / kLibraryFile);
    const ProbeReport report = RunProbe(folder_ / "probe");
    EXPECT_NE(report.status, 0);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("error 429 "), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find((folder_ / kLibraryFile).string()), std::string::npos) << report.errors[0];
    EXPECT_TRUE(report.mapped.empty());
}

}  // namespace
