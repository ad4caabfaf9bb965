// The season files, the pack shipped beside the program and a season pool with
// its final scores and lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "tests/support/LinkSwapper.h"
#include "tests/support/TestPaths.h"
#include "tools/SeasonData.h"
#include "tools/SeasonPack.h"

namespace {

constexpr double kSept7th2023 = 45176;  // OLE serial
constexpr int kWeeks = 18, kTeams = 32, kGames = 272;
// The per-week counts add up to kGames: four weeks of 16 make 64, and the other fourteen weeks
// bring the total to 272.
const int kGamesPerWeek[kWeeks] = {16, 16, 16, 16, 14, 15, 13, 16, 14, 14, 14, 16, 13, 15, 16, 16, 16, 16};

// Every pool is opened with the program's database password in the connect string; each fixture
// closes what it opens.
std::shared_ptr<dao::Database> openPool(const std::string& path) {
    return dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
}

// Returns the first column of the first row, or Null when the query gives no rows, so callers need
// no Eof check of their own.
vb::Variant valueOf(dao::Database& db, const std::string& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
}

// The optional condition is pasted into the SQL as written, and an empty one counts the whole
// table; Count(*) always yields one row, so valueOf never returns Null here.
int32_t countOf(dao::Database& db, const std::string& table, const std::string& where = "") {
    return valueOf(db, "SELECT Count(*) FROM " + table + (where.empty() ? "" : " WHERE " + where)).ToLong();
}

std::string weekIs(int32_t weekID) { return "WeekID=" + std::to_string(weekID); }

// Table order, not a sorted query: the tests take element 0 as week one and element i as week i +
// 1, so they rely on tblSchedule being stored in week order.
std::vector<int32_t> weekIDs(dao::Database& db) {
    std::vector<int32_t> ids;
    auto rs = db.OpenRecordset("tblSchedule", dao::dbOpenTable, dao::dbReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields("WeekID").Value().ToLong());
    return ids;
}

// ---- season files --------------------------------------------------------------

TEST(SeasonData, LinesInHalfPointsWithTheFavourite) {
    struct Case {
        double line;
        int16_t spread, favID;
    };
    // A positive line favours the home side; the result doubles it into half points and names the
    // favourite, 1 for away, 2 for home, 0 for no line: 3.5 gives spread 7 with FavID 2, and -14
    // gives 28 with FavID 1.
    for (const auto& c : std::vector<Case>{{3.5, 7, 2}, {-1, 2, 1}, {0, 0, 0}, {-14, 28, 1}, {9.5, 19, 2}}) {
        const auto l = SeasonData::LineFromSpread(c.line);
        EXPECT_EQ(l.spread, c.spread) << c.line;
        EXPECT_EQ(l.favID, c.favID) << c.line;
    }
}

TEST(SeasonData, MalformedRowsNameTheirLine) {
    tktest::ScratchDir dir("tk-season");
    const std::string header = "week,gameday,weekday,gametime,away_team,away_score,home_team,home_score,spread_line\n";
    const std::string good = "1,2023-09-07,Thursday,20:20,DET,21,KC,20,4\n";
    struct Case {
        const char* what;
        std::string row;
    };
    const std::vector<Case> cases = {
        {"too few columns", "1,2023-09-10,Sunday,13:00,CAR,10,ATL,24\n"},
        {"a bad date", "1,2023-9-10,Sunday,13:00,CAR,10,ATL,24,3.5\n"},
        {"a bad time", "1,2023-09-10,Sunday,25:00,CAR,10,ATL,24,3.5\n"},
        {"a score that is no number", "1,2023-09-10,Sunday,13:00,CAR,ten,ATL,24,3.5\n"},
        {"a score over 255", "1,2023-09-10,Sunday,13:00,CAR,300,ATL,24,3.5\n"},
        {"a team playing itself", "1,2023-09-10,Sunday,13:00,ATL,10,ATL,24,3.5\n"},
    };
    for (const auto& c : cases) {
        const auto path = (dir / "games.csv").string();
        // The stream truncates the file, so each case reads only the header, the good row and its
        // own bad row.
        std::ofstream(path) << header << good << c.row;
        try {
            SeasonData::ReadGames(path);
            ADD_FAILURE() << c.what << " was read";
        } catch (const vb::Error& e) {
            // Every malformed row, whatever is wrong with it, is reported as a TypeMismatch; only
            // the missing file gives FileNotFound.
            EXPECT_EQ(e.Number(), vb::err::TypeMismatch) << c.what;
            EXPECT_NE(e.Description().find("line 3"), std::string::npos) << c.what << ": " << e.Description();
        }
    }
    try {
        SeasonData::ReadTeams((dir / "absent.csv").string());
        ADD_FAILURE() << "a missing file was read";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::FileNotFound);
    }
}

// ---- pkwPack.dat --------------------------------------------------------------

class Pack : public ::testing::Test {
protected:
    // Runs once for the whole suite: every test opens the same copy, so a test that wrote to the
    // pool would change what the later ones see.
    static void SetUpTestSuite() {
        const auto shipped = tktest::binDir() / "pkwPack.dat";
        ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
        // A copy, as the first-run setup makes one, so the shipped file stays untouched.
        copy_ = std::make_unique<tktest::ScratchDir>("tk-pack");
        path_ = (copy_->path() / "pool.fdb").string();
        std::filesystem::copy_file(shipped, path_);
    }
    static void TearDownTestSuite() { copy_.reset(); }
    // Each test opens its own connection here and closes it in TearDown, so no connection is
    // shared between tests.
    void SetUp() override { db_ = openPool(path_); }
    void TearDown() override { db_->Close(); }

    static inline std::unique_ptr<tktest::ScratchDir> copy_;
    static inline std::string path_;
    std::shared_ptr<dao::Database> db_;
};

TEST_F(Pack, IsAPoolOfThisSeason) {
    auto version = db_->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    EXPECT_EQ(version->Fields("Program").Value().ToString(), "Tallykeep");
    EXPECT_EQ(version->Fields("Version").Value().ToLong(), 2023);
    EXPECT_EQ(version->Fields("PoolID").Value().Text(), "");
    EXPECT_EQ(countOf(*db_, "tblMembers"), 1);
}

TEST_F(Pack, HoldsTheTeamsWithTheirLogos) {
    EXPECT_EQ(countOf(*db_, "tblTeams"), kTeams);
    auto teams = db_->OpenRecordset("tblTeams", dao::dbOpenTable, dao::dbReadOnly);
    // The team is found twice over: a query gives KC's TeamID, and the Seek on the PrimaryKey
    // index must land on that same row, which NoMatch confirms.
    teams->Index("PrimaryKey");
    teams->Seek("=", valueOf(*db_, "SELECT TeamID FROM tblTeams WHERE Init='KC'"));
    ASSERT_FALSE(teams->NoMatch());
    EXPECT_EQ(teams->Fields("City").Value().ToString(), "Kansas City");
    EXPECT_EQ(teams->Fields("Name").Value().ToString(), "Chiefs");
    EXPECT_EQ(teams->Fields("Division").Value().ToString(), "AFC West");
    const auto logo = teams->Fields("Logo").Value().Bytes();
    // Longer than the 54-byte header and starting with "BM": a whole bitmap file is stored, not
    // bare pixels.
    ASSERT_GT(logo.size(), 54u);
    EXPECT_EQ(logo[0], 'B');
    EXPECT_EQ(logo[1], 'M');
}

TEST_F(Pack, HoldsEveryWeekWithItsRowsAndCounts) {
    const auto weeks = weekIDs(*db_);
    ASSERT_EQ(weeks.size(), static_cast<size_t>(kWeeks));
    EXPECT_EQ(countOf(*db_, "tblGames"), kGames);
    for (int i = 0; i < kWeeks; ++i) {
        // weeks[i] is a WeekID, whatever its value, while the trace and kGamesPerWeek go by the
        // week's position.
        const std::string week = weekIs(weeks[i]);
        SCOPED_TRACE("week " + std::to_string(i + 1));
        EXPECT_EQ(countOf(*db_, "tblGames", week), kGamesPerWeek[i]);
        // Exactly one schedule row per week whose stored game counts match the week's and whose
        // flags hold the opening state, with -1 as true as in Access.
        EXPECT_EQ(countOf(*db_, "tblSchedule",
                          week + " AND NumGamesInWeek=" + std::to_string(kGamesPerWeek[i]) +
                              " AND NumGamesInList=" + std::to_string(kGamesPerWeek[i]) +
                              " AND IsWeekOpen=-1 AND IsNetworkOpen=-1 AND RunningOK=0"),
                  1);
        EXPECT_EQ(countOf(*db_, "tblGames", week + " AND TieGame=-1"), 1);
        // One result row per team per week, bye weeks included, so 32 rows each week.
        EXPECT_EQ(countOf(*db_, "tblResults", week), kTeams);
        // Member 1, the pool's only member, has one row per week in each of these tables.
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
            EXPECT_EQ(countOf(*db_, table, week + " AND MemID=1"), 1) << table;
    }
}

TEST_F(Pack, IsAScheduleStillToPlay) {
    // Every game is an entry still unplayed: no scores, no line yet, and no team facing itself.
    EXPECT_EQ(countOf(*db_, "tblGames", "IsEntry=-1"), kGames);
    EXPECT_EQ(countOf(*db_, "tblGames",
                      "IsPlayed=0 AND AwayScore=0 AND HomeScore=0 AND Spread=0 AND FavID=0 AND AwayID<>HomeID"),
              kGames);
    EXPECT_EQ(countOf(*db_, "tblResults", "Win+Loss+Tie+Scored+Allowed<>0"), 0);
}

TEST_F(Pack, WeekOneOpensOnThursdayNightAtTwentyPastEight) {
    // tblTeams is joined twice under two names, once for each side; sorting by date, time and then
    // GameID makes the first row the week's earliest game, with ties broken the same way on every
    // run.
    auto first = db_->OpenRecordset(
        "SELECT tblGames.Date, tblGames.Time, tblAway.Init, tblHome.Init AS HomeInit FROM (tblGames "
        "INNER JOIN tblTeams AS tblAway ON tblGames.AwayID = tblAway.TeamID) "
        "INNER JOIN tblTeams AS tblHome ON tblGames.HomeID = tblHome.TeamID "
        "WHERE tblGames.WeekID=" +
            std::to_string(weekIDs(*db_).front()) + " ORDER BY tblGames.Date, tblGames.Time, tblGames.GameID",
        dao::dbOpenSnapshot);
    ASSERT_FALSE(first->Eof());
    EXPECT_DOUBLE_EQ(first->Fields("Date").Value().ToDouble(), kSept7th2023);
    const double time = first->Fields("Time").Value().ToDouble();
    // Time is a fraction of a day: 20:20 is 1220 / 1440 ≈ 0.8472, and multiplying by 24 * 60 turns
    // it back into 1220 minutes.
    EXPECT_NEAR(time * 24 * 60, 20 * 60 + 20, 1e-6);  // 8:20 pm
    // The unaliased Init is the away team's, since the home one is read as HomeInit.
    EXPECT_EQ(first->Fields("Init").Value().ToString(), "DET");
    EXPECT_EQ(first->Fields("HomeInit").Value().ToString(), "KC");
}

// ---- a season with its results -------------------------------------------------

class PlayedSeason : public ::testing::Test {
protected:
    // Builds a pool with the season's final scores and lines once for the suite, in place of the
    // shipped pack, and each test reads it.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<tktest::ScratchDir>("tk-played");
        path_ = (dir_->path() / "played.fdb").string();
        SeasonPack::Options options;
        options.withResults = true;
        SeasonPack::BuildPool(path_, options);
    }
    static void TearDownTestSuite() { dir_.reset(); }
    void SetUp() override { db_ = openPool(path_); }
    void TearDown() override { db_->Close(); }

    int32_t teamID(const std::string& init) {
        // The initials go straight into the SQL, so they must hold no quote.
        return valueOf(*db_, "SELECT TeamID FROM tblTeams WHERE Init='" + init + "'").ToLong();
    }
    // Reads the eleven counters of one team's row for one week into a map, so a whole row compares
    // in one EXPECT; only the first matching row is read.
    std::map<std::string, int32_t> resultRow(const std::string& init, int32_t weekID) {
        auto rs = db_->OpenRecordset(
            "SELECT * FROM tblResults WHERE TeamID=" + std::to_string(teamID(init)) + " AND " + weekIs(weekID),
            dao::dbOpenSnapshot);
        std::map<std::string, int32_t> row;
        for (const char* c : {"Win", "Loss", "Tie", "Scored", "Allowed", "HomeWin", "HomeLoss", "AwayWin", "AwayLoss",
                              "DivWin", "DivLoss"})
            row[c] = rs->Fields(c).Value().ToLong();
        return row;
    }

    static inline std::unique_ptr<tktest::ScratchDir> dir_;
    static inline std::string path_;
    std::shared_ptr<dao::Database> db_;
};

TEST_F(PlayedSeason, GamesCarryScoresAndLines) {
    EXPECT_EQ(countOf(*db_, "tblGames", "IsPlayed=-1"), kGames);
    const int32_t week1 = weekIDs(*db_).front();
    // DET 21 at KC 20, KC favoured by 4; CIN at CLE with CIN favoured by 1 (spread_line -1).
    auto game = [&](const std::string& away, const std::string& home) {
        return db_->OpenRecordset("SELECT * FROM tblGames WHERE " + weekIs(week1) + " AND AwayID=" +
                                      std::to_string(teamID(away)) + " AND HomeID=" + std::to_string(teamID(home)),
                                  dao::dbOpenSnapshot);
    };
    auto detKc = game("DET", "KC");
    ASSERT_FALSE(detKc->Eof());
    EXPECT_EQ(detKc->Fields("AwayScore").Value().ToLong(), 21);
    EXPECT_EQ(detKc->Fields("HomeScore").Value().ToLong(), 20);
    EXPECT_EQ(detKc->Fields("FavID").Value().ToLong(), 2);
    // A spread_line of 4 becomes 8 half points with FavID 2, the home side; CIN's -1 becomes 2
    // with FavID 1, the away side.
    EXPECT_EQ(detKc->Fields("Spread").Value().ToLong(), 8);
    auto cinCle = game("CIN", "CLE");
    ASSERT_FALSE(cinCle->Eof());
    EXPECT_EQ(cinCle->Fields("FavID").Value().ToLong(), 1);
    EXPECT_EQ(cinCle->Fields("Spread").Value().ToLong(), 2);
}

TEST_F(PlayedSeason, BothTeamsResultsAreWritten) {
    const int32_t week1 = weekIDs(*db_).front();
    // Different divisions: no division result.
    EXPECT_EQ(resultRow("DET", week1), (std::map<std::string, int32_t>{{"Win", 1},
                                                                       {"Loss", 0},
                                                                       {"Tie", 0},
                                                                       {"Scored", 21},
                                                                       {"Allowed", 20},
                                                                       {"HomeWin", 0},
                                                                       {"HomeLoss", 0},
                                                                       {"AwayWin", 1},
                                                                       {"AwayLoss", 0},
                                                                       {"DivWin", 0},
                                                                       {"DivLoss", 0}}));
    // KC lost at home 20 to 21, so its row mirrors DET's, with the home columns set instead of the
    // away ones.
    EXPECT_EQ(resultRow("KC", week1), (std::map<std::string, int32_t>{{"Win", 0},
                                                                      {"Loss", 1},
                                                                      {"Tie", 0},
                                                                      {"Scored", 20},
                                                                      {"Allowed", 21},
                                                                      {"HomeWin", 0},
                                                                      {"HomeLoss", 1},
                                                                      {"AwayWin", 0},
                                                                      {"AwayLoss", 0},
                                                                      {"DivWin", 0},
                                                                      {"DivLoss", 0}}));
    // CIN 3 at CLE 24, both AFC North.
    EXPECT_EQ(resultRow("CLE", week1)["DivWin"], 1);
    // CLE's division win pairs with CIN's division loss: one game counts once on each side.
    EXPECT_EQ(resultRow("CIN", week1)["DivLoss"], 1);

    // Every played game gives one win and one loss (the season had no ties);
    // teams on a bye keep a row of zeros.
    EXPECT_EQ(valueOf(*db_, "SELECT Sum(Win) FROM tblResults").ToLong(), kGames);
    EXPECT_EQ(valueOf(*db_, "SELECT Sum(Loss) FROM tblResults").ToLong(), kGames);
    // Each game's points are Scored for one team and Allowed for the other, so over all rows the
    // two sums cancel to 0.
    EXPECT_EQ(valueOf(*db_, "SELECT Sum(Scored) - Sum(Allowed) FROM tblResults").ToLong(), 0);
    // 18 weeks by 32 teams gives 576 rows, one per team per week whether it played or not.
    EXPECT_EQ(countOf(*db_, "tblResults"), kWeeks * kTeams);
}

// A build must not overwrite a file already at its path, and the 7 bytes of "keep me" must remain.
TEST(SeasonPackBuild, RefusesAnExistingFileAndLeavesNothingAfterAFailure) {
    tktest::ScratchDir dir("tk-packfail");
    const auto existing = (dir / "existing.fdb").string();
    std::ofstream(existing) << "keep me";
    EXPECT_THROW(SeasonPack::BuildPool(existing), vb::Error);
    EXPECT_EQ(std::filesystem::file_size(existing), 7u);

    SeasonPack::Options options;
    // With no season files to read the build fails, and the target and any temporary files it made
    // must be gone.
    options.seasonDir = (dir / "no-season-here").string();
    const auto target = (dir / "new.fdb").string();
    EXPECT_THROW(SeasonPack::BuildPool(target, options), vb::Error);
    EXPECT_FALSE(std::filesystem::exists(target));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "existing.fdb") << "the failed build left its temporary files";
}

// Another account that may write the folder the pack is built in swaps the
// build's names for links all the while: what the links point at stays as it
// was, and the pack is a whole season pool, never a link, or the build fails
// with an error and leaves none.
TEST(SeasonPackBuild, ABuildRacedByLinkSwapsWritesOnlyThePack) {
    tktest::ScratchDir dir("tk-packrace");
    // Holds the last build's error text, empty after a build that succeeded; the check lambda
    // reads it to choose which outcome to verify.
    std::string failure;
    const int raced = tktest::RaceBuilds([&](int run) { return dir / ("pack" + std::to_string(run) + ".fdb"); },
                                         [&](const std::filesystem::path& pack) {
                                             failure.clear();
                                             try {
                                                 SeasonPack::BuildPool(pack.string());
                                             } catch (const vb::Error& e) {
                                                 failure = e.Description();
                                             }
                                         },
                                         [&](const std::filesystem::path& pack) {
                                             // A failed build must leave no pack behind; a
                                             // successful one must open as a pool holding 32 teams
                                             // and 272 games.
                                             if (!failure.empty()) {
                                                 EXPECT_FALSE(std::filesystem::exists(pack)) << failure;
                                                 return;
                                             }
                                             auto db = openPool(pack.string());
                                             EXPECT_EQ(countOf(*db, "tblTeams"), kTeams);
                                             EXPECT_EQ(countOf(*db, "tblGames"), kGames);
                                             db->Close();
                                         });
    // Zero would mean the swaps never met a build, leaving the checks above untested.
    EXPECT_GT(raced, 0) << "the swapping account never caught a build";
}

}  // namespace
