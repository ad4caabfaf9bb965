// Builds pkwPack.dat, the ready-made pool with the season's schedule that the
// first-run setup copies for a new pool manager.
//
//   tk_pack_builder <output pkwPack.dat> <schema script> <season folder>
//
// The pool is built under a temporary name beside the output and renamed over
// it only when complete, so a failed build never leaves a half-filled pack.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/vb/Error.h"
#include "tools/SeasonPack.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExpectedArguments = 4;

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The files the database layer keeps beside a pool: its presence lock and the
// (empty, once committed) rollback journal.
void removeCompanions(const fs::path& path) {
    removeQuietly(fs::path(path.string() + ".lck"));
    removeQuietly(fs::path(path.string() + "-journal"));
}

void removeWithCompanions(const fs::path& path) {
    removeQuietly(path);
    removeCompanions(path);
}

int build(const fs::path& output, const std::string& script, const std::string& seasonDir) {
    const fs::path temporary = output.string() + ".building";
    removeWithCompanions(temporary);
    SeasonPack::Options options;
    options.schemaScript = script;
    options.seasonDir = seasonDir;
    SeasonPack::BuildPool(temporary.string(), options);
    removeCompanions(temporary);
    removeWithCompanions(output);
    fs::rename(temporary, output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != kExpectedArguments) {
        std::fprintf(stderr, "usage: %s <output pkwPack.dat> <schema script> <season folder>\n", argv[0]);
        return 2;
    }
    try {
        return build(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pkwPack.dat: %s\n", vb::ErrorMessage(vb::FromException(e)).c_str());
    }
    removeWithCompanions(fs::path(std::string(argv[1]) + ".building"));
    return 1;
}
