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

}  // namespace win
