#include "platform/ini/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/TestPaths.h"

namespace {

using tktest::ScratchDir;

void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string get(std::string_view section, std::string_view key, std::string_view def, const std::string& file,
                int32_t size = 1024) {
    std::string out = "stale";
    ini::GetPrivateProfileStringA(section, key, def, out, size, file);
    return out;
}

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

    EXPECT_EQ(get("Settings", "RunSetup", "Yes", (dir / "absent.ini").string()), "Yes");
}

TEST(IniRead, CopiesAtMostSizeMinusOneCharacters) {
    ScratchDir dir("ini");
    const std::string file = (dir / "long.ini").string();
    const std::string longValue(1500, 'x');
    writeFile(file, "[S]\nK=" + longValue + "\nU=\xC3\xA9\xC3\xA9\xC3\xA9\n");

    std::string out;
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "K", "", out, 1024, file), 1023);
    EXPECT_EQ(out, std::string(1023, 'x'));
    // Characters, not bytes: two accented letters fit in a buffer of three.
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "U", "", out, 3, file), 2);
    EXPECT_EQ(out, "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(ini::GetPrivateProfileStringA("S", "K", "", out, 0, file), 0);
    EXPECT_EQ(out, "");
}

TEST(IniWrite, CreatesAPrivateFileAndReadsBack) {
    ScratchDir dir("ini");
    const std::string file = (dir / "new.ini").string();
    ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "RunSetup", "No", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("SMTP", "Server", "  mail.local  ", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("Settings", "AutoDB", "", file), 0);

    EXPECT_EQ(readFile(file), "[Settings]\nRunSetup=No\nAutoDB=\n[SMTP]\nServer=  mail.local  \n");
    EXPECT_EQ(get("SMTP", "Server", "", file), "mail.local");
    EXPECT_EQ(get("Settings", "AutoDB", "dflt", file), "");

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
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

TEST(IniWrite, AppendsAfterALastLineWithoutNewline) {
    ScratchDir dir("ini");
    const std::string file = (dir / "p.ini").string();
    writeFile(file, "[A]\nX=1");
    ASSERT_NE(ini::WritePrivateProfileStringA("A", "Y", "2", file), 0);
    ASSERT_NE(ini::WritePrivateProfileStringA("B", "Z", "3", file), 0);
    EXPECT_EQ(readFile(file), "[A]\nX=1\nY=2\n[B]\nZ=3\n");
}

TEST(IniWrite, RefusesWhatWouldBreakTheFileAndKeepsIt) {
    ScratchDir dir("ini");
    const std::string file = (dir / "p.ini").string();
    writeFile(file, "[A]\nX=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "X", "two\nlines"}, {"A", "X", "cr\r"}, {"A", "X=Y", "1"},
        {"A]B", "X", "1"},        {"", "X", "1"},     {"A", "", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini::WritePrivateProfileStringA(c.section, c.key, c.value, file), 0) << c.section << "/" << c.key;
    EXPECT_EQ(readFile(file), "[A]\nX=1\n");

    EXPECT_EQ(ini::WritePrivateProfileStringA("A", "X", "1", (dir / "no/such.ini").string()), 0);
}

TEST(IniWrite, KeepsTheModeOfAnExistingFileAndLeavesNoTemporaries) {
    ScratchDir dir("ini");
    const std::string file = (dir / "shared.ini").string();
    writeFile(file, "[A]\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_NE(ini::WritePrivateProfileStringA("A", "X", "1", file), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(IniKeys, ListsTheKeysOfOneSection) {
    ScratchDir dir("ini");
    const std::string file = (dir / "pkw.ini").string();
    writeFile(file, kFixture);
    EXPECT_EQ(ini::GetPrivateProfileKeyNames("settings", file),
              (std::vector<std::string>{"RunSetup", "AutoDB", "Path"}));
    EXPECT_TRUE(ini::GetPrivateProfileKeyNames("Nope", file).empty());
}

}  // namespace
