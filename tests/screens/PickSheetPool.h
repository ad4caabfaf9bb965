/*
 * Sets up each pick sheet test on a fresh copy of one season template, which is built once per
 * suite with results. SetUp points the program's globals at that copy and at a private settings
 * file, then trims week 1 and adds the members. The message presenter it installs writes every
 * message into log_ and answers with log_.answer, so a test sets the answer before acting and
 * reads the log afterwards. The helpers reach the database through the program's own PoolDatabase,
 * and Open keeps each sheet in sheets_ so TearDown can release it before the pool closes.
 */
#pragma once
// The pick sheet suites' pool: the 2023 season built by the project's season
// builder, week 1 cut to five entry games (the first four kick-offs and the
// Monday tie-breaker BUF at NYJ), with three members beside the
// administrator. Every test works on a fresh copy opened as the program's
// pool, with a settings file of its own and the stock image pack loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Form.h"
#include "screens/frmSelect.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/SeasonPack.h"

namespace picktest {

// Three rounds of event processing, so that events posted while earlier events are handled also
// run before the test checks anything.
inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Members of the pool (MemID 1 is the Pool Administrator).
enum Member : int32_t { kAdmin = 1, kBob = 2, kAlice = 3, kCarol = 4 };

class PickSheetPool : public ::testing::Test {
protected:
    // The season is built only here, once for the suite, and each SetUp copies the file through
    // OpenPool, so one test's changes never reach the next.
    static void SetUpTestSuite() {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        templateDir_ = std::make_unique<tktest::ScratchDir>("tk-picks");
        templatePath_ = (templateDir_->path() / "season.fdb").string();
        SeasonPack::Options options;
        options.withResults = true;
        SeasonPack::BuildPool(templatePath_, options);
    }
    static void TearDownTestSuite() { templateDir_.reset(); }

    void SetUp() override {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        // The lambda captures this, so TearDown must remove the presenter before the fixture is
        // destroyed; each message's text and style go into parallel vectors.
        modFile::SetMessagePresenter([this](const std::string& text, int32_t style, const std::string&, int32_t) {
            log_.messages.push_back(text);
            log_.styles.push_back(style);
            return log_.answer;
        });
        modBase::ProgramIniPath = (dir_.path() / "pkw.ini").string();
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        pool_ = std::make_unique<poolfixture::OpenPool>(poolfixture::Template{templatePath_});
        modBase::PoolOpen = true;
        modBase::CurrentMemID = kAdmin;
        modBase::CurrentSecurity = 0;
        // week1_ has to be read first, because CutWeekOne, W() and every helper that builds a
        // query depend on it.
        week1_ = Value("SELECT Min(WeekID) FROM tblSchedule").ToLong();
        CutWeekOne();
        AddMembers();
        Run("UPDATE tblVersion SET UseRanking=-1, AllowDuplicate=0, AllowHighRanking=0, SaveAllSelections=0, "
            "ShowSpread=-1, WeekMoney=5");
        Run("UPDATE tblSchedule SET IsWeekOpen=-1, IsNetworkOpen=-1, RunningOK=-1");
    }
    void TearDown() override {
        frmSelect::ReleaseAll();
        for (auto& s : sheets_) forms::Release(s);
        pool_.reset();
        modBase::PoolOpen = false;
        modBase::ImageLibrary.reset();
        modBase::CurrentSecurity = 0;
        modBase::CurrentMemID = 0;
        modFile::SetMessagePresenter({});
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }
    // Returns the first field of the first row, or Null when the query finds no rows.
    vb::Variant Value(const std::string& sql) {
        auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    std::string W() const { return std::to_string(week1_); }

    // Week 1's five entry games, in the sheet's order.
    const std::vector<int32_t>& Games() const { return games_; }
    // Takes a 1-based index, and at() throws for any n outside 1 to 5.
    int32_t Game(int n) const { return games_.at(static_cast<size_t>(n - 1)); }

    // Selections text of picks (pick, rank) for the five games in order; a 0 pick writes nothing.
    std::string Text(const std::vector<std::pair<int, int>>& picks) const {
        std::string text;
        for (size_t i = 0; i < picks.size(); ++i)
            if (picks[i].first > 0)
                text += "[" + std::to_string(games_[i]) + "=" + std::to_string(picks[i].first) + "," +
                        std::to_string(picks[i].second) + "]";
        return text;
    }
    // Only updates a row that already exists, which means one of the rows AddMembers created; the
    // administrator has no tblPicks row, so for kAdmin it changes nothing.
    void StorePicks(int32_t member, const std::string& selections, int tiePoints = 0, bool paid = false) {
        Run("UPDATE tblPicks SET Selections='" + selections + "', TiePoints=" + std::to_string(tiePoints) +
            ", Paid=" + (paid ? "-1" : "0") + " WHERE WeekID=" + W() + " AND MemID=" + std::to_string(member));
    }
    struct Stored {
        bool exists = false;
        std::string selections;
        int32_t count = 0;
        double tiePoints = 0;
        bool paid = false;
    };
    Stored Row(int32_t member) {
        auto rs =
            Db().OpenRecordset("SELECT Selections, NumSelections, TiePoints, Paid FROM tblPicks WHERE WeekID=" + W() +
                                   " AND MemID=" + std::to_string(member),
                               dao::dbOpenSnapshot);
        Stored s;
        // With no row, exists stays false; otherwise a Null count or tie points reads as 0 and a
        // Null Paid reads as false.
        if (rs->Eof()) return s;
        s.exists = true;
        s.selections = rs->Fields(0).Value().Text();
        s.count = rs->Fields(1).Value().IsNull() ? 0 : rs->Fields(1).Value().ToLong();
        s.tiePoints = rs->Fields(2).Value().IsNull() ? 0 : rs->Fields(2).Value().ToDouble();
        s.paid = !rs->Fields(3).Value().IsNull() && rs->Fields(3).Value().ToBool();
        return s;
    }
    bool RunningOK() { return Value("SELECT RunningOK FROM tblSchedule WHERE WeekID=" + W()).ToBool(); }

    // A sheet loaded and filled as a caller does, shown modeless; owned by the test.
    frmSelect& Open(int32_t member, int32_t week = 0) {
        sheets_.push_back(std::make_unique<frmSelect>());
        frmSelect& sheet = *sheets_.back();
        sheet.Load();
        // A week of 0 means the fixture's week 1.
        EXPECT_TRUE(sheet.EditSelections(member, week ? week : week1_));
        sheet.Show(forms::vbModeless);
        Settle();
        return sheet;
    }
    // Closes a sheet without the question (the tests that check it answer themselves).
    void Discard(frmSelect& sheet) {
        for (auto& s : sheets_)
            if (s.get() == &sheet) forms::Release(s);
    }

    // What the code showed meanwhile, and the button every message is answered with.
    struct Log {
        std::vector<std::string> messages;
        std::vector<int32_t> styles;
        int32_t answer = modFile::vbOK;
    } log_;
    int32_t week1_ = 0;

private:
    // Keeps the first four games in qryGamesByWeek order plus the last one; with sixteen games,
    // games five to fifteen get IsEntry=0, and NumGamesInList is set to match the five that
    // remain.
    void CutWeekOne() {
        const clsData catalogue;
        auto rs = modBase::OpenQuery(catalogue.qryGamesByWeek(week1_, false));
        std::vector<int32_t> all;
        for (; !rs->Eof(); rs->MoveNext()) all.push_back(rs->Fields("GameID").Value().ToLong());
        games_ = {all[0], all[1], all[2], all[3], all.back()};
        std::string keep;
        for (int32_t g : games_) keep += (keep.empty() ? "" : ",") + std::to_string(g);
        Run("UPDATE tblGames SET IsEntry=0 WHERE WeekID=" + W() + " AND GameID NOT IN (" + keep + ")");
        Run("UPDATE tblSchedule SET NumGamesInList=5 WHERE WeekID=" + W());
    }
    // Adds each member through a table recordset and then, with a single cross join, gives every
    // member except MemID 1 an empty tblPicks row for every scheduled week.
    void AddMembers() {
        struct M {
            const char* name;
            int16_t level;
            bool free;
        };
        for (const M& m : {M{"Bob", 2, false}, M{"alice", 1, true}, M{"Carol & Co", 3, false}}) {
            auto rs = Db().OpenRecordset("tblMembers", dao::dbOpenTable);
            rs->AddNew();
            rs->Fields("Member") = vb::Variant(std::string(m.name));
            rs->Fields("Security") = vb::Variant(m.level);
            rs->Fields("PlaysFree") = vb::Variant(m.free);
            rs->Update();
        }
        Run("INSERT INTO tblPicks (WeekID, MemID) SELECT tblSchedule.WeekID, tblMembers.MemID FROM tblSchedule, "
            "tblMembers WHERE tblMembers.MemID>1");
    }

    // These are static so that every test in the suite shares one template; TearDownTestSuite
    // resets templateDir_, and that removes the scratch folder holding it.
    static inline std::unique_ptr<tktest::ScratchDir> templateDir_;
    static inline std::string templatePath_;
    tktest::ScratchDir dir_{"tk-pickini"};
    std::unique_ptr<poolfixture::OpenPool> pool_;
    std::vector<int32_t> games_;
    std::vector<std::unique_ptr<frmSelect>> sheets_;
};

}  // namespace picktest
