// Teams imported into a pool that already has its weeks: each gets its
// tblResults row for every week, as a team added in the editor does, so that
// a game it plays and is scored shows its record in League Standings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "screens/scrDivisions.h"
#include "tests/screens/ScreenHost.h"

namespace {

class ImportTeamsTest : public screenhost::ScreenTest<scrDivisions> {
protected:
    std::string ScreenName() const override { return "scrDivisions"; }

    // A pool file whose only teams are two new ones of the AFC West.
    std::string Source() {
        const std::string path = (settings_ / "source.fdb").string();
        std::filesystem::copy_file(Db().Name(), path);
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
        for (const char* sql : {"DELETE FROM tblGames;", "DELETE FROM tblResults;", "DELETE FROM tblTeams;",
                                "INSERT INTO tblTeams (City, Name, Init, Division) VALUES ('Oslo', 'Otters', 'OTT', "
                                "'AFC West');",
                                "INSERT INTO tblTeams (City, Name, Init, Division) VALUES ('Bergen', 'Badgers', 'BRG', "
                                "'AFC West');"})
            db->Execute(sql, dao::dbFailOnError);
        db->Close();
        return path;
    }
    std::string Cell(const std::string& init, int cell) {
        return screen->lstDivisions.CellText(vb::Variant("dbT" + std::to_string(TeamID(init))), cell);
    }
};

TEST_F(ImportTeamsTest, ImportedTeamsAreScoredInLeagueStandings) {
    const int32_t teams = Count("SELECT Count(*) FROM tblTeams;");
    ASSERT_TRUE(modBase::ImportTeamsFromDB(Db().Name(), Source()));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), teams + 2);
    for (const char* team : {"OTT", "BRG"})
        EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + std::to_string(TeamID(team))), WeekCount())
            << team;

    // A game between them in week 1, scored as the game editor scores it.
    Run("INSERT INTO tblGames (WeekID, AwayID, HomeID, AwayScore, HomeScore, IsPlayed, IsEntry) VALUES (" +
        std::to_string(Week(1)) + ", " + std::to_string(TeamID("OTT")) + ", " + std::to_string(TeamID("BRG")) +
        ", 24, 17, -1, 0);");
    const int32_t game = Count("SELECT Max(GameID) FROM tblGames;");
    const clsData catalogue;
    Run(catalogue.qryAwayResults(game));
    Run(catalogue.qryHomeResults(game));

    screen->LoadScreen(Week(1), "Week #01");
    EXPECT_EQ(Cell("OTT", 2), "1-0");
    EXPECT_EQ(Cell("BRG", 2), "0-1");
    EXPECT_EQ(Cell("OTT", 7), "1-0");  // a division game
}

}  // namespace
