// Settings files, the recent-file list and the text scrambler.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "core/modBase.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "tests/support/SmallDisk.h"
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

// A program settings file in a scratch folder, with the globals pointed at it
// and errors collected instead of shown.
class ModBaseSettings : public ::testing::Test {
protected:
    void SetUp() override {
        savedIni_ = modBase::ProgramIniPath;
        savedData_ = modBase::DataFolder;
        savedPool_ = modBase::CurrentPoolID;
        modBase::ProgramIniPath = (dir_ / "pkw.ini").string();
        modBase::DataFolder = dir_.path().string() + "/";
        modBase::ReportError = [this](const vb::Error& e) { errors_.push_back(e.Number()); };
    }
    void TearDown() override {
        modBase::ProgramIniPath = savedIni_;
        modBase::DataFolder = savedData_;
        modBase::CurrentPoolID = savedPool_;
        modBase::ReportError = nullptr;
        modFile::SetMessagePresenter(nullptr);
    }
    // The messages shown from now on, in order; none is shown on the screen.
    std::vector<std::string>& CatchMessages() {
        modFile::SetMessagePresenter([this](const std::string& text, int32_t, const std::string&, int32_t) {
            shown_.push_back(text);
            return 1;
        });
        return shown_;
    }
    const std::string& ini() const { return modBase::ProgramIniPath; }
    std::string fileList() {
        namespace FL = modBase::ProgramIni::FileList;
        std::string out = modBase::ReadIniValue(FL::FileCount, ini()) + ":";
        const int count = std::stoi(modBase::ReadIniValue(FL::FileCount, ini()));
        for (int n = 1; n <= count; ++n)
            out += (n > 1 ? "|" : "") + modBase::ReadIniValue(FL::Name, FL::FileKey(n), "?", ini());
        return out;
    }

    ScratchDir dir_{"modbase"};
    std::vector<int32_t> errors_;
    std::vector<std::string> shown_;

private:
    std::string savedIni_, savedData_, savedPool_;
};

TEST_F(ModBaseSettings, ReadsDefaultsEmptyValuesAndTrimmedValues) {
    using namespace modBase;
    writeFile(ini(), "[Settings]\nAutoDB=\nRunSetup=  No  \n");
    EXPECT_EQ(ReadIniValue(ProgramIni::Settings::AutoDB, "/x.fdb", ini()), "");
    EXPECT_EQ(ReadIniValue(ProgramIni::Settings::RunSetup, ini()), "No");
    EXPECT_EQ(ReadIniValue(ProgramIni::Settings::Client, ini()), "Yes");
    EXPECT_EQ(ReadIniValue(ProgramIni::Settings::Width, ini()), "12000");
    EXPECT_EQ(ReadIniValue(ProgramIni::Reports::LastTextPath, ini()), DataFolder);

    WriteIniValue(ProgramIni::SMTP::Server, "  mail.example  ", ini());
    EXPECT_EQ(ReadIniValue(ProgramIni::SMTP::Server, ini()), "mail.example");

    // Keys of the section named after the open pool follow CurrentPoolID.
    CurrentPoolID = "20230907123000ABCDEFGHIJKL";
    WriteIniValue(PoolIni::PoolSection::LastUserID, "4", ini());
    EXPECT_NE(readFile(ini()).find("[20230907123000ABCDEFGHIJKL]\nLastUserID=4\n"), std::string::npos);
    EXPECT_EQ(ReadIniValue(PoolIni::PoolSection::LastUserID, ini()), "4");
}

// A word where a number or a switch belongs reads as the key's default, and
// the user hears of it once per key however often it is read.
TEST_F(ModBaseSettings, AWordWhereANumberBelongsIsTheDefaultWithOneMessage) {
    std::vector<std::string>& shown = CatchMessages();
    constexpr modBase::IniKey kCount{"Settings", "Count", "7", modBase::kNumber};
    constexpr modBase::IniKey kSwitch{"Settings", "Switch", "0"};
    struct Case {
        const char* value;
        double number;
        bool flag;
        bool told;        // about the number
        bool switchTold;  // about the switch
    };
    const Case cases[] = {
        {"12", 12, true, false, false},   {" 0 ", 0, false, false, false},      {"-1", -1, true, false, false},
        {"2.5", 2.5, true, false, false}, {"", 7, false, false, false},         {"True", 7, true, true, false},
        {"False", 7, false, true, false}, {"yes please", 7, false, true, true}, {"12abc", 7, false, true, true},
    };
    int fileNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A file of its own: a key already reported is not reported again.
        const std::string file = (dir_ / ("case" + std::to_string(++fileNumber) + ".ini")).string();
        writeFile(file, std::string("[Settings]\nCount=") + c.value + "\nSwitch=" + c.value + "\n");
        shown.clear();
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(vb::CDbl(modBase::ReadIniValue(kCount, file)), c.number);
            EXPECT_EQ(modBase::ReadIniFlag(kSwitch, file), c.flag);
        }
        const bool numberTold = std::any_of(shown.begin(), shown.end(),
                                            [](const std::string& m) { return m.find("Count") != std::string::npos; });
        EXPECT_EQ(numberTold, c.told);
        const bool switchTold = std::any_of(shown.begin(), shown.end(),
                                            [](const std::string& m) { return m.find("Switch") != std::string::npos; });
        EXPECT_EQ(switchTold, c.switchTold);
        EXPECT_LE(shown.size(), 2U) << "at most one message per key";
    }
    // Each key is named, with its section, its file and the default used.
    EXPECT_EQ(modBase::BadSettingMessage(kCount, ini()),
              "The setting Count in [Settings] of pkw.ini is not understood, so its default (7) is used.");
}

// Every number and switch of both settings files, as the windows read them:
// a word or a number beyond the Long range is the key's default with one
// message naming the file, the section and the key; an empty value is the
// default without a word.
TEST_F(ModBaseSettings, EveryNumberAndSwitchKeyFallsBackToItsDefault) {
    std::vector<std::string>& shown = CatchMessages();
    using namespace modBase;
    namespace P = ProgramIni;
    namespace Pool = PoolIni;
    const struct {
        const IniKey& key;
        const char* file;
    } keys[] = {
        {P::Settings::Left, "pkw.ini"},
        {P::Settings::Top, "pkw.ini"},
        {P::Settings::Width, "pkw.ini"},
        {P::Settings::Height, "pkw.ini"},
        {P::Settings::State, "pkw.ini"},
        {P::Settings::Layout, "pkw.ini"},
        {P::Settings::FavoritesFirst, "pkw.ini"},
        {P::FileList::FileCount, "pkw.ini"},
        {P::Preview::Left, "pkw.ini"},
        {P::Preview::Top, "pkw.ini"},
        {P::Preview::Width, "pkw.ini"},
        {P::Preview::Height, "pkw.ini"},
        {P::Preview::State, "pkw.ini"},
        {P::Preview::Zoom, "pkw.ini"},
        {P::PickForm::Left, "pkw.ini"},
        {P::PickForm::Top, "pkw.ini"},
        {P::PickForm::Width, "pkw.ini"},
        {P::PickForm::Height, "pkw.ini"},
        {P::PickForm::Column1, "pkw.ini"},
        {P::PickForm::Column2, "pkw.ini"},
        {P::PickForm::Column3, "pkw.ini"},
        {P::PickForm::Column4, "pkw.ini"},
        {P::PickForm::Column5, "pkw.ini"},
        {P::PickForm::KeyAway, "pkw.ini"},
        {P::PickForm::KeyHome, "pkw.ini"},
        {P::PickForm::KeyMissing, "pkw.ini"},
        {P::Mail::Setting, "pkw.ini"},
        {P::SMTP::Encoding, "pkw.ini"},
        {P::SMTP::RequireLogin, "pkw.ini"},
        {P::SMTP::UseAdvanced, "pkw.ini"},
        {P::SMTP::ConnectTimeout, "pkw.ini"},
        {P::SMTP::ConnectRetry, "pkw.ini"},
        {P::SMTP::MessageTimeout, "pkw.ini"},
        {P::SMTP::Port, "pkw.ini"},
        {P::SMTP::FormLeft, "pkw.ini"},
        {P::SMTP::FormTop, "pkw.ini"},
        {P::SMTP::ClearTextLogin, "pkw.ini"},
        {P::FTP::ClearTextLogin, "pkw.ini"},
        {Pool::Settings::LastWeekID, "POOL.ini"},
        {Pool::Settings::OverwriteBackup, "POOL.ini"},
        {Pool::Settings::HideBackupSuccess, "POOL.ini"},
        {Pool::Settings::LastTeamSelected, "POOL.ini"},
        {Pool::Settings::LastMemberSelected, "POOL.ini"},
        {Pool::Settings::PublishWebMode, "POOL.ini"},
        {Pool::Settings::AutoLaunchBrowser, "POOL.ini"},
        {Pool::PoolSection::LastUserID, "POOL.ini"},
        {Pool::PoolSection::RememberPassword, "POOL.ini"},
    };
    CurrentPoolID = "POOL";
    const struct {
        const char* value;
        bool told;
    } values[] = {{"abc", true}, {"", false}, {"99999999999999999999", true}};
    int fileNumber = 0;
    for (const auto& k : keys) {
        for (const auto& v : values) {
            const std::string section = SectionName(k.key);
            SCOPED_TRACE(section + " " + std::string(k.key.Key) + "=" + v.value);
            // A folder of its own: a key already reported is not reported again.
            const auto folder = dir_ / std::to_string(++fileNumber);
            std::filesystem::create_directory(folder);
            const std::string file = (folder / k.file).string();
            writeFile(file, "[" + section + "]\n" + std::string(k.key.Key) + "=" + v.value + "\n");
            shown.clear();
            for (int read = 0; read < 2; ++read) EXPECT_EQ(ReadIniValue(k.key, file), DefaultValue(k.key));
            if (!v.told) {
                EXPECT_TRUE(shown.empty());
                continue;
            }
            ASSERT_EQ(shown.size(), 1U);
            EXPECT_EQ(shown[0], "The setting " + std::string(k.key.Key) + " in [" + section + "] of " + k.file +
                                    " is not understood, so its default (" + DefaultValue(k.key) + ") is used.");
        }
    }
}

// A number no key of that kind can mean (a key code beyond a character, a
// width under a pixel, a colour beyond a colour) is read as the key's default
// with the one message a word gives; the numbers each key holds stay as
// written.
TEST_F(ModBaseSettings, ANumberOutsideAKeysRangeIsItsDefaultWithOneMessage) {
    std::vector<std::string>& shown = CatchMessages();
    using namespace modBase;
    namespace Pick = ProgramIni::PickForm;
    namespace Palette = ProgramIni::Palette;
    namespace SMTP = ProgramIni::SMTP;
    // A control code is no character: Tab, Enter and Delete are keys of the grid.
    const std::vector<std::string> keyCodes = {"-5",  "0",   "1",   "9",          "13",   "27",         "31",
                                               "127", "256", "300", "2147483647", "1e20", "-2147483648"};
    const std::vector<std::string> windowStates = {"-1", "3", "7", "2147483647"};
    const std::vector<std::string> widths = {"-5", "0", "-1", "32768", "2147483647", "1e20"};
    const std::vector<std::string> colours = {"-5", "-1", "16777216", "2147483647", "-2147483648"};
    const struct {
        const IniKey& key;
        std::vector<std::string> bad;
        std::vector<std::string> good;
    } keys[] = {
        {Pick::KeyAway, keyCodes, {"32", "97", "126", "128", "255"}},
        {Pick::KeyHome, keyCodes, {"66"}},
        {Pick::KeyMissing, keyCodes, {"33"}},
        {Pick::Column1, widths, {"1", "400"}},
        {Pick::Column2, widths, {"150"}},
        {Pick::Column3, widths, {"32767"}},
        {Pick::Column4, widths, {"2"}},
        {Pick::Column5, widths, {"64"}},
        {Palette::Custom[0], colours, {"0", "16777215"}},
        {Palette::Custom[1], colours, {"255"}},
        {Palette::Custom[2], colours, {"65280"}},
        {Palette::Custom[3], colours, {"1"}},
        {Palette::Custom[4], colours, {"12632256"}},
        {Palette::Custom[5], colours, {"16711680"}},
        // -1 is what Pool Options saves for no route chosen.
        {ProgramIni::Mail::Setting, {"7", "-5", "3", "-2"}, {"-1", "0", "1", "2"}},
        {SMTP::Port, {"0", "-25", "65536", "2147483647"}, {"1", "25", "587", "65535"}},
        {SMTP::ConnectRetry, {"0", "-1", "21", "1000"}, {"1", "20"}},
        {SMTP::ConnectTimeout, {"0", "-10", "121", "600"}, {"1", "10", "120"}},
        // A negative time-out waits as long as its size; 0 not at all.
        {SMTP::MessageTimeout, {"0", "-0", "-2147483648"}, {"1", "60", "-30", "2147483647", "-2147483647"}},
        // 0 MIME, 1 uuencode: the two encodings Pool Options offers.
        {SMTP::Encoding, {"2", "-1", "3", "2147483647"}, {"0", "1"}},
        {ProgramIni::Settings::Layout, {"-1", "2", "5"}, {"0", "1"}},
        {ProgramIni::Settings::State, windowStates, {"0", "1", "2"}},
        {ProgramIni::Preview::State, windowStates, {"0", "1", "2"}},
    };
    int fileNumber = 0;
    for (const auto& k : keys) {
        const std::string section(k.key.Section);
        const std::string name(k.key.Key);
        const auto read = [&](const std::string& value) {
            // Named apart from the other tables' folders: a path already reported this run stays quiet.
            const auto folder = dir_ / ("range" + std::to_string(++fileNumber));
            std::filesystem::create_directory(folder);
            const std::string file = (folder / "pkw.ini").string();
            writeFile(file, "[" + section + "]\n" + name + "=" + value + "\n");
            shown.clear();
            int32_t number = 0;
            for (int twice = 0; twice < 2; ++twice) number = ReadIniLong(k.key, file);
            return number;
        };
        for (const auto& value : k.bad) {
            SCOPED_TRACE(section + " " + name + "=" + value);
            EXPECT_EQ(read(value), std::stoi(DefaultValue(k.key)));
            ASSERT_EQ(shown.size(), 1U);
            EXPECT_EQ(shown[0], "The setting " + name + " in [" + section +
                                    "] of pkw.ini is not understood, so its default (" + DefaultValue(k.key) +
                                    ") is used.");
        }
        for (const auto& value : k.good) {
            SCOPED_TRACE(section + " " + name + "=" + value);
            EXPECT_EQ(read(value), std::stoi(value));
            EXPECT_TRUE(shown.empty());
        }
    }
}

// The recent-file list reads the entries the file holds: a count beyond them
// (or no number at all) lists every entry there is, with the one message, and
// entries numbered far beyond the list are found without counting up to them.
TEST_F(ModBaseSettings, TheRecentFileListReadsTheEntriesTheFileHolds) {
    std::vector<std::string>& shown = CatchMessages();
    int fileNumber = 0;
    const auto listed = [&](const std::string& count, const std::string& entries) {
        // A file of its own: a key already reported is not reported again.
        const auto folder = dir_ / std::to_string(++fileNumber);
        std::filesystem::create_directory(folder);
        modBase::ProgramIniPath = (folder / "pkw.ini").string();
        writeFile(ini(), "[FileList]\nFileCount=" + count + "\n" + entries);
        shown.clear();
        std::string out;
        for (const auto& f : modBase::RecentFiles(ini())) out += f.Key + "=" + f.Path + ";";
        return out;
    };
    const std::string three = "File1=/p/a.fdb\nFile2=\nfile3= /p/c.fdb \n";
    // 3 is what the list holds, not the key's default.
    const std::string told = "The setting FileCount in [FileList] of pkw.ini is not understood, so 3 is used instead.";
    for (const char* bad : {"2147483647", "4", "-5", "many", "1e20"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(listed(bad, three), "File1=/p/a.fdb;File3=/p/c.fdb;");
        EXPECT_EQ(shown, std::vector<std::string>{told});
    }
    for (const auto& [count, expected] : std::vector<std::pair<std::string, std::string>>{
             {"3", "File1=/p/a.fdb;File3=/p/c.fdb;"}, {"1", "File1=/p/a.fdb;"}, {"0", ""}, {"", ""}}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(listed(count, three), expected);
        EXPECT_TRUE(shown.empty());
    }
    // An entry numbered at the end of the Long range: the count reaches it, and
    // nothing counts through the numbers between.
    EXPECT_EQ(listed("2147483647", "File2147483647=/p/far.fdb\nFile2=/p/b.fdb\n"),
              "File2=/p/b.fdb;File2147483647=/p/far.fdb;");
    EXPECT_TRUE(shown.empty());
}

// A window's stored size that cannot make a window gives the default placement.
TEST_F(ModBaseSettings, APlacementWithoutAUsableSizeIsTheDefaultOne) {
    namespace Pv = modBase::ProgramIni::Preview;
    const auto placement = [&](const char* width, const char* height) {
        writeFile(ini(), std::string("[Preview]\nLeft=30\nTop=45\nWidth=") + width + "\nHeight=" + height + "\n");
        const auto p = modBase::ReadPlacement(Pv::Left, Pv::Top, Pv::Width, Pv::Height, ini());
        return std::vector<float>{p.Left, p.Top, p.Width, p.Height};
    };
    EXPECT_EQ(placement("3000", "15"), (std::vector<float>{30, 45, 3000, 15}));
    const std::vector<float> byDefault{720, 720, 9600, 7200};
    for (const auto& [w, h] : std::vector<std::pair<const char*, const char*>>{
             {"0", "2000"}, {"2000", "0"}, {"14", "2000"}, {"-3000", "2000"}})
        EXPECT_EQ(placement(w, h), byDefault) << w << " x " << h;
    // A value that is no number at all is that key's default alone.
    EXPECT_EQ(placement("inf", "2000"), (std::vector<float>{30, 45, 9600, 2000}));
    EXPECT_EQ(placement("2000", "nan"), (std::vector<float>{30, 45, 2000, 7200}));
}

// A settings file that cannot take a write (a full disk, a file marked
// read-only): one message per run names the file and says what stands in the
// way; every value written holds for the rest of the run, read back as the
// file would give it, the recent-file list's too; the file keeps what it had;
// and once the file takes a write again, it takes the kept values with it.
TEST_F(ModBaseSettings, ASettingsFileThatCannotBeWrittenKeepsTheChangesForTheRunWithOneMessage) {
    tktest::SmallDisk disk(dir_ / "small");
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    std::vector<std::string>& shown = CatchMessages();
    using namespace modBase;
    namespace P = ProgramIni;
    const std::string held =
        "  The settings you change hold until the program ends, but are not kept for its next start: ";
    const struct {
        const char* name;
        std::function<void(const std::string&)> block;
        std::function<void(const std::string&)> unblock;
        std::string message;  // after the file's name
    } cases[] = {
        {"full", [&](const std::string&) { disk.Fill(); }, [&](const std::string&) { disk.Unfill(); },
         "There is no room left on the disk for the settings file '%'." + held +
             "make room on that disk to keep them."},
        {"read-only", [](const std::string& f) { std::filesystem::permissions(f, std::filesystem::perms::owner_read); },
         [](const std::string& f) {
             std::filesystem::permissions(f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         },
         "The settings file '%' cannot be written: it is read-only, or it or its folder belongs to another account." +
             held + "make the file and its folder writable for you to keep them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (disk / (std::string(c.name) + ".ini")).string();
        ProgramIniPath = file;
        WriteIniValue(P::Mail::Setting, "0", file);
        WriteIniValue(P::SMTP::Server, "old.example", file);
        const std::string before = readFile(file);
        shown.clear();
        c.block(file);
        WriteIniValue(P::Mail::Setting, "2", file);
        WriteIniValue(P::SMTP::Server, "  mail.example ", file);
        WriteIniValue(PoolIni::Settings::LastWeekID, "3", file);
        AddRecentFile("/p/new.fdb", false);

        std::string message = c.message;
        message.replace(message.find('%'), 1, file);
        EXPECT_EQ(shown, std::vector<std::string>{message});
        EXPECT_EQ(ReadIniLong(P::Mail::Setting, file), 2);
        EXPECT_EQ(ReadIniValue(P::SMTP::Server, file), "mail.example");
        // Found as the file finds its keys: blanks and letter case aside.
        EXPECT_EQ(ReadIniValue(" SETTINGS", "lastweekid ", "1", file), "3");
        const auto recent = RecentFiles(file);
        ASSERT_EQ(recent.size(), 1U);
        EXPECT_EQ(recent[0].Path, "/p/new.fdb");
        EXPECT_EQ(readFile(file), before);

        c.unblock(file);
        WriteIniValue(P::SMTP::Display, "Pool Office", file);
        EXPECT_EQ(shown.size(), 1U);
        const std::string after = readFile(file);
        for (const char* line : {"Setting=2\n", "Server=  mail.example \n", "LastWeekID=3\n", "FileCount=1\n",
                                 "File1=/p/new.fdb\n", "Display=Pool Office\n"})
            EXPECT_NE(after.find(line), std::string::npos) << line << " in\n" << after;
    }
}

TEST_F(ModBaseSettings, TodayDefaultIsMonthFirst) {
    const auto text = modBase::DefaultValue(modBase::PoolIni::Settings::LastDate);
    ASSERT_EQ(text.size(), 10u);
    EXPECT_EQ(text[2], '/');
    EXPECT_EQ(text[5], '/');
    EXPECT_GE(std::stoi(text.substr(6)), 2023);
}

TEST_F(ModBaseSettings, RecentFileGoesFirstOnAnEmptyList) {
    modBase::AddRecentFile("/pools/a.fdb", false);
    EXPECT_EQ(fileList(), "1:/pools/a.fdb");
    EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::AutoDB, "none", ini()), "none");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ModBaseSettings, RecentFileInAnotherCaseMovesUpInTheNewCase) {
    writeFile(ini(), "[FileList]\nFileCount=3\nFile1=/p/a.fdb\nFile2=/p/b.fdb\nFile3=/p/c.fdb\n");
    modBase::AddRecentFile("/P/B.FDB", true);
    EXPECT_EQ(fileList(), "3:/P/B.FDB|/p/a.fdb|/p/c.fdb");
    EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::AutoDB, ini()), "/P/B.FDB");
}

TEST_F(ModBaseSettings, RecentFileListIsCompactedAndOldKeysStay) {
    writeFile(ini(),
              "[FileList]\nFileCount=4\nFile1=/p/a.fdb\nFile2=\nFile3=/p/b.fdb\nFile4=  \n"
              "File5=/p/beyond-count.fdb\n");
    modBase::AddRecentFile("  /p/new.fdb  ", false);
    EXPECT_EQ(fileList(), "3:/p/new.fdb|/p/a.fdb|/p/b.fdb");
    const auto text = readFile(ini());
    EXPECT_NE(text.find("File4=  \n"), std::string::npos);
    EXPECT_NE(text.find("File5=/p/beyond-count.fdb\n"), std::string::npos);
}

// A count that is no number counts what the file holds (with the one message
// a passed-over setting gives): the new file is remembered before them.
TEST_F(ModBaseSettings, RecentFileWithAnUnreadableCountIsStillRemembered) {
    std::vector<std::string>& shown = CatchMessages();
    int n = 0;
    for (const char* count : {"", "many", "99999999999"}) {
        modBase::ProgramIniPath = (dir_ / ("pkw" + std::to_string(++n) + ".ini")).string();
        writeFile(ini(), std::string("[FileList]\nFileCount=") + count + "\nFile1=/p/a\n");
        shown.clear();
        modBase::AddRecentFile("/p/x.fdb", true);
        EXPECT_TRUE(errors_.empty()) << count;
        EXPECT_EQ(fileList(), *count ? "2:/p/x.fdb|/p/a" : "1:/p/x.fdb") << count;
        EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::AutoDB, ini()), "/p/x.fdb");
        EXPECT_EQ(shown.size(), *count ? 1U : 0U) << count;
    }
}

TEST_F(ModBaseSettings, RecentFileWithAHugeCountDoesNotHang) {
    writeFile(ini(), "[FileList]\nFileCount=2000000000\nFile1=/p/a.fdb\nFile2=/p/b.fdb\n");
    const auto start = std::chrono::steady_clock::now();
    modBase::AddRecentFile("/p/c.fdb", false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(fileList(), "3:/p/c.fdb|/p/a.fdb|/p/b.fdb");
}

std::string group(const std::string& digits, int n) { return digits.substr((n - 1) * 3, 3); }

TEST(ModBaseScrambler, PadsToTenCharactersAndCyclesFourAddends) {
    const auto empty = modBase::EncodeText("");
    EXPECT_EQ(empty.size(), 30u);
    EXPECT_EQ(modBase::DecodeText(empty), std::string(10, ' '));
    EXPECT_EQ(modBase::DecodeText(""), "");

    // The eleventh character uses the third addend, like the third one.
    const auto eleven = modBase::EncodeText("abKdefghijK");
    EXPECT_EQ(eleven.size(), 33u);
    EXPECT_EQ(group(eleven, 11), group(eleven, 3));
    EXPECT_NE(group(eleven, 11), group(eleven, 10));
    EXPECT_EQ(eleven.find_first_not_of("0123456789"), std::string::npos);
}

// Texts the code page holds keep the digits they always had; others
// (Cyrillic, Chinese, an emoji) come back whole too. Only text that is no
// UTF-8 at all is refused.
TEST(ModBaseScrambler, RoundTripsEveryTextAndKeepsTheCodePagesDigits) {
    for (const std::string& text :
         std::vector<std::string>{"Secret 1234567890!", "p\u00E4ssw\u00F6rd", "\u20AC uro", "   ",
                                  "\u041F\u0430\u0440\u043E\u043B\u044C", "\u5BC6\u7801", "x\U0001F600y"}) {
        std::string padded = text;
        while (vb::Len(padded) < 10) padded += ' ';
        EXPECT_EQ(modBase::DecodeText(modBase::EncodeText(text)), padded) << text;
    }
    // "ä" is 228 in the code page: 228 + 58 in the second group, as written before.
    EXPECT_EQ(group(modBase::EncodeText("p\u00E4"), 2), "286");
    for (const std::string& notText : {std::string("\xC3"), std::string("a\xFF") + "b", std::string("\xED\xA0\x80")}) {
        try {
            modBase::EncodeText(notText);
            ADD_FAILURE() << "bytes that are no UTF-8 were accepted";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidCall);
        }
    }
}

TEST(ModBaseScrambler, MalformedDigitsRaiseError5) {
    const auto good = modBase::EncodeText("abcdefghij");
    for (const std::string& bad : {good.substr(0, 27) + "12a", good.substr(0, 27) + "999",
                                   std::string("000") + good.substr(3), good + "1", std::string("-12")}) {
        try {
            modBase::DecodeText(bad);
            FAIL() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidCall) << bad;
        }
    }
}

}  // namespace
