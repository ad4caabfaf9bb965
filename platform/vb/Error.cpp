/*
 * Keeps one process-wide table from run-time error numbers to their standard texts, seeded with
 * the run-time's own entries and extended by other layers while the program runs, and builds Error
 * objects and message texts from it. Both the lookup and the registration lock the table's mutex,
 * so either may be called from any thread. An Error whose description is empty takes the table's
 * text for its number when it is constructed, so a later registration does not change an error
 * already built. FromException folds any standard exception into an Error, so handlers deal with
 * one type.
 */
#include "platform/vb/Error.h"

#include <map>
#include <mutex>
#include <new>

namespace vb {

namespace {

// ErrorText returns this for any number the table lacks.
constexpr const char* kDefaultText = "Application-defined or object-defined error";

struct TextTable {
    std::mutex lock;
    std::map<int32_t, std::string> texts;
};

// The run-time's own texts; other layers add theirs through RegisterErrorText.
TextTable& Table() {
    // A function-local static is built once, on first use, even when threads reach it together, so
    // the table is complete before any caller locks it. The empty first braces default-construct
    // the mutex.
    static TextTable table{{},
                           {
                               {3, "Return without GoSub"},
                               {5, "Invalid procedure call or argument"},
                               {6, "Overflow"},
                               {7, "Out of memory"},
                               {9, "Subscript out of range"},
                               {10, "This array is fixed or temporarily locked"},
                               {11, "Division by zero"},
                               {13, "Type mismatch"},
                               {14, "Out of string space"},
                               {20, "Resume without error"},
                               {28, "Out of stack space"},
                               {35, "Sub or Function not defined"},
                               {48, "Error in loading DLL"},
                               {49, "Bad DLL calling convention"},
                               {51, "Internal error"},
                               {52, "Bad file name or number"},
                               {53, "File not found"},
                               {54, "Bad file mode"},
                               {55, "File already open"},
                               {57, "Device I/O error"},
                               {58, "File already exists"},
                               {59, "Bad record length"},
                               {61, "Disk full"},
                               {62, "Input past end of file"},
                               {63, "Bad record number"},
                               {67, "Too many files"},
                               {68, "Device unavailable"},
                               {70, "Permission denied"},
                               {71, "Disk not ready"},
                               {74, "Can't rename with different drive"},
                               {75, "Path/File access error"},
                               {76, "Path not found"},
                               {91, "Object variable or With block variable not set"},
                               {92, "For loop not initialized"},
                               {93, "Invalid pattern string"},
                               {94, "Invalid use of Null"},
                               {err::InvalidPropertyValue, "Invalid property value"},
                               {381, "Invalid property array index"},
                               {424, "Object required"},
                               {429, "ActiveX component can't create object"},
                               {438, "Object doesn't support this property or method"},
                               {440, "Automation error"},
                               {445, "Object doesn't support this action"},
                               {449, "Argument not optional"},
                               {450, "Wrong number of arguments or invalid property assignment"},
                               {457, "This key is already associated with an element of this collection"},
                               {481, "Invalid picture"},
                           }};
    return table;
}

}  // namespace

Error::Error(int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
    // Only an empty description is replaced. A caller's own text wins even for a known number:
    // Error(53, "", "Missing x") keeps "Missing x".
    if (description_.empty()) description_ = ErrorText(number_);
}

Error::Error(int32_t number) : Error(number, {}, {}) {}

std::string ErrorText(int32_t number) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.texts.find(number);
    // Returns a copy made under the lock, so a concurrent RegisterErrorText cannot change the text
    // the caller holds.
    return it == table.texts.end() ? std::string(kDefaultText) : it->second;
}

void RegisterErrorText(int32_t number, std::string text) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    // operator[] inserts or overwrites, so registering a number twice keeps the last text. A layer
    // can also replace one of the run-time's own texts.
    table.texts[number] = std::move(text);
}

std::string ErrorMessage(int32_t number, std::string_view description) {
    std::string message = "Error #";
    message += std::to_string(number);
    message += ": ";
    message += description;
    return message;
}

std::string ErrorMessage(const Error& e) { return ErrorMessage(e.Number(), e.Description()); }

std::string ErrorOccurredMessage(int32_t number) {
    // Two spaces follow "occurred.", so 53 gives "Error #53 occurred.  File not found".
    return "Error #" + std::to_string(number) + " occurred.  " + ErrorText(number);
}

void Raise(int32_t number, std::string source, std::string description) {
    throw Error(number, std::move(source), std::move(description));
}

Error FromException(const std::exception& e) {
    // An Error is returned as a copy, with its number, source and description unchanged.
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return Error(err::OutOfMemory);
    // what() becomes the description. The constructor therefore falls back to the standard text of
    // 51 only when what() is empty.
    return Error(err::InternalError, {}, e.what());
}

}  // namespace vb
