#pragma once
// The library's four entry points as an in-process component server, exported
// with C linkage: register, unregister, class object, can-unload.
#include "platform/com/Unknown.h"

extern "C" {
com::HRESULT DllRegisterServer();
com::HRESULT DllUnregisterServer();
com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** out);
com::HRESULT DllCanUnloadNow();
}
