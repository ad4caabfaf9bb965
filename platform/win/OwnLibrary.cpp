#include "platform/win/OwnLibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/win/TestHooks.h"

namespace win {

namespace {

// The folder the libraries are taken from instead of the run path ("" for
// the run path).
std::string& TakenFrom() {
    static std::string folder;
    return folder;
}

// What the loader opens for `fileName`: the name alone, found through the
// run path, or the file in the folder a test named.
std::string LoadPath(const char* fileName) {
    const std::string& folder = TakenFrom();
    return folder.empty() ? std::string(fileName) : folder + "/" + fileName;
}

// A table asked for, or why it could not be had.
struct Loaded {
    const void* table = nullptr;
    std::string failure;
};

}  // namespace

void* OwnLibraryEntry(const char* fileName, const char* entry, std::string& why) {
    // Found through the run path of the program that asks; a library opened
    // before is handed back as it is.
    const std::string path = LoadPath(fileName);
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = ::dlerror();
        why = text ? text : path + " could not be loaded";
        // The loader's words name the file for most failures; where they do
        // not, the reason still says which library it was.
        if (why.find(fileName) == std::string::npos) why = path + ": " + why;
        return nullptr;
    }
    void* address = ::dlsym(library, entry);
    if (!address) why = path + " has no entry point " + entry;
    return address;
}

namespace detail {

const void* OwnLibraryTable(const char* fileName, const char* entry, TableCall call, std::string& why) {
    static std::mutex guard;
    // Kept for the run, as the libraries themselves are.
    static auto* const tables = new std::map<std::pair<std::string, std::string>, Loaded>;
    const std::lock_guard lock(guard);
    auto key = std::make_pair(LoadPath(fileName), std::string(entry));
    auto found = tables->find(key);
    if (found == tables->end()) {
        Loaded loaded;
        if (void* address = OwnLibraryEntry(fileName, entry, loaded.failure)) {
            loaded.table = call(address);
            if (!loaded.table)
                loaded.failure = "the entry point " + std::string(entry) + " of " + key.first + " handed out no table";
        }
        found = tables->emplace(std::move(key), std::move(loaded)).first;
    }
    if (!found->second.table) why = found->second.failure;
    return found->second.table;
}

}  // namespace detail

namespace testhooks {

void TakeOwnLibrariesFrom(const std::string& folder) { TakenFrom() = folder; }

}  // namespace testhooks

}  // namespace win
