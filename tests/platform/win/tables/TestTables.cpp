// A library of the suite's own with entry points as the program's own
// libraries have them: two that hand out a table each, and one that hands
// out none.
#include "tests/platform/win/tables/TestTables.h"

namespace {
constexpr wintest::NumberTable kFirst{1};
constexpr wintest::NumberTable kSecond{2};
}  // namespace

extern "C" {
__attribute__((visibility("default"))) const wintest::NumberTable* tk_first_table() { return &kFirst; }
__attribute__((visibility("default"))) const wintest::NumberTable* tk_second_table() { return &kSecond; }
__attribute__((visibility("default"))) const wintest::NumberTable* tk_no_table() { return nullptr; }
}
