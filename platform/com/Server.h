#pragma once
// Finding, loading and asking in-process servers. A class identifier leads,
// through the registry file, to the shared library that serves it; the library
// is loaded once and asked for the class object through its entry points.
#include <filesystem>
#include <string>

#include "platform/com/Errors.h"
#include "platform/com/Ptr.h"
#include "platform/com/Registry.h"

namespace com {

// The four entry points of an in-process server, exported with C linkage.
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowName = "DllCanUnloadNow";
inline constexpr const char* kRegisterServerName = "DllRegisterServer";
inline constexpr const char* kUnregisterServerName = "DllUnregisterServer";

// Registry keys.
std::string ClassKey(const CLSID& clsid);                             // CLSID\{...}
std::string ServerKey(const CLSID& clsid);                            // CLSID\{...}\InprocServer32
std::string TypeLibKey(const Guid& libid, std::string_view version);  // TypeLib\{...}\1.0

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** out);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out);

// Creates an object and returns its interface iid; throws vb::Error 429 naming
// the class and the registry file when the class is not registered or its
// library cannot be loaded, 430 when the object lacks the interface.
Ptr<IUnknown> CreateObjectRaw(const CLSID& clsid, const IID& iid);
template <class T>
Ptr<T> CreateObject(const CLSID& clsid, const IID& iid) {
    Ptr<IUnknown> p = CreateObjectRaw(clsid, iid);
    return Ptr<T>::Attach(static_cast<T*>(p.Detach()));
}

// Unloads the loaded libraries whose objects have all ended.
void CoFreeUnusedLibraries();

// Loads the library at path and calls its register or unregister entry point
// (what the registration tool does); S_OK or the failing status.
HRESULT RegisterServer(const std::filesystem::path& library, bool unregister = false);

// The absolute path of the loaded library (or program) holding address; ""
// when it cannot be told. A server names itself in its registration so.
std::string ModulePathOf(const void* address);

// The text of the last failure to load or register a library (the loader's message).
const std::string& LastLoadError();

}  // namespace com
