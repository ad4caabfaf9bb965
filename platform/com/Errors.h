#pragma once
// Rich error information: a failing call carries a number, a source and a
// description, and the caller sees it as a vb::Error. Library-defined errors
// travel as the object-error base plus their own number.
#include <cstdint>
#include <string>

#include "platform/com/Unknown.h"
#include "platform/vb/Error.h"

namespace com {

// The platform's object-error base (0x80040000) as a signed 32-bit number.
inline constexpr int32_t kObjectErrorBase = static_cast<int32_t>(0x80040000u);

// VB's numbers for a component that cannot be created or lacks an interface.
inline constexpr int32_t kErrCantCreateObject = 429;
inline constexpr int32_t kErrNoSuchInterface = 430;

// An error numbered above the object-error base, with its source and text.
vb::Error ObjectError(int32_t n, std::string source, std::string description);

// The error a failed status code stands for, with context naming what failed;
// the well-known codes become VB's numbers (429, 430, 5, 7).
vb::Error ErrorForHResult(HRESULT hr, const std::string& context);
[[noreturn]] void ThrowForHResult(HRESULT hr, const std::string& context);

}  // namespace com
