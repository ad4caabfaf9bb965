/*
 * Gives each scoring test its own copy of a prebuilt season pool, plus helpers that write members,
 * pick sheets, payouts and options through SQL and read standings back. SetUpTestSuite must run
 * first, because SetUp opens its copy from templatePath_. Db() dereferences the global
 * modBase::PoolDatabase, so the helpers and the code under test work on the same open pool. Week
 * and Member look up weeks_ and members_, so a name must go through AddMember before SetPicks,
 * Row, Analysis or Ranked can use it.
 */
#pragma once
// A pool holding the 2023 season with its final scores and lines, built once
// by the project's own season builder and copied fresh for every test (the
// pool fixture's OpenPool), with helpers to add members and pick sheets and
// to read back what was stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/SeasonPack.h"

namespace scoringtest {

// One pick: the game by its teams' initials, the pick (1 away, 2 home, 3
// missing) and the confidence rank.
struct Pick {
    // Initials select the game through GameID, so the same pair must not meet twice in the season.
    std::string away, home;
    int pick = 0;
    // Left at 0 when a sheet gives only three values, as the week-1 sheets do, so those selections
    // carry ",0".
    int rank = 0;
};

// Filled by Row; a NULL column reads as 0, and fields that a table does not carry stay 0.
struct StoredRow {
    int rank = 0;
    std::string trail;
    int pointsWon = 0, pointsLost = 0, gamesWon = 0, gamesLost = 0;
    double pointsPerc = 0, gamesPerc = 0;
    int tieDiff = 0, tieWinnerPicked = 0, tieUnderTotal = 0;
    double tieAverage = 0, winnings = 0;
};

class SeasonPool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        // Static, so the template file outlives every test of the suite until TearDownTestSuite
        // releases it.
        templateDir_ = std::make_unique<tktest::ScratchDir>("tk-scoring");
        templatePath_ = (templateDir_->path() / "season.fdb").string();
        SeasonPack::Options options;
        options.withResults = true;
        SeasonPack::BuildPool(templatePath_, options);
    }
    static void TearDownTestSuite() { templateDir_.reset(); }

    void SetUp() override {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        // A separate copy per test, so one test's writes never reach the next.
        pool_ = std::make_unique<poolfixture::OpenPool>(poolfixture::Template{templatePath_});
        path_ = pool_->path();
        modBase::PoolOpen = true;
        // Read after the pool is open, since WeekIDs queries Db().
        weeks_ = WeekIDs();
    }
    void TearDown() override {
        // TK_KEEP_POOLS=1 keeps each test's pool in the output folder, to open
        // with the sqlcipher tool.
        if (const char* keep = std::getenv("TK_KEEP_POOLS"); keep && *keep == '1') {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const auto kept = tktest::outputDir() / (std::string(info->name()) + ".fdb");
            // The database is closed before the file is copied; pool_.reset below runs whether or
            // not the copy was made.
            modBase::PoolDatabase->Close();
            std::filesystem::copy_file(path_, kept, std::filesystem::copy_options::overwrite_existing);
        }
        pool_.reset();
        modBase::PoolOpen = false;
    }

    // What the code showed, as "title: text".
    std::vector<std::string> Messages() const {
        std::vector<std::string> shown;
        // titles and messages are parallel vectors: entry i pairs titles[i] with messages[i].
        for (size_t i = 0; i < log_.messages.size(); ++i) shown.push_back(log_.titles[i] + ": " + log_.messages[i]);
        return shown;
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }
    vb::Variant ValueOf(const std::string& sql) {
        auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
        // The first column of the first row, or Null when the query finds no rows.
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }

    // Week numbering follows the order of this table scan: Week(1) is weeks_[0], and Week(0) wraps
    // to a huge index, so at() throws std::out_of_range.
    std::vector<int32_t> WeekIDs() {
        std::vector<int32_t> ids;
        auto rs = Db().OpenRecordset("tblSchedule", dao::dbOpenTable, dao::dbReadOnly);
        for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields("WeekID").Value().ToLong());
        return ids;
    }
    // The WeekID of the season's n-th week.
    int32_t Week(int n) const { return weeks_.at(static_cast<size_t>(n - 1)); }

    // Two aliases of tblTeams resolve the away and home initials separately; if several games
    // match, ValueOf takes whichever row comes first.
    int32_t GameID(const std::string& away, const std::string& home) {
        return ValueOf(
                   "SELECT tblGames.GameID FROM (tblGames INNER JOIN tblTeams AS A ON tblGames.AwayID = A.TeamID) "
                   "INNER JOIN tblTeams AS H ON tblGames.HomeID = H.TeamID WHERE A.Init='" +
                   away + "' AND H.Init='" + home + "'")
            .ToLong();
    }

    // A member with the per-week rows every member has.
    int32_t AddMember(const std::string& name, bool seasonPlayer = true, int security = 3) {
        auto rs = Db().OpenRecordset("tblMembers", dao::dbOpenTable);
        rs->AddNew();
        // MemID is read between AddNew and Update, so the new row's id must already exist once the
        // row is started.
        const int32_t id = rs->Fields("MemID").Value().ToLong();
        rs->Fields("Member") = vb::Variant(name);
        rs->Fields("Security") = vb::Variant(static_cast<int16_t>(security));
        rs->Fields("SeasonPlayer") = vb::Variant(seasonPlayer);
        rs->Update();
        // Every week gets a row in each table, because SetPicks and the standings only UPDATE
        // existing rows, and an UPDATE that matches no row changes nothing.
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"}) {
            auto rows = Db().OpenRecordset(table, dao::dbOpenTable);
            for (int32_t week : weeks_) {
                rows->AddNew();
                rows->Fields("WeekID") = vb::Variant(week);
                rows->Fields("MemID") = vb::Variant(id);
                rows->Update();
            }
        }
        // Adding a name twice points members_ at the newer id; the older member's rows stay in the
        // pool.
        members_[name] = id;
        return id;
    }
    int32_t Member(const std::string& name) const { return members_.at(name); }

    // Each pick becomes "[GameID=pick,rank]"; e.g. DET@KC picked 1 at rank 5 with GameID 12 gives
    // "[12=1,5]", and an empty list gives an empty string.
    std::string Selections(const std::vector<Pick>& picks) {
        std::string text;
        for (const auto& p : picks)
            text += "[" + std::to_string(GameID(p.away, p.home)) + "=" + std::to_string(p.pick) + "," +
                    std::to_string(p.rank) + "]";
        return text;
    }
    void SetPicks(int weekNumber, const std::string& member, const std::vector<Pick>& picks, int tiePoints) {
        // NumSelections counts every pick passed, including one marked missing (3).
        Run("UPDATE tblPicks SET Selections='" + Selections(picks) +
            "', NumSelections=" + std::to_string(picks.size()) + ", TiePoints=" + std::to_string(tiePoints) +
            " WHERE WeekID=" + std::to_string(Week(weekNumber)) + " AND MemID=" + std::to_string(Member(member)));
    }

    // Five members and their picks of weeks 1 and 2: four season players (Dave
    // with a missing pick and a game left out in week 1, and no sheet in week
    // 2) and Erin, a weekly player with one pick of week 2 only.
    void AddFiveMembersWithPicks() {
        for (const char* name : {"Alice", "Bob", "Carol", "Dave"}) AddMember(name);
        // Erin is not a season player and gets security 2 rather than the default 3.
        AddMember("Erin", false, 2);
        SetPicks(1, "Alice", {{"DET", "KC", 1}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 38);
        SetPicks(1, "Bob", {{"DET", "KC", 2}, {"CAR", "ATL", 2}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 40);
        SetPicks(1, "Carol", {{"DET", "KC", 1}, {"CAR", "ATL", 1}, {"HOU", "BAL", 2}, {"BUF", "NYJ", 2}}, 40);
        SetPicks(1, "Dave", {{"DET", "KC", 3}, {"CAR", "ATL", 2}, {"BUF", "NYJ", 1}}, 30);
        SetPicks(2, "Alice", {{"MIN", "PHI", 2, 5}, {"NO", "CAR", 1, 4}, {"SEA", "DET", 1, 3}, {"CLE", "PIT", 2, 2}},
                 48);
        SetPicks(2, "Bob", {{"MIN", "PHI", 1, 5}, {"NO", "CAR", 2, 4}, {"SEA", "DET", 2, 3}, {"CLE", "PIT", 1, 2}}, 50);
        SetPicks(2, "Carol", {{"LV", "BUF", 2, 6}, {"CHI", "TB", 2, 5}, {"MIN", "PHI", 3, 1}, {"CLE", "PIT", 2, 2}},
                 44);
        SetPicks(2, "Erin", {{"SEA", "DET", 1, 10}}, 0);
    }

    void SetOption(const std::string& column, const std::string& value) {
        // value is spliced in verbatim, so text options need their own quotes, e.g. "'1-Y,2-Y'";
        // with no WHERE clause, every tblVersion row changes.
        Run("UPDATE tblVersion SET " + column + "=" + value);
    }
    void CompleteWeekFlags(int weekNumber) {
        // Clears only the open flags; no standings are computed here.
        Run("UPDATE tblSchedule SET IsWeekOpen=0, IsNetworkOpen=0 WHERE WeekID=" + std::to_string(Week(weekNumber)));
    }
    void SetPayouts(const std::vector<double>& payouts) {
        // Deleting first keeps a shorter list from leaving old ranks behind; {50, 30, 20} becomes
        // ranks 1, 2 and 3, and an empty list leaves no payouts at all.
        Run("DELETE FROM tblPayouts");
        for (size_t i = 0; i < payouts.size(); ++i)
            Run("INSERT INTO tblPayouts (Rank, Payout) VALUES (" + std::to_string(i + 1) + ", " +
                std::to_string(payouts[i]) + ")");
    }

    // A missing row comes back as the all-zero default, the same as an unranked member.
    StoredRow Row(const std::string& table, int weekNumber, const std::string& member) {
        auto rs = Db().OpenRecordset("SELECT * FROM " + table + " WHERE WeekID=" + std::to_string(Week(weekNumber)) +
                                         " AND MemID=" + std::to_string(Member(member)),
                                     dao::dbOpenSnapshot);
        StoredRow r;
        if (rs->Eof()) return r;
        auto whole = [&](const char* c) { return rs->Fields(c).Value().IsNull() ? 0 : rs->Fields(c).Value().ToLong(); };
        auto number = [&](const char* c) {
            return rs->Fields(c).Value().IsNull() ? 0.0 : rs->Fields(c).Value().ToDouble();
        };
        // Only tblSeason carries TieAverage, the other tables carry the three tie columns, and
        // only tblWeek carries Winnings.
        const bool season = table == "tblSeason";
        r.rank = whole("Rank");
        // Unlike the numeric columns, Trail is read without a NULL check.
        r.trail = rs->Fields("Trail").Value().Text();
        r.pointsWon = whole("PointsWon");
        r.pointsLost = whole("PointsLost");
        r.gamesWon = whole("GamesWon");
        r.gamesLost = whole("GamesLost");
        r.pointsPerc = number("PointsPerc");
        r.gamesPerc = number("GamesPerc");
        if (season) {
            r.tieAverage = number("TieAverage");
        } else {
            r.tieDiff = whole("TieDiff");
            r.tieWinnerPicked = whole("TieWinnerPicked");
            r.tieUnderTotal = whole("TieUnderTotal");
            if (table == "tblWeek") r.winnings = number("Winnings");
        }
        return r;
    }
    std::string Analysis(int weekNumber, const std::string& member) {
        return ValueOf("SELECT Analysis FROM tblPicks WHERE WeekID=" + std::to_string(Week(weekNumber)) +
                       " AND MemID=" + std::to_string(Member(member)))
            .Text();
    }
    // Ranked members of a standings table, best first, as "Name rank trail".
    std::vector<std::string> Ranked(const std::string& table, int weekNumber) {
        std::vector<std::string> out;
        // Rank>0 leaves out unranked members; ties are ordered by member name, so rows of equal
        // rank always compare in the same order.
        auto rs = Db().OpenRecordset("SELECT tblMembers.Member, " + table + ".Rank, " + table + ".Trail FROM " + table +
                                         " INNER JOIN tblMembers ON " + table + ".MemID = tblMembers.MemID WHERE " +
                                         table + ".WeekID=" + std::to_string(Week(weekNumber)) + " AND " + table +
                                         ".Rank>0 ORDER BY " + table + ".Rank, tblMembers.Member",
                                     dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out.push_back(rs->Fields(0).Value().Text() + " " + rs->Fields(1).Value().ToString() + " " +
                          rs->Fields(2).Value().Text());
        return out;
    }

    // Shared by all tests of the suite; set once in SetUpTestSuite.
    static inline std::unique_ptr<tktest::ScratchDir> templateDir_;
    static inline std::string templatePath_;
    poolfixture::MessageLog log_;
    std::unique_ptr<poolfixture::OpenPool> pool_;
    std::string path_;
    std::vector<int32_t> weeks_;
    // Filled only by AddMember and fresh for each test, because gtest builds a new fixture object
    // for every test.
    std::map<std::string, int32_t> members_;
};

}  // namespace scoringtest
