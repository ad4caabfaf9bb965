#pragma once
// Where tests find the built program folder and where they may leave files
// (PNG sheets for a person to look at, scratch pools).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tktest {

inline std::filesystem::path envPath(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return std::filesystem::path(v && *v ? v : fallback);
}

// The folder holding the program, libPewterkit.so and the files beside it.
#ifndef TK_DEFAULT_BIN_DIR
#define TK_DEFAULT_BIN_DIR "bin"
#endif
#ifndef TK_DEFAULT_SOURCE_DIR
#define TK_DEFAULT_SOURCE_DIR "."
#endif
#ifndef TK_DEFAULT_TEST_OUT
#define TK_DEFAULT_TEST_OUT "test-output"
#endif
inline std::filesystem::path binDir() { return envPath("TK_BIN_DIR", TK_DEFAULT_BIN_DIR); }
// The source tree, for fixtures under tests/fixtures and resources/.
inline std::filesystem::path sourceDir() { return envPath("TK_SOURCE_DIR", TK_DEFAULT_SOURCE_DIR); }
// Files a person may want to look at after the run (screenshots, sheets).
inline std::filesystem::path outputDir() {
    auto p = envPath("TK_TEST_OUT", TK_DEFAULT_TEST_OUT);
    std::filesystem::create_directories(p);
    return p;
}

// A fresh private scratch folder for one test, removed when it goes out of scope.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag = "tk") {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Why another account (one that owns none of the folders on the way to
// `path` and is in none of their groups) cannot reach it: the first folder it
// may not pass, or empty when it can. A test that runs a copy as another
// account in a scratch folder skips with it where the temporary folder is
// private (a TMPDIR of 0700, as many desktops set).
inline std::string otherAccountsKeptOut(const std::filesystem::path& path) {
    std::filesystem::path closed;
    for (auto p = std::filesystem::absolute(path).parent_path(); !p.empty(); p = p.parent_path()) {
        struct stat st{};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) closed = p;
        if (p == p.root_path()) break;
    }
    if (closed.empty()) return {};
    return "another account may not pass " + closed.string() +
           " on the way to the test's scratch folder (a private temporary folder: TMPDIR)";
}

}  // namespace tktest
