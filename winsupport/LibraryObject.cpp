/*
 * Implements the library's error raising and reporting and its overflow-checked 32-bit arithmetic.
 * The Checked functions widen both operands to 64 bits, where the exact sum, difference or product
 * always fits, and pass the result through Fit, which throws the standard Overflow error when it
 * leaves the int32 range.
 */
#include "winsupport/LibraryObject.h"

#include <cstdio>
#include <limits>

#include "platform/com/Errors.h"

namespace Pewterkit {

namespace {

// Example: CheckedAdd(2147483647, 1) computes 2147483648 here, above the int32 maximum, so Fit
// throws.
int32_t Fit(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw vb::Error(vb::err::Overflow, "", vb::ErrorText(vb::err::Overflow));
    return static_cast<int32_t>(v);
}

constexpr int32_t kLastPlainError = 1000;

}  // namespace

std::string LibraryErrorText(int32_t n) {
    switch (n) {
        case kErrCantSubclass: return "Can't subclass window";
        case kErrAlreadyHandled: return "Message already handled by another class";
        case kErrInvalidWindow: return "Invalid window";
        case kErrExternalWindow: return "Can't modify external window";
        case winTooManyTimers: return "No more than 10 timers allowed per class";
        case winCantCreateTimer: return "Can't create system timer";
        default: return {};
    }
}

void RaiseLibraryError(int32_t n) {
    // Numbers up to 1000 are plain errors. Every library number declared in the header lies above
    // 1000, so those go out with kErrorSource and a fixed text.
    if (n <= kLastPlainError) throw vb::Error(n, "", vb::ErrorText(n));
    throw com::ObjectError(n, kErrorSource, LibraryErrorText(n));
}

void ReportStrayError(const char* where, const std::exception& e) {
    if (const auto* err = dynamic_cast<const vb::Error*>(&e))
        std::fprintf(stderr, "Pewterkit: %s: %s\n", where, vb::ErrorMessage(*err).c_str());
    else
        std::fprintf(stderr, "Pewterkit: %s: %s\n", where, e.what());
}

int32_t CheckedAdd(int32_t a, int32_t b) { return Fit(int64_t{a} + b); }
int32_t CheckedSub(int32_t a, int32_t b) { return Fit(int64_t{a} - b); }
int32_t CheckedMul(int32_t a, int32_t b) { return Fit(int64_t{a} * b); }

}  // namespace Pewterkit
