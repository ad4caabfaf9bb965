// Registers (or with /u unregisters) an in-process server in our registry
// file: loads the library and calls its register entry point.
//   tkregsvr [/u] <library.so>
// The registry file is $TK_REGISTRY_FILE or the default (see com::Registry).
#include <cstdio>
#include <cstring>

#include "platform/com/Server.h"

int main(int argc, char** argv) {
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "/u") == 0 || std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else
            library = argv[i];
    }
    if (!library) {
        std::fprintf(stderr, "usage: tkregsvr [/u] <library.so>\n");
        return 2;
    }
    const com::HRESULT hr = com::RegisterServer(library, unregister);
    if (com::Failed(hr)) {
        std::fprintf(stderr, "tkregsvr: %s of %s failed (0x%08X) %s\n", unregister ? "unregistering" : "registering",
                     library, static_cast<unsigned>(hr), com::LastLoadError().c_str());
        return 1;
    }
    std::printf("tkregsvr: %s %s in %s\n", unregister ? "unregistered" : "registered", library,
                com::Registry::DefaultPath().c_str());
    return 0;
}
