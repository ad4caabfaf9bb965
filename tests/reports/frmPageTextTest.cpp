// The report text file byte for byte: titles, fixed-width columns padded by
// alignment, separators, closing lines; the save dialog's questions; a
// failed write that leaves the old file alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "reports/frmPage.h"
#include "tests/support/TestPaths.h"
#include "tests/reports/PageFixture.h"

namespace pagetests {

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two-column body of the worked example: left texts of 4, 2 and 7
// characters, right texts of 3, 1 and 2.
void ExampleBody(::frmPage& page) {
    page.CreateGrid(2, 3, 0, 0);
    const char* left[] = {"abcd", "ab", "abcdefg"};
    const char* right[] = {"xyz", "x", "xy"};
    for (int16_t r = 1; r <= 3; ++r) {
        page.AddText(1, r, left[r - 1], 0, 8);
        page.AddText(2, r, right[r - 1], 2, 8);
    }
}
void TitledHeader(::frmPage& page) {
    page.CreateHeader(3, 2);
    page.HeaderRowHeight(1, 0.35);
    page.HeaderRowHeight(2, 0.25);
    page.AddHeaderText(2, 1, "Standings \xC2\xBD", 4, 10);
}

}  // namespace

TEST_F(frmPage, GoldenFiles) {
    const std::string body =
        "abcd          xyz \r\n"
        "ab              x \r\n"
        "abcdefg        xy \r\n";
    const std::string closing = "Pickwarden\r\nBy Vantrel\r\n";
    struct Case {
        const char* what;
        bool header;
        std::string expected;
    } cases[] = {
        {"no header: one separator before the closing lines", false, body + "\r\n" + closing},
        // "½" is beyond ASCII: the file is UTF-8 behind its byte order mark.
        {"a header's column-2 texts, then a separator", true,
         "\xEF\xBB\xBFStandings \xC2\xBD\r\n\r\n\r\n" + body + "\r\n" + closing},
    };
    for (const Case& c : cases) {
        ExampleBody(page);
        if (c.header) TitledHeader(page);
        page.SetupInformation(1);
        const auto path = dir / "given.txt";
        page.CreateTextFile(path.string());
        EXPECT_EQ(ReadAll(path), c.expected) << c.what;
    }
}

TEST_F(frmPage, CellsArePaddedByAlignment) {
    struct Case {
        std::string text;
        int32_t alignment;
        int field;  // the longest trimmed text in the column + 4
        std::string cell;
    } cases[] = {
        {"abc", 4, 10, "    abc   "},  // centred 3 in 10: 4 before, 3 after
        {"abcd", 1, 9, "  abcd   "},   // centred 4 in 9: 2 before, 3 after
        {"abc", 8, 10, "      abc "}, {"abc", 0, 10, "abc       "}, {"  abcdefgh  ", 0, 12, "  abcdefgh  "},
    };
    for (const Case& c : cases) {
        page.CreateGrid(1, 2, 0, 0);
        page.AddText(1, 1, c.text, c.alignment, 8);
        page.AddText(1, 2, std::string(static_cast<size_t>(c.field - 4), 'w'), 0, 8);
        page.SetupInformation(1);
        const std::string content = page.TextFileContent(1);
        EXPECT_EQ(content.substr(0, content.find("\r\n")), c.cell) << c.text << " " << c.alignment;
    }
    // Blanks around a text that is longer than its field once they count.
    page.CreateGrid(1, 1, 0, 0);
    page.AddText(1, 1, "   ab   ", 0, 8);
    page.SetupInformation(1);
    const std::string content = page.TextFileContent(1);
    EXPECT_EQ(content.substr(0, content.find("\r\n")), "   ab ");
}

// Names in any script keep every letter, and columns are padded by the
// columns a terminal gives each character (two for CJK and emoji, none for a
// combining mark), so they line up as they do for plain ASCII. Python reads
// the file back with the encoding the README names, and its Unicode tables
// find every row equally wide.
TEST_F(frmPage, LettersOfAnyScriptAreKeptAndPaddedByDisplayWidth) {
    const char* left[] = {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0",               // Жанна: 5 columns
                          "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E \xF0\x9F\x98\x80",  // 王小明 😀: 9
                          "\xCE\x93\xCE\xB9\xCF\x8E",                               // Γιώ: 3
                          "Zoe\xCC\x88"};                                           // Zoë, a combining mark: 3
    const char* right[] = {"1", "22", "3", "4"};
    page.CreateGrid(2, 4, 0, 0);
    for (int16_t r = 1; r <= 4; ++r) {
        page.AddText(1, r, left[r - 1], 0, 8);
        page.AddText(2, r, right[r - 1], 2, 8);
    }
    page.SetupInformation(1);
    // Column 1: nine columns at most, so 13 wide; column 2: two, so 6.
    const std::string expected = std::string("\xEF\xBB\xBF") + left[0] + "            1 \r\n" + left[1] +
                                 "       22 \r\n" + left[2] + "              3 \r\n" + left[3] +
                                 "              4 \r\n\r\nPickwarden\r\nBy Vantrel\r\n";
    EXPECT_EQ(page.TextFileContent(1), expected);

    const auto path = dir / "names.txt";
    page.CreateTextFile(path.string());
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, unicodedata as u\n"
        "text = open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\").read()\n"
        "w = lambda c: 0 if u.combining(c) else 2 if u.east_asian_width(c) in \"WF\" else 1\n"
        "rows = text.split(\"\\r\\n\")[:4]\n"
        "print(*[sum(map(w, r)) for r in rows], flush=True)\n"
        "sys.stdout.buffer.write(text.encode())' '" +
        path.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string read;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) read.append(buffer, n);
    EXPECT_TRUE(pipe && ::pclose(pipe) == 0);
    EXPECT_EQ(read, "19 19 19 19\n" + expected.substr(3));
}

// Blanks around a text count once it is in its field (the field is measured
// without them): a text that then passes the field is cut to the field's
// columns; a wide letter that would not fit whole gives way to a blank, and
// a combining mark stays with its letter.
TEST_F(frmPage, AWideTextIsCutByColumns) {
    struct Case {
        std::string text;
        std::string cell;
    } cases[] = {
        // 王小明: 6 columns, a field of 10.
        {"     \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "     \xE7\x8E\x8B\xE5\xB0\x8F "},
        // Zoë: 3 columns, a field of 7.
        {"    Zoe\xCC\x88   ", "    Zoe\xCC\x88"},
    };
    for (const Case& c : cases) {
        page.CreateGrid(1, 1, 0, 0);
        page.AddText(1, 1, c.text, 0, 8);
        page.SetupInformation(1);
        const std::string content = page.TextFileContent(1);
        EXPECT_EQ(content.substr(3, content.find("\r\n") - 3), c.cell) << c.text;
    }
}

// A report written from the output dialog: the page is not shown, and the
// file dialog belongs to the window in use, not to the page's own window.
TEST_F(frmPage, TheSaveDialogOfAPageNotShownOpensOverTheWindowInUse) {
    ExampleBody(page);
    TitledHeader(page);
    page.SetupInformation(1);
    struct frmInUse : forms::Form {
        frmInUse() : forms::Form("frmOutput") {}
    } inUse;
    inUse.Show();
    for (int i = 0; i < 50 && forms::Screen.ActiveForm() != &inUse; ++i) QApplication::processEvents();
    ASSERT_EQ(forms::Screen.ActiveForm(), &inUse);
    win::HWND owner = 0;
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest& r) {
        owner = r.owner;
        return shell::testhooks::DialogReply{};
    });
    page.CreateTextFile("");
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(owner, inUse.hWnd());
    inUse.Unload();
}

TEST_F(frmPage, TheSaveDialogAsksBeforeReplacingAndRemembersTheFolder) {
    ExampleBody(page);
    TitledHeader(page);
    page.SetupInformation(1);
    const auto chosen = dir / "chosen.txt";
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest& r) {
        EXPECT_EQ(r.title, "Save Text Report...");
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = chosen.string();
        return reply;
    });
    page.CreateTextFile("");
    EXPECT_TRUE(messages.empty());
    const std::string saved = ReadAll(chosen);
    EXPECT_NE(saved.find("\r\n\r\n\r\nabcd"), std::string::npos) << "two empty lines when the user chose the file";
    EXPECT_EQ(modBase::ReadIniValue("Reports", "LastTextPath", "", modBase::ProgramIniPath), dir.path().string() + "/");

    std::ofstream(chosen, std::ios::binary) << "old";
    answer = modFile::vbNo;
    page.CreateTextFile("");
    EXPECT_EQ(messages.back(), "That file already exists.  Do you want to overwrite that file?");
    EXPECT_EQ(ReadAll(chosen), "old");
    answer = modFile::vbYes;
    page.CreateTextFile("");
    EXPECT_EQ(ReadAll(chosen), saved);
}

TEST_F(frmPage, BadInputWritesNothingAndKeepsTheOldFile) {
    const auto target = dir / "kept.txt";
    page.CreateTextFile(target.string());
    EXPECT_EQ(messages.back(), "The report has not been properly formated to perform this action.");
    EXPECT_FALSE(std::filesystem::exists(target));

    ExampleBody(page);
    page.SetupInformation(1);
    shell::testhooks::AnswerDialogs(
        [](const shell::testhooks::DialogRequest&) { return shell::testhooks::DialogReply{}; });
    messages.clear();
    page.CreateTextFile("");
    EXPECT_TRUE(messages.empty()) << "Cancel is silent";

    // A folder in the file's place is refused by name, in the words every
    // failed write is told in.
    const auto occupied = dir / "occupied.txt";
    std::filesystem::create_directory(occupied);
    std::ofstream(occupied / "inside", std::ios::binary) << "old";
    page.CreateTextFile(occupied.string());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Error #3051: '" + occupied.string() + "' is a folder.", 0), 0u) << messages.back();
    EXPECT_EQ(ReadAll(occupied / "inside"), "old");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().front(), '.') << "a temporary file was left: " << e.path();
}

// A link planted at the file's name is replaced; what it pointed at stays.
TEST_F(frmPage, APlantedLinkIsReplacedAndItsTargetUntouched) {
    ExampleBody(page);
    page.SetupInformation(1);
    const auto victim = dir / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "precious";
    const auto target = dir / "report.txt";
    std::filesystem::create_symlink(victim, target);
    page.CreateTextFile(target.string());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_FALSE(ReadAll(target).empty());
}

}  // namespace pagetests
