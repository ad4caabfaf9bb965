/*
 * Turns a class identifier into a live object. The registry file gives the path of the server
 * library, LoadServer opens each path once and keeps its entry points, and the class object
 * returned is cached per class for later creations. Loaded libraries and cached factories live in
 * process-wide maps, and CoFreeUnusedLibraries drops them together. Load failures leave a message
 * in LastError, which CreateObjectRaw folds into the error it throws.
 */
#include "platform/com/Server.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include <map>

namespace com {

namespace {

struct LoadedLibrary {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    // Optional; a library that does not export it is never unloaded.
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Loaded servers by their path; the component model keeps them per process.
std::map<std::string, LoadedLibrary>& Libraries() {
    static std::map<std::string, LoadedLibrary> libs;
    return libs;
}

// Class objects already handed out, by class: creating an object per paint
// must not read the registry file each time. Dropped with their library.
struct CachedFactory {
    // The resolved library path, matched against the keys of Libraries() when unloading.
    std::string library;
    Ptr<IClassFactory> factory;
};
// Keyed by the braced string form of the class identifier.
std::map<std::string, CachedFactory>& Factories() {
    static std::map<std::string, CachedFactory> factories;
    return factories;
}

std::string& LastError() {
    static std::string text;
    return text;
}

void* OpenLibrary(const std::string& path) {
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with the loader's
    // message rather than at a later call. RTLD_LOCAL keeps one server's symbols out of the symbol
    // lookups of other libraries.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = ::dlerror();
        LastError() = why ? why : ("cannot load " + path);
    }
    return h;
}

// The library registered for a class, as a file path; "" when none is.
std::string ServerPath(const Registry& reg, const CLSID& clsid) {
    // A relative recorded path is resolved against the folder of the registry file.
    const auto recorded = reg.Value(ServerKey(clsid));
    return recorded ? reg.ResolvedPath(*recorded).string() : std::string();
}

HRESULT LoadServer(const std::string& path, LoadedLibrary*& out) {
    auto& libs = Libraries();
    // A library already opened under the same path string is reused without another dlopen.
    if (auto it = libs.find(path); it != libs.end()) {
        out = &it->second;
        return S_OK;
    }
    void* h = OpenLibrary(path);
    if (!h) return CO_E_DLLNOTFOUND;
    LoadedLibrary lib;
    lib.handle = h;
    lib.getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(h, kGetClassObjectName));
    lib.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(h, kCanUnloadNowName));
    // Without the class-object entry point, the library is closed and not kept, so the next
    // request tries it again.
    if (!lib.getClassObject) {
        LastError() = path + " has no " + kGetClassObjectName;
        ::dlclose(h);
        return CO_E_ERRORINDLL;
    }
    // Pointers to std::map elements stay valid as other libraries are added.
    out = &libs.emplace(path, lib).first->second;
    return S_OK;
}

}  // namespace

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + clsid.ToString(); }
std::string ServerKey(const CLSID& clsid) { return ClassKey(clsid) + "\\InprocServer32"; }
std::string TypeLibKey(const Guid& libid, std::string_view version) {
    return "TypeLib\\" + libid.ToString() + "\\" + std::string(version);
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A fresh Registry reads the file on every call, which is why CoCreateInstance caches
    // factories.
    const std::string path = ServerPath(Registry(), clsid);
    if (path.empty()) return REGDB_E_CLASSNOTREG;
    LoadedLibrary* lib = nullptr;
    if (HRESULT hr = LoadServer(path, lib); Failed(hr)) return hr;
    return lib->getClassObject(&clsid, &iid, out);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const std::string key = clsid.ToString();
    auto& cache = Factories();
    auto it = cache.find(key);
    if (it == cache.end()) {
        void* raw = nullptr;
        if (HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, &raw); Failed(hr)) return hr;
        // The path is looked up again only to tag the cache entry for CoFreeUnusedLibraries.
        const std::string library = ServerPath(Registry(), clsid);
        // Attach adopts the reference CoGetClassObject handed out, so the cache holds exactly that
        // one reference.
        it = cache.emplace(key, CachedFactory{library, Ptr<IClassFactory>::Attach(static_cast<IClassFactory*>(raw))})
                 .first;
    }
    return it->second.factory->CreateInstance(outer, iid, out);
}

namespace {

// Why a class is not registered: not in the registry file that was read, or
// no registry file at all, when the one the build writes beside the program
// is missing.
std::string notRegisteredIn() {
    const auto read = Registry::DefaultPath();
    std::error_code ec;
    if (std::filesystem::exists(read, ec)) return " is not registered in " + read.string();
    // Named by the build's variable, the missing file is that one.
    const char* named = std::getenv("TK_REGISTRY_FILE");
    // When the environment variable named the file, that file is the missing one; otherwise it is
    // the file beside the program.
    const auto missing = named && *named ? read : Registry::ShippedPath();
    return " is not registered: the registry file " + missing.string() +
           " is missing. Build the program again with scripts/run.sh, which writes it beside the program.";
}

}  // namespace

Ptr<IUnknown> CreateObjectRaw(const CLSID& clsid, const IID& iid) {
    void* out = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, iid, &out);
    if (Succeeded(hr)) return Ptr<IUnknown>::Attach(static_cast<IUnknown*>(out));
    std::string what = "class " + clsid.ToString();
    // Only these three statuses get extra detail; any other status carries just the class name.
    if (hr == REGDB_E_CLASSNOTREG)
        what += notRegisteredIn();
    else if (hr == CO_E_DLLNOTFOUND || hr == CO_E_ERRORINDLL)
        what += ": its library " + ServerPath(Registry(), clsid) + " cannot be loaded (" + LastError() + ")";
    else if (hr == E_NOINTERFACE)
        what += " has no interface " + iid.ToString();
    ThrowForHResult(hr, what);
}

void CoFreeUnusedLibraries() {
    auto& libs = Libraries();
    for (auto it = libs.begin(); it != libs.end();) {
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            // The library's cached factories are dropped first, so their Release runs while the
            // library's code is still mapped.
            std::erase_if(Factories(), [&](const auto& f) { return f.second.library == it->first; });
            ::dlclose(it->second.handle);
            it = libs.erase(it);
        } else {
            ++it;
        }
    }
}

HRESULT RegisterServer(const std::filesystem::path& library, bool unregister) {
    std::error_code ec;
    // dlopen searches the library paths for a name without a slash; the absolute path makes it
    // open exactly this file.
    auto path = std::filesystem::absolute(library, ec).lexically_normal().string();
    void* h = OpenLibrary(path);
    if (!h) return CO_E_DLLNOTFOUND;
    const char* name = unregister ? kUnregisterServerName : kRegisterServerName;
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(h, name));
    HRESULT hr = CO_E_ERRORINDLL;
    if (fn)
        hr = fn();
    else
        LastError() = path + " has no " + name;
    ::dlclose(h);
    return hr;
}

const std::string& LastLoadError() { return LastError(); }

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object.
    if (::dladdr(address, &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    // weakly_canonical resolves links, so the same file always gives the same path.
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname, ec), ec);
    return ec ? std::string() : p.string();
}

}  // namespace com
