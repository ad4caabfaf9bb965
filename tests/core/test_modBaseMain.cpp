// The program's start-up: the data folder built level by level under
// XDG_DATA_HOME, the program folder, the /ADMIN switch, the image pack, the
// first-run setup and what it records, and every way the start can stop.
// The wizard and the main window are stand-ins that answer as the test says.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Dialogs.h"
#include "platform/win/TestHooks.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using tktest::ScratchDir;

struct Message {
    std::string text;
    int32_t style = 0;
    std::string title;
};

// What the stand-in wizard answers.
struct WizardAnswer {
    bool ok = true;
    bool manager = false;
    bool unpack = false;
    std::string file;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

const std::string kPackBytes = "season pack\0\x01\x02 bytes"s;
// What the start says of a missing file: its path, and the command that puts it back.
std::string missingFile(const fs::path& path) {
    return "The program is missing a required file: " + path.string() +
           "\r\n\r\nBuild the program again with the README's command (scripts/run.sh), which puts the files it "
           "needs beside it.";
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg_ = xdg;
        ::setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        fs::copy_file(tktest::binDir() / "pkwTools.img", program_ / "pkwTools.img");
        writeFile(program_ / "pkwPack.dat", kPackBytes);

        modBase::ProgramFolderOverride = program_.path().string();
        modBase::CommandLine.clear();
        modBase::NetworkClient = false;
        modBase::AdminSwitch = false;
        modBase::ImageLibrary.reset();
        modBase::Startup.ShowProgramSetup = [this](bool& IsManager, bool& Unpack, std::string& FileName) {
            ++wizardCalls;
            pointerDuringWizard = forms::Screen.MousePointer();
            if (!answer.ok) return false;
            if (answer.manager) {
                IsManager = true;
                if (answer.unpack) {
                    Unpack = true;
                    FileName = answer.file;
                }
            }
            return true;
        };
        modBase::Startup.ShowMainWindow = [this] { ++mainWindowShows; };
        modFile::SetMessagePresenter([this](const std::string& text, int32_t style, const std::string& title, int32_t) {
            messages.push_back({text, style, title});
            return modFile::vbOK;
        });
    }

    void TearDown() override {
        modFile::SetMessagePresenter({});
        modBase::ReportError = nullptr;
        modBase::Startup = {};
        modBase::ImageLibrary.reset();
        modBase::ProgramFolderOverride.clear();
        modBase::CommandLine.clear();
        modBase::NetworkClient = false;
        modBase::AdminSwitch = false;
        modBase::DatabasePassword = std::string(modBase::DefaultDatabasePassword());
        forms::Screen.MousePointer(forms::vbDefault);
        if (savedXdg_)
            ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    fs::path dataFolder() const { return data_.path() / "Vantrel" / "Pickwarden" / "Pool2023"; }
    std::string iniPath() const { return (dataFolder() / "pkw.ini").string(); }
    std::string setting(const modBase::IniKey& key) const { return modBase::ReadIniValue(key, iniPath()); }
    // Writes a setting before the start, creating the data folder for it.
    void presetting(const modBase::IniKey& key, const std::string& value) {
        fs::create_directories(dataFolder());
        modBase::WriteIniValue(key, value, iniPath());
    }

    // The start ended with no window and nothing held.
    void expectNoWindow() const {
        EXPECT_EQ(mainWindowShows, 0);
        EXPECT_EQ(modBase::ImageLibrary, nullptr);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }

    ScratchDir data_{"tk-startup-data"};
    ScratchDir program_{"tk-startup-program"};
    WizardAnswer answer;
    int wizardCalls = 0;
    int mainWindowShows = 0;
    int16_t pointerDuringWizard = -1;
    std::vector<Message> messages;

private:
    std::optional<std::string> savedXdg_;
};

TEST_F(StartupTest, FirstStartBuildsTheDataFolderRunsTheWizardAndShowsTheMainWindow) {
    ASSERT_FALSE(fs::exists(data_ / "Vantrel"));
    modBase::Main();

    EXPECT_TRUE(fs::is_directory(dataFolder()));
    EXPECT_EQ(modBase::DataFolder, dataFolder().string() + "/");
    EXPECT_EQ(modBase::ProgramIniPath, iniPath());
    EXPECT_EQ(modBase::ProgramFolder, program_.path().string() + "/");
    EXPECT_EQ(modBase::SeasonYear, 2023);
    EXPECT_EQ(modBase::DoubleLineBreak, "\r\n\r\n");

    EXPECT_EQ(wizardCalls, 1);
    EXPECT_EQ(pointerDuringWizard, forms::vbHourglass);
    EXPECT_EQ(mainWindowShows, 1);
    EXPECT_NE(modBase::ImageLibrary, nullptr);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(messages.empty());
}

// --- what a confirmed setup records -------------------------------------------------

struct SetupCase {
    const char* name;
    bool manager;
    bool unpack;
    const char* client;
    bool networkClient;
};

class SetupChoice : public StartupTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupChoice, IsRecordedAndTheSeasonPackCopiedOnlyWhenAsked) {
    const SetupCase& c = GetParam();
    const fs::path pool = data_ / "chosen.fdb";
    answer = {true, c.manager, c.unpack, pool.string()};
    modBase::Main();

    EXPECT_EQ(mainWindowShows, 1);
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::Client), c.client);
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "No");
    EXPECT_EQ(modBase::NetworkClient, c.networkClient);
    const bool copied = c.manager && c.unpack;
    EXPECT_EQ(fs::exists(pool), copied);
    if (copied) {
        EXPECT_EQ(readFile(pool), kPackBytes);
        EXPECT_EQ(setting(modBase::ProgramIni::Settings::AutoDB), pool.string());
        EXPECT_EQ(modBase::ReadIniValue("FileList", "File1", "", iniPath()), pool.string());
    } else {
        EXPECT_EQ(setting(modBase::ProgramIni::Settings::AutoDB), "");
        EXPECT_EQ(setting(modBase::ProgramIni::FileList::FileCount), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, SetupChoice,
                         ::testing::Values(SetupCase{"NetworkClient", false, false, "Yes", true},
                                           SetupCase{"ManagerWithoutUnpacking", true, false, "No", false},
                                           SetupCase{"ManagerUnpacking", true, true, "No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, CancellingTheWizardEndsTheStartWithoutMessageOrRecord) {
    answer.ok = false;
    modBase::Main();
    EXPECT_EQ(wizardCalls, 1);
    expectNoWindow();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "Yes");
    EXPECT_FALSE(fs::exists(iniPath()));
}

TEST_F(StartupTest, TheWizardRunsOnlyWhenRunSetupIsExactlyYes) {
    struct Case {
        const char* runSetup;
        int wizardCalls;
    };
    for (const Case& c : {Case{"yes", 0}, Case{"No", 0}, Case{"YES", 0}, Case{"Yes", 1}, Case{" Yes ", 1}}) {
        SCOPED_TRACE(c.runSetup);
        wizardCalls = 0;
        mainWindowShows = 0;
        presetting(modBase::ProgramIni::Settings::RunSetup, c.runSetup);
        modBase::Main();
        EXPECT_EQ(wizardCalls, c.wizardCalls);
        EXPECT_EQ(mainWindowShows, 1);
    }
}

TEST_F(StartupTest, ASkippedWizardStillReadsTheClientSetting) {
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    modBase::Main();
    EXPECT_TRUE(modBase::NetworkClient);  // Client missing counts as "Yes"

    modBase::NetworkClient = false;
    presetting(modBase::ProgramIni::Settings::Client, "yes");
    modBase::Main();
    EXPECT_FALSE(modBase::NetworkClient);
}

TEST_F(StartupTest, AForcedSetupRunsTheWizardAgain) {
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    presetting(modBase::ProgramIni::Settings::Client, "Yes");
    modBase::Main();
    ASSERT_EQ(wizardCalls, 0);

    answer = {true, true, false, {}};
    EXPECT_TRUE(modBase::RunProgramSetup(true));
    EXPECT_EQ(wizardCalls, 1);
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::Client), "No");
    EXPECT_TRUE(modBase::NetworkClient);  // nothing sets it back during the run
}

// Procedures that trap their own errors hand them to ReportError; once the
// program has started they reach the user in a real message box, not
// standard error.
TEST_F(StartupTest, TheStartPointsTrappedErrorsAtTheMessageBox) {
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    modBase::ReportError = nullptr;
    modBase::Main();
    ASSERT_TRUE(modBase::ReportError);

    modFile::SetMessagePresenter({});
    shell::testhooks::ShowDialogsHeadless(true);
    win::testhooks::AnswerMessageBoxes(modFile::vbOK);
    forms::Screen.MousePointer(forms::vbHourglass);
    modBase::ReportError(vb::Error(vb::err::TypeMismatch));
    const auto box = win::testhooks::LastBox();
    win::testhooks::AnswerMessageBoxes(0);
    shell::testhooks::ShowDialogsHeadless(false);

    EXPECT_EQ(box.text, "Error #13: Type mismatch");
    EXPECT_EQ(box.style, static_cast<uint32_t>(modFile::vbExclamation));
    EXPECT_EQ(box.title, modFile::ProductTitle);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(StartupTest, TheAdminSwitchCountsOnlyInCapitalLetters) {
    struct Case {
        const char* commandLine;
        bool admin;
    };
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    for (const Case& c : {Case{"", false}, Case{"/ADMIN", true}, Case{"/admin", false}, Case{"/Admin", false},
                          Case{"x/ADMINy", true}, Case{"pool.fdb /ADMIN", true}}) {
        SCOPED_TRACE(c.commandLine);
        modBase::CommandLine = c.commandLine;
        modBase::Main();
        EXPECT_EQ(modBase::AdminSwitch, c.admin);
    }
}

TEST_F(StartupTest, TheProgramFolderEndsWithExactlyOneSlash) {
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    const std::string program = program_.path().string();
    for (const std::string& given : {program, program + "/"}) {
        modBase::ProgramFolderOverride = given;
        modBase::Main();
        EXPECT_EQ(modBase::ProgramFolder, program + "/");
    }
    // A program installed at the root of the file system.
    modBase::ProgramFolderOverride = "/";
    modBase::Main();
    EXPECT_EQ(modBase::ProgramFolder, "/");
}

TEST_F(StartupTest, AMissingOrDamagedImagePackStopsTheStart) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        messages.clear();
        fs::remove(program_ / "pkwTools.img");
        if (damaged) writeFile(program_ / "pkwTools.img", "not an image pack");
        modBase::Main();

        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, missingFile(program_ / "pkwTools.img"));
        EXPECT_EQ(messages[0].style, modFile::vbCritical);
        EXPECT_EQ(messages[0].title, "Pickwarden");
        EXPECT_EQ(wizardCalls, 0);
        expectNoWindow();
    }
}

TEST_F(StartupTest, OnlyTheMissingLevelsOfTheDataFolderAreCreated) {
    fs::create_directories(data_ / "Vantrel");
    writeFile(data_ / "Vantrel" / "keep.txt", "kept");
    modBase::Main();
    EXPECT_TRUE(fs::is_directory(dataFolder()));
    EXPECT_EQ(readFile(data_ / "Vantrel" / "keep.txt"), "kept");
    EXPECT_EQ(mainWindowShows, 1);
}

// A data folder that cannot be made or written in stops the start with one
// message naming the folder, the level at fault and its cause, and what to do.
TEST_F(StartupTest, ADataFolderThatCannotBeMadeStopsTheStartNamingTheCause) {
    const auto told = [&](const fs::path& folder, const std::string& why) {
        return "Error #75: The program cannot keep its files in '" + folder.string() + "': " + why +
               ".  Set XDG_DATA_HOME (or HOME) to a folder you may write to, or have that folder put right, and "
               "start the program again.";
    };
    // Where a level belongs, a file: it stays as it was.
    fs::create_directories(data_ / "Vantrel");
    writeFile(data_ / "Vantrel" / "Pickwarden", "a file, not a folder");
    // The folder XDG_DATA_HOME names lies below a file.
    writeFile(data_ / "plain", "a file");
    const struct {
        const char* what;
        fs::path dataHome;
        fs::path atFault;
        const char* why;
    } cases[] = {
        {"a file at a level", data_.path(), data_ / "Vantrel" / "Pickwarden", " is a file, not a folder"},
        {"a file above the data home", data_ / "plain" / "share", data_ / "plain", " is a file, not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        messages.clear();
        EXPECT_FALSE(modBase::Main());
        ASSERT_EQ(messages.size(), 1U);
        const fs::path folder = c.dataHome / "Vantrel" / "Pickwarden" / "Pool2023";
        EXPECT_EQ(messages[0].text, told(folder, "'" + c.atFault.string() + "'" + c.why));
        EXPECT_EQ(messages[0].style, modFile::vbCritical);
        EXPECT_EQ(messages[0].title, "Pickwarden");
        EXPECT_EQ(wizardCalls, 0);
        expectNoWindow();
    }
    EXPECT_EQ(readFile(data_ / "Vantrel" / "Pickwarden"), "a file, not a folder");
    EXPECT_EQ(readFile(data_ / "plain"), "a file");

    // A disk mounted read-only, where the test may mount one (in a mount
    // namespace of its own, which the rest of the machine never sees).
    const fs::path disk = data_ / "disk";
    fs::create_directory(disk);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        return;
    ::setenv("XDG_DATA_HOME", disk.c_str(), 1);
    messages.clear();
    EXPECT_FALSE(modBase::Main());
    ::umount2(disk.c_str(), MNT_DETACH);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, told(disk / "Vantrel" / "Pickwarden" / "Pool2023",
                                     "'" + (disk / "Vantrel").string() + "' does not exist and cannot be made: '" +
                                         disk.string() + "' is on a disk that is mounted read-only"));
    expectNoWindow();
}

// What is no regular file at the settings file's name (a folder, a named
// pipe) stops the start naming it: it is not read as a missing file, which
// would run the first-run wizard again, and a pipe never holds the start up.
TEST_F(StartupTest, ASettingsFileThatIsNoRegularFileStopsTheStartNamingIt) {
    fs::create_directories(dataFolder());
    for (const std::string kind : {"a folder", "a named pipe"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(iniPath());
        if (kind == "a folder")
            fs::create_directory(iniPath());
        else
            ASSERT_EQ(::mkfifo(iniPath().c_str(), 0600), 0);
        messages.clear();
        EXPECT_FALSE(modBase::Main());
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, "The settings file '" + iniPath() + "' is " + kind +
                                        ", not a regular file.  Only a regular file is used as a settings file, so "
                                        "remove or rename what is at that name, and try again.");
        EXPECT_EQ(messages[0].style, modFile::vbCritical);
        EXPECT_EQ(wizardCalls, 0);
        expectNoWindow();
        EXPECT_FALSE(fs::is_regular_file(iniPath()));
    }
}

// Without the season pack beside the program the setup names the file and
// the folder it was looked for in, makes no pool, and is offered again.
TEST_F(StartupTest, AFailedCopyIsReportedAndTheSetupOfferedAgain) {
    fs::remove(program_ / "pkwPack.dat");
    const fs::path chosen = data_ / "pools" / "chosen.fdb";
    fs::create_directory(chosen.parent_path());
    answer = {true, true, true, chosen.string()};
    modBase::Main();

    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, "Error #53: " + missingFile(program_ / "pkwPack.dat"));
    EXPECT_EQ(messages[0].style, modFile::vbExclamation);
    EXPECT_EQ(messages[0].title, "Pickwarden");
    expectNoWindow();
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "Yes");
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::AutoDB), "");
    EXPECT_TRUE(fs::is_empty(chosen.parent_path())) << "a pool or a part of one was left";
}

// An unpack onto a disk with no room left is told once, and the wizard comes
// again with that answer, so that another folder can be chosen; the setup is
// then done there and the program goes on.
TEST_F(StartupTest, AnUnpackOntoAFullDiskShowsTheWizardAgainForAnotherFolder) {
    tktest::SmallDisk disk(data_ / "small");
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    disk.Fill();
    const std::string full = (disk / "pool.fdb").string();
    const std::string elsewhere = (data_ / "elsewhere.fdb").string();
    struct Passed {
        bool unpack;
        std::string file;
        bool operator==(const Passed&) const = default;
    };
    std::vector<Passed> passed;
    modBase::Startup.ShowProgramSetup = [&](bool& IsManager, bool& Unpack, std::string& FileName) {
        passed.push_back({Unpack, FileName});
        IsManager = true;
        Unpack = true;
        FileName = passed.size() == 1 ? full : elsewhere;
        return true;
    };
    modBase::Main();

    EXPECT_EQ(passed, (std::vector<Passed>{{false, ""}, {true, full}}));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, "Error #61: There is no room left on the disk for '" + full +
                                    "'.  Make room on that disk, or choose a folder on another one, and try again.");
    EXPECT_EQ(messages[0].title, "Pickwarden");
    EXPECT_FALSE(fs::exists(full));
    EXPECT_EQ(readFile(elsewhere), kPackBytes);
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "No");
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::Client), "No");
    EXPECT_EQ(mainWindowShows, 1);
}

TEST_F(StartupTest, TheDatabasePasswordIsASettingWithTheBuiltInDefault) {
    const std::string builtIn(modBase::DefaultDatabasePassword());
    ASSERT_EQ(builtIn.size(), 6U);
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    modBase::Main();
    EXPECT_EQ(modBase::DatabasePassword, builtIn);

    presetting(modBase::ProgramIni::Settings::DatabasePassword, "ZXCVBN");
    modBase::Main();
    EXPECT_EQ(modBase::DatabasePassword, "ZXCVBN");

    // An empty value would leave pool files without a key: it counts as unset.
    presetting(modBase::ProgramIni::Settings::DatabasePassword, "");
    modBase::Main();
    EXPECT_EQ(modBase::DatabasePassword, builtIn);
}

// --- the unpacked pool and the installation's database password ---------------------

// The entries of a folder other than the pool and its lock file: what an
// unpack must not leave behind.
std::vector<std::string> strayEntries(const fs::path& folder, const std::string& pool) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != pool && name != pool + ".lck" && name != "Vantrel") stray.push_back(name);
    }
    return stray;
}

int32_t openError(const fs::path& pool, const std::string& password) {
    try {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(pool.string(), false, false, ";pwd=" + password);
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
        const bool ours = rs->Fields("Program").Value().ToString() == "Tallykeep";
        db->Close();
        return ours ? 0 : -1;
    } catch (const vb::Error& e) {
        return e.Number();
    }
}

TEST_F(StartupTest, TheUnpackedPoolIsKeyedWithThePasswordSetting) {
    fs::copy_file(tktest::binDir() / "pkwPack.dat", program_ / "pkwPack.dat", fs::copy_options::overwrite_existing);
    presetting(modBase::ProgramIni::Settings::DatabasePassword, "ZXCVBN");
    const fs::path pool = data_ / "chosen.fdb";
    answer = {true, true, true, pool.string()};
    modBase::Main();

    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_EQ(openError(pool, "ZXCVBN"), 0);
    EXPECT_EQ(openError(pool, std::string(modBase::DefaultDatabasePassword())), dao::err::UnrecognizedFormat);
    EXPECT_EQ(strayEntries(data_.path(), "chosen.fdb"), std::vector<std::string>{});
    EXPECT_EQ(openError(program_ / "pkwPack.dat", std::string(modBase::DefaultDatabasePassword())), 0)
        << "the shipped pack keeps the built-in key";
}

TEST_F(StartupTest, AFailedUnpackKeepsTheOldFileByteForByte) {
    // The pack is no database, so keying it with the setting fails after the copy.
    presetting(modBase::ProgramIni::Settings::DatabasePassword, "ZXCVBN");
    const fs::path pool = data_ / "chosen.fdb";
    writeFile(pool, "the pool that was there");
    answer = {true, true, true, pool.string()};
    modBase::Main();

    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text.rfind("Error #", 0), 0U) << messages[0].text;
    expectNoWindow();
    EXPECT_EQ(readFile(pool), "the pool that was there");
    EXPECT_EQ(strayEntries(data_.path(), "chosen.fdb"), std::vector<std::string>{});
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "Yes");
}

// A small pool keyed with the built-in password, standing in for the
// shipped pack: rows of text make it at least `bytes` large.
void writeSmallPack(const fs::path& path, size_t bytes) {
    constexpr size_t kRow = 1000;
    const std::string connect =
        std::string(dao::dbLangGeneral) + ";pwd=" + std::string(modBase::DefaultDatabasePassword());
    auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(path.string(), connect, dao::dbEncrypt);
    auto pad = db->CreateTableDef("tblPad");
    pad->Fields.Append(pad->CreateField("Pad", dao::dbMemo, 0));
    db->TableDefs.Append(pad);
    auto rs = db->OpenRecordset("tblPad", dao::dbOpenTable);
    for (size_t written = 0; written < bytes; written += kRow) {
        rs->AddNew();
        rs->Fields("Pad") = std::string(kRow, 'p');
        rs->Update();
    }
    rs->Close();
    db->Close();
}

// The installation's own password, on a disk with room for the season pack
// but not for changing its password: the message names the file the user
// chose (never the unpack's private path) and tells the disk as full, nothing
// is left on that disk, and the wizard comes again for another folder.
TEST_F(StartupTest, KeyingTheUnpackOnAFullDiskShowsTheWizardAgainNamingTheChosenFile) {
    constexpr size_t kPackSize = 64 * 1024;
    constexpr size_t kRoomBeyondThePack = 16 * 1024;
    tktest::SmallDisk disk(data_ / "small");
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    fs::remove(program_ / "pkwPack.dat");
    writeSmallPack(program_ / "pkwPack.dat", kPackSize);
    presetting(modBase::ProgramIni::Settings::DatabasePassword, "ZXCVBN");
    writeFile(disk / "room", std::string(fs::file_size(program_ / "pkwPack.dat") + kRoomBeyondThePack, 'r'));
    disk.Fill();
    fs::remove(disk / "room");
    const std::string full = (disk / "pool.fdb").string();
    const std::string elsewhere = (data_ / "elsewhere.fdb").string();
    std::vector<std::string> passed;
    modBase::Startup.ShowProgramSetup = [&](bool& IsManager, bool& Unpack, std::string& FileName) {
        passed.push_back(FileName);
        IsManager = true;
        Unpack = true;
        FileName = passed.size() == 1 ? full : elsewhere;
        return true;
    };
    modBase::Main();

    EXPECT_EQ(passed, (std::vector<std::string>{"", full}));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, "Error #61: There is no room left on the disk for '" + full +
                                    "'.  Make room on that disk, or choose a folder on another one, and try again.");
    EXPECT_EQ(messages[0].title, "Pickwarden");
    EXPECT_EQ(strayEntries(disk.path(), "filler"), std::vector<std::string>{});
    EXPECT_NO_THROW(dao::DBEngine::Workspaces(0)->OpenDatabase(elsewhere, false, false, ";pwd=ZXCVBN")->Close());
    EXPECT_EQ(setting(modBase::ProgramIni::Settings::RunSetup), "No");
    EXPECT_EQ(mainWindowShows, 1);
}

// Another account that may write the folder of the new pool swaps the
// unpack's names for links all the while: what the links point at stays as
// it was, and the pool is the season pack keyed with the setting, never a
// link, or the setup fails with a message and leaves no pool.
TEST_F(StartupTest, AnUnpackRacedByLinkSwapsWritesOnlyTheNewPool) {
    fs::copy_file(tktest::binDir() / "pkwPack.dat", program_ / "pkwPack.dat", fs::copy_options::overwrite_existing);
    presetting(modBase::ProgramIni::Settings::DatabasePassword, "ZXCVBN");
    presetting(modBase::ProgramIni::Settings::RunSetup, "No");
    modBase::Main();
    ASSERT_TRUE(messages.empty()) << messages.front().text;
    tktest::ScratchDir shared("tk-shared");
    const int raced = tktest::RaceBuilds([&](int run) { return shared / ("chosen" + std::to_string(run) + ".fdb"); },
                                         [&](const fs::path& pool) {
                                             messages.clear();
                                             answer = {true, true, true, pool.string()};
                                             modBase::RunProgramSetup(true);
                                         },
                                         [&](const fs::path& pool) {
                                             if (messages.empty())
                                                 EXPECT_EQ(openError(pool, "ZXCVBN"), 0);
                                             else
                                                 EXPECT_FALSE(fs::exists(pool)) << messages.front().text;
                                         });
    EXPECT_GT(raced, 0) << "the swapping account never caught an unpack";
}

}  // namespace
