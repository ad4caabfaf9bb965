// The loader of the program's own libraries: every way a library cannot be
// had gives a reason that names it, and a table is kept by the library and
// entry point it came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/OwnLibrary.h"
#include "tests/platform/win/tables/TestTables.h"
#include "tests/support/OwnLibraries.h"

namespace {

namespace fs = std::filesystem;
using wintest::kTablesLibrary;
using wintest::NumberTable;

// A folder to take the libraries from, holding the suite's library and a
// file of that kind of name that is no library.
class OwnLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(TK_TEST_TABLES, from_.folder() / kTablesLibrary);
        std::ofstream(from_.folder() / kNoLibrary) << "this is no library\n";
    }
    static constexpr const char* kNoLibrary = "libtk_text.so";
    tktest::OwnLibrariesFrom from_;
};

TEST_F(OwnLibrary, EveryFailureSaysWhyNamingTheLibrary) {
    struct Case {
        const char* file;
        const char* entry;
        std::vector<std::string> said;  // each in the reason
    } cases[] = {
        {"libtk_missing.so", "tk_first_table", {"libtk_missing.so", "No such file"}},
        {kNoLibrary, "tk_first_table", {kNoLibrary}},
        {kTablesLibrary, "tk_no_such_entry", {kTablesLibrary, "has no entry point tk_no_such_entry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.entry);
        std::string why;
        EXPECT_EQ(win::OwnLibraryEntry(c.file, c.entry, why), nullptr);
        for (const std::string& part : c.said) EXPECT_NE(why.find(part), std::string::npos) << why;
        // Asked for its table, the same reason, at every ask.
        for (int ask = 0; ask < 2; ++ask) {
            std::string again;
            EXPECT_EQ(win::OwnLibraryTable<NumberTable>(c.file, c.entry, again), nullptr);
            EXPECT_EQ(again, why);
        }
    }
}

TEST_F(OwnLibrary, AMissingLibraryFoundThroughTheRunPathIsNamed) {
    win::testhooks::TakeOwnLibrariesFrom("");
    std::string why;
    EXPECT_EQ(win::OwnLibraryEntry("libtk_nowhere.so", "tk_print_devices", why), nullptr);
    EXPECT_NE(why.find("libtk_nowhere.so"), std::string::npos) << why;
}

TEST_F(OwnLibrary, AnEntryPointThatHandsOutNoTableSaysSo) {
    std::string why;
    EXPECT_EQ(win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_no_table", why), nullptr);
    EXPECT_NE(why.find("tk_no_table"), std::string::npos) << why;
    EXPECT_NE(why.find(kTablesLibrary), std::string::npos) << why;
    EXPECT_NE(why.find("no table"), std::string::npos) << why;
}

TEST_F(OwnLibrary, ATableIsKeptByTheEntryPointItCameFrom) {
    std::string why;
    const NumberTable* first = win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_first_table", why);
    const NumberTable* second = win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_second_table", why);
    ASSERT_NE(first, nullptr) << why;
    ASSERT_NE(second, nullptr) << why;
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_first_table", why), first);
    // Another library, missing, is not answered with a table had before.
    EXPECT_EQ(win::OwnLibraryTable<NumberTable>("libtk_missing.so", "tk_first_table", why), nullptr);
    EXPECT_NE(why.find("libtk_missing.so"), std::string::npos) << why;
    EXPECT_EQ(win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_first_table", why), first);
}

}  // namespace
