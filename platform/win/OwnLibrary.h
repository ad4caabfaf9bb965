#pragma once
// The program's own libraries that are loaded when first needed rather than
// at start: a part of the program that needs a large library of the system
// (printing, secure sockets) lives in one, so that a start that never prints
// or connects does not map and bind those libraries. The libraries sit in
// the program's output folder, which the run path of every program of the
// build names.
#include <string>

namespace win {

// The entry point `entry` of the program's own library `fileName`, loaded on
// first use and kept for the rest of the run. nullptr when the library or the
// entry point is missing, with `why` saying which and what the loader said;
// the reason always names the library.
void* OwnLibraryEntry(const char* fileName, const char* entry, std::string& why);

namespace detail {
// Calls an entry point as the function of no arguments it is.
using TableCall = const void* (*)(void* entryAddress);
// The table `entry` of `fileName` handed out, asked once per library and
// entry for the run; nullptr with `why` at every ask when it could not be had.
const void* OwnLibraryTable(const char* fileName, const char* entry, TableCall call, std::string& why);
}  // namespace detail

// The table of functions such a library hands out from its entry point (a
// function of no arguments returning `const Table*`), loaded once for the
// run and kept by the library and entry it came from. nullptr when it cannot
// be had (the library or its entry point missing, or an entry point that
// hands out no table), with `why` saying why, at every ask.
template <class Table>
const Table* OwnLibraryTable(const char* fileName, const char* entry, std::string& why) {
    const detail::TableCall call = [](void* address) -> const void* {
        return reinterpret_cast<const Table* (*)()>(address)();
    };
    return static_cast<const Table*>(detail::OwnLibraryTable(fileName, entry, call, why));
}

}  // namespace win
