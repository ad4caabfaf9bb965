#pragma once
// What the suite's own library (libtk_test_tables.so) hands out.

namespace wintest {

struct NumberTable {
    int number;
};

inline constexpr const char* kTablesLibrary = "libtk_test_tables.so";

}  // namespace wintest
