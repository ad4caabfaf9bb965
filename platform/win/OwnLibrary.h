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
// entry point is missing, with `why` saying which and what the loader said.
void* OwnLibraryEntry(const char* fileName, const char* entry, std::string& why);

// The table of functions such a library hands out from its entry point (a
// function of no arguments returning `const Table*`), loaded once for the
// run. nullptr when it cannot be loaded, with `why` saying why, at every ask.
template <class Table>
const Table* OwnLibraryTable(const char* fileName, const char* entry, std::string& why) {
    static std::string failure;
    static const Table* const table = [&] {
        using Entry = const Table* (*)();
        const auto get = reinterpret_cast<Entry>(OwnLibraryEntry(fileName, entry, failure));
        return get ? get() : nullptr;
    }();
    if (!table) why = failure;
    return table;
}

}  // namespace win
