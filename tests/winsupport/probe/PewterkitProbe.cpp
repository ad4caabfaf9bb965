// A host that sits in a program folder: it finds libPewterkit.so through the
// registry file beside itself, as the program does, creates every class the
// library serves and prints the library file each object came from
// ("<class> <path>"), or "<class> error <number> <description>" and stops
// creating. Last it prints "mapped <path>" for every library file of that
// name in its memory.
#include <QApplication>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "platform/com/Server.h"
#include "platform/vb/Error.h"
#include "tests/winsupport/LibraryClasses.h"

namespace {

constexpr const char* kLibraryFileName = "libPewterkit.so";

// The module holding an object's code: the file its first table of methods lies in.
std::string LibraryOf(const com::Ptr<com::IUnknown>& object) {
    const void* methods = *reinterpret_cast<void* const*>(object.Get());
    return com::ModulePathOf(methods);
}

void PrintMappedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(kLibraryFileName, slash) != std::string::npos)
            paths.insert(line.substr(slash));
    }
    for (const auto& path : paths) std::printf("mapped %s\n", path.c_str());
}

// True when every class was created.
bool CreateEveryClass() {
    for (const auto& [clsid, name] : pktest::kLibraryClasses) {
        try {
            const auto object = com::CreateObjectRaw(clsid, com::IID_IUnknown);
            std::printf("%s %s\n", name, LibraryOf(object).c_str());
        } catch (const vb::Error& e) {
            std::printf("%s error %d %s\n", name, e.Number(), e.Description().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool created = CreateEveryClass();
    PrintMappedLibraries();
    return created ? 0 : 1;
}
