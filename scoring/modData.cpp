/*
 * Loads a week's entry-form games and sets each one's results, either from its stored scores or,
 * for the tie-breaker game, from a forced outcome. LoadWeekGames opens the query from
 * WeekGamesSql, builds a clsGame from each row with ReadGame, applies the outcome with SetResults
 * and adds the game under "dbG" and its ID. The small readers below turn null columns into false,
 * 0 or whatever WholeOf gives, so a game with missing fields still loads.
 */
#include "scoring/modData.h"

#include <string>

#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/vb/Date.h"
#include "scoring/ScoringSupport.h"

namespace modData {
namespace {

// The inner joins leave out any game whose away or home ID matches no team. Only rows with IsEntry
// set are kept.
std::string WeekGamesSql(int32_t WeekID) {
    return "SELECT tblGames.GameID, tblGames.WeekID, tblGames.Date, tblGames.Time, tblGames.AwayID, "
           "[A].[Init] AS AwayInit, [A].[City]+' '+[A].[Name] AS AwayTeam, tblGames.AwayScore, "
           "tblGames.HomeID, [H].[Init] AS HomeInit, [H].[City]+' '+[H].[Name] AS HomeTeam, "
           "tblGames.HomeScore, tblGames.FavID, tblGames.Spread, tblGames.TieGame, tblGames.IsEntry, "
           "tblGames.IsPlayed "
           "FROM (tblGames INNER JOIN tblTeams AS A ON tblGames.AwayID = A.TeamID) "
           "INNER JOIN tblTeams AS H ON tblGames.HomeID = H.TeamID "
           "WHERE tblGames.WeekID=" +
           dao::sql::Integer(WeekID) +
           " AND tblGames.IsEntry<>0 "
           "ORDER BY tblGames.Date, tblGames.Time, tblGames.GameID;";
}

vb::Variant Column(const dao::Recordset& rs, const char* name) { return rs.Fields(name).Value(); }
// A null flag reads as false.
bool Flag(const dao::Recordset& rs, const char* name) {
    const auto v = Column(rs, name);
    return !v.IsNull() && v.ToBool();
}
int32_t Whole(const dao::Recordset& rs, const char* name) { return scoring::WholeOf(Column(rs, name)); }
// A null score reads as 0.
int16_t Points(const dao::Recordset& rs, const char* name) {
    const auto v = Column(rs, name);
    return v.IsNull() ? int16_t{0} : v.ToInteger();
}

// The game's day joined with its kick-off time.
vb::Date Kickoff(const dao::Recordset& rs) {
    // Only the whole-day part of Date and the time-of-day part of Time are kept, then added, e.g.
    // day serial 45000 plus time 0.5 gives noon of that day.
    const double day = scoring::NumberOf(Column(rs, "Date"));
    const double time = scoring::NumberOf(Column(rs, "Time"));
    return vb::Date(vb::DatePart(vb::Date(day)).serial + vb::TimePart(vb::Date(time)).serial);
}

std::shared_ptr<clsGame> ReadGame(const dao::Recordset& rs, bool useSpread) {
    auto game = std::make_shared<clsGame>(useSpread);
    game->GameID = Whole(rs, "GameID");
    game->WeekID = Whole(rs, "WeekID");
    game->Scheduled = Kickoff(rs);
    game->TieGame = Flag(rs, "TieGame");
    game->IsPlayed(Flag(rs, "IsPlayed"));
    game->IsEntry = Flag(rs, "IsEntry");
    game->AwayID = Whole(rs, "AwayID");
    game->AwayInitials = Column(rs, "AwayInit").Text();
    game->AwayTeam = Column(rs, "AwayTeam").Text();
    // The image key is "dbT" and the team ID, e.g. team 7 gives "dbT7".
    game->AwayHelmet = "dbT" + std::to_string(game->AwayID);
    game->HomeID = Whole(rs, "HomeID");
    game->HomeInitials = Column(rs, "HomeInit").Text();
    game->HomeTeam = Column(rs, "HomeTeam").Text();
    game->HomeHelmet = "dbT" + std::to_string(game->HomeID);
    game->FavID = Whole(rs, "FavID");
    game->Spread = Whole(rs, "Spread");
    return game;
}

void SetResults(clsGame& game, const dao::Recordset& rs, int32_t TieResult) {
    // Real results, and every game that is not the tie-breaker, are judged by the stored scores.
    if (TieResult == kRealResults || !game.TieGame) {
        game.SetResultsByScore(Points(rs, "AwayScore"), Points(rs, "HomeScore"));
        return;
    }
    if (TieResult == kTieGameAwayWins || TieResult == kTieGameHomeWins) {
        // The forced outcome sets both the game result and the line result to TieResult and leaves
        // the scores alone. Any other TieResult leaves the tie-breaker game's results unset.
        game.GameResult(TieResult);
        game.LineResult(TieResult);
    }
}

}  // namespace

GameCollection LoadWeekGames(int32_t WeekID, int32_t TieResult) {
    // The line option cannot change within one load, so it is read once.
    const bool useSpread = scoring::PoolFlag("UseSpread");
    auto rs = scoring::OpenQuery(WeekGamesSql(WeekID));
    GameCollection games;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto game = ReadGame(*rs, useSpread);
        SetResults(*game, *rs, TieResult);
        const std::string key = "dbG" + std::to_string(game->GameID);
        games.Add(std::move(game), key);
    }
    rs->Close();
    return games;
}

}  // namespace modData
