#pragma once
// Plumbing shared by the library's classes: reference counting, the dispatch
// entry of dual interfaces, the library's errors and 32-bit arithmetic.
#include <cstdint>
#include <string>

#include "platform/com/Events.h"
#include "platform/com/Object.h"
#include "winsupport/Pewterkit.h"

namespace Pewterkit {

// The base of every library object: reference counting, plus the count of
// the library's live objects that decides whether it may be unloaded.
class LibraryBase : protected com::ObjectBase {
public:
    static long& Live() {
        static long count = 0;
        return count;
    }

protected:
    LibraryBase() { ++Live(); }
    ~LibraryBase() override { --Live(); }
};

// Late-bound calls by dispatch identifier are not offered: the program binds
// every class through its interface. The entry answers so, loudly.
inline com::HRESULT NoLateBinding() { return com::DISP_E_MEMBERNOTFOUND; }

// Raises library error n: up to 1000 the plain number with the standard text
// and an empty source; above, the object-error base plus n with the source
// "Pewterkit.WindowProc" and the library's fixed text.
[[noreturn]] void RaiseLibraryError(int32_t n);

// The fixed texts of the library's own error numbers ("" for others).
std::string LibraryErrorText(int32_t n);

// A failure inside a window procedure or a timer callback cannot travel up
// to a caller; it is written to the standard error stream instead of being
// dropped, and the message goes on.
void ReportStrayError(const char* where, const std::exception& e);

// Overflow (error 6) unless a + b fits in 32 bits.
int32_t CheckedAdd(int32_t a, int32_t b);
int32_t CheckedSub(int32_t a, int32_t b);
int32_t CheckedMul(int32_t a, int32_t b);

}  // namespace Pewterkit
