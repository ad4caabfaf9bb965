// The loader of the program's own libraries: every way a library cannot be
// had gives a reason that names it, a library that cannot be this program's
// (cut short, of another word size or machine) is refused before it is
// mapped, and a table is kept by the library and entry point it came from.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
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

// The machine number in the header of the library at `file`.
Elf64_Half OwnMachineOf(const fs::path& file) {
    Elf64_Ehdr header{};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
    return header.e_machine;
}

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

// Copies of the suite's library spoilt one way each, and a 32-bit header
// made by hand: each is refused with its reason, and the good library still
// loads after them. A copy cut short would end the run with a bus error if
// it were mapped.
TEST_F(OwnLibrary, ALibraryThatCannotBeThisProgramsIsRefusedSayingWhy) {
    const fs::path good = from_.folder() / kTablesLibrary;
    const auto length = fs::file_size(good);
    ASSERT_GT(length, 8192U);
    const auto copy = [&](const char* name) {
        fs::copy_file(good, from_.folder() / name);
        return from_.folder() / name;
    };
    // Bytes at `offset` of a copy written over with `bytes`.
    const auto patch = [](const fs::path& file, std::streamoff offset, std::vector<unsigned char> bytes) {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    fs::resize_file(copy("libtk_cut.so"), 4096);
    fs::resize_file(copy("libtk_half.so"), length / 2);
    // Another machine: one this program does not run on, as the file's own
    // byte order spells its number.
    const Elf64_Half other = OwnMachineOf(good) == EM_X86_64 ? EM_AARCH64 : EM_X86_64;
    std::vector<unsigned char> machine(sizeof other);
    std::memcpy(machine.data(), &other, sizeof other);
    patch(copy("libtk_other_machine.so"), offsetof(Elf64_Ehdr, e_machine), machine);
    const Elf64_Half program = ET_EXEC;
    std::vector<unsigned char> type(sizeof program);
    std::memcpy(type.data(), &program, sizeof program);
    patch(copy("libtk_program.so"), offsetof(Elf64_Ehdr, e_type), type);
    {
        // The header of a 32-bit library for a 32-bit x86 machine, and nothing more.
        Elf32_Ehdr narrow{};
        std::memcpy(narrow.e_ident, ELFMAG, SELFMAG);
        narrow.e_ident[EI_CLASS] = ELFCLASS32;
        narrow.e_ident[EI_DATA] = ELFDATA2LSB;
        narrow.e_ident[EI_VERSION] = EV_CURRENT;
        narrow.e_type = ET_DYN;
        narrow.e_machine = EM_386;
        narrow.e_version = EV_CURRENT;
        narrow.e_ehsize = sizeof narrow;
        std::ofstream(from_.folder() / "libtk_narrow.so", std::ios::binary)
            .write(reinterpret_cast<const char*>(&narrow), sizeof narrow);
    }
    struct Case {
        const char* file;
        std::vector<std::string> said;  // each in the reason
    } cases[] = {
        {"libtk_cut.so", {" is damaged: it is shorter (4096 bytes) than its header says it holds ("}},
        {"libtk_half.so", {" is damaged: it is shorter (" + std::to_string(length / 2) + " bytes)"}},
        {"libtk_narrow.so", {" is a 32-bit library; this program needs 64-bit ones"}},
        {"libtk_other_machine.so", {" was built for another machine (", "; this program runs on "}},
        {"libtk_program.so", {" is not a shared library"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        EXPECT_EQ(win::OwnLibraryEntry(c.file, "tk_first_table", why), nullptr);
        EXPECT_EQ(why.rfind((from_.folder() / c.file).string(), 0), 0U) << why;
        for (const std::string& part : c.said) EXPECT_NE(why.find(part), std::string::npos) << why;
        std::string again;
        EXPECT_EQ(win::OwnLibraryTable<NumberTable>(c.file, "tk_first_table", again), nullptr);
        EXPECT_EQ(again, why);
    }
    std::string why;
    const NumberTable* table = win::OwnLibraryTable<NumberTable>(kTablesLibrary, "tk_first_table", why);
    ASSERT_NE(table, nullptr) << why;
    EXPECT_EQ(table->number, 1);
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
