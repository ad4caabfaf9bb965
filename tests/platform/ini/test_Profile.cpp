/*
 * Checks the INI profile reader and writer on files made in scratch folders, comparing both what
 * is read and the exact bytes left on disk. Reads trim names and values, match sections and keys
 * in any letter case with the first matching section winning, strip one pair of double quotes, and
 * accept every line ending. Writes change or add one line and keep the rest with its line endings.
 * They refuse what would not read back and leave the file unchanged, leave it readable by its
 * owner only, and go through a lock file so concurrent writers lose no keys.
 */
#include "platform/ini/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "tests/support/SmallDisk.h"
#include "tests/support/TestPaths.h"

namespace {

using tktest::ScratchDir;

// Binary mode keeps CR LF and lone CR endings exactly as given.
void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Reads the file in binary so tests can compare its exact bytes, line endings included.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The output starts as "stale", so a read that leaves it untouched shows up in a failed
// expectation. size is the buffer size the call may fill, 1024 by default.
std::string get(std::string_view section, std::string_view key, std::string_view def, const std::string& file,
                int32_t size = 1024) {
    std::string out = "stale";
    ini::GetPrivateProfileStringA(section, key, def, out, size, file);
    return out;
}

// Uses CR LF endings. It holds a comment line containing '=', a key and value padded with blanks,
// an empty value, and a blank line. A later [settings] differs only in letter case, and its
// RunSetup stays shadowed because the first matching section wins.
const char* const kFixture =
    "\xEF\xBB\xBF[Settings]\r\n"
    "; a comment=not a key\r\n"
    "RunSetup =  No  \r\n"
    "AutoDB=\r\n"
    "Path=/home/a b/pool.fdb\r\n"
    "\r\n"
    "[FileList]\r\n"
    "FileCount=2\r\n"
    "[settings]\r\n"
    "RunSetup=Shadowed\r\n";

TEST(IniRead, FindsValuesAsTheSettingsCodeExpects) {
    ScratchDir dir("ini");
    const std::string file = (dir / "pkw.ini").string();
    writeFile(file, kFixture);
    // A present but empty value beats the default, while a missing section or key gives the
    // default, trimmed like any value.
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"Settings", "RunSetup", "Yes", "No"},  // value trimmed, key trimmed
        {"SETTINGS", "runsetup", "Yes", "No"},  // case-insensitive; first section wins
        {"Settings", "AutoDB", "dflt", ""},     // present but empty: not the default
        {"Settings", "Path", "", "/home/a b/pool.fdb"},
        {"Settings", "; a comment", "none", "none"},  // comments hold no keys
        {"Settings", "FileCount", "0", "0"},          // key of another section
        {"FileList", "FileCount", "0", "2"},
        {"Missing", "Key", "  padded  ", "padded"},  // default trimmed too
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key, c.def, file), c.expected) << c.section << "/" << c.key;

    // A missing file reads like a missing key: the default comes back.
    EXPECT_EQ(get("Settings", "RunSetup", "Yes", (dir / "absent.ini").string()), "Yes");
}

// Files as people write them: every line ending, and values in quotes.
TEST(IniRead, ReadsEveryLineEndingAndStripsOnePairOfQuotes) {
    ScratchDir dir("ini");
    const char* const lines[] = {"[Settings]",       "AutoDB=\"/home/a b/pool.fdb\"",
                                 "Empty=\"\"",       "Lone=\"",
                                 "Inner=\"a\"b\"",   "Single='x'",
                                 "Padded=  \"y\"  ", "Open=\"z",
                                 "[Other]",          "AutoDB=shadow"};
    // Only a trimmed value at least two characters long that starts and ends with a double quote
    // loses its outer pair. A lone quote, an unclosed quote and single quotes stay.
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"AutoDB", "/home/a b/pool.fdb"},
        {"Empty", ""},
        {"Lone", "\""},
        {"Inner", "a\"b"},
        {"Single", "'x'"},
        {"Padded", "y"},
        {"Open", "\"z"},
    };
    // The same lines are written with each ending in turn, so both the reads and the write below
    // see LF, CR LF and lone CR files.
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        const std::string file = (dir / "pkw.ini").string();
        std::string text;
        for (const char* line : lines) text += std::string(line) + eol;
        writeFile(file, text);
        for (const auto& c : cases) EXPECT_EQ(get("Settings", c.key, "dflt", file), c.expected) << c.key;
        EXPECT_EQ(get("Other", "AutoDB", "dflt", file), "shadow");
        EXPECT_EQ(get("Settings", "Missing", "\"dflt\"", file), "\"dflt\"");  // the default is given back as it is
        // A write keeps the file's own line endings and every other line.
        ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "Left", "720", file), 0);
        // Left=720 lands as the last line of [Settings], just before [Other].
        EXPECT_EQ(readFile(file), text.substr(0, text.find(std::string("[Other]"))) + "Left=720" + eol +
                                      text.substr(text.find(std::string("[Other]"))));
        // The unclosed quote still reads back as before, so other lines were left as they were.
        EXPECT_EQ(get("Settings", "Open", "dflt", file), "\"z");
    }
}

TEST(IniRead, CopiesAtMostSizeMinusOneCharacters) {
    ScratchDir dir("ini");
    const std::string file = (dir / "long.ini").string();
    const std::string longValue(1500, 'x');
    writeFile(file, "[S]\nK=" + longValue + "\nU=\xC3\xA9\xC3\xA9\xC3\xA9\n");

    std::string out;
    // A 1500-character value read into a buffer of 1024 gives 1023 characters, one short of the
    // size, and that count is returned.
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "K", "", out, 1024, file), 1023);
    EXPECT_EQ(out, std::string(1023, 'x'));
    // Characters, not bytes: two accented letters fit in a buffer of three.
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "U", "", out, 3, file), 2);
    EXPECT_EQ(out, "\xC3\xA9\xC3\xA9");
    // A size of 0 copies nothing, returns 0 and leaves the output empty.
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "K", "", out, 0, file), 0);
    EXPECT_EQ(out, "");
}

// Writing to a missing file creates it with mode 0600. Sections appear in the order they were
// first written, with LF endings.
TEST(IniWrite, CreatesAPrivateFileAndReadsBack) {
    ScratchDir dir("ini");
    const std::string file = (dir / "new.ini").string();
    ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "RunSetup", "No", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("SMTP", "Server", "  mail.local  ", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "AutoDB", "", file), 0);

    // A value is stored with its blanks but read back trimmed. An empty value is stored as Key=
    // and read as empty, not as the default.
    EXPECT_EQ(readFile(file), "[Settings]\nRunSetup=No\nAutoDB=\n[SMTP]\nServer=  mail.local  \n");
    EXPECT_EQ(get("SMTP", "Server", "", file), "mail.local");
    EXPECT_EQ(get("Settings", "AutoDB", "dflt", file), "");

    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The reader takes one pair of double quotes off a value, so a value that is
// itself in quotes (or made of quotes) must still read back as written.
TEST(IniWrite, AValueInQuotesReadsBackAsWritten) {
    ScratchDir dir("ini");
    const std::string file = (dir / "quotes.ini").string();
    struct Case {
        const char* value;
        const char* read;  // what the reader gives back (trimmed)
        const char* line;  // as stored
    };
    // The value gets one extra pair of quotes exactly when, trimmed, it is at least two characters
    // long and starts and ends with a quote, so the reader's single strip gives it back. A lone
    // quote, or a quote at one end only, is stored as it stands. In the fifth case the surrounding
    // blanks are gone from the stored line.
    const Case cases[] = {
        {"\"", "\"", "Key=\""},
        {"\"\"", "\"\"", "Key=\"\"\"\""},
        {"\"\"\"", "\"\"\"", "Key=\"\"\"\"\""},
        {"\"C:/a b/pool.fdb\"", "\"C:/a b/pool.fdb\"", "Key=\"\"C:/a b/pool.fdb\"\""},
        {"  \"x\"  ", "\"x\"", "Key=\"\"x\"\""},
        {"a \"b\"", "a \"b\"", "Key=a \"b\""},
        {"\"a\" b", "\"a\" b", "Key=\"a\" b"},
    };
    // Each case overwrites the same key, so every time the file holds only [S] and that one line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_NE(ini::WritePrivateProfileStringA("S", "Key", c.value, file), 0);
        EXPECT_EQ(get("S", "Key", "dflt", file), c.read);
        EXPECT_EQ(readFile(file), std::string("[S]\n") + c.line + "\n");
    }
}

TEST(IniWrite, ChangesOnlyTheLineItWrites) {
    ScratchDir dir("ini");
    const std::string file = (dir / "pkw.ini").string();
    writeFile(file, kFixture);

    // Replace a key (found in another letter case), add a key to a section
    // that is followed by a blank line, and add one to the last section.
    ASSERT_NE(ini::WritePrivateProfileStringA("settings", "RUNSETUP", "Yes", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "Client", "No", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("FileList", "File1", "/p/a.fdb", file), 0);

    // The replaced line keeps its place but takes the name as written, RUNSETUP. Client goes after
    // Path and before the blank line, File1 goes after FileCount in [FileList], and the shadowed
    // [settings] is left alone.
    EXPECT_EQ(readFile(file),
              "\xEF\xBB\xBF[Settings]\r\n"
              "; a comment=not a key\r\n"
              "RUNSETUP=Yes\r\n"
              "AutoDB=\r\n"
              "Path=/home/a b/pool.fdb\r\n"
              "Client=No\r\n"
              "\r\n"
              "[FileList]\r\n"
              "FileCount=2\r\n"
              "File1=/p/a.fdb\r\n"
              "[settings]\r\n"
              "RunSetup=Shadowed\r\n");
}

// A newline is added after X=1 before Y=2 so the two lines do not join, and the new section then
// starts on its own line.
TEST(IniWrite, AppendsAfterALastLineWithoutNewline) {
    ScratchDir dir("ini");
    const std::string file = (dir / "p.ini").string();
    writeFile(file, "[A]\nX=1");
    ASSERT_NE(ini::WritePrivateProfileStringA("A", "Y", "2", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("B", "Z", "3", file), 0);
    EXPECT_EQ(readFile(file), "[A]\nX=1\nY=2\n[B]\nZ=3\n");
}

// Refused with 0: line breaks in a value, '=' in a key, ']' in a section, empty names, and keys
// that are blank or start with '[', ';' or '#' after leading blanks.
TEST(IniWrite, RefusesWhatWouldBreakTheFileAndKeepsIt) {
    ScratchDir dir("ini");
    const std::string file = (dir / "p.ini").string();
    writeFile(file, "[A]\nX=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "X", "two\nlines"},
        {"A", "X", "cr\r"},
        {"A", "X=Y", "1"},
        {"A]B", "X", "1"},
        {"", "X", "1"},
        {"A", "", "1"},
        // A key that would read back as a section or a comment.
        {"A", "[B]", "1"},
        {"A", "; note", "1"},
        {"A", "#X", "1"},
        {"A", "  [B", "1"},
        {"A", " \t;X", "1"},
        {"A", "  ", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini::WritePrivateProfileStringA(c.section, c.key, c.value, file), 0) << c.section << "/" << c.key;
    // Every refusal leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(file), "[A]\nX=1\n");

    // A file in a missing folder is not created, and the write returns 0.
    EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "1", (dir / "no/such.ini").string()), 0);
}

TEST(IniWrite, NarrowsAWiderFileToTheOwnerAndLeavesNoTemporaries) {
    struct Case {
        mode_t before;
        mode_t after;
    };
    for (const Case c : {Case{0644, 0600}, Case{0660, 0600}, Case{0600, 0600}, Case{0640, 0600}}) {
        SCOPED_TRACE(c.before);
        ScratchDir dir("ini");
        const std::string file = (dir / "shared.ini").string();
        writeFile(file, "[A]\n");
        ::chmod(file.c_str(), c.before);
        ASSERT_NE(ini::WritePrivateProfileStringA("A", "X", "1", file), 0);
        struct stat st{};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after);
        EXPECT_EQ(get("A", "X", "", file), "1");
        // Only the file and its lock file, which is the owner's too.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"shared.ini", "shared.ini.lock"}));
        ASSERT_EQ(::stat((file + ".lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
    }
}

// A value stored again as it stands (the pool's name at every open) leaves
// the file itself in place: the same file, not a copy renamed over it. A
// value that differs in any byte lands, and a file others may read is
// rewritten even when its text stays, to narrow it to its owner.
TEST(IniWrite, StoresAgainOnlyWhatChanges) {
    const std::string kText = "[Settings]\r\nFile=/pools/a.fdb\r\nRunSetup=No\r\n";
    const struct {
        const char* name;
        mode_t mode;
        const char* key;
        const char* value;
        bool rewritten;
        const char* after;
    } cases[] = {
        {"the same value", 0600, "File", "/pools/a.fdb", false, nullptr},
        {"the same value, blanks around it", 0600, "File", "  /pools/a.fdb ", true,
         "[Settings]\r\nFile=  /pools/a.fdb \r\nRunSetup=No\r\n"},
        {"another value", 0600, "File", "/pools/b.fdb", true, "[Settings]\r\nFile=/pools/b.fdb\r\nRunSetup=No\r\n"},
        {"the same value under a key in other letters", 0600, "FILE", "/pools/a.fdb", true,
         "[Settings]\r\nFILE=/pools/a.fdb\r\nRunSetup=No\r\n"},
        {"a value only its case changes", 0600, "RunSetup", "NO", true,
         "[Settings]\r\nFile=/pools/a.fdb\r\nRunSetup=NO\r\n"},
        {"a new key", 0600, "Client", "No", true, "[Settings]\r\nFile=/pools/a.fdb\r\nRunSetup=No\r\nClient=No\r\n"},
        {"the same value in a file others may read", 0644, "File", "/pools/a.fdb", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("ini");
        const std::string file = (dir / "pool.ini").string();
        writeFile(file, kText);
        ::chmod(file.c_str(), c.mode);
        struct stat before{};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        // Result is Written in every case, including the one where nothing needed storing.
        ASSERT_EQ(ini::WriteProfileString("Settings", c.key, c.value, file).Result,
                  ini::ProfileWrite::Outcome::Written);
        struct stat after{};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // A new inode means a copy replaced the file, and the same inode means it was left in
        // place. Blanks around an equal value, or the key in other letters, still count as a
        // change.
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten);
        EXPECT_EQ(readFile(file), c.after ? c.after : kText);
        // Every case ends at mode 0600, including the 0644 file whose text stays the same.
        EXPECT_EQ(after.st_mode & 0777, 0600u);
    }
}

// A file its owner marked read-only stays as it is, even for the superuser,
// whom no permission stops; and a full disk is told as a full disk. The old
// file stands whole either way.
TEST(IniWrite, AReadOnlyFileOrAFullDiskIsToldAndTheFileStaysWhole) {
    ScratchDir dir("ini");
    tktest::SmallDisk disk(dir / "small");
    // Without a mounted small disk, the test is skipped with the support class's reason.
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    using Outcome = ini::ProfileWrite::Outcome;
    const struct {
        const char* name;
        mode_t mode;
        bool fill;
        vb::WriteCause cause;
    } cases[] = {
        {"owner read-only", 0400, false, vb::WriteCause::NoWriting},
        {"read-only for all", 0444, false, vb::WriteCause::NoWriting},
        {"read-only, others may write", 0466, false, vb::WriteCause::NoWriting},
        {"full disk", 0600, true, vb::WriteCause::DiskFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (disk / (std::string(c.name) + ".ini")).string();
        writeFile(file, "[A]\nX=1\n");
        // A first write succeeds before the mode changes, so the failure below comes from the mode
        // or the full disk.
        ASSERT_EQ(ini::WriteProfileString("A", "Y", "2", file).Result, Outcome::Written);
        const std::string before = readFile(file);
        ::chmod(file.c_str(), c.mode);
        if (c.fill) disk.Fill();
        // The 4096-character write must end in Failed. The cause is NoWriting for each read-only
        // mode, even 0466, and DiskFull on the filled disk.
        const ini::ProfileWrite write = ini::WriteProfileString("A", "X", std::string(4096, 'z'), file);
        EXPECT_EQ(write.Result, Outcome::Failed);
        EXPECT_EQ(write.Cause, c.cause);
        // The plain call reports the same failure as 0, and neither the text nor the mode changes.
        EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "3", file), 0);
        EXPECT_EQ(readFile(file), before);
        struct stat st{};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
        if (c.fill) disk.Unfill();
    }
    // What the layout cannot hold is refused before anything is tried.
    EXPECT_EQ(ini::WriteProfileString("A", "X", "two\nlines", (disk / "new.ini").string()).Result, Outcome::Refused);
    EXPECT_FALSE(std::filesystem::exists(disk / "new.ini"));
    // The same file made writable again takes the write.
    const std::string file = (disk / "owner read-only.ini").string();
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(ini::WriteProfileString("A", "X", "3", file).Result, Outcome::Written);
    EXPECT_EQ(get("A", "X", "", file), "3");
}

TEST(IniWrite, APlantedLinkAsTheLockFileIsRefusedAndItsTargetUntouched) {
    ScratchDir dir("ini");
    const std::string file = (dir / "pkw.ini").string();
    const std::string victim = (dir / "victim.txt").string();
    writeFile(file, "[A]\nX=1\n");
    writeFile(victim, "precious");
    ASSERT_EQ(::symlink(victim.c_str(), (file + ".lock").c_str()), 0);
    // With a symbolic link standing where the lock file goes, the write returns 0. The link's
    // target keeps its text, and the settings file is unchanged.
    EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "2", file), 0);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(readFile(file), "[A]\nX=1\n");
}

// What is no regular file at a settings file's name is neither read (a named
// pipe would wait for a writer for good) nor written, and it is named.
TEST(IniFile, WhatIsNoRegularFileIsReadAsNoFileAtOnceAndNeverWritten) {
    ScratchDir dir("ini");
    const std::string pipe = (dir / "pipe.ini").string();
    const std::string folder = (dir / "folder.ini").string();
    const std::string regular = (dir / "pkw.ini").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    writeFile(regular, "[A]\nX=1\n");
    const std::string link = (dir / "link.ini").string();
    std::filesystem::create_symlink(regular, link);
    for (const auto& [file, kind] :
         std::vector<std::pair<std::string, std::string>>{{pipe, "a named pipe"},
                                                          {folder, "a folder"},
                                                          {regular, ""},
                                                          {link, ""},
                                                          {(dir / "none.ini").string(), ""}}) {
        SCOPED_TRACE(file);
        // An empty kind means a regular file, a link to one, or a missing path. A pipe or a folder
        // is named.
        EXPECT_EQ(ini::NotRegularFileKind(file), kind);
    }
    // Reads give the default and an empty key list.
    EXPECT_EQ(get("A", "X", "default", pipe), "default");
    EXPECT_TRUE(ini::GetPrivateProfileKeyNames("A", pipe).empty());
    EXPECT_EQ(get("A", "X", "default", folder), "default");
    for (const std::string& file : {pipe, folder}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "2", file), 0);
        // Nothing replaces the pipe or the folder: the pipe stays a pipe and the folder stays
        // empty.
        EXPECT_FALSE(std::filesystem::is_regular_file(file));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A link to a regular file is read and written where it leads.
    EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "3", link), 1);
    EXPECT_EQ(readFile(regular), "[A]\nX=3\n");
}

TEST(IniWrite, NamesAreTrimmedOnReadAsOnWrite) {
    ScratchDir dir("ini");
    const std::string file = (dir / "p.ini").string();
    writeFile(file, "[ Mail ]\n  Server  = smtp.local \n");
    // Written names are stored trimmed, as [SMTP] and Port, after the existing padded lines, which
    // stay as they were.
    ASSERT_NE(ini::WritePrivateProfileStringA(" SMTP\t", "\tPort ", "25", file), 0);
    EXPECT_EQ(readFile(file), "[ Mail ]\n  Server  = smtp.local \n[SMTP]\nPort=25\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Mail", "Server", "smtp.local"}, {" Mail ", " Server ", "smtp.local"}, {"\tmail", "server\t", "smtp.local"},
        {"SMTP", "Port", "25"},           {"  smtp  ", "  port", "25"},         {"SMTP", "Po rt", "dflt"},
    };
    // Lookups trim and ignore case on both sides, but a blank inside a name keeps it distinct, so
    // "Po rt" gives the default.
    for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key, "dflt", file), c.expected) << c.section << "/" << c.key;
    // Key listing trims and matches the section name the same way.
    EXPECT_EQ(ini::GetPrivateProfileKeyNames(" smtp ", file), (std::vector<std::string>{"Port"}));
}

// Two processes each writing their own keys into one file: without the lock,
// one copy's read-change-replace overwrites keys the other just wrote.
TEST(IniWrite, TwoProcessesWritingOneFileKeepEveryKey) {
    ScratchDir dir("ini");
    const std::string file = (dir / "shared.ini").string();
    constexpr int kKeysEach = 300;
    // In the child, where fork returned 0, it writes kKeysEach keys named and valued after its
    // prefix, then exits with 1 if any write returned 0. The parent just gets the child's pid.
    // _exit ends the child without running exit handlers or static destructors.
    auto writer = [&](const char* prefix) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int failed = 0;
        for (int n = 0; n < kKeysEach; ++n) {
            const std::string key = prefix + std::to_string(n);
            if (ini::WritePrivateProfileStringA("Keys", key, key, file) == 0) ++failed;
        }
        ::_exit(failed == 0 ? 0 : 1);
    };
    const pid_t first = writer("A");
    const pid_t second = writer("B");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write reported failure";
    }
    const auto keys = ini::GetPrivateProfileKeyNames("Keys", file);
    const std::set<std::string> distinct(keys.begin(), keys.end());
    // Six hundred names, all distinct, must be present. A lost update would leave fewer.
    EXPECT_EQ(keys.size(), 2u * kKeysEach);
    EXPECT_EQ(distinct.size(), 2u * kKeysEach);
    // The first and last key of each writer read back with their own names as values.
    for (const char* key : {"A0", "A299", "B0", "B299"}) EXPECT_EQ(get("Keys", key, "", file), key);
}

// Keys come in file order from the first matching section only, so the shadowed RunSetup is not
// listed twice. An absent section gives an empty list.
TEST(IniKeys, ListsTheKeysOfOneSection) {
    ScratchDir dir("ini");
    const std::string file = (dir / "pkw.ini").string();
    writeFile(file, kFixture);
    EXPECT_EQ(ini::GetPrivateProfileKeyNames("settings", file),
              (std::vector<std::string>{"RunSetup", "AutoDB", "Path"}));
    EXPECT_TRUE(ini::GetPrivateProfileKeyNames("Nope", file).empty());
}

}  // namespace
