#pragma once
// What the main window's suites share: a private data folder under a
// temporary XDG_DATA_HOME, the image library from the built pack, real pool
// files made by our own code (a fresh pool from the schema script, the test
// fixture pool with its members and weeks, the season pack), the messages
// shown, and a driver for the login dialog while it is modal.
#include <gtest/gtest.h>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmNew.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/shell/Dialogs.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/CipherKeyStatements.h"

namespace mwtest {

namespace fs = std::filesystem;

inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::shared_ptr<dao::Database> OpenFile(const std::string& path) {
    return dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
}

// Runs a statement on a pool file through a connection of its own.
inline void Execute(const std::string& path, const std::string& sql) {
    auto db = OpenFile(path);
    db->Execute(sql, dao::dbFailOnError);
    db->Close();
}

// Runs SQLite's own SQL on a pool file, below the database layer: for what
// the program never does itself (dropping a table, a trigger that fails).
inline void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string key = tktest::CipherKeyStatements(modBase::DatabasePassword);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, (key + sql).c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

inline vb::Variant Value(const std::string& path, const std::string& sql) {
    auto db = OpenFile(path);
    vb::Variant v;
    {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        v = rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    db->Close();
    return v;
}

// A login the test gives while the login dialog is modal: the member's list
// text (empty: none chosen), the password, whether to tick "Remember".
struct LoginAnswer {
    std::string member;
    std::string password;
    std::optional<bool> remember = std::nullopt;
    bool cancel = false;
};

// The process-wide state the main window uses, set up for one test and put
// back afterwards.
class frmMainTest : public ::testing::Test {
public:
    void SetUp() override {
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg_ = xdg;
        ::setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        modBase::DataFolder = modFile::GetAppDataFolder("Pickwarden", "Pool2023");
        modBase::ProgramIniPath = modBase::DataFolder + "pkw.ini";
        modBase::ProgramFolder = tktest::binDir().string() + "/";
        modBase::DatabasePassword = std::string(modBase::DefaultDatabasePassword());
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        modBase::NetworkClient = false;
        setups = 0;
        frmMain::SetupPool = [this](frmMain&, int32_t) {
            ++setups;
            return false;
        };
        modFile::SetMessagePresenter([this](const std::string& text, int32_t style, const std::string&, int32_t) {
            messages.push_back(text);
            styles.push_back(style);
            return answer;
        });
        shell::testhooks::AnswerDialogs([this](const shell::testhooks::DialogRequest& r) {
            dialogTitles.push_back(r.title);
            shell::testhooks::DialogReply reply;
            reply.accept = !dialogPath.empty();
            reply.path = dialogPath;
            return reply;
        });
    }

    void TearDown() override {
        if (main) {
            main->Unload();
            forms::Release(main);
        }
        shell::testhooks::AnswerDialogs({});
        modFile::SetMessagePresenter({});
        modBase::PoolDatabase.reset();
        modBase::PoolOpen = false;
        modBase::QueryCatalogue.reset();
        modBase::ImageLibrary.reset();
        modBase::CurrentPoolID.clear();
        modBase::PoolIniPath.clear();
        modBase::CurrentMemID = 0;
        modBase::CurrentSecurity = 0;
        modBase::CurrentUserName.clear();
        forms::Screen.MousePointer(forms::vbDefault);
        if (savedXdg_)
            ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // The main window, loaded and shown at 800 × 600 (the default placement).
    frmMain& Show() {
        // Unloading a main window lets the image library go, as at the program's end.
        if (!modBase::ImageLibrary) {
            modBase::ImageLibrary = std::make_shared<clsImages>();
            EXPECT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        }
        main = std::make_unique<frmMain>(making);
        main->Show(forms::vbModeless);
        Settle();
        return *main;
    }

    // A fresh pool from the schema script: member 1 only, no weeks, no PoolID.
    std::string NewPool(const std::string& name = "new.fdb") {
        const std::string path = (dir_ / name).string();
        frmNew maker;
        maker.SchemaScript(poolfixture::SchemaScriptPath().string());
        EXPECT_TRUE(maker.CreateSchema(path));
        EXPECT_TRUE(maker.InitializeDatabase(path));
        return path;
    }
    // A fresh pool with one bit flipped on the first page past the first whose
    // damage stops it from opening (a page of its schema), as a disk's
    // random damage leaves it: the engine tells it as damage, and the open
    // tries a repair. "" when no such page was found.
    std::string DamagedPool(const std::string& name) {
        constexpr size_t kPage = 1024;
        constexpr size_t kInPage = 200;
        const std::string path = NewPool(name);
        const std::string bytes = ReadBytes(path);
        for (size_t page = 1; page < bytes.size() / kPage; ++page) {
            std::string flipped = bytes;
            flipped[page * kPage + kInPage] = static_cast<char>(flipped[page * kPage + kInPage] ^ 4);
            WriteBytes(path, flipped);
            try {
                auto db = modBase::ProgramWorkspace().OpenDatabase(path, false, false, modBase::PoolConnect());
                db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly)->Close();
                db->Close();
            } catch (const vb::Error&) {
                return path;
            }
        }
        return "";
    }
    // The test fixture pool (security on, members of levels 0 to 3, weeks 1 and 9).
    std::string FixturePool(const std::string& name = "fixture.fdb") {
        const std::string path = (dir_ / name).string();
        fs::copy_file(poolfixture::TemplatePool(), path);
        return path;
    }
    // The season pool built beside the program: teams with logos, every week.
    std::string SeasonPool(const std::string& name = "season.fdb") {
        const std::string path = (dir_ / name).string();
        fs::copy_file(tktest::binDir() / "pkwPack.dat", path);
        return path;
    }

    // Answers the login dialog once it shows.
    void AnswerLogin(LoginAnswer a, int presses = 1) {
        QTimer::singleShot(0, [a, presses] {
            frmLogin* dlg = nullptr;
            for (forms::Form* f : forms::Forms())
                if (f->Name() == "frmLogin") dlg = dynamic_cast<frmLogin*>(f);
            if (!dlg) return;
            if (a.cancel) {
                dlg->cmdCancel_Click();
                return;
            }
            if (!a.member.empty()) dlg->lstUsers.Text(a.member);
            if (a.remember) dlg->chkPassword.Value(*a.remember ? forms::vbChecked : forms::vbUnchecked);
            dlg->txtPassword.Text(a.password);
            for (int i = 0; i < presses && dlg->Visible(); ++i) dlg->cmdSave_Click();
        });
    }

    // Opens the fixture pool logged in as the member.
    bool OpenFixtureAs(const std::string& member, const std::string& path) {
        AnswerLogin({member, ""});
        return main->OpenDB(path);
    }

    std::unique_ptr<frmMain> main;
    // How Show makes the window: the program's way unless a test asks for another.
    frmMain::Making making;
    std::vector<std::string> messages;
    std::vector<int32_t> styles;
    int32_t answer = modFile::vbOK;
    int setups = 0;
    std::vector<std::string> dialogTitles;
    std::string dialogPath;
    tktest::ScratchDir dir_{"tk-mainwin"};

private:
    tktest::ScratchDir data_{"tk-mainwin-data"};
    std::optional<std::string> savedXdg_;
};

// What the window shows, from its backing image.
inline QImage Grab(forms::Form& form) {
    QWidget* w = forms::WidgetOf(form);
    return w ? w->grab().toImage() : QImage();
}

inline void SavePng(const QImage& image, const std::string& name) {
    image.save(QString::fromStdString((tktest::outputDir() / name).string()));
}

}  // namespace mwtest
