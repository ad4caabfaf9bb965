// A 1 MB file uploaded through the FTP client's block transfer to a real FTP
// server on 127.0.0.1 (pyftpdlib), against curl -T of the same file to the
// same server in the same run, rounds interleaved. Each side is a whole
// session: log in, send the file, log out (curl also starts its process).
// The program prints both medians, the upload alone, and a verdict, and
// exits 1 when the client takes more than twice curl's time.
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/Verdict.h"
#include "core/modBase.h"
#include "platform/net/TestHooks.h"
#include "publish/clsFTP.h"
#include "tests/platform/dao/ChildProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileBytes = 1024 * 1024;
constexpr int kRounds = 7;
constexpr double kLimitRatio = 2.0;
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pass";

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// curl -T of the file, quietly; false when it fails.
bool CurlUpload(const fs::path& file, int32_t port) {
    const std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/curl.bin";
    const std::string login = std::string(kUser) + ":" + kPassword;
    std::vector<std::string> args = {"curl", "-s", "-S", "-T", file.string(), "--user", login, url};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("tk-bench-ftp-" + std::to_string(::getpid()));
    fs::create_directories(dir / "root");
    const fs::path file = dir / "upload.bin";
    {
        std::mt19937 random(7);
        std::string bytes(kFileBytes, '\0');
        for (auto& c : bytes) c = static_cast<char>(random() & 0xFF);
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The server offers no TLS, as curl's plain upload expects.
    modBase::ProgramIniPath = (dir / "pkw.ini").string();
    modBase::WriteIniValue(modBase::ProgramIni::FTP::ClearTextLogin, "1", modBase::ProgramIniPath);
    int32_t port = 0;
    {
        daotest::ChildProcess server({"/usr/bin/python3", std::string(TK_SOURCE_DIR) + "/tests/publish/ftp_server.py",
                                      (dir / "root").string(), kUser, kPassword});
        const std::string line = server.ReadLine(30000);
        if (line.rfind("PORT ", 0) == 0) port = std::stoi(line.substr(5));
        if (!tkbench::Require("the FTP server started", port != 0)) return tkbench::Finish();
        net::testhooks::MapPort(21, port);

        std::vector<double> client, uploadOnly, curl;
        bool ok = true;
        for (int round = 0; round < kRounds && ok; ++round) {
            const auto start = Clock::now();
            clsFTP ftp;
            ok = ftp.Connect("127.0.0.1", kUser, kPassword);
            const auto connected = Clock::now();
            ok = ok && ftp.UploadFile(file.string(), "client.bin");
            const auto uploaded = Clock::now();
            ftp.Disconnect();
            client.push_back(Millis(Clock::now() - start));
            uploadOnly.push_back(Millis(uploaded - connected));

            const auto curlStart = Clock::now();
            ok = ok && CurlUpload(file, port);
            curl.push_back(Millis(Clock::now() - curlStart));
        }
        const std::string sent = ReadAll(file);
        if (!tkbench::Require("every upload arrived unchanged", ok && ReadAll(dir / "root" / "client.bin") == sent &&
                                                                    ReadAll(dir / "root" / "curl.bin") == sent)) {
            fs::remove_all(dir);
            return tkbench::Finish();
        }
        const double ours = tkbench::Median(client);
        const double theirs = tkbench::Median(curl);
        const double ratio = ours / theirs;
        std::printf("UploadFile 1 MB, whole session: %.1f ms (the upload alone %.1f ms); curl -T: %.1f ms\n", ours,
                    tkbench::Median(uploadOnly), theirs);
        fs::remove_all(dir);
        tkbench::Check("upload against curl -T", ratio, kLimitRatio, "x");
        return tkbench::Finish();
    }
}
