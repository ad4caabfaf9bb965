/*
 * Looks up a named entry symbol, first among the symbols already in the process and otherwise in a
 * shared library found in one of the candidate folders. The outcome is cached per file name under
 * a mutex, so the first call for a file decides its entry or failure reason for the rest of the
 * run.
 */
#include "platform/vb/ProgramModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace vb {

namespace {

struct Loaded {
    void* entry = nullptr;
    std::string why;
};

std::vector<std::filesystem::path> folders() {
    std::vector<std::filesystem::path> found;
    if (const char* dir = std::getenv("TK_MODULE_DIR"); dir && *dir) found.emplace_back(dir);
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) found.push_back(program.parent_path());
    return found;
}

Loaded load(const std::string& fileName, const char* entry) {
    Loaded l;
    // RTLD_DEFAULT searches what is already loaded, so a module linked into the program wins
    // before any file is opened.
    if ((l.entry = ::dlsym(RTLD_DEFAULT, entry))) return l;
    for (const auto& folder : folders()) {
        const auto path = folder / fileName;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // RTLD_NOW resolves every symbol at once, so a missing dependency fails here, not at first
        // use.
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* text = ::dlerror();
            l.why = text ? text : path.string() + " could not be loaded";
            return l;
        }
        if (!(l.entry = ::dlsym(library, entry))) l.why = path.string() + " has no " + entry;
        // The first folder holding the file decides the outcome; later folders are not tried.
        return l;
    }
    l.why = fileName + " was not found beside the program";
    return l;
}

}  // namespace

void* LoadProgramModule(const std::string& fileName, const char* entry, std::string& why) {
    static std::mutex guard;
    static std::map<std::string, Loaded> modules;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = modules.find(fileName);
    // A failed load is cached too, so it is never retried.
    if (it == modules.end()) it = modules.emplace(fileName, load(fileName, entry)).first;
    if (!it->second.entry) why = it->second.why;
    return it->second.entry;
}

}  // namespace vb
