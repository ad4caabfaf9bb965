#pragma once
// The folders tests/support/TestPaths.h reads from the environment, filled in
// from the build when the test runner did not pass them (it may hand a test
// only the first variable of its environment list).
#include <cstdlib>

namespace tktest {

inline const bool kBuildPathsDefaulted = [] {
    setenv("TK_BIN_DIR", TK_BUILD_BIN_DIR, 0);
    setenv("TK_SOURCE_DIR", TK_BUILD_SOURCE_DIR, 0);
    setenv("TK_TEST_OUT", TK_BUILD_TEST_OUT, 0);
    return true;
}();

}  // namespace tktest
