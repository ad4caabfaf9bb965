/*
 * Exports the four entry points a component loader calls. Registration writes the type library,
 * interface and class keys for every table row into com::Registry, and unregistration deletes
 * them. DllGetClassObject hands out one lazily built ClassFactory per class identifier, and
 * DllCanUnloadNow consults the live-object count and the lock count. Each factory builds objects
 * through the function listed for its class in kClasses, so a new class needs a row there and its
 * interface in kInterfaces.
 */
#include "winsupport/Server.h"

#include <string>

#include "platform/com/Registry.h"
#include "platform/com/Server.h"
#include "winsupport/Classes.h"

namespace Pewterkit {

namespace {

using Creator = com::HRESULT (*)(const com::IID& iid, void** out);

// One row per creatable class. Its name forms the ProgID and the class key's default value.
struct ClassEntry {
    const char* name;
    com::CLSID clsid;
    com::IID defaultIid;
    Creator create;
};

// The creatable classes and the global one; Windows is an interface only.
const ClassEntry kClasses[] = {
    {"clsBase", CLSID_clsBase, IID__clsBase, &clsBase::CreateInstance},
    {"clsForm", CLSID_clsForm, IID__clsForm, &clsForm::CreateInstance},
    {"clsScrollbar", CLSID_clsScrollbar, IID__clsScrollbar, &clsScrollbar::CreateInstance},
    {"clsTimer", CLSID_clsTimer, IID__clsTimer, &clsTimer::CreateInstance},
    {"clsTracks", CLSID_clsTracks, IID__clsTracks, &clsTracks::CreateInstance},
    {"clsToolTip", CLSID_clsToolTip, IID__clsToolTip, &clsToolTip::CreateInstance},
    {"clsDC", CLSID_clsDC, IID__clsDC, &clsDC::CreateInstance},
    {"clsMetrics", CLSID_clsMetrics, IID__clsMetrics, &clsMetrics::CreateInstance},
};

struct InterfaceEntry {
    const char* name;
    com::IID iid;
};
const InterfaceEntry kInterfaces[] = {
    {"_Windows", IID__Windows},
    {"_clsBase", IID__clsBase},
    {"_clsForm", IID__clsForm},
    {"_clsScrollbar", IID__clsScrollbar},
    {"_clsTimer", IID__clsTimer},
    {"_clsTracks", IID__clsTracks},
    {"_clsToolTip", IID__clsToolTip},
    {"_clsDC", IID__clsDC},
    {"_clsMetrics", IID__clsMetrics},
    {"__clsForm", DIID_clsFormEvents},
    {"__clsScrollbar", DIID_clsScrollbarEvents},
    {"__clsTimer", DIID_clsTimerEvents},
    {"__clsTracks", DIID_clsTracksEvents},
};

// Raised and lowered by LockServer. Unloading is allowed only when this count is zero and no
// library object is live.
long& ServerLocks() {
    static long locks = 0;
    return locks;
}

// One class object per class; they live as long as the library.
class ClassFactory final : public com::IClassFactory {
public:
    explicit ClassFactory(Creator create) : create_(create) {}
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        if (iid != com::IID_IUnknown && iid != com::IID_IClassFactory) return com::E_NOINTERFACE;
        *out = static_cast<com::IClassFactory*>(this);
        return com::S_OK;
    }
    // The counts are fixed because factories are never deleted, so their references are not
    // tracked.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        // Aggregation is refused before create_ runs, so *out stays null.
        if (outer) return com::CLASS_E_NOAGGREGATION;
        try {
            return create_(iid, out);
        } catch (const std::bad_alloc&) {
            return com::E_OUTOFMEMORY;
        } catch (const std::exception&) {
            return com::E_FAIL;
        }
    }
    com::HRESULT LockServer(bool lock) override {
        ServerLocks() += lock ? 1 : -1;
        return com::S_OK;
    }

private:
    Creator create_;
};

// The module holding DllGetClassObject is this library, so its path is what clients are registered
// to load.
std::string OwnPath() { return com::ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject)); }

std::string LocaleKey() { return std::to_string(kTypeLibLocale); }

void WriteTypeLibrary(com::Registry& reg, const std::string& path) {
    const std::string key = com::TypeLibKey(LIBID_Vantrel, kTypeLibVersion);
    reg.SetValue(key, com::kDefaultValue, kTypeLibName);
    // The locale subkey, e.g. "1033\win32", holds the library's recorded path.
    reg.SetValue(key + "\\" + LocaleKey() + "\\win32", com::kDefaultValue, path);
    reg.SetValue(key + "\\FLAGS", com::kDefaultValue, "0");
    for (const auto& itf : kInterfaces) {
        const std::string ikey = "Interface\\" + itf.iid.ToString();
        reg.SetValue(ikey, com::kDefaultValue, itf.name);
        reg.SetValue(ikey + "\\TypeLib", com::kDefaultValue, LIBID_Vantrel.ToString());
        reg.SetValue(ikey + "\\TypeLib", "Version", kTypeLibVersion);
    }
}

void WriteClass(com::Registry& reg, const ClassEntry& c, const std::string& path) {
    // A ProgID such as "Pewterkit.clsDC" is written under the class key and also as its own key
    // that points back to the CLSID.
    const std::string progId = std::string(kLibraryName) + "." + c.name;
    reg.SetValue(com::ClassKey(c.clsid), com::kDefaultValue, c.name);
    reg.SetValue(com::ServerKey(c.clsid), com::kDefaultValue, path);
    reg.SetValue(com::ServerKey(c.clsid), "ThreadingModel", "Apartment");
    reg.SetValue(com::ClassKey(c.clsid) + "\\ProgID", com::kDefaultValue, progId);
    reg.SetValue(com::ClassKey(c.clsid) + "\\TypeLib", com::kDefaultValue, LIBID_Vantrel.ToString());
    reg.SetValue(progId + "\\CLSID", com::kDefaultValue, c.clsid.ToString());
}

void RemoveEntries(com::Registry& reg) {
    reg.DeleteTree("TypeLib\\" + LIBID_Vantrel.ToString());
    for (const auto& itf : kInterfaces) reg.DeleteTree("Interface\\" + itf.iid.ToString());
    for (const auto& c : kClasses) {
        reg.DeleteTree(com::ClassKey(c.clsid));
        reg.DeleteTree(std::string(kLibraryName) + "." + c.name);
    }
}

}  // namespace

}  // namespace Pewterkit

using namespace Pewterkit;

extern "C" com::HRESULT DllRegisterServer() {
    const std::string own = OwnPath();
    // Without its own path nothing could be recorded, so registration fails before a registry is
    // opened.
    if (own.empty()) return com::SELFREG_E_CLASS;
    try {
        com::Registry reg;
        const std::string path = reg.RecordedPath(own);
        // Old entries are removed first so that entries left by an earlier registration do not
        // survive beside the new ones.
        RemoveEntries(reg);
        WriteTypeLibrary(reg, path);
        for (const auto& c : kClasses) WriteClass(reg, c, path);
        reg.Save();
        return com::S_OK;
    } catch (const std::exception&) {
        return com::SELFREG_E_CLASS;
    }
}

extern "C" com::HRESULT DllUnregisterServer() {
    try {
        com::Registry reg;
        RemoveEntries(reg);
        reg.Save();
        return com::S_OK;
    } catch (const std::exception&) {
        return com::SELFREG_E_CLASS;
    }
}

extern "C" com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** out) {
    if (!clsid || !iid || !out) return com::E_POINTER;
    *out = nullptr;
    for (const auto& c : kClasses) {
        if (c.clsid != *clsid) continue;
        // Indexed by the entry's position in kClasses. Each factory is built on its first request
        // and kept for the library's lifetime.
        static ClassFactory* factories[std::size(kClasses)] = {};
        auto& f = factories[&c - kClasses];
        if (!f) f = new ClassFactory(c.create);
        // An unsupported iid yields E_NOINTERFACE, while the factory stays built for later
        // requests.
        return f->QueryInterface(*iid, out);
    }
    return com::CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" com::HRESULT DllCanUnloadNow() {
    // Returns S_FALSE while any object lives or while LockServer(true) calls outnumber
    // LockServer(false) calls.
    return (LibraryBase::Live() == 0 && ServerLocks() == 0) ? com::S_OK : com::S_FALSE;
}
