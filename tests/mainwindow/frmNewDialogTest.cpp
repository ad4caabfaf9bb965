// The new-database dialog: the path a typed name stands for, the checks that
// keep the dialog open, building the pool whole before it takes the chosen
// path, a file in use that stays, and the teams taken from another pool.
#include <gtest/gtest.h>

#include <QTimer>

#include "mainwindow/frmNewDialog.h"
#include "mainwindow/scrPool.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/platform/dao/ChildProcess.h"

namespace {

using namespace mwtest;

constexpr const char* kCreationFailed =
    "An error occurred that prevented the successful creation of the new database.  Consult with tech support in "
    "resolving this issue.";

class frmNewDialogTest : public frmMainTest {
protected:
    // Runs CreateNewDB with `act` driving the shown dialog; the dialog is
    // cancelled afterwards when it is still open.
    bool Run(frmNew& maker, const std::function<void(frmNewDialog&)>& act) {
        QTimer::singleShot(0, [&] {
            frmNewDialog* dlg = nullptr;
            for (forms::Form* f : forms::Forms())
                if (f->Name() == "frmNew") dlg = dynamic_cast<frmNewDialog*>(f);
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            if (dlg->Visible()) dlg->cmdCancel_Click();
        });
        return maker.CreateNewDB();
    }
    bool Create(frmNew& maker, const std::string& typed, const std::string& teams = "") {
        return Run(maker, [&](frmNewDialog& d) {
            d.txtFile.Text(typed);
            d.txtTeams.Text(teams);
            d.cmdSave_Click();
        });
    }
    // The maker reads the source tree's schema script.
    static void Prepare(frmNew& maker) { maker.SchemaScript(poolfixture::SchemaScriptPath().string()); }
    bool IsPool(const std::string& path) { return Value(path, "SELECT Program FROM tblVersion").Text() == "Tallykeep"; }
};

TEST(frmNewDialog, ATypedNameWithoutExtensionGetsFdb) {
    const std::pair<const char*, const char*> cases[] = {
        {"/p/pool", "/p/pool.fdb"}, {"/p/pool.abc", "/p/pool.abc"},
        {"/p/pool.x", "/p/pool.x"}, {"/p/pool.abcde", "/p/pool.abcde.fdb"},
        {"/a.b/x", "/a.b/x"},       {"ab", "ab.fdb"},
    };
    for (const auto& [typed, target] : cases) EXPECT_EQ(frmNewDialog::TargetPath(typed), target) << typed;
}

TEST_F(frmNewDialogTest, CreatesThePoolAtTheTypedPathAndRemembersIt) {
    frmNew maker;
    Prepare(maker);
    const std::string typed = (dir_ / "fresh").string();
    bool drawn = false;
    ASSERT_TRUE(Run(maker, [&](frmNewDialog& d) {
        EXPECT_EQ(d.Caption(), "Create New Database...");
        Settle();
        const QImage shot = Grab(d);
        SavePng(shot, "frmNew.png");
        drawn = (shot.pixelColor(40, 200).rgb() & 0xFFFFFF) == 0xFFFFE0u;
        d.txtFile.Text(typed);
        d.cmdSave_Click();
    }));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(maker.FileName(), typed + ".fdb");
    EXPECT_TRUE(IsPool(typed + ".fdb"));
    EXPECT_EQ(modBase::ReadIniValue(modBase::ProgramIni::Settings::AutoDB, modBase::ProgramIniPath), typed + ".fdb");
    // Only the pool is left in the folder: the build happened beside it, privately.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) entries += e.path().extension() != ".lck";
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(frmNewDialogTest, RefusalsKeepTheDialogOpenAndFailuresLeaveNothing) {
    frmNew maker;
    Prepare(maker);
    // No name: the dialog stays.
    bool stayed = false;
    EXPECT_FALSE(Run(maker, [&](frmNewDialog& d) {
        d.cmdSave_Click();
        stayed = d.Visible();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, std::vector<std::string>{"Missing a valid filename."});

    // A folder that does not exist: the error, then the general message; no file.
    messages.clear();
    const std::string missing = (dir_ / "nowhere" / "pool.fdb").string();
    EXPECT_FALSE(Create(maker, missing));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].substr(0, 7), "Error #");
    EXPECT_EQ(messages[1], kCreationFailed);
    EXPECT_FALSE(std::filesystem::exists(missing));

    // No schema script: the dialog stays.
    messages.clear();
    maker.SchemaScript((dir_ / "gone.tkb").string());
    EXPECT_FALSE(Create(maker, (dir_ / "p.fdb").string()));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "p.fdb"));
}

TEST_F(frmNewDialogTest, AnExistingFileIsReplacedOnlyOnYesAndNeverWhileInUse) {
    frmNew maker;
    Prepare(maker);
    const std::string target = (dir_ / "old.fdb").string();
    WriteBytes(target, "old bytes");

    answer = modFile::vbNo;
    EXPECT_FALSE(Create(maker, target));
    EXPECT_EQ(ReadBytes(target), "old bytes");

    answer = modFile::vbYes;
    const std::string pool = NewPool("busy.fdb");
    const std::string before = ReadBytes(pool);
    {
        daotest::ChildProcess other({DAO_HELPER, "hold", pool, modBase::DatabasePassword});
        ASSERT_EQ(other.ReadLine(), "ready");
        messages.clear();
        EXPECT_FALSE(Create(maker, pool));
        EXPECT_EQ(messages.back(), "Unable to replace the file.  It seems to be in use.");
    }
    EXPECT_EQ(ReadBytes(pool), before);

    EXPECT_TRUE(Create(maker, target));
    EXPECT_TRUE(IsPool(target));
}

TEST_F(frmNewDialogTest, TeamsComeFromAnotherPoolOfVersionFiveOrLater) {
    frmNew maker;
    Prepare(maker);
    const std::string season = SeasonPool();
    const int32_t teams = Value(season, "SELECT Count(*) FROM tblTeams").ToLong();
    ASSERT_GT(teams, 0);
    const std::string target = (dir_ / "withteams.fdb").string();
    ASSERT_TRUE(Create(maker, target, season));
    EXPECT_EQ(Value(target, "SELECT Count(*) FROM tblTeams").ToLong(), teams);
    EXPECT_EQ(Value(target, "SELECT Count(*) FROM tblTeams WHERE Logo Is Null").ToLong(), 0);

    // A source of an old version: the message, and the pool without teams.
    Execute(season, "UPDATE tblVersion SET Version=4;");
    const std::string second = (dir_ / "noteams.fdb").string();
    messages.clear();
    ASSERT_TRUE(Create(maker, second, season));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "The database you are importing from does not have a version compatible with this new "
                            "database."});
    EXPECT_EQ(Value(second, "SELECT Count(*) FROM tblTeams").ToLong(), 0);

    // A name that does not exist there: no teams and no message.
    messages.clear();
    ASSERT_TRUE(Create(maker, (dir_ / "plain.fdb").string(), (dir_ / "none.fdb").string()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(frmNewDialogTest, ThePoolCentersNewActionOpensTheCreatedPool) {
    frmMain& m = Show();
    auto* pool = dynamic_cast<scrPool*>(m.Screen("scrPool"));
    ASSERT_NE(pool, nullptr);
    const std::string typed = (dir_ / "center").string();
    QTimer::singleShot(0, [&] {
        for (forms::Form* f : forms::Forms())
            if (auto* d = dynamic_cast<frmNewDialog*>(f)) {
                d->txtFile.Text(typed);
                d->cmdSave_Click();
            }
    });
    frmMain::SetupPool = [this](frmMain&, int32_t) {
        ++setups;
        return false;
    };
    // The dialog reads the schema script beside the program.
    pool->NewDatabase();
    EXPECT_TRUE(modBase::PoolOpen);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(m.lblTitle.Caption(), "2023 Office Pool");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
