#include "platform/win/OwnLibrary.h"

#include <dlfcn.h>

namespace win {

void* OwnLibraryEntry(const char* fileName, const char* entry, std::string& why) {
    // Found through the run path of the program that asks; a library opened
    // before is handed back as it is.
    void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = ::dlerror();
        why = text ? text : std::string(fileName) + " could not be loaded";
        return nullptr;
    }
    void* address = ::dlsym(library, entry);
    if (!address) why = std::string(fileName) + " has no " + entry;
    return address;
}

}  // namespace win
