// Publishing over TLS to Debian's vsftpd as it ships: the server started by
// the test on 127.0.0.1, with a certificate from a private authority made at
// test time, and every data connection required to resume the control
// connection's TLS session. A whole site goes up in one session, each page
// exactly as it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/publish/PublishPool.h"

namespace {

namespace fs = std::filesystem;
using publishtest::readFile;

class VsftpdPublish : public publishtest::PublishPool {
protected:
    void SetUp() override {
        PublishPool::SetUp();
        fs::create_directory(Site());
        server_ = std::make_unique<publishtest::Vsftpd>(root_.path(), authority_.server());
    }
    void TearDown() override {
        server_.reset();
        PublishPool::TearDown();
    }
    // The server does not confine its account to its folder: the site is
    // named by its real path.
    fs::path Site() const { return root_.path() / "site"; }
    static std::vector<std::string> Listing(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const publishtest::PrivateAuthority authority_;
    const publishtest::CertFile trusted_{authority_.authority()};
    tktest::ScratchDir root_{"tk-vsftpd"};
    std::unique_ptr<publishtest::Vsftpd> server_;
};

TEST_F(VsftpdPublish, EveryPageOfASiteArrivesWholeInOneSession) {
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", publishtest::Vsftpd::kUser, "pool@example.org", Site().string()));
        // Every page of both weeks and the home page after each: a dozen uploads.
        web.WebHomePage(
            Week(1),
            {.Entry = true, .Selections = true, .Forecast = true, .WeekStandings = true, .SeasonStandings = true});
        web.WebHomePage(
            Week(2),
            {.Entry = true, .Selections = true, .Forecast = true, .WeekStandings = true, .SeasonStandings = true});
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const std::vector<std::string> staged = Listing(clsWeb::StagingFolder());
    EXPECT_GE(staged.size(), 10U);
    EXPECT_EQ(Listing(Site()), staged);
    for (const auto& name : staged) {
        const std::string page = readFile(fs::path(clsWeb::StagingFolder()) / name);
        EXPECT_FALSE(page.empty()) << name;
        EXPECT_EQ(readFile(Site() / name), page) << name;
    }
}

// The settings' test against the same server: one message, and the page there.
TEST_F(VsftpdPublish, TheSettingsTestPassesOverTls) {
    clsWeb web;
    EXPECT_TRUE(web.TestFTP("127.0.0.1", publishtest::Vsftpd::kUser, "pool@example.org", Site().string()))
        << web.TestFailure();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Listing(Site()), std::vector<std::string>{"pkwTest.htm"});
}

}  // namespace
