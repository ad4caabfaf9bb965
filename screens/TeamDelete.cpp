/*
 * Deletes a team and repairs every week it played in, inside one pool-workspace transaction.
 * DeleteTeam reads the team's games before the delete, while they still exist, to learn the
 * affected weeks and each week's opponents. It then deletes the team row, recounts the week
 * counters, clears RunningOK on the affected weeks and rebuilds the opponents' result rows from
 * the games left, through the query catalogue's per-game queries. Every statement runs with
 * dbFailOnError, so any failure raises out of DeleteTeam before Commit.
 */
#include "screens/TeamDelete.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "screens/PoolWrites.h"

namespace teamdelete {

namespace {

struct Game {
    int32_t gameID, weekID, awayID, homeID;
};

// The condition is pasted into the SQL as it stands; the callers here build it from integers only.
// No match gives an empty vector.
std::vector<Game> gamesWhere(const std::string& condition) {
    std::vector<Game> games;
    auto rs = modBase::OpenQuery("SELECT GameID, WeekID, AwayID, HomeID FROM tblGames WHERE " + condition + ";");
    for (; !rs->Eof(); rs->MoveNext())
        games.push_back({rs->Fields("GameID").Value().ToLong(), rs->Fields("WeekID").Value().ToLong(),
                         rs->Fields("AwayID").Value().ToLong(), rs->Fields("HomeID").Value().ToLong()});
    rs->Close();
    return games;
}

void execute(const std::string& sql) { modBase::Pool().Execute(sql, dao::dbFailOnError); }

std::string number(int32_t value) { return dao::sql::Integer(value); }

// Both game counters of every week, from the games left; a week without any
// games left has no row in the grouped query and is set to 0.
void recountWeeks(const std::set<int32_t>& AffectedWeeks) {
    std::set<int32_t> counted;
    auto rs = modBase::OpenQuery(
        "SELECT tblGames.WeekID, Count(tblGames.GameID) AS NumGames, Sum(IIf([IsEntry],1,0)) AS NumEntries "
        "FROM tblGames GROUP BY tblGames.WeekID");
    // The grouped query covers every week that still has games, not only the affected ones, so all
    // their counters are rewritten.
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t week = rs->Fields("WeekID").Value().ToLong();
        counted.insert(week);
        execute("UPDATE tblSchedule SET NumGamesInWeek=" + number(rs->Fields("NumGames").Value().ToLong()) +
                ", NumGamesInList=" + number(rs->Fields("NumEntries").Value().ToLong()) +
                " WHERE WeekID = " + number(week));
    }
    rs->Close();
    // Example: a week whose only two games were against the deleted team has no grouped row, so it
    // is set to 0 here; RunningOK is cleared for every affected week either way.
    for (int32_t week : AffectedWeeks) {
        if (!counted.count(week))
            execute("UPDATE tblSchedule SET NumGamesInWeek=0, NumGamesInList=0 WHERE WeekID = " + number(week));
        execute("UPDATE tblSchedule SET RunningOK=False WHERE WeekID = " + number(week));
    }
}

// The opponents' rows of a week, cleared and written again from the week's
// remaining games, as the game editor writes them.
void recomputeResults(int32_t WeekID, const std::set<int32_t>& Opponents) {
    const clsData localCatalogue;
    // The shared catalogue when one is set, else a default one built for this call.
    const clsData& catalogue = modBase::QueryCatalogue ? *modBase::QueryCatalogue : localCatalogue;
    for (int32_t team : Opponents)
        execute(
            "UPDATE tblResults SET Win=0, Loss=0, Tie=0, Scored=0, Allowed=0, HomeWin=0, HomeLoss=0, HomeTie=0, "
            "AwayWin=0, AwayLoss=0, AwayTie=0, DivWin=0, DivLoss=0, DivTie=0 WHERE TeamID=" +
            number(team) + " AND WeekID=" + number(WeekID));
    // Rows are zeroed first so that they end up holding only what the remaining games write; games
    // with no opponent of this week on either side are passed over.
    for (const Game& g : gamesWhere("WeekID=" + number(WeekID))) {
        if (!Opponents.count(g.awayID) && !Opponents.count(g.homeID)) continue;
        execute(catalogue.qryAwayResults(g.gameID));
        execute(catalogue.qryHomeResults(g.gameID));
    }
}

}  // namespace

void DeleteTeam(int32_t TeamID) {
    const std::vector<Game> lost = gamesWhere("AwayID=" + number(TeamID) + " OR HomeID=" + number(TeamID));
    std::map<int32_t, std::set<int32_t>> opponents;  // by week
    std::set<int32_t> weeks;
    for (const Game& g : lost) {
        weeks.insert(g.weekID);
        const int32_t other = g.awayID == TeamID ? g.homeID : g.awayID;
        // A game listed with the team on both sides adds no opponent.
        if (other != TeamID) opponents[g.weekID].insert(other);
    }
    // One transaction: a failure anywhere leaves the team and its weeks as they were.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    execute("DELETE DISTINCTROW tblTeams.TeamID From tblTeams WHERE tblTeams.TeamID=" + number(TeamID));
    recountWeeks(weeks);
    for (const auto& [week, teams] : opponents) recomputeResults(week, teams);
    transaction.Commit();
}

}  // namespace teamdelete
