// The program folder carries what the program needs with it: a copy made as
// README.md lists the program's files, moved away from where it was copied,
// creates every class of the library from its own libPewterkit.so, prints a
// report to PDF and connects with TLS through its own libraries loaded when
// first used, and never reaches the build tree's. A copy whose library is
// gone fails with error 429 naming the path tried; one whose own library is
// cut short or of another word size refuses it, saying why, and goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/dao/ChildProcess.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PrivateAuthority.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/ScopedEnv.h"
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

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files README.md says a copy of the program needs: the names that open
// the items of the first nested list under "Where things live".
std::vector<std::string> ReadmeProgramFiles() {
    std::ifstream in(tktest::sourceDir() / "README.md");
    std::vector<std::string> files;
    bool inSection = false;
    const std::regex item(R"(^  - `([^`]+)`)");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            if (inSection) break;
            inSection = line == "## Where things live";
            continue;
        }
        std::smatch m;
        if (inSection && std::regex_search(line, m, item))
            files.push_back(m[1]);
        else if (inSection && !files.empty() && !line.starts_with("    "))
            break;  // the list ended
    }
    return files;
}

// The files ARCHITECTURE.md names where it says what ships.
std::set<std::string> ArchitectureProgramFiles() {
    const std::string text = ReadText(tktest::sourceDir() / "ARCHITECTURE.md");
    const std::string opening = "Everything that ships lands in `build/bin/`:";
    const size_t start = text.find(opening);
    std::set<std::string> files;
    if (start == std::string::npos) return files;
    const size_t end = text.find("a copy of the program needs", start);
    if (end == std::string::npos) return files;
    const std::string part = text.substr(start + opening.size(), end - start - opening.size());
    const std::regex name("`([^`/]+)`");
    for (auto it = std::sregex_iterator(part.begin(), part.end(), name); it != std::sregex_iterator(); ++it)
        files.insert((*it)[1]);
    return files;
}

// A copy of the built program folder made of the files README.md lists,
// with the probes beside the program, renamed after copying, so that nothing
// can lead back to where it was made.
class CopiedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path copied = scratch_ / "copied";
        fs::create_directory(copied);
        const std::vector<std::string> files = ReadmeProgramFiles();
        ASSERT_FALSE(files.empty()) << "README.md lists no program files under \"Where things live\"";
        for (const std::string& file : files) {
            ASSERT_TRUE(fs::exists(tktest::binDir() / file)) << file << " is not in the program folder";
            fs::copy(tktest::binDir() / file, copied / file);
        }
        fs::copy_file(TK_PEWTERKIT_PROBE, copied / "probe");
        fs::copy_file(TK_COPY_PROBE, copied / "copyprobe");
        folder_ = scratch_ / "moved";
        fs::rename(copied, folder_);
        folder_ = fs::canonical(folder_);
    }

    tktest::ScratchDir scratch_{"pk-copy"};
    fs::path folder_;
};

TEST(ProgramFiles, TheReadmeAndTheArchitectureNameTheSameFiles) {
    const std::vector<std::string> listed = ReadmeProgramFiles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), ArchitectureProgramFiles());
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size()) << "a file listed twice";
}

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

// A smtp server that speaks TLS from the first byte with the authority's
// certificate; it prints "PORT <n>" and serves until its input closes.
class TlsServer {
public:
    explicit TlsServer(const tktest::PrivateAuthority& authority)
        : child_({"/usr/bin/python3", (tktest::sourceDir() / "tests/mail/smtp_server.py").string(),
                  out_.path().string(), "--tls", "implicit", "--cert", authority.cert(), "--key", authority.key()}) {
        const std::string line = child_.ReadLine(30000);
        if (line.starts_with("PORT ")) port_ = std::stoi(line.substr(5));
    }
    int32_t port() const { return port_; }

private:
    tktest::ScratchDir out_{"tk-tls-server"};
    daotest::ChildProcess child_;
    int32_t port_ = 0;
};

TEST_F(CopiedProgramFolder, PrintsAReportToPdfAndConnectsWithTlsThroughItsOwnLibraries) {
    const tktest::PrivateAuthority authority;
    const tktest::ScopedEnv trusted("SSL_CERT_FILE", authority.authority());
    const TlsServer server(authority);
    ASSERT_GT(server.port(), 0) << "the TLS server did not start";
    const fs::path pdf = scratch_ / "report.pdf";
    std::map<std::string, std::string> said;
    std::vector<std::string> mapped;
    {
        WithoutRegistryOverride clean;
        daotest::ChildProcess child({(folder_ / "copyprobe").string(), (scratch_ / "pkw.ini").string(), pdf.string(),
                                     std::to_string(server.port())});
        for (std::string line; !(line = child.ReadLine()).empty();) {
            const auto space = line.find(' ');
            if (line.starts_with("mapped "))
                mapped.push_back(line.substr(space + 1));
            else
                said[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        EXPECT_EQ(child.Finish(), 0);
    }
    EXPECT_EQ(said["report"], pdf.string());
    EXPECT_NE(tktest::PdfText(pdf).find("Printed from the copy"), std::string::npos);
    EXPECT_EQ(said["tls"].substr(0, 4), "220 ") << said["tls"];
    // Both came from the copy's own libraries.
    EXPECT_EQ(mapped, (std::vector<std::string>{(folder_ / "libtk_printing.so").string(),
                                                (folder_ / "libtk_sockets.so").string()}));
}

// What the copy probe printed for each of its steps, and the files of the
// program's own libraries it mapped.
struct CopyProbeReport {
    std::map<std::string, std::string> said;
    std::vector<std::string> mapped;
    int status = -1;
};

CopyProbeReport RunCopyProbe(const fs::path& folder, const fs::path& scratch, const fs::path& pdf, int32_t port) {
    WithoutRegistryOverride clean;
    daotest::ChildProcess child(
        {(folder / "copyprobe").string(), (scratch / "pkw.ini").string(), pdf.string(), std::to_string(port)});
    CopyProbeReport report;
    for (std::string line; !(line = child.ReadLine()).empty();) {
        const auto space = line.find(' ');
        if (line.starts_with("mapped "))
            report.mapped.push_back(line.substr(space + 1));
        else
            report.said[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    report.status = child.Finish();
    return report;
}

// The print library cut to its first 4 KB and the sockets library marked as
// a 32-bit one: neither is mapped (the cut one would end the program with a
// bus error), each is refused naming the file and why, and the program goes
// on to its next step and its end.
TEST_F(CopiedProgramFolder, RefusesACutOrForeignOwnLibrarySayingWhyAndGoesOn) {
    const fs::path printing = folder_ / "libtk_printing.so";
    const fs::path sockets = folder_ / "libtk_sockets.so";
    fs::resize_file(printing, 4096);
    {
        std::fstream f(sockets, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4);  // the word size, right after the four bytes of the magic
        f.put(1);    // 32-bit
    }
    const fs::path pdf = scratch_ / "report.pdf";
    const CopyProbeReport report = RunCopyProbe(folder_, scratch_.path(), pdf, tktest::ProcessRefusedPort());
    EXPECT_EQ(report.status, 0) << "the program did not go on to its end";
    EXPECT_FALSE(fs::exists(pdf));
    const std::string printed = report.said.count("report") ? report.said.at("report") : "";
    EXPECT_TRUE(printed.starts_with("error Printing is not available: " + printing.string() +
                                    " is damaged: it is shorter (4096 bytes) than its header says it holds ("))
        << printed;
    const std::string tls = report.said.count("tls") ? report.said.at("tls") : "";
    EXPECT_TRUE(tls.starts_with("error ")) << tls;
    EXPECT_NE(tls.find(sockets.string() + " is a 32-bit library; this program needs 64-bit ones"), std::string::npos)
        << tls;
    EXPECT_TRUE(report.mapped.empty()) << report.mapped.front();
}

}  // namespace
