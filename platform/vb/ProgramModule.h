#pragma once
// A shared library of the program's own that sits beside the program and is
// mapped only when a feature first needs it, so that the libraries it pulls
// in (the network stack, the print system) are not loaded and relocated at
// every start by users who never use that feature.
#include <string>

namespace vb {

// The entry point `entry` of the module `fileName`, loaded once and kept for
// the rest of the run; nullptr when it cannot be loaded, with `why` saying
// what the loader said. The module is looked for in the folder named by
// TK_MODULE_DIR (set by the build's test suites, which do not sit beside the
// program), then in the program's own folder; a module already in the
// process (linked with it) is taken as it is.
void* LoadProgramModule(const std::string& fileName, const char* entry, std::string& why);

// The interface table `Api` a module's entry point (an extern "C" function
// taking nothing) answers; nullptr as above.
template <class Api>
const Api* LoadProgramModuleApi(const std::string& fileName, const char* entry, std::string& why) {
    using Entry = const Api* (*)();
    auto found = reinterpret_cast<Entry>(LoadProgramModule(fileName, entry, why));
    return found ? found() : nullptr;
}

}  // namespace vb
