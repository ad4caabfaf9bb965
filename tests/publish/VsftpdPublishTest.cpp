// Publishing over TLS to Debian's vsftpd as it ships: the server started by
// the test on 127.0.0.1, with a certificate from a private authority made at
// test time, and every data connection required to resume the control
// connection's TLS session. A whole site goes up in one session, each page
// exactly as it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "publish/clsFTP.h"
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

    const publishtest::PrivateAuthority authority_{};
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

// vsftpd whose disk is full: it answers every upload "451 Failure writing
// to local file.", and some uploads lose their data connection before that
// reply can be read. Over 20 publishes every box says one or the other, in
// the server's words or in ours; never an error number. The old page stays,
// and nothing is left half-uploaded.
TEST_F(VsftpdPublish, AFullDiskIsToldInEveryBox) {
    std::ofstream(Site() / "pkwHome.htm", std::ios::binary) << "the old home page";
    server_.reset();
    publishtest::FtpOptions options = authority_.server();
    options.noRoomLeft = true;
    server_ = std::make_unique<publishtest::Vsftpd>(root_.path(), options);
    if (!server_->skipped().empty()) GTEST_SKIP() << server_->skipped();
    const fs::path site = server_->view() / Site().filename();
    ASSERT_EQ(readFile(site / "pkwHome.htm"), "the old home page") << site;
    const auto told = [](const std::string& reason) {
        return reason.find("451 Failure writing to local file.") != std::string::npos ||
               reason.find(
                   "was uploading, and the server's reply was lost with it. The server may be out of space "
                   "or refusing the file.") != std::string::npos;
    };
    for (int attempt = 1; attempt <= 20; ++attempt) {
        SCOPED_TRACE("publish " + std::to_string(attempt));
        ClearMessages();
        {
            clsWeb web;
            ASSERT_TRUE(web.OpenFTP("127.0.0.1", publishtest::Vsftpd::kUser, "pool@example.org", Site().string()));
            web.WebHomePage(
                Week(1),
                {.Entry = true, .Selections = true, .Forecast = true, .WeekStandings = true, .SeasonStandings = true});
        }
        ASSERT_EQ(Messages().size(), 1U);
        const std::string box = Messages()[0];
        EXPECT_EQ(box.find("12030"), std::string::npos) << box;
        EXPECT_EQ(box.find("terminated abnormally"), std::string::npos) << box;
        // The pages, then each reason once.
        const std::vector<std::string> paragraphs = vb::Split(box, "\r\n\r\n");
        ASSERT_GE(paragraphs.size(), 2U) << box;
        EXPECT_EQ(paragraphs[0].rfind("Pickwarden: Unable to FTP the ", 0), 0U) << box;
        for (size_t i = 1; i < paragraphs.size(); ++i) EXPECT_TRUE(told(paragraphs[i])) << paragraphs[i];
    }
    EXPECT_EQ(readFile(site / "pkwHome.htm"), "the old home page");
    EXPECT_EQ(Listing(site), std::vector<std::string>{"pkwHome.htm"});

    // A file far larger than what the connections hold on the way is still
    // being sent when the server gives up on it.
    const fs::path big = root_.path() / "big.htm";
    std::ofstream(big, std::ios::binary) << std::string(16 << 20, 'x');
    clsFTP ftp;
    std::vector<std::string> errors;
    ftp.FTPError.Connect([&](const std::string& text) { errors.push_back(text); });
    ftp.SetModePassive();
    ASSERT_TRUE(ftp.Connect("127.0.0.1", publishtest::Vsftpd::kUser, "pool@example.org"));
    ASSERT_TRUE(ftp.SetDirectory(Site().string()));
    EXPECT_FALSE(ftp.SimpleFTPPutFile(big.string(), "big.htm"));
    ASSERT_EQ(errors.size(), 1U) << vb::Join(errors, " | ");
    EXPECT_TRUE(told(errors[0])) << errors[0];
    EXPECT_EQ(Listing(site), std::vector<std::string>{"pkwHome.htm"});
}

}  // namespace
