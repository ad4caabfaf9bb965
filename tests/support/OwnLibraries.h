#pragma once
// The program's own libraries (platform/win/OwnLibrary.h) taken from a folder
// of the test's for as long as this lives: by default an empty one, so that
// every such library is missing, as from a program folder copied without it.
#include <filesystem>
#include <string>

#include "platform/win/TestHooks.h"
#include "tests/support/TestPaths.h"

namespace tktest {

class OwnLibrariesFrom {
public:
    OwnLibrariesFrom() { win::testhooks::TakeOwnLibrariesFrom(dir_.path().string()); }
    ~OwnLibrariesFrom() { win::testhooks::TakeOwnLibrariesFrom(""); }
    OwnLibrariesFrom(const OwnLibrariesFrom&) = delete;
    OwnLibrariesFrom& operator=(const OwnLibrariesFrom&) = delete;
    // Where the libraries are taken from: the test puts there what it wants found.
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    ScratchDir dir_{"tk-own-libraries"};
};

}  // namespace tktest
