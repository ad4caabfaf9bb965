/*
 * Turns status codes and library error numbers into vb::Error values. ObjectError adds n to the
 * object-error base in unsigned arithmetic, so n = 5 gives 0x80040005, read back as a negative
 * int32_t without signed overflow. ErrorForHResult maps class-creation failures to 429, a missing
 * interface to 430, and invalid-argument and out-of-memory to VB's own numbers and texts; any
 * other code keeps its value and its hex form goes into the description.
 */
#include "platform/com/Errors.h"

#include <cstdio>

namespace com {

namespace {

std::string HexCode(HRESULT hr) {
    char buf[16];
    // Formatting the unsigned value prints all eight hex digits of a negative code, such as
    // 0x80004005.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(hr));
    return buf;
}

}  // namespace

vb::Error ObjectError(int32_t n, std::string source, std::string description) {
    return vb::Error(static_cast<int32_t>(static_cast<uint32_t>(kObjectErrorBase) + static_cast<uint32_t>(n)),
                     std::move(source), std::move(description));
}

vb::Error ErrorForHResult(HRESULT hr, const std::string& context) {
    switch (hr) {
        case REGDB_E_CLASSNOTREG:
        case CLASS_E_CLASSNOTAVAILABLE:
        case CO_E_DLLNOTFOUND:
        case CO_E_ERRORINDLL:
            return vb::Error(kErrCantCreateObject, "", "ActiveX component can't create object: " + context);
        case E_NOINTERFACE:
            return vb::Error(kErrNoSuchInterface, "",
                             "Class does not support Automation or does not support expected interface: " + context);
        case E_INVALIDARG: return vb::Error(vb::err::InvalidCall, "", vb::ErrorText(vb::err::InvalidCall));
        case E_OUTOFMEMORY: return vb::Error(vb::err::OutOfMemory, "", vb::ErrorText(vb::err::OutOfMemory));
        default: return vb::Error(hr, "", "Automation error " + HexCode(hr) + ": " + context);
    }
}

void ThrowForHResult(HRESULT hr, const std::string& context) { throw ErrorForHResult(hr, context); }

}  // namespace com
