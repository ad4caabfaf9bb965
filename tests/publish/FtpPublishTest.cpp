// Publishing by FTP to a real server on 127.0.0.1 (pyftpdlib, started by the
// test): every page reaches the server and the staging folder, a refused
// login or a vanished server is reported, and nothing that did not reach the
// server is staged or linked as if it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "publish/clsFTP.h"
#include "tests/publish/PublishPool.h"

namespace {

namespace fs = std::filesystem;
using publishtest::Page;

using publishtest::FtpServer;
using publishtest::kPassword;
using publishtest::kUser;
using publishtest::readFile;

class FtpPublish : public publishtest::PublishPool {
protected:
    void SetUp() override {
        PublishPool::SetUp();
        fs::create_directory(root_.path() / "site");
        server_ = std::make_unique<FtpServer>(root_.path());
    }
    void TearDown() override {
        server_.reset();
        PublishPool::TearDown();
    }
    fs::path Staging() const { return clsWeb::StagingFolder(); }
    std::vector<std::string> Listing(const fs::path& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tktest::ScratchDir root_{"tk-ftp"};
    std::unique_ptr<FtpServer> server_;
};

TEST_F(FtpPublish, EveryPageReachesTheServerAndTheStagingFolder) {
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.Selections = true, .WeekStandings = true, .SeasonStandings = true});
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const std::vector<std::string> pages = {"pkwHome.htm", clsWeb::PageName("pkwPicks", Week(1)),
                                            clsWeb::PageName("pkwSeason", Week(1)),
                                            clsWeb::PageName("pkwWeek", Week(1))};
    std::vector<std::string> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Listing(root_.path() / "site"), sorted);
    EXPECT_EQ(Listing(Staging()), sorted);
    for (const auto& name : pages)
        EXPECT_EQ(readFile(root_.path() / "site" / name), readFile(Staging() / name)) << name;
    const Page week = publishtest::ParsePage(root_.path() / "site" / pages[3]);
    EXPECT_EQ(week.RowsWith(1, "Alice").size(), 1U);
}

TEST_F(FtpPublish, TestPageArrivesAndTheTestShowsNothingItself) {
    {
        clsWeb web;
        EXPECT_TRUE(web.TestFTP("127.0.0.1", kUser, kPassword, "/site"));
        EXPECT_EQ(web.TestFailure(), "");
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(readFile(root_.path() / "site" / "pkwTest.htm"), "<html><body>PKW Test File</body></html>\r\n");
    EXPECT_EQ(Listing(root_.path() / "site"), std::vector<std::string>{"pkwTest.htm"});
}

// A refused login or a missing directory: one message, the server's own reply in it.
TEST_F(FtpPublish, RefusedLoginAndMissingDirectoryStopBeforeAnythingIsWritten) {
    struct Case {
        const char* password;
        const char* directory;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"wrong",
         "site",
         {"Pickwarden: Unable to connect to the FTP server.  Either the address is invalid, or the user name and "
          "password are incorrect.\r\n\r\n530 Authentication failed."}},
        {kPassword,
         "nosuch",
         {"Pickwarden: Unable to set the requested directory.  Please make sure the directory exists on the FTP "
          "Server.\r\n\r\n550 No such file or directory."}},
    };
    for (const auto& c : cases) {
        ClearMessages();
        clsWeb web;
        EXPECT_FALSE(web.OpenFTP("127.0.0.1", kUser, c.password, c.directory)) << c.directory;
        EXPECT_EQ(Messages(), c.shown) << c.directory;
        for (const auto& m : Messages()) EXPECT_EQ(m.find(kPassword), std::string::npos) << m;
        EXPECT_TRUE(Listing(root_.path() / "site").empty());
    }
    EXPECT_FALSE(fs::exists(Staging()));
}

TEST_F(FtpPublish, AVanishedServerLeavesNothingClaimedAsPublishedAndIsOneMessage) {
    clsWeb web;
    ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
    server_.reset();
    web.WebHomePage(Week(1), {.WeekStandings = true});
    const std::string week = clsWeb::PageName("pkwWeek", Week(1));
    ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
    const std::string shown = Messages()[0];
    EXPECT_EQ(
        shown.rfind("Pickwarden: Unable to FTP the " + week + ", pkwHome.htm files to the FTP Server.\r\n\r\n", 0), 0U)
        << shown;
    EXPECT_NE(shown.find("A connection with the server could not be established"), std::string::npos) << shown;
    // Neither staged (which would have it linked next time) nor left half-written.
    EXPECT_TRUE(Listing(Staging()).empty());
    EXPECT_TRUE(Listing(root_.path() / "site").empty());
}

// A server that drops the data connection of some uploads: the pages it
// already had stay as they were (not emptied, not cut), the others are
// replaced, nothing is left under a temporary name, and the run ends with
// one message naming the pages that failed and the server's reply.
TEST_F(FtpPublish, DroppedUploadsKeepTheOldPagesAndEndInOneMessage) {
    const std::string week = clsWeb::PageName("pkwWeek", Week(1));
    const std::string season = clsWeb::PageName("pkwSeason", Week(1));
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.WeekStandings = true, .SeasonStandings = true});
    }
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    const fs::path site = root_.path() / "site";
    const std::string oldHome = readFile(site / "pkwHome.htm");
    const std::string oldWeek = readFile(site / week);
    ASSERT_FALSE(oldHome.empty());
    ASSERT_FALSE(oldWeek.empty());
    // Every page comes out different this time, so a replaced one shows.
    std::ofstream(site / season, std::ios::binary | std::ios::trunc) << "old season page";
    SetOption("Title", "'Another Title'");

    server_.reset();
    publishtest::FtpOptions dropping;
    dropping.dropStore = "pkw[HW]*";  // the home page and the week's standings
    server_ = std::make_unique<FtpServer>(root_.path(), dropping);
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.WeekStandings = true, .SeasonStandings = true});
    }
    ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
    EXPECT_EQ(Messages()[0], "Pickwarden: Unable to FTP the " + week +
                                 ", pkwHome.htm files to the FTP Server.\r\n\r\n426 Data connection dropped; "
                                 "transfer aborted.");
    EXPECT_EQ(readFile(site / "pkwHome.htm"), oldHome);
    EXPECT_EQ(readFile(site / week), oldWeek);
    EXPECT_NE(readFile(site / season).find("Another Title"), std::string::npos);
    EXPECT_EQ(Listing(site), (std::vector<std::string>{"pkwHome.htm", season, week}));
}

// A server that refuses to delete: the unfinished copies of the failed
// uploads stay, and the one message says so and where they are.
TEST_F(FtpPublish, UnfinishedCopiesTheServerKeepsAreNamedWithTheirFolder) {
    server_.reset();
    publishtest::FtpOptions options;
    options.dropStore = "pkw[HW]*";  // the home page and the week's standings
    options.allowDelete = false;
    server_ = std::make_unique<FtpServer>(root_.path(), options);
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.WeekStandings = true, .SeasonStandings = true});
    }
    const std::string week = clsWeb::PageName("pkwWeek", Week(1));
    const std::string season = clsWeb::PageName("pkwSeason", Week(1));
    ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
    EXPECT_EQ(Messages()[0], "Pickwarden: Unable to FTP the " + week +
                                 ", pkwHome.htm files to the FTP Server.\r\n\r\n426 Data connection dropped; "
                                 "transfer aborted.\r\n\r\nThe server did not let the unfinished copies be removed: " +
                                 week +
                                 ".part, pkwHome.htm.part are left in /site on the FTP Server. Publishing the "
                                 "pages again replaces them; they can also be deleted there by hand.");
    std::vector<std::string> left = {season, week + ".part", "pkwHome.htm.part"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Listing(root_.path() / "site"), left);
}

// A server that cannot store a page (a full disk) and cuts the first upload
// off before its reply reaches the client: every failed page is still told
// in the server's words, and nothing is left half-uploaded. A reply of two
// lines (pure-ftpd's) is told as its code and the words of both lines.
TEST_F(FtpPublish, AFullDiskIsToldInTheServersWordsEvenWhenTheFirstUploadWasCutOff) {
    const struct {
        const char* reply;
        const char* shown;
    } cases[] = {
        {"451 Failure writing to local file.", "451 Failure writing to local file."},
        {"451-Error during write to file\n451 Transfer aborted", "451 Error during write to file Transfer aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ClearMessages();
        server_.reset();
        publishtest::FtpOptions options;
        options.fullDisk = "*";
        options.fullDiskReply = c.reply;
        server_ = std::make_unique<FtpServer>(root_.path(), options);
        {
            clsWeb web;
            ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
            web.WebHomePage(Week(1), {.WeekStandings = true});
        }
        const std::string week = clsWeb::PageName("pkwWeek", Week(1));
        ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
        EXPECT_EQ(Messages()[0],
                  "Pickwarden: Unable to FTP the " + week + ", pkwHome.htm files to the FTP Server.\r\n\r\n" + c.shown);
        EXPECT_TRUE(Listing(root_.path() / "site").empty());
        EXPECT_TRUE(Listing(Staging()).empty());
    }
}

// A server that stops answering while a page is on its way: the page's old
// copy stays, nothing is left under a temporary name, the other pages go up,
// and the one message names the server and the page and says what to do.
TEST_F(FtpPublish, AServerThatStopsAnsweringMidUploadIsNamedWithWhatToDo) {
    const std::string week = clsWeb::PageName("pkwWeek", Week(1));
    const fs::path site = root_.path() / "site";
    std::ofstream(site / week, std::ios::binary) << "old week page";
    server_.reset();
    publishtest::FtpOptions options;
    options.stallStore = "pkwW*";  // the week's standings
    server_ = std::make_unique<FtpServer>(root_.path(), options);
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.WeekStandings = true});
    }
    ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
    EXPECT_EQ(Messages()[0],
              "Pickwarden: Unable to FTP the " + week +
                  " file to the FTP Server.\r\n\r\nThe FTP server "
                  "127.0.0.1 stopped answering while " +
                  week +
                  " was uploading, and the program gave up "
                  "waiting for its reply. The old " +
                  week +
                  " on the server, if there is one, is kept. "
                  "Check that the server is running and can be reached from this computer, and try again.");
    EXPECT_EQ(readFile(site / week), "old week page");
    EXPECT_EQ(Listing(site), (std::vector<std::string>{"pkwHome.htm", week}));
}

// The client's own texts: the server's reply alone when it refused.
TEST_F(FtpPublish, ClientReportsTheServersReplyOrItsOwnText) {
    clsFTP ftp;
    std::vector<std::string> errors;
    ftp.FTPError.Connect([&](const std::string& text) { errors.push_back(text); });
    EXPECT_FALSE(ftp.SetDirectory("/site"));  // not connected: silent
    ASSERT_TRUE(ftp.Connect("127.0.0.1", kUser, kPassword));
    const fs::path local = root_.path() / "local.htm";
    std::ofstream(local) << "page";
    EXPECT_FALSE(ftp.SimpleFTPPutFile(local.string(), "/nosuch/x.htm"));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].rfind("550 ", 0), 0U) << errors[0];
    EXPECT_FALSE(ftp.SimpleFTPPutFile((root_.path() / "missing").string(), "x.htm"));
    EXPECT_EQ(errors.back(), "SimpleFtpPutFile error code: 2 Message: ");
    EXPECT_TRUE(ftp.SetDirectory("site"));
    EXPECT_EQ(ftp.GetDirectory(), "/site");
    EXPECT_TRUE(ftp.SimpleFTPPutFile(local.string(), "a b.htm"));
    EXPECT_TRUE(ftp.RenameFile("a b.htm", "c.htm"));
    EXPECT_TRUE(ftp.SimpleFTPGetFile((root_.path() / "back.htm").string(), "c.htm"));
    EXPECT_EQ(readFile(root_.path() / "back.htm"), "page");
    EXPECT_TRUE(ftp.DeleteFile("c.htm"));
    EXPECT_TRUE(ftp.CreateDirectory("sub"));
    EXPECT_TRUE(ftp.RemoveDirectory("sub"));
    EXPECT_EQ(Listing(root_.path() / "site"), std::vector<std::string>{});
    EXPECT_EQ(errors.size(), 2U);
}

}  // namespace
