// Builds pkwPack.dat, the ready-made pool with the season's schedule that the
// first-run setup copies for a new pool manager.
//
//   tk_pack_builder <output pkwPack.dat> <schema script> <season folder>
//
// The pool is built under a private temporary name beside the output and
// renamed over it only when complete, so a failed build never leaves a
// half-filled pack (an older pack stays as it was).
#include <cstdio>
#include <exception>
#include <string>

#include "platform/vb/Error.h"
#include "tools/SeasonPack.h"

namespace {

constexpr int kExpectedArguments = 4;

}  // namespace

int main(int argc, char** argv) {
    if (argc != kExpectedArguments) {
        std::fprintf(stderr, "usage: %s <output pkwPack.dat> <schema script> <season folder>\n", argv[0]);
        return 2;
    }
    try {
        SeasonPack::Options options;
        options.schemaScript = argv[2];
        options.seasonDir = argv[3];
        options.replaceExisting = true;
        options.shipped = true;
        SeasonPack::BuildPool(argv[1], options);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pkwPack.dat: %s\n", vb::ErrorMessage(vb::FromException(e)).c_str());
    }
    return 1;
}
