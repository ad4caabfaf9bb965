#pragma once
// The 2023 season pool with a few members and their picks in the first two
// weeks; the first week completed (standings compiled), the second open with
// its forecast computed. Pages are written into a scratch folder and read
// back through Python's HTML parser, as a browser would take them apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/net/TestHooks.h"
#include "publish/clsWeb.h"
#include "scoring/clsResults.h"
#include "tests/scoring/SeasonPool.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/scoring/WeekLock.h"
#include "tests/support/PrivateAuthority.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace publishtest {

namespace fs = std::filesystem;
using scoringtest::Pick;

inline constexpr const char* kUser = "webmaster";
inline constexpr const char* kPassword = "pa ss&word";
inline constexpr int kStandardPort = 21;

// Port 21 goes to a port held refused whenever no test server stands in for
// it, so a client whose server went away never reaches an FTP server of this
// machine.
inline void RefuseStandardPort() { net::testhooks::MapPort(kStandardPort, tktest::ProcessRefusedPort()); }
inline const bool kStandardPortRefused = (RefuseStandardPort(), true);

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// How a test FTP server runs.
struct FtpOptions {
    // TLS required on both channels with this certificate and key.
    std::string cert;
    std::string key;
    // With TLS: a data connection the client starts to secure before its
    // transfer command is closed at once, as pyftpdlib's own handler does.
    bool dropEarlyTls = false;
    // With TLS: no data connection is ever secured; each is reset at the
    // client's first bytes on it, before or after its transfer command.
    bool resetDataTls = false;
    // Every command name the server receives goes to this file, one a line.
    std::string log;
    // The server answers the machine listing (MLSD); without it, only LIST,
    // and MLSD is refused with the code below (500 unknown, 502 not implemented).
    bool machineListing = true;
    int machineListingRefusal = 500;
    // A server without TLS: the program settings allow the clear-text login
    // (as publishing to such a server needs).
    bool allowClearText = true;
    // Uploads of files whose names match this pattern (fnmatch) lose their
    // data connection before the server stores a byte.
    std::string dropStore;
    // Uploads of files whose names match this pattern fail as on a full disk
    // ("451 Failure writing to local file."); the first one also loses the
    // control connection before its reply.
    std::string fullDisk;
    // Its reply to them, lines apart by "\n" (pure-ftpd's is two lines).
    std::string fullDiskReply;
    // Uploads of files whose names match this pattern are received whole and
    // never answered: the server falls silent on that connection.
    std::string stallStore;
    // The account may delete files (DELE).
    bool allowDelete = true;
    // vsftpd only: its folder is a small file system of its own, private to
    // the server, with no room left.
    bool noRoomLeft = false;
};

// A server process that prints "PORT <n>" once it serves and stops when its
// input closes; its port stands in for 21 while it lives.
class ServerProcess {
public:
    ~ServerProcess() { RefuseStandardPort(); }
    int32_t port() const { return port_; }
    // Why the server cannot run as asked on this system ("" when it runs).
    const std::string& skipped() const { return skipped_; }
    // Where the test reaches the server's own file system, when it has one.
    const fs::path& view() const { return view_; }

protected:
    ServerProcess(const std::vector<std::string>& args, const FtpOptions& options) : child_(args) {
        const std::string line = child_.ReadLine(30000);
        if (line.rfind("SKIP ", 0) == 0) {
            skipped_ = line.substr(5);
            return;
        }
        if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
        const size_t view = line.find(" VIEW ");
        if (view != std::string::npos) view_ = line.substr(view + 6);
        EXPECT_GT(port_, 0) << "the FTP server did not start: " << (line.empty() ? "no word from it" : line);
        net::testhooks::MapPort(kStandardPort, port_);
        const bool clearText = options.cert.empty() && options.allowClearText;
        modBase::WriteIniValue(modBase::ProgramIni::FTP::ClearTextLogin, clearText ? "1" : "0",
                               modBase::ProgramIniPath);
    }

private:
    daotest::ChildProcess child_;
    int32_t port_ = 0;
    std::string skipped_;
    fs::path view_;
};

// pyftpdlib serving `root` for one account.
class FtpServer : public ServerProcess {
public:
    explicit FtpServer(const fs::path& root, const FtpOptions& options = {})
        : ServerProcess(args(root, options), options) {}

private:
    static std::vector<std::string> args(const fs::path& root, const FtpOptions& options) {
        std::vector<std::string> a{"/usr/bin/python3", (tktest::sourceDir() / "tests/publish/ftp_server.py").string(),
                                   root.string(), kUser, kPassword};
        if (!options.cert.empty()) a.insert(a.end(), {"--tls", options.cert, options.key});
        if (options.dropEarlyTls) a.push_back("--drop-early-tls");
        if (options.resetDataTls) a.push_back("--reset-data-tls");
        if (!options.log.empty()) a.insert(a.end(), {"--log", options.log});
        if (!options.machineListing) a.insert(a.end(), {"--no-mlsd", std::to_string(options.machineListingRefusal)});
        if (!options.dropStore.empty()) a.insert(a.end(), {"--drop-stor", options.dropStore});
        if (!options.fullDisk.empty()) a.insert(a.end(), {"--full-disk", options.fullDisk});
        if (!options.fullDiskReply.empty()) a.insert(a.end(), {"--full-disk-reply", options.fullDiskReply});
        if (!options.stallStore.empty()) a.insert(a.end(), {"--stall-stor", options.stallStore});
        if (!options.allowDelete) a.push_back("--no-delete");
        return a;
    }
};

// Debian's vsftpd, unpacked into the build folder by scripts/install-deps.sh
// (never installed as a service), serving `root` to its anonymous account
// (any password), which may write there; TLS required with the options'
// certificate, each data connection on the control connection's TLS session.
class Vsftpd : public ServerProcess {
public:
    static constexpr const char* kUser = "anonymous";
    Vsftpd(const fs::path& root, const FtpOptions& options) : ServerProcess(args(root, options), options) {}

private:
    static std::vector<std::string> args(const fs::path& root, const FtpOptions& options) {
        std::vector<std::string> a{
            "/usr/bin/python3", (tktest::sourceDir() / "tests/publish/vsftpd_server.py").string(),
            TK_VSFTPD,          root.string(),
            options.cert,       options.key};
        if (options.noRoomLeft) a.push_back("--full-disk");
        return a;
    }
};

// A private authority and a certificate it signed for 127.0.0.1, as a test
// FTP server takes it.
class PrivateAuthority : public tktest::PrivateAuthority {
public:
    FtpOptions server() const {
        FtpOptions options;
        options.cert = cert();
        options.key = key();
        return options;
    }
};

// SSL_CERT_FILE names a bundle (or, given "", is unset) for as long as this lives.
class CertFile : public tktest::ScopedEnv {
public:
    explicit CertFile(const std::string& file) : ScopedEnv("SSL_CERT_FILE", file) {}
};

// A name that would be markup if it went into a page unescaped.
inline constexpr const char* kOddMember = "<b>Bob & \"Co\" 'x'</b>";
inline constexpr const char* kPoolTitle = "2023 Office Pool";

// What the parser made of a page.
struct Page {
    std::string title;
    std::string encoding;  // as html5lib finds it declared in the bytes
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> links;
    std::vector<std::string> tags;
    std::string raw;

    // The rows whose cell `column` equals `text`.
    std::vector<std::vector<std::string>> RowsWith(size_t column, const std::string& text) const {
        std::vector<std::vector<std::string>> found;
        for (const auto& r : rows)
            if (r.size() > column && r[column] == text) found.push_back(r);
        return found;
    }
};

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

inline Page ParsePage(const fs::path& file) {
    Page page;
    {
        std::ifstream in(file, std::ios::binary);
        page.raw.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cmd = "/usr/bin/python3 '" + (tktest::sourceDir() / "tests/publish/page_cells.py").string() +
                            "' '" + file.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return page;
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << "the parser failed on " << file;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        start = end == std::string::npos ? out.size() : end + 1;
        auto parts = splitTabs(line);
        const std::string kind = parts.front();
        parts.erase(parts.begin());
        if (kind == "TITLE") page.title = parts.empty() ? "" : parts[0];
        if (kind == "ENCODING") page.encoding = parts.at(0);
        if (kind == "ROW") page.rows.push_back(parts);
        if (kind == "LINK") page.links.push_back(parts.at(0));
        if (kind == "TAG") page.tags.push_back(parts.at(0));
    }
    return page;
}

class PublishPool : public scoringtest::SeasonPool {
protected:
    // A pool that ranks its picks by confidence and shows the line.
    virtual bool Ranked() const { return false; }

    void SetUp() override {
        SeasonPool::SetUp();
        for (const char* name : {"Alice", "Carol"}) AddMember(name);
        AddMember(kOddMember);
        SetOption("Title", "'" + std::string(kPoolTitle) + "'");
        SetOption("UseSpread", "0");
        SetOption("UseRanking", Ranked() ? "-1" : "0");
        SetOption("ShowSpread", Ranked() ? "-1" : "0");
        // Confidence values only where the pool ranks picks.
        const auto r = [this](int rank) { return Ranked() ? rank : 0; };
        SetPicks(1, "Alice",
                 {{"DET", "KC", 1, r(4)}, {"CAR", "ATL", 2, r(3)}, {"HOU", "BAL", 2, r(2)}, {"BUF", "NYJ", 2, r(1)}},
                 38);
        SetPicks(1, kOddMember,
                 {{"DET", "KC", 2, r(1)}, {"CAR", "ATL", 2, r(2)}, {"HOU", "BAL", 2, r(3)}, {"BUF", "NYJ", 2, r(4)}},
                 40);
        SetPicks(1, "Carol",
                 {{"DET", "KC", 1, r(2)}, {"CAR", "ATL", 1, r(1)}, {"HOU", "BAL", 2, r(4)}, {"BUF", "NYJ", 2, r(3)}},
                 36);
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(1)));
        SetPicks(2, "Alice", {{"MIN", "PHI", 2, r(2)}, {"NO", "CAR", 1, r(1)}}, 48);
        SetPicks(2, kOddMember, {{"MIN", "PHI", 1, r(1)}}, 41);
        Run("UPDATE tblSchedule SET IsWeekOpen=-1, IsNetworkOpen=0 WHERE WeekID=" + std::to_string(Week(2)));
        ASSERT_TRUE(clsResults().CalculateRunners(Week(2)));
        modBase::CurrentPoolID = "ABCDEF20231213000000GHIJKL";
        modBase::DataFolder = data_.path().string() + "/";
        modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
        modBase::PoolIniPath = modBase::DataFolder + modBase::CurrentPoolID + ".ini";
    }

    // Writes the week's switched-on pages and the home page into the site
    // folder, or into the folder given.
    void Publish(int weekNumber, bool entry, bool picks, bool forecast, bool week, bool season,
                 const fs::path& folder = {}) {
        clsWeb web;
        ASSERT_TRUE(web.OpenDirectory((folder.empty() ? site_.path() : folder).string()));
        web.WebHomePage(Week(weekNumber), {.Entry = entry,
                                           .Selections = picks,
                                           .Forecast = forecast,
                                           .WeekStandings = week,
                                           .SeasonStandings = season});
    }
    void ClearMessages() {
        log_.messages.clear();
        log_.titles.clear();
        log_.styles.clear();
    }
    fs::path SiteFile(const std::string& name) const { return site_.path() / name; }
    Page SitePage(const std::string& prefix, int weekNumber) const {
        return ParsePage(SiteFile(clsWeb::PageName(prefix, Week(weekNumber))));
    }

    tktest::ScratchDir site_{"tk-site"};
    tktest::ScratchDir data_{"tk-data"};
};

}  // namespace publishtest
