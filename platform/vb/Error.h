#pragma once
// Run-time errors as the system's code sees them: a number, a source and a
// description. Every stand-in throws vb::Error with the platform's numbers and
// texts; handlers catch it and show ErrorMessage(e).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

class Error : public std::exception {
public:
    Error(int32_t number, std::string source, std::string description);
    // The description defaults to the standard text of the number.
    explicit Error(int32_t number);

    int32_t Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

// The standard text of a run-time error number ("Overflow" for 6, "Subscript
// out of range" for 9, Jet's texts for 3000 and up when the database layer has
// registered them); "Application-defined or object-defined error" otherwise.
std::string ErrorText(int32_t number);

// Lets another layer (the database layer) add the standard texts of its own numbers.
void RegisterErrorText(int32_t number, std::string text);

// The one place the system's error message is built: "Error #", number, ": ", description.
std::string ErrorMessage(int32_t number, std::string_view description);
std::string ErrorMessage(const Error& e);
// Its other form, where an open names no description of its own: "Error #",
// number, " occurred.  " and the number's standard text.
std::string ErrorOccurredMessage(int32_t number);

[[noreturn]] void Raise(int32_t number, std::string source = {}, std::string description = {});

// The one conversion of a standard exception into a run-time error: a
// vb::Error stays as it is, running out of memory is error 7, anything else
// is error 51 ("Internal error") with the exception's own text.
Error FromException(const std::exception& e);

// VB run-time error numbers the system branches on.
namespace err {
inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t InternalError = 51;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;  // also an exhausted quota
inline constexpr int32_t DeviceUnavailable = 68;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t DiskNotReady = 71;
inline constexpr int32_t PathFileAccess = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectVariableNotSet = 91;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t KeyAlreadyAssociated = 457;
}  // namespace err

}  // namespace vb
