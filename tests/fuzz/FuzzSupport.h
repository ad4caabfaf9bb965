#pragma once
// What the fuzz targets share: a private scratch folder for targets that must
// go through a file, and the one rule for exceptions. A vb::Error is an
// answer the runtime may give to bad input; anything else escaping a target
// is a fault, and libFuzzer reports an uncaught exception as a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/vb/Error.h"

namespace fuzz {

// A folder of this process's own under the temporary folder, made once.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/tk-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data())) std::abort();
        return templ;
    }();
    return folder;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::abort();
    return path;
}

// Runs `f`, accepting a vb::Error as the runtime's answer.
template <typename F>
void AllowingVbErrors(F&& f) {
    try {
        f();
    } catch (const vb::Error&) {}
}

// A property the target checks failed: report it as a crash with its reason.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

}  // namespace fuzz
