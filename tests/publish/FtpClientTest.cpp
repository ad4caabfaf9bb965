// The FTP client's block transfers, remote sizes and listing, its TLS with a
// private authority, and its refusal to send a password in clear, against a
// real FTP server on 127.0.0.1 (pyftpdlib, started by the test).
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vb/Strings.h"
#include "publish/clsFTP.h"
#include "tests/publish/PublishPool.h"
#include "tests/support/OwnLibraries.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using publishtest::CertFile;
using publishtest::FtpOptions;
using publishtest::FtpServer;
using publishtest::kPassword;
using publishtest::kUser;
using publishtest::PrivateAuthority;
using publishtest::readFile;
using Progress = std::vector<std::pair<int32_t, int32_t>>;

constexpr int32_t kBlock = 255;

// Every byte value, over and over.
std::string patternBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The progress a block transfer of `total` bytes raises: after each block,
// then the total twice.
Progress expectedProgress(int32_t total) {
    Progress p;
    for (int32_t done = 0; done < total;) {
        done = std::min(done + kBlock, total);
        p.emplace_back(done, total);
    }
    p.emplace_back(total, total);
    p.emplace_back(total, total);
    return p;
}

// The process's zone for as long as this lives.
class Zone {
public:
    explicit Zone(const char* tz) : tz_("TZ", tz) { ::tzset(); }

private:
    // Destroyed after the variable is put back, so the old zone counts again.
    struct Reread {
        ~Reread() { ::tzset(); }
    } reread_;
    tktest::ScopedEnv tz_;
};

class FtpClient : public publishtest::PublishPool {
protected:
    void SetUp() override {
        PublishPool::SetUp();
        fs::create_directory(Root() / "site");
    }
    void TearDown() override {
        server_.reset();
        PublishPool::TearDown();
    }
    void Serve(const FtpOptions& options = {}) {
        server_.reset();
        server_ = std::make_unique<FtpServer>(Root(), options);
    }
    // A client with its events recorded.
    std::unique_ptr<clsFTP> Client() {
        auto ftp = std::make_unique<clsFTP>();
        ftp->FTPError.Connect([this](const std::string& text) { errors_.push_back(text); });
        ftp->FileTransferProgress.Connect([this](int32_t done, int32_t total) { progress_.emplace_back(done, total); });
        ftp->FileListed.Connect([this](const std::string& name) { listed_.push_back(name); });
        return ftp;
    }
    fs::path Root() const { return root_.path(); }
    fs::path Local(const std::string& name) const { return local_.path() / name; }

    tktest::ScratchDir root_{"tk-ftp-root"};
    tktest::ScratchDir local_{"tk-ftp-local"};
    std::unique_ptr<FtpServer> server_;
    std::vector<std::string> errors_;
    std::vector<std::string> listed_;
    Progress progress_;
};

TEST_F(FtpClient, BlockTransfersCarryEveryByteBothWaysWithProgressAfterEachBlock) {
    Serve();
    auto ftp = Client();
    ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
    ASSERT_TRUE(ftp->SetDirectory("site"));
    // Empty, exact multiples of the block, and a remainder; a name with spaces.
    for (const int32_t size : {0, kBlock, 3 * kBlock, 3 * kBlock + 7, 200000}) {
        const std::string bytes = patternBytes(static_cast<size_t>(size));
        const std::string remote = "file " + std::to_string(size) + ".bin";
        writeFile(Local("up.bin"), bytes);
        progress_.clear();
        ASSERT_TRUE(ftp->UploadFile(" " + Local("up.bin").string() + " ", remote)) << size;
        EXPECT_EQ(readFile(Root() / "site" / remote), bytes) << size;
        EXPECT_EQ(progress_, expectedProgress(size)) << size;
        progress_.clear();
        writeFile(Local("down.bin"), "an older, longer local file than any of the remote ones");
        if (size == 0) {
            // Nothing to fetch: the old local file stays.
            EXPECT_FALSE(ftp->DownloadFile(Local("down.bin").string(), remote));
            EXPECT_TRUE(progress_.empty());
            continue;
        }
        ASSERT_TRUE(ftp->DownloadFile(Local("down.bin").string(), remote)) << size;
        EXPECT_EQ(readFile(Local("down.bin")), bytes) << size;
        EXPECT_EQ(progress_, expectedProgress(size)) << size;
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // The connection serves other calls after the transfers.
    EXPECT_EQ(ftp->GetFileSize("file 765.bin"), 3 * kBlock);
}

TEST_F(FtpClient, BlockTransferFailuresAreReportedOnceAndSilentWithoutAConnection) {
    Serve();
    auto ftp = Client();
    writeFile(Local("page.htm"), "page");
    // Not connected, or a blank name: false, no event.
    EXPECT_FALSE(ftp->UploadFile(Local("page.htm").string(), "page.htm"));
    EXPECT_FALSE(ftp->DownloadFile(Local("x").string(), "page.htm"));
    EXPECT_EQ(ftp->GetFileSize("page.htm"), 0);
    ftp->EnumFiles("*");
    ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
    EXPECT_FALSE(ftp->UploadFile("  ", "page.htm"));
    EXPECT_FALSE(ftp->DownloadFile(Local("x").string(), " "));
    EXPECT_TRUE(errors_.empty());

    struct Case {
        std::function<bool()> call;
        std::string shownStart;
    };
    const Case cases[] = {
        // The server's refusal alone.
        {[&] { return ftp->UploadFile(Local("page.htm").string(), "/nosuch/page.htm"); }, "550 "},
        {[&] { return ftp->UploadFile(Local("missing.htm").string(), "page.htm"); },
         "FtpOpenFile:PutFile error code: 2 Message: "},
        // A missing remote file has no size: no event, nothing fetched.
        {[&] { return ftp->DownloadFile(Local("x").string(), "/site/missing.htm"); }, ""},
    };
    for (const auto& c : cases) {
        errors_.clear();
        progress_.clear();
        EXPECT_FALSE(c.call()) << c.shownStart;
        if (c.shownStart.empty()) {
            EXPECT_TRUE(errors_.empty()) << errors_.front();
        } else {
            ASSERT_EQ(errors_.size(), 1U) << c.shownStart;
            EXPECT_EQ(errors_[0].rfind(c.shownStart, 0), 0U) << errors_[0];
            EXPECT_EQ(ftp->GetLastErrorMessage(), errors_[0]);
        }
        EXPECT_TRUE(progress_.empty());
    }
    EXPECT_FALSE(fs::exists(Local("x")));
    EXPECT_TRUE(fs::is_empty(Root() / "site"));
}

TEST_F(FtpClient, SizesAndTheListingWithItsAttributesDatesAndAccessors) {
    const Zone zone("UTC-2");  // two hours east of UTC, all year
    Serve();
    writeFile(Root() / "site" / "a b.htm", "0123456789");
    writeFile(Root() / "site" / "c.txt", "x");
    fs::create_directory(Root() / "site" / "sub");
    // 2023-09-10 12:34:56 UTC.
    const auto written = std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1694349296}});
    fs::last_write_time(Root() / "site" / "a b.htm", written);
    auto ftp = Client();
    ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
    ASSERT_TRUE(ftp->SetDirectory("/site"));

    EXPECT_EQ(ftp->GetFileSize("a b.htm"), 10);  // the space matches as any character
    EXPECT_EQ(ftp->GetFileSize("/site/c.txt"), 1);
    EXPECT_EQ(ftp->GetFileSize("missing.htm"), -1);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(ftp->GetFileSize("/nosuch/x.htm"), -2);
    EXPECT_EQ(errors_.size(), 1U);
    errors_.clear();

    ftp->EnumFiles("*.*");
    ASSERT_EQ(ftp->FileCount(), 3);
    std::vector<std::string> names;
    for (int32_t i = 1; i <= ftp->FileCount(); ++i) names.push_back(ftp->FileName(i));
    EXPECT_EQ(listed_, names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a b.htm", "c.txt", "sub"}));
    EXPECT_EQ(ftp->FileName(0), "");
    EXPECT_EQ(ftp->FileName(ftp->FileCount() + 1), "");
    // Looked up trimmed and without regard to case.
    EXPECT_EQ(ftp->FileSize(" A B.HTM "), 10);
    EXPECT_TRUE(ftp->Normal("a b.htm"));
    EXPECT_FALSE(ftp->Directory("a b.htm"));
    EXPECT_FALSE(ftp->ReadOnly("a b.htm"));
    EXPECT_TRUE(ftp->Directory("sub"));
    EXPECT_FALSE(ftp->Normal("sub"));
    // The file's time in the local zone.
    const vb::Date local = vb::Date(vb::DateSerial(2023, 9, 10).serial + vb::TimeSerial(14, 34, 56).serial);
    EXPECT_NEAR(ftp->LastWriteTime("a b.htm").serial, local.serial, 1e-6);
    EXPECT_NEAR(ftp->LastAccessTime("a b.htm").serial, local.serial, 1e-6);
    EXPECT_NEAR(ftp->CreationTime("a b.htm").serial, local.serial, 1e-6);
    // Not in the table.
    EXPECT_FALSE(ftp->Normal("missing"));
    EXPECT_EQ(ftp->FileSize("missing"), 0);
    EXPECT_EQ(ftp->LastWriteTime("missing"), vb::Date(0.0));

    listed_.clear();
    ftp->EnumFiles("*.HTM");
    EXPECT_EQ(listed_, std::vector<std::string>{"a b.htm"});
    ftp->EnumFiles("none*");
    EXPECT_EQ(ftp->FileCount(), 0);
    EXPECT_TRUE(errors_.empty());
    ftp->EnumFiles("/nosuch/*");
    EXPECT_EQ(errors_.size(), 1U);
}

// A server without the machine listing, which refuses it as an unknown
// command or as one not implemented, is read from its plain one.
TEST_F(FtpClient, AServerWithoutMachineListingIsListedFromItsPlainListing) {
    const Zone zone("UTC0");
    writeFile(Root() / "site" / "a b.htm", "0123456789");
    writeFile(Root() / "site" / "c.txt", "x");
    fs::create_directory(Root() / "site" / "sub");
    fs::last_write_time(Root() / "site" / "a b.htm",
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1694349296}}));
    for (const int refusal : {500, 502}) {
        SCOPED_TRACE(refusal);
        FtpOptions options;
        options.machineListing = false;
        options.machineListingRefusal = refusal;
        Serve(options);
        errors_.clear();
        auto ftp = Client();
        ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
        ASSERT_TRUE(ftp->SetDirectory("site"));
        EXPECT_EQ(ftp->GetFileSize("a b.htm"), 10);
        EXPECT_EQ(ftp->GetFileSize("missing.htm"), -1);
        ftp->EnumFiles("*");
        EXPECT_EQ(ftp->FileCount(), 3);
        EXPECT_TRUE(ftp->Directory("sub"));
        EXPECT_TRUE(ftp->Normal("c.txt"));
        EXPECT_EQ(ftp->FileSize("c.txt"), 1);
        // A date older than half a year is listed without its time.
        const vb::Date written = ftp->LastWriteTime("a b.htm");
        EXPECT_EQ(vb::Year(written), 2023);
        EXPECT_EQ(vb::Month(written), 9);
        EXPECT_EQ(vb::Day(written), 10);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        // And downloads, which need the size, work there too.
        fs::remove(Local("back.htm"));
        ASSERT_TRUE(ftp->DownloadFile(Local("back.htm").string(), "a b.htm"));
        EXPECT_EQ(readFile(Local("back.htm")), "0123456789");
    }
}

TEST_F(FtpClient, TlsWithAPrivateAuthorityOnBothChannelsAndOneMessageWhenUntrusted) {
    const PrivateAuthority authority;
    FtpOptions options = authority.server();
    options.log = (local_.path() / "commands.log").string();
    Serve(options);
    {
        const CertFile trusted(authority.authority());
        clsWeb web;
        EXPECT_TRUE(web.TestFTP("127.0.0.1", kUser, kPassword, "site")) << web.TestFailure();
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(readFile(Root() / "site" / "pkwTest.htm"), "<html><body>PKW Test File</body></html>\r\n");
        auto ftp = Client();
        ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
        const std::string bytes = patternBytes(3000);
        writeFile(Local("page.htm"), bytes);
        EXPECT_TRUE(ftp->UploadFile(Local("page.htm").string(), "/site/tls.htm"));
        EXPECT_EQ(readFile(Root() / "site" / "tls.htm"), bytes);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
    // The server demands TLS on the data channel too: these went protected.
    const std::string commands = readFile(options.log);
    EXPECT_NE(commands.find("AUTH\n"), std::string::npos);
    EXPECT_NE(commands.find("PROT\n"), std::string::npos);

    const CertFile untrusted("");
    ClearMessages();
    const size_t seen = readFile(options.log).size();
    clsWeb web;
    EXPECT_FALSE(web.TestFTP("127.0.0.1", kUser, kPassword, "site"));
    EXPECT_TRUE(web.FailureExplained());
    // The test itself shows nothing: its caller shows this account alone.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const std::string shown = web.TestFailure();
    EXPECT_EQ(shown.rfind("The certificate of 127.0.0.1 could not be verified (", 0), 0U) << shown;
    EXPECT_EQ(readFile(options.log).substr(seen).find("PASS"), std::string::npos);
}

// A program folder without its sockets library cannot read the trusted
// authorities: the account names the library, not SSL_CERT_FILE, which is
// set and good, and no password goes out.
TEST_F(FtpClient, WithoutTheSocketsLibraryTheFailureNamesIt) {
    const PrivateAuthority authority;
    FtpOptions options = authority.server();
    options.log = (local_.path() / "commands.log").string();
    Serve(options);
    const CertFile trusted(authority.authority());
    const tktest::OwnLibrariesFrom missing;
    auto ftp = Client();
    EXPECT_FALSE(ftp->Connect("127.0.0.1", kUser, kPassword));
    EXPECT_TRUE(ftp->ConnectFailureExplained());
    ASSERT_EQ(errors_.size(), 1U);
    EXPECT_NE(errors_[0].find("libtk_sockets.so"), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0].find("SSL_CERT_FILE"), std::string::npos) << errors_[0];
    EXPECT_EQ(errors_[0].rfind("The certificate of 127.0.0.1 could not be checked (", 0), 0U) << errors_[0];
    EXPECT_EQ(readFile(options.log).find("PASS"), std::string::npos);
}

// A server that resets every data connection as the client starts to secure
// it, whether the client does so before its transfer command (as Debian 12's
// libcurl does) or after the server's go-ahead (as Debian 13's does). Every
// transfer is said in words naming the server, in the test, in a publishing
// run's one message and in the client's calls; the pages it had stay; and
// each call after a drop goes out on a fresh control connection, so no later
// reply is read out of step.
TEST_F(FtpClient, ADataConnectionTheServerClosesBeforeTheTransferIsSaidInWords) {
    const PrivateAuthority authority;
    FtpOptions options = authority.server();
    options.resetDataTls = true;
    Serve(options);
    const CertFile trusted(authority.authority());
    const std::string closed = "The FTP server 127.0.0.1 closed the data connection before the transfer began.";
    const fs::path site = Root() / "site";
    writeFile(site / "pkwTest.htm", "old test page");
    writeFile(site / "pkwHome.htm", "old home page");
    {
        clsWeb web;
        EXPECT_FALSE(web.TestFTP("127.0.0.1", kUser, kPassword, "site"));
        EXPECT_EQ(web.TestFailure(), "Unable to upload the pkwTest.htm file\r\n\r\n" + closed);
    }
    {
        clsWeb web;
        ASSERT_TRUE(web.OpenFTP("127.0.0.1", kUser, kPassword, "site"));
        web.WebHomePage(Week(1), {.WeekStandings = true});
    }
    const std::string week = clsWeb::PageName("pkwWeek", Week(1));
    ASSERT_EQ(Messages().size(), 1U) << vb::Join(Messages(), " | ");
    EXPECT_EQ(Messages()[0],
              "Pickwarden: Unable to FTP the " + week + ", pkwHome.htm files to the FTP Server.\r\n\r\n" + closed);
    EXPECT_EQ(readFile(site / "pkwTest.htm"), "old test page");
    EXPECT_EQ(readFile(site / "pkwHome.htm"), "old home page");

    auto ftp = Client();
    ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
    writeFile(Local("page.htm"), patternBytes(600));
    writeFile(Local("back.htm"), "old local file");
    using Call = std::function<bool()>;
    const std::pair<const char*, Call> calls[] = {
        {"whole put", [&] { return ftp->SimpleFTPPutFile(Local("page.htm").string(), "/site/a.htm"); }},
        {"whole put again", [&] { return ftp->SimpleFTPPutFile(Local("page.htm").string(), "/site/b.htm"); }},
        {"block upload", [&] { return ftp->UploadFile(Local("page.htm").string(), "/site/c.htm"); }},
        {"whole get", [&] { return ftp->SimpleFTPGetFile(Local("back.htm").string(), "/site/pkwHome.htm"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        errors_.clear();
        EXPECT_FALSE(call());
        ASSERT_EQ(errors_.size(), 1U) << vb::Join(errors_, " | ");
        EXPECT_EQ(errors_[0], closed);
        EXPECT_EQ(ftp->GetLastErrorMessage(), closed);
    }
    for (const char* name : {"a.htm", "b.htm"}) EXPECT_FALSE(fs::exists(site / name)) << name;
    EXPECT_EQ(readFile(Local("back.htm")), "old local file");
    errors_.clear();
    EXPECT_TRUE(ftp->SetDirectory("/site")) << vb::Join(errors_, " | ");
    EXPECT_EQ(ftp->GetDirectory(), "/site");
}

// pyftpdlib's own TLS handler closes a data connection only when the client
// secures it before its transfer command. Whichever order this libcurl
// takes, each transfer is either refused in the same words, leaving the old
// page, or made whole: never cut, never said as an internal error.
TEST_F(FtpClient, AServerThatClosesOnlyEarlySecuredDataConnectionsIsServedOrRefusedInWords) {
    const PrivateAuthority authority;
    FtpOptions options = authority.server();
    options.dropEarlyTls = true;
    Serve(options);
    const CertFile trusted(authority.authority());
    const std::string closed = "The FTP server 127.0.0.1 closed the data connection before the transfer began.";
    const fs::path site = Root() / "site";
    auto ftp = Client();
    ASSERT_TRUE(ftp->Connect("127.0.0.1", kUser, kPassword));
    writeFile(Local("page.htm"), patternBytes(600));
    for (const char* name : {"a.htm", "b.htm"}) {
        SCOPED_TRACE(name);
        writeFile(site / name, "old page");
        errors_.clear();
        if (ftp->SimpleFTPPutFile(Local("page.htm").string(), std::string("/site/") + name)) {
            EXPECT_TRUE(errors_.empty()) << vb::Join(errors_, " | ");
            EXPECT_EQ(readFile(site / name), patternBytes(600));
        } else {
            EXPECT_EQ(errors_, std::vector<std::string>{closed});
            EXPECT_EQ(readFile(site / name), "old page");
        }
    }
    errors_.clear();
    EXPECT_TRUE(ftp->SetDirectory("/site")) << vb::Join(errors_, " | ");
}

// A port written after the host is the one the client reaches, in the
// client and in the settings' test; an address the program cannot use is
// refused in words naming it, and nothing of it reaches a server, not even
// the parts that would make another address of it.
TEST_F(FtpClient, AnAddressWithAPortReachesThatPortAndAnUnusableOneIsRefusedInWords) {
    FtpOptions options;
    options.log = (local_.path() / "commands.log").string();
    Serve(options);
    const std::string port = std::to_string(server_->port());
    publishtest::RefuseStandardPort();  // port 21 leads nowhere now
    writeFile(Local("page.htm"), "page");
    {
        auto ftp = Client();
        ASSERT_TRUE(ftp->Connect("127.0.0.1:" + port, kUser, kPassword)) << vb::Join(errors_, " | ");
        EXPECT_TRUE(ftp->SimpleFTPPutFile(Local("page.htm").string(), "/site/page.htm"));
        EXPECT_EQ(readFile(Root() / "site" / "page.htm"), "page");
        clsWeb web;
        EXPECT_TRUE(web.TestFTP("127.0.0.1:" + port, kUser, kPassword, "site")) << web.TestFailure();
        EXPECT_TRUE(fs::exists(Root() / "site" / "pkwTest.htm"));
        // Without the port, port 21.
        EXPECT_FALSE(Client()->Connect("127.0.0.1", kUser, kPassword));
    }

    const struct {
        const char* text;
        const char* host;
        uint16_t port;
    } usable[] = {
        {"ftp.example.com", "ftp.example.com", 21},
        {"ftp.example.com:2121", "ftp.example.com", 2121},
        {"10.0.0.1:00021", "10.0.0.1", 21},
        {"[2001:db8::1]:65535", "2001:db8::1", 65535},
        {"[::1]", "::1", 21},
        {"2001:db8::1", "2001:db8::1", 21},
    };
    for (const auto& c : usable) {
        clsFTP::Address parsed;
        ASSERT_TRUE(clsFTP::ParseAddress(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.Host, c.host) << c.text;
        EXPECT_EQ(parsed.Port, c.port) << c.text;
    }

    const std::string at = "127.0.0.1:" + port;
    const std::string unusable[] = {
        "",
        "127.0.0.1:",
        "127.0.0.1:0",
        "127.0.0.1:65536",
        "127.0.0.1:99999999999",
        "127.0.0.1:+" + port,
        "127.0.0.1: " + port,
        "127.0.0.1:" + port + "x",
        "127.0.0.1 ",
        "ftp://" + at,
        "ftp://127.0.0.1",
        at + "/site",
        "127.0.0.1/site",
        kUser + std::string("@") + at,
        "127.0.0.1#:" + port,
        "127.0.0.1?:" + port,
        "127.0.0.1\r\nPORT:" + port,
        "127.0.0.1%0d:" + port,
        "127.0.0.1:" + port + ":21",
        "127..0.1:" + port,
        "[127.0.0.1]:" + port,
        "[::1",
        "[::1]" + port,
        "::1::2",
    };
    for (const auto& address : unusable) {
        SCOPED_TRACE(address);
        errors_.clear();
        auto ftp = Client();
        EXPECT_FALSE(ftp->Connect(address, kUser, kPassword));
        EXPECT_TRUE(ftp->ConnectFailureExplained());
        const std::string refusal = "The FTP address \"" + address +
                                    "\" is not one the program can use. Give the server's name or IP address "
                                    "alone, or followed by a colon and a port from 1 to 65535 (as in "
                                    "ftp.example.com:2121).";
        EXPECT_EQ(errors_, std::vector<std::string>{refusal});
        EXPECT_EQ(ftp->ConnectFailureReason(), refusal);
    }
    clsWeb web;
    EXPECT_FALSE(web.TestFTP("ftp://" + at, kUser, kPassword, "site"));
    EXPECT_TRUE(web.FailureExplained());
    EXPECT_EQ(web.TestFailure().rfind("The FTP address \"ftp://" + at + "\" is not one", 0), 0U) << web.TestFailure();
    // Only the two good logins above reached the server.
    const std::string commands = readFile(options.log);
    size_t logins = 0;
    for (size_t i = commands.find("USER\n"); i != std::string::npos; i = commands.find("USER\n", i + 1)) ++logins;
    EXPECT_EQ(logins, 2U) << commands;
}

TEST_F(FtpClient, NoPasswordInClearUnlessTheSettingAllowsIt) {
    FtpOptions options;
    options.log = (local_.path() / "commands.log").string();
    options.allowClearText = false;
    Serve(options);
    auto ftp = Client();
    EXPECT_FALSE(ftp->Connect("127.0.0.1", kUser, kPassword));
    EXPECT_TRUE(ftp->ConnectFailureExplained());
    ASSERT_EQ(errors_.size(), 1U);
    EXPECT_EQ(errors_[0],
              "The FTP server 127.0.0.1 offers no encryption, so the password was not sent. To send it in clear "
              "anyway, set ClearTextLogin=1 in the [FTP] section of pkw.ini.");
    EXPECT_EQ(readFile(options.log).find("PASS"), std::string::npos) << readFile(options.log);

    modBase::WriteIniValue(modBase::ProgramIni::FTP::ClearTextLogin, "1", modBase::ProgramIniPath);
    auto allowed = Client();
    EXPECT_TRUE(allowed->Connect("127.0.0.1", kUser, kPassword));
    EXPECT_NE(readFile(options.log).find("PASS"), std::string::npos);
}

}  // namespace
