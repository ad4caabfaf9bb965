// Window properties: named 32-bit values in the window's own list. Names
// compare without regard to letter case, as the platform's atoms do.
#include <algorithm>

#include "platform/vb/Ascii.h"
#include "platform/win/TestHooks.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

int gStoresLeft = -1;  // -1: stores never fail

std::string Key(const std::string& name) { return vb::AsciiLower(name); }

bool StoreAllowed() {
    if (gStoresLeft < 0) return true;
    if (gStoresLeft == 0) return false;
    --gStoresLeft;
    return true;
}

}  // namespace

BOOL SetPropA(HWND hWnd, const std::string& name, int32_t value) {
    auto* rec = detail::Find(hWnd);
    if (!rec || name.empty()) return FALSE;
    if (value == 0) {
        // A property holding 0 reads as a missing one; keep the list clean.
        rec->props.erase(Key(name));
        return TRUE;
    }
    if (!StoreAllowed()) return FALSE;
    rec->props[Key(name)] = value;
    return TRUE;
}

int32_t GetPropA(HWND hWnd, const std::string& name) {
    auto* rec = detail::Find(hWnd);
    if (!rec) return 0;
    auto it = rec->props.find(Key(name));
    return it == rec->props.end() ? 0 : it->second;
}

int32_t RemovePropA(HWND hWnd, const std::string& name) {
    auto* rec = detail::Find(hWnd);
    if (!rec) return 0;
    auto it = rec->props.find(Key(name));
    if (it == rec->props.end()) return 0;
    const int32_t value = it->second;
    rec->props.erase(it);
    return value;
}

int PropCount(HWND hWnd) {
    auto* rec = detail::Find(hWnd);
    return rec ? static_cast<int>(rec->props.size()) : 0;
}

namespace testhooks {
void FailPropStoresAfter(int count) { gStoresLeft = count < 0 ? -1 : count; }
}  // namespace testhooks

}  // namespace win
