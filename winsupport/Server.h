#pragma once
// The library's four entry points as an in-process component server, exported
// with C linkage: register, unregister, class object, can-unload. They are all
// a host may call: the library is compiled with hidden visibility, so nothing
// else of it is exported, and its calls into the platform layers bind to the
// host's copies of them.
#include "platform/com/Unknown.h"

#define PEWTERKIT_ENTRY_POINT __attribute__((visibility("default")))

extern "C" {
PEWTERKIT_ENTRY_POINT com::HRESULT DllRegisterServer();
PEWTERKIT_ENTRY_POINT com::HRESULT DllUnregisterServer();
PEWTERKIT_ENTRY_POINT com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** out);
PEWTERKIT_ENTRY_POINT com::HRESULT DllCanUnloadNow();
}
