#pragma once
// The 2023 season pool with a few members and their picks in the first two
// weeks; the first week completed (standings compiled), the second open with
// its forecast computed. Pages are written into a scratch folder and read
// back through Python's HTML parser, as a browser would take them apart.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "tests/support/TestPaths.h"

namespace publishtest {

namespace fs = std::filesystem;
using scoringtest::Pick;

inline constexpr const char* kUser = "webmaster";
inline constexpr const char* kPassword = "pa ss&word";
inline constexpr int kStandardPort = 21;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// pyftpdlib serving `root` for one account, on a free port that stands in for 21.
class FtpServer {
public:
    explicit FtpServer(const fs::path& root)
        : child_({"/usr/bin/python3", (tktest::sourceDir() / "tests/publish/ftp_server.py").string(), root.string(),
                  kUser, kPassword}) {
        const std::string line = child_.ReadLine(30000);
        if (line.rfind("PORT ", 0) == 0) port_ = std::stoi(line.substr(5));
        EXPECT_GT(port_, 0) << "the FTP server did not start";
        net::testhooks::MapPort(kStandardPort, port_);
    }
    ~FtpServer() { net::testhooks::MapPort(kStandardPort, 0); }

private:
    daotest::ChildProcess child_;
    int32_t port_ = 0;
};

// A name that would be markup if it went into a page unescaped.
inline constexpr const char* kOddMember = "<b>Bob & \"Co\" 'x'</b>";
inline constexpr const char* kPoolTitle = "2023 Office Pool";

// What the parser made of a page.
struct Page {
    std::string title;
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
        if (kind == "ROW") page.rows.push_back(parts);
        if (kind == "LINK") page.links.push_back(parts.at(0));
        if (kind == "TAG") page.tags.push_back(parts.at(0));
    }
    return page;
}

class PublishPool : public scoringtest::SeasonPool {
protected:
    void SetUp() override {
        SeasonPool::SetUp();
        for (const char* name : {"Alice", "Carol"}) AddMember(name);
        AddMember(kOddMember);
        SetOption("Title", "'" + std::string(kPoolTitle) + "'");
        SetOption("UseSpread", "0");
        SetOption("UseRanking", "0");
        SetPicks(1, "Alice", {{"DET", "KC", 1}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 38);
        SetPicks(1, kOddMember, {{"DET", "KC", 2}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 40);
        SetPicks(1, "Carol", {{"DET", "KC", 1}, {"CAR", "ATL", 1}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 36);
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(1)));
        SetPicks(2, "Alice", {{"MIN", "PHI", 2}, {"NO", "CAR", 1}}, 48);
        SetPicks(2, kOddMember, {{"MIN", "PHI", 1}}, 41);
        Run("UPDATE tblSchedule SET IsWeekOpen=-1, IsNetworkOpen=0 WHERE WeekID=" + std::to_string(Week(2)));
        ASSERT_TRUE(clsResults().CalculateRunners(Week(2)));
        modBase::CurrentPoolID = "ABCDEF20231213000000GHIJKL";
        modBase::DataFolder = data_.path().string() + "/";
        modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
        modBase::PoolIniPath = modBase::DataFolder + modBase::CurrentPoolID + ".ini";
    }

    // Writes the week's switched-on pages and the home page into the site folder.
    void Publish(int weekNumber, bool entry, bool picks, bool forecast, bool week, bool season) {
        clsWeb web;
        ASSERT_TRUE(web.OpenDirectory(site_.path().string()));
        web.WebHomePage(Week(weekNumber), entry, picks, forecast, week, season);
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
