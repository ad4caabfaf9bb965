// The main window on real pool files: its no-pool state, placement, the
// menu and screens, opening pools and every way an open can be refused,
// new pool IDs, levels, remembered places, week changes and the closing guard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "mainwindow/Screens.h"
#include "platform/shell/Launcher.h"
#include "platform/win/Window.h"
#include "tests/support/FocusKeys.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"

namespace {

using namespace mwtest;

constexpr const char* kNotPoolFormat = "This file is not in the proper database format.  Operation failed.";
// The file, each cause, the setting and the way back to a good copy.
std::vector<std::string> AnotherPasswordOrDamaged(const std::string& path) {
    return {"The file '" + path +
            "' cannot be read as a pool.  This pool was made with another database password ([Settings] "
            "DatabasePassword in pkw.ini) or by another program, or the beginning of the file is damaged; these "
            "cannot be told apart.  Open it with the database password of the installation that made it, or restore "
            "the pool from its backup copy (Restore Database in the Pool Center)."};
}

std::vector<std::string> menuKeys(const frmMain& m) {
    std::vector<std::string> keys;
    for (const auto& e : m.actionMenu.Entries())
        if (e.IsItem()) keys.push_back(e.Key);
    return keys;
}

std::vector<std::string> toolbarKeys(const frmMain& m) {
    std::vector<std::string> keys;
    for (const auto& b : m.usrToolbar.Buttons())
        if (b.Face != wdToolBar::kSeparator) keys.push_back(b.Key);
    return keys;
}

std::string shownScreen(const frmMain& m) {
    const ScreenControl* s = m.ShownScreen();
    return s ? s->Name() : "";
}

int placeholderLoads(frmMain& m, const std::string& name) {
    const auto* p = dynamic_cast<const scrPlaceholder*>(m.Screen(name));
    return p ? p->Loads() : -1;
}

void expectNoPool(const frmMain& m) {
    EXPECT_FALSE(modBase::PoolOpen);
    EXPECT_EQ(m.Caption(), "Pickwarden");
    EXPECT_EQ(m.lblTitle.Caption(), "Pickwarden");
    EXPECT_EQ(menuKeys(m), std::vector<std::string>{"keyPool"});
    EXPECT_FALSE(m.usrToolbar.Visible());
    EXPECT_FALSE(m.weekSelector.Enabled());
    EXPECT_EQ(m.statusBar.PanelText("keyLogin"), "");
    EXPECT_EQ(shownScreen(m), "scrPool");
}

// ---- the window without a pool ---------------------------------------------------------------

TEST_F(frmMainTest, StartsWithNoPoolThePoolCenterAndItsPanels) {
    frmMain& m = Show();
    expectNoPool(m);
    EXPECT_EQ(m.statusBar.PanelCount(), 5);
    EXPECT_EQ(m.statusBar.PanelText("keyVersion").substr(0, 1), "v");
    // Each menu entry has a screen of its own, made under the entry's name.
    const auto& screens = m.Screens();
    ASSERT_EQ(screens.size(), MenuScreens().size());
    for (size_t i = 0; i < screens.size(); ++i) {
        ASSERT_NE(screens[i], nullptr) << MenuScreens()[i].ScreenName;
        EXPECT_EQ(screens[i]->Name(), MenuScreens()[i].ScreenName);
    }
    // The Pool Center right of the menu, under the header, above the status bar.
    const ScreenControl* pool = m.ShownScreen();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Left(), frmMain::kMenuWidth);
    EXPECT_EQ(pool->Top(), frmMain::kHeaderHeight);
    EXPECT_EQ(pool->Width(), m.ScaleWidth() - frmMain::kMenuWidth);
    EXPECT_EQ(pool->Top() + pool->Height(), m.statusBar.Top());

    const QImage shot = Grab(m);
    SavePng(shot, "frmMain-nopool.png");
    ASSERT_FALSE(shot.isNull());
    // White header and screen, the menu shaded from white, the status bar in button face.
    EXPECT_EQ(shot.pixelColor(400, 10).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixelColor(600, 300).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(shot.pixelColor(60, shot.height() - 10).rgb() & 0xFFFFFF, 0xFFFFFFu);
    // The logo at the top right is drawn.
    int logoInk = 0;
    for (int x = shot.width() - 330; x < shot.width() - 4; ++x)
        logoInk += (shot.pixelColor(x, 30).rgb() & 0xFFFFFF) != 0xFFFFFFu;
    EXPECT_GT(logoInk, 10);
}

struct PlacementCase {
    const char* name;
    const char* left;
    const char* top;
    float expectLeft;
    float expectTop;
};

// A stored placement smaller than the screen comes back where it was; a
// position that is no number or lies off the screen goes to the corner.
// Without settings the window is 800 x 600 at (720, 720) twips, as far as
// the test screen has room for it there.
TEST_F(frmMainTest, PlacementIsRestoredAndKeptOnTheScreen) {
    namespace S = modBase::ProgramIni::Settings;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kTwips = forms::kTwipsPerPixel;
    const auto held = [](int twips, int room) { return static_cast<float>(std::clamp(twips, 0, room * kTwips)); };
    const PlacementCase cases[] = {
        {"NoSettings", nullptr, nullptr, held(720, area.width() - 800), held(720, area.height() - 600)},
        {"Negative", "-300", "-15", 0, 0},
        {"BeyondTheScreen", "99999999", "99999999", 0, 0},
        // A word, or a number with one after it, is the key's default (said
        // once); an empty value is the default without a word.
        {"NotANumber", "abc", "", held(720, area.width() - 600), held(720, area.height() - 400)},
        {"LeadingNumber", "1500px", "90 twips", held(720, area.width() - 600), held(720, area.height() - 400)},
        {"Stored", "1500", "1200", 1500, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(modBase::ProgramIniPath);
        const bool stored = c.left != nullptr;
        if (stored) {
            modBase::WriteIniValue(S::Left, c.left, modBase::ProgramIniPath);
            modBase::WriteIniValue(S::Top, c.top, modBase::ProgramIniPath);
            modBase::WriteIniValue(S::Width, "9000", modBase::ProgramIniPath);
            modBase::WriteIniValue(S::Height, "6000", modBase::ProgramIniPath);
        }
        frmMain& m = Show();
        EXPECT_EQ(m.Left(), c.expectLeft);
        EXPECT_EQ(m.Top(), c.expectTop);
        EXPECT_EQ(m.Width(), stored ? 9000 : 12000);
        EXPECT_EQ(m.Height(), stored ? 6000 : 9000);
        main->Unload();
        forms::Release(main);
    }
}

// A placement kept on a 1280 x 1024 screen comes back whole on a smaller
// one: moved onto the work area and, where larger, shrunk to it, so that the
// right edge, the status bar and the lists' bottoms can be reached.
TEST_F(frmMainTest, APlacementFromALargerScreenComesBackWhole) {
    namespace S = modBase::ProgramIni::Settings;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 1230) << "the test screen is smaller than the one the placement was kept on";
    constexpr int kTwips = forms::kTwipsPerPixel;
    modBase::WriteIniValue(S::Left, std::to_string(50 * kTwips), modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Top, std::to_string(88 * kTwips), modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Width, std::to_string(1230 * kTwips), modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Height, std::to_string(936 * kTwips), modBase::ProgramIniPath);
    frmMain& m = Show();
    Settle();
    const QRect frame = forms::WidgetOf(m)->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "the window at (" << frame.x() << ", " << frame.y() << ") " << frame.width()
                                      << " x " << frame.height() << " leaves the work area";
    const QWidget* status = forms::WidgetOf(m.statusBar);
    const QRect bar(status->mapToGlobal(QPoint(0, 0)), status->size());
    EXPECT_TRUE(area.contains(bar)) << "the status bar is off the screen";
    EXPECT_GT(bar.height(), 0);
    // Closing keeps the placement the window had here.
    ASSERT_TRUE(m.Unload());
    forms::Release(main);
    EXPECT_LE(std::stoi(modBase::ReadIniValue(S::Width, modBase::ProgramIniPath)), area.width() * kTwips);
}

// A settings file with a size far beyond any screen: the window is fitted to
// the screen before it is sized, so it never takes that size, not even while
// it is being placed (a huge window grows every picture on it).
TEST_F(frmMainTest, AHugeStoredSizeNeverSizesTheWindowBeyondTheScreen) {
    namespace S = modBase::ProgramIni::Settings;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kTwips = forms::kTwipsPerPixel;
    // Large enough to be no screen's, small enough that the old way of sizing
    // first still ends here.
    modBase::WriteIniValue(S::Left, "0", modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Top, "0", modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Width, std::to_string(4 * area.width() * kTwips), modBase::ProgramIniPath);
    modBase::WriteIniValue(S::Height, std::to_string(4 * area.height() * kTwips), modBase::ProgramIniPath);
    if (!modBase::ImageLibrary) {
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
    }
    main = std::make_unique<frmMain>();
    // Every size the window is given, as its procedure hears it.
    QSize largest;
    const win::HWND h = main->hWnd();
    win::LONG previous = 0;
    const win::LONG watch = win::RegisterWindowProc([&](win::HWND hw, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
        if (msg == win::WM_SIZE) largest = largest.expandedTo(QSize(win::LOWORD(lp), win::HIWORD(lp)));
        return win::CallWindowProcA(previous, hw, msg, wp, lp);
    });
    previous = win::SetWindowLongA(h, win::GWL_WNDPROC, watch);
    main->Show(forms::vbModeless);
    Settle();
    win::SetWindowLongA(h, win::GWL_WNDPROC, previous);
    win::ReleaseWindowProc(watch);
    EXPECT_LE(largest.width(), area.width()) << "sized " << largest.width() << " px wide on the way";
    EXPECT_LE(largest.height(), area.height()) << "sized " << largest.height() << " px high on the way";
    EXPECT_TRUE(area.contains(forms::WidgetOf(*main)->frameGeometry()));
    ASSERT_TRUE(main->Unload());
    forms::Release(main);
    EXPECT_LE(std::stoi(modBase::ReadIniValue(S::Width, modBase::ProgramIniPath)), area.width() * kTwips);
}

// A stored size that cannot make a window (none, under a pixel, not finite)
// opens the window at the default placement, as on a first start.
TEST_F(frmMainTest, AStoredSizeThatMakesNoWindowOpensTheDefaultPlacement) {
    namespace S = modBase::ProgramIni::Settings;
    const auto placed = [&] {
        frmMain& m = Show();
        const QWidget* w = forms::WidgetOf(m);
        const QRect at = w->isVisible() ? w->geometry() : QRect();
        EXPECT_TRUE(m.Unload());
        forms::Release(main);
        return at;
    };
    const QRect byDefault = placed();
    ASSERT_FALSE(byDefault.isEmpty());
    const struct {
        const char* width;
        const char* height;
    } cases[] = {{"0", "9000"}, {"12000", "0"}, {"14", "9000"}, {"-12000", "9000"}, {"1e999", "9000"}, {"nan", "inf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        std::filesystem::remove(modBase::ProgramIniPath);
        modBase::WriteIniValue(S::Width, c.width, modBase::ProgramIniPath);
        modBase::WriteIniValue(S::Height, c.height, modBase::ProgramIniPath);
        EXPECT_EQ(placed(), byDefault);
    }
}

TEST_F(frmMainTest, ClosingMaximisedKeepsTheNormalPlacement) {
    namespace S = modBase::ProgramIni::Settings;
    modBase::WriteIniValue(S::Left, "1500", modBase::ProgramIniPath);
    modBase::WriteIniValue(S::State, "2", modBase::ProgramIniPath);
    frmMain& m = Show();
    EXPECT_EQ(m.WindowState(), forms::vbMaximized);
    ASSERT_TRUE(m.Unload());
    forms::Release(main);
    EXPECT_EQ(modBase::ReadIniValue(S::State, modBase::ProgramIniPath), "2");
    EXPECT_EQ(modBase::ReadIniValue(S::Left, modBase::ProgramIniPath), "1500");
    EXPECT_EQ(modBase::ReadIniValue(S::Width, modBase::ProgramIniPath), "12000");
}

// ---- opening: what a file gets ------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::function<std::string(frmMainTest&, const std::string&)> make;
    std::function<std::vector<std::string>(const std::string&)> messages;
};

class frmMainOpenRefused : public frmMainTest {};

TEST_F(frmMainOpenRefused, EveryBadFileGetsItsMessageStaysAsItWasAndLeavesNoPool) {
    auto dir = [&](const std::string& n) { return (dir_ / n).string(); };
    const std::vector<std::string> formatOnly = {kNotPoolFormat};
    const std::vector<RefusedCase> cases = {
        {"TextFile",
         [&](frmMainTest&, const std::string&) {
             WriteBytes(dir("text.fdb"), "just some text\n");
             return dir("text.fdb");
         },
         [&](const std::string&) { return formatOnly; }},
        {"FilledPages",
         [&](frmMainTest&, const std::string&) {
             WriteBytes(dir("filled.fdb"), std::string(4096, '\x5a'));
             return dir("filled.fdb");
         },
         [&](const std::string&) { return formatOnly; }},
        {"EmptyFile",
         [&](frmMainTest&, const std::string&) {
             WriteBytes(dir("empty.fdb"), "");
             return dir("empty.fdb");
         },
         [&](const std::string&) { return formatOnly; }},
        {"AnotherKey",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("otherkey.fdb");
             modBase::DatabasePassword = "ZZZZZZ";
             return p;
         },
         // No repair: the file is a pool, only not under this password.
         AnotherPasswordOrDamaged},
        {"DamagedFirstPage",
         [&](frmMainTest& t, const std::string&) {
             // Past the salt, so the key is the right one but the page fails its check.
             constexpr size_t kFrom = 100, kCount = 64;
             const std::string p = t.NewPool("damaged.fdb");
             std::string bytes = ReadBytes(p);
             for (size_t i = kFrom; i < kFrom + kCount; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
             WriteBytes(p, bytes);
             return p;
         },
         // No repair either: the engine cannot tell it from another password.
         AnotherPasswordOrDamaged},
        {"DamagedSchemaPage",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.DamagedPool("schema.fdb");
             EXPECT_FALSE(p.empty()) << "no flipped bit stopped the pool from opening";
             return p;
         },
         // The repair is tried and fails: its own message alone says so.
         [](const std::string&) {
             return std::vector<std::string>{
                 "This database was corrupt, and an attempt to repair it failed.  Please restore a backup copy of "
                 "the database in order to continue.\r\n\r\nError #"};
         }},
        {"LockFileIsALink",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("linked.fdb");
             std::filesystem::create_symlink(dir("elsewhere"), p + ".lck");
             return p;
         },
         // The precise reason alone, not behind the text of a lock held elsewhere.
         [](const std::string& p) {
             return std::vector<std::string>{"The lock file '" + p + ".lck' is a symbolic link."};
         }},
        {"JournalIsAPipe",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("piped.fdb");
             EXPECT_EQ(::mkfifo((p + "-journal").c_str(), 0600), 0);
             return p;
         },
         [](const std::string& p) {
             return std::vector<std::string>{"The journal file '" + p + "-journal' is not a regular file."};
         }},
        {"PathLongerThanTheEngineTakes",
         [&](frmMainTest& t, const std::string&) {
             fs::path folder = dir_.path();
             while (folder.string().size() < 520) folder /= std::string(99, 'f');
             fs::create_directories(folder);
             const std::string p = (folder / "long.fdb").string();
             fs::copy_file(t.NewPool("long.fdb"), p);
             return p;
         },
         [](const std::string& p) {
             return std::vector<std::string>{
                 "'" + p + "' is " + std::to_string(p.size()) +
                 " bytes long, and the database engine takes a pool's path of at most 504 "
                 "bytes.  Move the pool to a folder with a shorter path and open it there."};
         }},
        {"SettingsFileIsAPipe",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("settingspipe.fdb");
             Execute(p, "UPDATE tblVersion SET PoolID='PIPEDS20230907123000ETTING';");
             EXPECT_EQ(::mkfifo((modBase::DataFolder + "PIPEDS20230907123000ETTING.ini").c_str(), 0600), 0);
             return p;
         },
         [](const std::string&) {
             return std::vector<std::string>{"The settings file '" + modBase::DataFolder +
                                             "PIPEDS20230907123000ETTING.ini' is a named pipe, not a regular file.  "
                                             "Only a regular file is used as a settings file, so remove or rename "
                                             "what is at that name, and try again."};
         }},
        {"SettingsFileIsAFolder",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("settingsfolder.fdb");
             Execute(p, "UPDATE tblVersion SET PoolID='FOLDER20230907123000SETTIN';");
             fs::create_directory(modBase::DataFolder + "FOLDER20230907123000SETTIN.ini");
             return p;
         },
         [](const std::string&) {
             return std::vector<std::string>{"The settings file '" + modBase::DataFolder +
                                             "FOLDER20230907123000SETTIN.ini' is a folder, not a regular file."};
         }},
        {"Folder",
         [&](frmMainTest&, const std::string&) {
             std::filesystem::create_directory(dir("folder.fdb"));
             return dir("folder.fdb");
         },
         [](const std::string& p) { return std::vector<std::string>{p + " is not a valid path or filename."}; }},
        {"Missing", [&](frmMainTest&, const std::string&) { return dir("missing.fdb"); },
         [](const std::string& p) { return std::vector<std::string>{p + " is not a valid path or filename."}; }},
        {"OlderSeason",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("old.fdb");
             Execute(p, "UPDATE tblVersion SET Version=2022;");
             return p;
         },
         [](const std::string&) {
             return std::vector<std::string>{"This is an incompatible database to use with the 2023 version"};
         }},
        {"ProgramInOtherCase",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("case.fdb");
             Execute(p, "UPDATE tblVersion SET Program='tallykeep';");
             return p;
         },
         [&](const std::string&) { return formatOnly; }},
        {"NoVersionTable",
         [&](frmMainTest& t, const std::string&) {
             const std::string p = t.NewPool("noversion.fdb");
             RawSql(p, "DROP TABLE tblVersion;");
             return p;
         },
         [&](const std::string&) { return formatOnly; }},
    };
    frmMain& m = Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(*this, "");
        const bool isFile = std::filesystem::is_regular_file(path);
        const std::string before = isFile ? ReadBytes(path) : "";
        messages.clear();
        EXPECT_FALSE(m.OpenDB(path));
        EXPECT_EQ(messages.size(), c.messages(path).size());
        for (size_t i = 0; i < messages.size() && i < c.messages(path).size(); ++i)
            EXPECT_EQ(messages[i].substr(0, c.messages(path)[i].size()), c.messages(path)[i]);
        if (isFile) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        expectNoPool(m);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
        modBase::DatabasePassword = std::string(modBase::DefaultDatabasePassword());
    }
    // Nothing was left beside the files by a refused repair.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(frmMainTest, CancellingTheFileDialogOpensNothing) {
    frmMain& m = Show();
    dialogPath.clear();
    EXPECT_FALSE(m.OpenDB(""));
    EXPECT_EQ(dialogTitles, std::vector<std::string>{"Open Football Database..."});
    expectNoPool(m);
    EXPECT_TRUE(messages.empty());
}

// ---- new pools and pool IDs ---------------------------------------------------------------------

TEST_F(frmMainTest, ANewPoolGetsAnIDItsSettingsFileAndTheSetupOnce) {
    frmMain& m = Show();
    const std::string path = NewPool();
    ASSERT_TRUE(m.OpenDB(path));
    const std::string id = Value(path, "SELECT PoolID FROM tblVersion").Text();
    EXPECT_TRUE(frmMain::IsValidPoolID(id)) << id;
    EXPECT_EQ(modBase::CurrentPoolID, id);
    EXPECT_EQ(modBase::PoolIniPath, modBase::DataFolder + id + ".ini");
    EXPECT_TRUE(std::filesystem::exists(modBase::PoolIniPath));
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(m.statusBar.PanelText("keyLogin"), "Login: Pool Administrator");
    EXPECT_EQ(m.lblTitle.Caption(), "2023 Office Pool");

    ASSERT_TRUE(m.OpenDB(path));
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(Value(path, "SELECT PoolID FROM tblVersion").Text(), id);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainTest, OnlyThePoolIDShapeTheProgramGivesNamesASettingsFile) {
    const std::pair<const char*, bool> ids[] = {
        {"ABCDEF20230901120000GHIJKL", true},  {"../../../.config/autostart/x", false},
        {"abcdef20230901120000ghijkl", false}, {"ABCDEF2023090112000GHIJKLM", false},
        {"ABCDEF20230901120000GHIJK", false},  {"", false}};
    for (const auto& [id, valid] : ids) EXPECT_EQ(frmMain::IsValidPoolID(id), valid) << id;

    frmMain& m = Show();
    const std::string path = NewPool();
    Execute(path, "UPDATE tblVersion SET PoolID='../../x';");
    ASSERT_TRUE(m.OpenDB(path));
    EXPECT_TRUE(frmMain::IsValidPoolID(modBase::CurrentPoolID));
    EXPECT_EQ(std::filesystem::path(modBase::PoolIniPath).parent_path().string() + "/", modBase::DataFolder);
    EXPECT_EQ(setups, 1);
}

// ---- levels, menus and toolbars -------------------------------------------------------------------

struct LevelCase {
    const char* member;
    int16_t level;
    std::vector<std::string> menu;
    std::vector<std::string> toolbar;
};

TEST_F(frmMainTest, EachLevelGetsItsMenuAndToolbar) {
    const std::vector<std::string> everyone = {"keyPool",     "keyGames",   "keyEntry",    "keyPicks",
                                               "keyForecast", "keyPredict", "keyStandings"};
    auto menuFor = [&](bool admin) {
        std::vector<std::string> keys = everyone;
        if (admin) keys.push_back("keyAccounting");
        for (const char* k : {"keyMembers", "keyAnalysis", "keyStatistics"}) keys.push_back(k);
        if (admin) keys.push_back("keyFinances");
        for (const char* k : {"keyTeams", "keyDivisions", "keySchedule"}) keys.push_back(k);
        return keys;
    };
    const std::vector<LevelCase> cases = {
        {"Pool Administrator",
         0,
         menuFor(true),
         {"keyPrev", "keyWeek", "keyNext", "keyPicks", "keyLock", "keySetup", "keyRefresh"}},
        {"alice", 1, menuFor(false), {"keyPrev", "keyWeek", "keyNext", "keyRefresh"}},
        {"Bob", 2, menuFor(false), {"keyPrev", "keyWeek", "keyNext", "keyRefresh"}},
    };
    frmMain& m = Show();
    const std::string path = FixturePool();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_TRUE(OpenFixtureAs(c.member, path));
        EXPECT_EQ(modBase::CurrentSecurity, c.level);
        EXPECT_EQ(menuKeys(m), c.menu);
        EXPECT_EQ(toolbarKeys(m), c.toolbar);
        EXPECT_TRUE(m.usrToolbar.Visible());
        EXPECT_TRUE(m.weekSelector.Enabled());
        EXPECT_EQ(m.statusBar.PanelText("keyLogin"), std::string("Login: ") + c.member);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainTest, AdministratorWindowPicture) {
    frmMain& m = Show();
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    Settle();
    const QImage shot = Grab(m);
    SavePng(shot, "frmMain-administrator.png");
    // The title is drawn in the header; the toolbar's buttons and the bold
    // menu topics show ink.
    int ink = 0;
    for (int x = 8; x < 200; ++x) ink += shot.pixelColor(x, 16).lightness() < 128;
    EXPECT_GT(ink, 10);
    int menuInk = 0;
    for (int y = frmMain::kHeaderHeight; y < frmMain::kHeaderHeight + 40; ++y)
        for (int x = 4; x < 100; ++x) menuInk += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(menuInk, 10);
    EXPECT_EQ(m.statusBar.PanelText("keyLogin"), "Login: Pool Administrator");
}

TEST_F(frmMainTest, NetworkUserWithTheWeekListOpen) {
    frmMain& m = Show();
    ASSERT_TRUE(OpenFixtureAs("Bob", FixturePool()));
    m.wdWeek_RequestListOpen();
    Settle();
    EXPECT_TRUE(m.weekList.Visible());
    EXPECT_EQ(m.weekList.ItemCount(), 2);
    EXPECT_EQ(m.weekList.Height(), 2 * wdList::kRowHeight + 4);
    EXPECT_GT(m.weekList.Top(), m.usrToolbar.Top());
    const QImage shot = Grab(m);
    SavePng(shot, "frmMain-networkuser.png");
    // The list's rows show over the screen: some dark text inside its rectangle.
    int ink = 0;
    const int left = static_cast<int>(m.weekList.Left());
    const int top = static_cast<int>(m.weekList.Top());
    for (int y = top + 2; y < top + 36; ++y)
        for (int x = left + 2; x < left + static_cast<int>(m.weekList.Width()) - 2; ++x)
            ink += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 10);

    // A toolbar press closes the list first; Escape's close gives the focus back.
    m.usrToolbar_ButtonPressed("keyNext");
    EXPECT_FALSE(m.weekList.Visible());
}

TEST_F(frmMainTest, TheDropDownListIsCutToTheWindow) {
    frmMain& m = Show();
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    m.Height(static_cast<float>(200 * forms::kTwipsPerPixel));
    Settle();
    m.wdWeek_RequestListOpen();
    const float bottom = m.usrToolbar.ChildYToPixels(m.weekSelector.Top() + m.weekSelector.Height());
    EXPECT_GT(m.weekList.ItemCount() * wdList::kRowHeight + 4, m.ScaleHeight());
    EXPECT_EQ(m.weekList.Height(), std::round(m.ScaleHeight() - (bottom + 25)));
}

// The week list by keyboard alone: Down on the selector opens it with the
// focus in it; Up, Down and Enter pick a week there; Esc closes it unpicked;
// and leaving it with Tab hides it.
TEST_F(frmMainTest, TheWeekListWorksByKeyboard) {
    frmMain& m = Show();
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    Settle();
    ASSERT_GE(m.weekSelector.WeekCount(), 3);
    const int32_t first = m.weekSelector.WeekIndexID(1);
    m.weekSelector.UpdateWeek(first);
    auto openByKeyboard = [&] {
        m.weekSelector.SetFocus();
        Settle();
        focuskeys::Press(Qt::Key_Down);
        ASSERT_TRUE(m.weekList.Visible());
        EXPECT_TRUE(m.weekList.HasFocus()) << "the open list takes the focus";
    };

    openByKeyboard();
    focuskeys::Press(Qt::Key_Down);
    focuskeys::Press(Qt::Key_Down);
    focuskeys::Press(Qt::Key_Up);
    focuskeys::Press(Qt::Key_Return, "\r");
    EXPECT_FALSE(m.weekList.Visible());
    EXPECT_EQ(m.weekSelector.WeekID(), m.weekSelector.WeekIndexID(2)) << "two down, one up";
    EXPECT_TRUE(m.weekSelector.HasFocus());

    openByKeyboard();
    focuskeys::Press(Qt::Key_Down);
    focuskeys::Press(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(m.weekList.Visible());
    EXPECT_EQ(m.weekSelector.WeekID(), m.weekSelector.WeekIndexID(2)) << "Esc picks nothing";
    EXPECT_TRUE(m.weekSelector.HasFocus());

    openByKeyboard();
    focuskeys::Press(Qt::Key_Tab, "\t");
    EXPECT_FALSE(m.weekList.HasFocus());
    EXPECT_FALSE(m.weekList.Visible()) << "the list hides when the focus leaves it";
    EXPECT_EQ(m.weekSelector.WeekID(), m.weekSelector.WeekIndexID(2));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// ---- remembered places ---------------------------------------------------------------------------------

TEST_F(frmMainTest, ClosingRemembersTheWeekAndScreenAndReopeningGoesBack) {
    frmMain& m = Show();
    const std::string path = SeasonPool();
    ASSERT_TRUE(m.OpenDB(path));
    EXPECT_EQ(shownScreen(m), "scrPool");  // "keyHome" names no item
    m.weekSelector.SelectNextWeek();
    m.weekSelector.SelectNextWeek();
    const int32_t week = m.weekSelector.WeekID();
    m.RefreshScreen("keyTeams");
    ASSERT_TRUE(m.OpenDB(path));  // closes first
    EXPECT_EQ(m.weekSelector.WeekID(), week);
    EXPECT_EQ(shownScreen(m), "scrTeams");
    EXPECT_EQ(modBase::ReadIniValue(modBase::PoolIni::Settings::LastMenu, modBase::PoolIniPath), "keyTeams");
}

// Opening a pool stores where its file lies in the pool's settings file, as
// closing stores its week and screen. The same pool opened again from the
// same place leaves that file in place (the same file, not a copy renamed
// over it); a copy of it opened from another place has its name land there.
TEST_F(frmMainTest, APoolOpenedAgainRewritesItsSettingsFileOnlyWhenItsPlaceChanged) {
    frmMain& m = Show();
    const std::string path = SeasonPool();
    ASSERT_TRUE(m.OpenDB(path));
    const std::string settings = modBase::PoolIniPath;
    const auto fileNumber = [&settings] {
        struct stat st{};
        return ::stat(settings.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto stored = [&settings] { return modBase::ReadIniValue(modBase::PoolIni::Settings::File, settings); };
    ASSERT_EQ(stored(), path);
    ASSERT_TRUE(m.OpenDB(path));  // closes first, storing the week and screen for the first time
    const auto first = fileNumber();
    ASSERT_NE(first, 0u);

    ASSERT_TRUE(m.OpenDB(path));  // stores them again as they stand
    EXPECT_EQ(modBase::PoolIniPath, settings);
    EXPECT_EQ(fileNumber(), first);
    EXPECT_EQ(stored(), path);

    const std::string moved = (dir_ / "moved.fdb").string();
    std::filesystem::copy_file(path, moved);
    ASSERT_TRUE(m.OpenDB(moved));
    EXPECT_EQ(modBase::PoolIniPath, settings);  // the same pool
    EXPECT_NE(fileNumber(), first);
    EXPECT_EQ(stored(), moved);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A remembered week the pool does not have is its default week 1 with the
// one message naming the setting; one of its weeks is taken as it stands.
TEST_F(frmMainTest, ARememberedWeekThePoolLacksOpensWeekOneWithOneMessage) {
    frmMain& m = Show();
    namespace PoolSettings = modBase::PoolIni::Settings;
    int pool = 0;
    // Each value on a pool of its own, whose settings file is new to this run.
    const auto reopenWith = [&](const std::string& week) {
        const std::string path = SeasonPool("season" + std::to_string(++pool) + ".fdb");
        EXPECT_TRUE(m.OpenDB(path));
        m.ClosePool();
        modBase::WriteIniValue(PoolSettings::LastWeekID, week, modBase::PoolIniPath);
        messages.clear();
        EXPECT_TRUE(m.OpenDB(path));
    };
    for (const char* bad : {"-5", "999", "0", "2147483647", "abc"}) {
        SCOPED_TRACE(bad);
        reopenWith(bad);
        ASSERT_GE(m.weekSelector.WeekCount(), 3);
        EXPECT_EQ(m.weekSelector.WeekIndexID(1), 1);
        EXPECT_EQ(m.weekSelector.WeekID(), 1);
        EXPECT_EQ(m.weekSelector.WeekDescription().Text().rfind("Week #01: ", 0), 0U);
        const std::string file = std::filesystem::path(modBase::PoolIniPath).filename().string();
        EXPECT_EQ(messages, std::vector<std::string>{"The setting LastWeekID in [Settings] of " + file +
                                                     " is not understood, so its default (1) is used."});
    }
    reopenWith("3");
    EXPECT_EQ(m.weekSelector.WeekID(), 3);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainTest, ARememberedScreenTheUserLacksShowsThePoolCenter) {
    frmMain& m = Show();
    const std::string path = FixturePool();
    ASSERT_TRUE(OpenFixtureAs("Pool Administrator", path));
    m.RefreshScreen("keyAccounting");
    EXPECT_EQ(shownScreen(m), "scrAccounting");
    ASSERT_TRUE(OpenFixtureAs("Bob", path));
    EXPECT_EQ(shownScreen(m), "scrPool");
}

// ---- menu clicks, screens and weeks -------------------------------------------------------------------

TEST_F(frmMainTest, AMenuKeyShowsItsScreenLoadedForTheWeekAndHidesTheOthers) {
    frmMain& m = Show();
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    m.RefreshScreen("keyStandings");
    EXPECT_EQ(shownScreen(m), "scrStandings");
    EXPECT_EQ(placeholderLoads(m, "scrStandings"), 1);
    const auto* standings = dynamic_cast<const scrPlaceholder*>(m.Screen("scrStandings"));
    EXPECT_EQ(standings->LastWeekID(), m.weekSelector.WeekID());
    EXPECT_NE(standings->lblNotice.Caption().find("not built yet"), std::string::npos);

    m.RefreshScreen("keyStandings");  // already shown: nothing
    EXPECT_EQ(placeholderLoads(m, "scrStandings"), 1);
    m.RefreshScreen("");  // reloads the shown screen
    EXPECT_EQ(placeholderLoads(m, "scrStandings"), 2);

    // A week change reloads only the shown screen.
    const int teamsBefore = placeholderLoads(m, "scrTeams");
    m.weekSelector.SelectNextWeek();
    EXPECT_EQ(placeholderLoads(m, "scrStandings"), 3);
    EXPECT_EQ(standings->LastWeekID(), m.weekSelector.WeekID());
    EXPECT_EQ(placeholderLoads(m, "scrTeams"), teamsBefore);

    // A key without a screen hides every screen.
    m.actionMenu.AddMenu("keyNothing", "Nothing");
    m.actionMenu.MenuSelected("keyNothing");
    EXPECT_EQ(m.ShownScreen(), nullptr);
}

TEST_F(frmMainTest, WeekChangesSetTheTogglesFromTheFlagsAnotherCopyWrote) {
    frmMain& m = Show();
    const std::string path = SeasonPool();
    ASSERT_TRUE(m.OpenDB(path));
    const int32_t first = m.weekSelector.WeekID();
    EXPECT_FALSE(m.usrToolbar.value("keyPicks"));
    EXPECT_FALSE(m.usrToolbar.value("keyLock"));

    m.weekSelector.SelectNextWeek();
    // Another copy of the program locks the first week's picks and completes it.
    Execute(path,
            "UPDATE tblSchedule SET IsNetworkOpen=False, IsWeekOpen=False WHERE WeekID=" + std::to_string(first) + ";");
    m.weekSelector.SelectPrevWeek();
    EXPECT_TRUE(m.usrToolbar.value("keyPicks"));
    EXPECT_TRUE(m.usrToolbar.value("keyLock"));
    EXPECT_EQ(m.usrToolbar.Image("keyLock"), "sysLock");
    EXPECT_FALSE(m.SyncingToggles());
    // The Pool Center stays shown and is not reloaded for a week.
    EXPECT_EQ(shownScreen(m), "scrPool");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmMainTest, TheWindowStaysWhileAPickSheetIsOpen) {
    frmMain& m = Show();
    forms::Form sheet("frmSelect");
    sheet.Tag("dbM7");
    sheet.Load();
    EXPECT_FALSE(m.Unload());
    EXPECT_EQ(messages, std::vector<std::string>{"Some selection forms are still open."});
    EXPECT_TRUE(m.Loaded());
    sheet.Unload();
}

TEST_F(frmMainTest, TheLogoOpensTheMakersPage) {
    frmMain& m = Show();
    shell::testhooks::RecordLaunches(true);
    shell::testhooks::ClearLaunched();
    m.picLogo_MouseDown(forms::vbRightButton, 0, 1, 1);
    m.picLogo_MouseDown(forms::vbLeftButton, 0, 1, 1);
    EXPECT_EQ(shell::testhooks::Launched(), std::vector<std::string>{"https://vantrel.example/"});
    shell::testhooks::RecordLaunches(false);
}

TEST_F(frmMainTest, AutoOpenOpensTheRememberedFileAndNothingElse) {
    const std::string path = SeasonPool();
    modBase::WriteIniValue(modBase::ProgramIni::Settings::AutoDB, path, modBase::ProgramIniPath);
    frmMain& m = Show();
    EXPECT_TRUE(modBase::PoolOpen);
    m.Unload();
    forms::Release(main);
    modBase::WriteIniValue(modBase::ProgramIni::Settings::AutoDB, (dir_ / "gone.fdb").string(),
                           modBase::ProgramIniPath);
    expectNoPool(Show());
    EXPECT_TRUE(messages.empty());
}

// While the login dialog of the pool opened at start waits for the user,
// nothing of this copy holds the pool: another copy may back it up, repair
// or restore it. Once the pool is loaded, it is held.
TEST_F(frmMainTest, NothingHoldsTheAutoOpenedPoolWhileTheLoginWaits) {
    const std::string path = FixturePool();
    modBase::WriteIniValue(modBase::ProgramIni::Settings::AutoDB, path, modBase::ProgramIniPath);
    // The other copy answers whether another process has the file open, as
    // its backup asks before it copies.
    daotest::ChildProcess other({DAO_HELPER, "watch", path, modBase::DatabasePassword, "ro"});
    ASSERT_EQ(other.ReadLine(), "ready");
    std::string duringLogin;
    QTimer::singleShot(0, [&] {
        other.WriteLine("?");
        duringLogin = other.ReadLine();
    });
    AnswerLogin({"alice", ""});
    Show();
    EXPECT_EQ(duringLogin, "alone");
    ASSERT_TRUE(modBase::PoolOpen);
    other.WriteLine("?");
    EXPECT_EQ(other.ReadLine(), "other");
}

}  // namespace
