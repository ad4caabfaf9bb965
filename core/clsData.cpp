// The catalogue's SQL texts, kept exactly as the pool's readers and writers
// expect them (spaces, brackets and the places where two pieces meet without a
// blank included): the Jet translator in platform/dao parses them as they are.
#include "core/clsData.h"

#include "platform/dao/SqlLiteral.h"

namespace sql = dao::sql;

// Fills the away team's tblResults row for the game's week. The row is matched by TeamID = AwayID
// and WeekID. Every column is gated on IsPlayed, so an unplayed game writes zeros, and running it
// again after IsPlayed is cleared writes zeros back. The Home columns are set to 0. The Div
// columns count only when both teams share a Division. Example: played, away 24, home 17 gives Win
// 1, Loss 0, Tie 0, Scored 24, Allowed 17 and AwayWin 1.
std::string clsData::qryAwayResults(int32_t GameID) const {
    return std::string(
               "UPDATE ((tblResults LEFT JOIN tblGames ON (tblResults.TeamID = tblGames.AwayID) AND (tblResults.WeekID "
               "= tblGames.WeekID)) "
               "LEFT JOIN tblTeams AS tblAway ON tblGames.AwayID = tblAway.TeamID) "
               "LEFT JOIN tblTeams AS tblHome ON tblGames.HomeID = tblHome.TeamID "
               "SET tblResults.Win = IIf([IsPlayed],IIf([AwayScore]>[HomeScore],1,0),0), tblResults.Loss = "
               "IIf([IsPlayed],IIf([AwayScore]<[HomeScore],1,0),0), tblResults.Tie = "
               "IIf([IsPlayed],IIf([AwayScore]=[HomeScore],1,0),0), tblResults.Scored = IIf([IsPlayed],[AwayScore],0), "
               "tblResults.Allowed = IIf([IsPlayed],[HomeScore],0), tblResults.AwayWin = "
               "IIf([IsPlayed],IIf([AwayScore]>[HomeScore],1,0),0), tblResults.AwayLoss = "
               "IIf([IsPlayed],IIf([AwayScore]<[HomeScore],1,0),0), tblResults.AwayTie = "
               "IIf([IsPlayed],IIf([AwayScore]=[HomeScore],1,0),0), tblResults.HomeWin = 0, tblResults.HomeLoss = 0, "
               "tblResults.HomeTie = 0, tblResults.DivWin = "
               "IIf([IsPlayed],IIf([tblAway.Division]=[tblHome.Division],IIf([AwayScore]>[HomeScore],1,0),0),0), "
               "tblResults.DivLoss = "
               "IIf([IsPlayed],IIf([tblAway.Division]=[tblHome.Division],IIf([AwayScore]<[HomeScore],1,0),0),0), "
               "tblResults.DivTie = "
               "IIf([IsPlayed],IIf([tblAway.Division]=[tblHome.Division],IIf([AwayScore]=[HomeScore],1,0),0),0) "
               "WHERE (((tblGames.GameID)=") +
           sql::Integer(GameID) + "));";
}

// The mirror of qryAwayResults for the home team's row. Comparisons are taken from HomeScore's
// side, the Away columns are zeroed and the Home columns are counted, so running both fills both
// teams' rows for one game. A played 20-20 game sets Tie and HomeTie to 1 here, and Tie and
// AwayTie to 1 in the away text. The two texts share their shape, so a column added to one belongs
// in the other.
std::string clsData::qryHomeResults(int32_t GameID) const {
    return std::string(
               "UPDATE ((tblResults LEFT JOIN tblGames ON (tblResults.TeamID = tblGames.HomeID) AND (tblResults.WeekID "
               "= tblGames.WeekID)) "
               "LEFT JOIN tblTeams AS tblAway ON tblGames.AwayID = tblAway.TeamID) "
               "LEFT JOIN tblTeams AS tblHome ON tblGames.HomeID = tblHome.TeamID "
               "SET tblResults.Win = IIf([IsPlayed],IIf([HomeScore]>[AwayScore],1,0),0), tblResults.Loss = "
               "IIf([IsPlayed],IIf([HomeScore]<[AwayScore],1,0),0), tblResults.Tie = "
               "IIf([IsPlayed],IIf([HomeScore]=[AwayScore],1,0),0), tblResults.Scored = IIf([IsPlayed],[HomeScore],0), "
               "tblResults.Allowed = IIf([IsPlayed],[AwayScore],0), tblResults.AwayWin = 0, tblResults.AwayLoss = 0, "
               "tblResults.AwayTie = 0, tblResults.HomeWin = IIf([IsPlayed],IIf([HomeScore]>[AwayScore],1,0),0), "
               "tblResults.HomeLoss = IIf([IsPlayed],IIf([HomeScore]<[AwayScore],1,0),0), tblResults.HomeTie = "
               "IIf([IsPlayed],IIf([HomeScore]=[AwayScore],1,0),0), tblResults.DivWin = "
               "IIf([IsPlayed],IIf([tblHome.Division]=[tblAway.Division],IIf([HomeScore]>[AwayScore],1,0),0),0), "
               "tblResults.DivLoss = "
               "IIf([IsPlayed],IIf([tblHome.Division]=[tblAway.Division],IIf([HomeScore]<[AwayScore],1,0),0),0), "
               "tblResults.DivTie = "
               "IIf([IsPlayed],IIf([tblHome.Division]=[tblAway.Division],IIf([HomeScore]=[AwayScore],1,0),0),0) "
               "WHERE (((tblGames.GameID)=") +
           sql::Integer(GameID) + "));";
}

// Each team's standings, summed over its tblResults rows up to and including WeekID. The Is Null
// branch keeps a team with no results rows at all; it shows 0-0, and its RecPerc is 0 rather than
// a division by zero. The tie part of a record appears only when there are ties: 5 wins, 3 losses
// and 1 tie give '5-3-1' and a RecPerc of (5+0.5)/9 ≈ 0.611. Rows sort by division, then by
// RecPerc, wins, fewer losses, ties, division percentage and point difference, and finally by
// name.
std::string clsData::qryDivisions(int32_t WeekID) const {
    return std::string(
               "SELECT DISTINCTROW tblTeams.TeamID, tblTeams.Division, Trim([City]) & ' ' & Trim([Name]) AS Team, "
               "Sum([Win]) & '-' & Sum([Loss]) & IIf(Sum([Tie])>0,'-' & Sum([Tie]),'') AS Record, Sum([Scored]) & '-' "
               "& Sum([Allowed]) AS Points, Sum([HomeWin]) & '-' & Sum([HomeLoss]) & IIf(Sum([HomeTie])>0,'-' & "
               "Sum([HomeTie]),'') AS HomeRecord, Sum([AwayWin]) & '-' & Sum([AwayLoss]) & IIf(Sum([AwayTie])>0,'-' & "
               "Sum([AwayTie]),'') AS AwayRecord, Sum([DivWin]) & '-' & Sum([DivLoss]) & IIf(Sum([DivTie])>0,'-' & "
               "Sum([DivTie]),'') AS DivRecord, "
               "IIf(Sum([Win])+Sum([Loss])+Sum([Tie])>0,(Sum([Win])+(Sum([Tie])/2))/"
               "(Sum([Win])+Sum([Loss])+Sum([Tie])),0) AS RecPerc "
               "FROM tblTeams LEFT JOIN tblResults ON tblTeams.TeamID = tblResults.TeamID "
               "WHERE (((tblResults.WeekID)<=") +
           sql::Integer(WeekID) +
           " Or (tblResults.WeekID) Is Null)) "
           "GROUP BY tblTeams.TeamID, tblTeams.Division, Trim([City]) & ' ' & Trim([Name]), Trim([City]) & ' ' & "
           "Trim([Name]) "
           "ORDER BY tblTeams.Division, "
           "IIf(Sum([Win])+Sum([Loss])+Sum([Tie])>0,(Sum([Win])+(Sum([Tie])/2))/(Sum([Win])+Sum([Loss])+Sum([Tie])),0) "
           "DESC , Sum(tblResults.Win) DESC , Sum(tblResults.Loss), Sum(tblResults.Tie) DESC , "
           "IIf(Sum([DivWin])+Sum([DivLoss])+Sum([DivTie])>0,(Sum([DivWin])+(Sum([DivTie])/2))/"
           "(Sum([DivWin])+Sum([DivLoss])+Sum([DivTie])),0) DESC , Sum([Scored])-Sum([Allowed]) DESC , Trim([City]) & "
           "' ' & Trim([Name]);";
}

// The tblPicks and tblWeek joins match on WeekID alone. The two MemID tests in WHERE therefore
// pick this member's rows, and despite the LEFT JOINs they drop any week where either row is
// missing. StartDate and EndDate are the first and last game dates of the week, taken from the
// grouped qryDates subquery.
std::string clsData::qryMemberPayments(int32_t MemID) const {
    return std::string(
               "SELECT tblSchedule.WeekID, qryDates.StartDate, qryDates.EndDate, tblPicks.NumSelections, "
               "tblPicks.Paid, tblWeek.Winnings "
               "FROM ((tblSchedule LEFT JOIN tblPicks ON tblSchedule.WeekID = tblPicks.WeekID) LEFT JOIN tblWeek ON "
               "tblSchedule.WeekID = tblWeek.WeekID) "
               "LEFT JOIN ((SELECT tblGames.WeekID, MIN(tblGames.Date) AS StartDate, Max(tblGames.Date) AS EndDate "
               "FROM tblGames GROUP BY tblGames.WeekID) AS qryDates) ON tblSchedule.WeekID = qryDates.WeekID "
               "WHERE tblPicks.MemID=") +
           sql::Integer(MemID) + " And tblWeek.MemID=" + sql::Integer(MemID) +
           " "
           "ORDER BY tblSchedule.WeekID;";
}

// Returns a single row over all members. SeasonPaid and SeasonUnpaid count only season players who
// do not play free, split on Paid. SeasonWinnings sums Winnings over every member, including
// members who play free or are not season players.
std::string clsData::qryMemberSeasonFinances() const {
    return std::string(
        "SELECT Sum(IIf([tblMembers].[SeasonPlayer]=True And "
        "[tblMembers].[PlaysFree]=False,IIf([tblMembers].[Paid]=True,1,0),0)) AS SeasonPaid, "
        "Sum(IIf([tblMembers].[SeasonPlayer]=True And "
        "[tblMembers].[PlaysFree]=False,IIf([tblMembers].[Paid]=False,1,0),0)) AS SeasonUnpaid, "
        "Sum(tblMembers.Winnings) AS SeasonWinnings "
        "FROM tblMembers;");
}

// Spread is held in half points. The number shown is Int(Spread/2), with Chr(189) appended when
// Spread is positive and Spread/2 is not whole: Spread 7 shows 3 followed by Chr(189), 6 shows 3,
// and 0 shows nothing. FavID 1 favours the away team ('-' on AwaySpread, '+' on HomeSpread), 2
// favours the home team, and any other value gives no sign. Latest Line is '---' only for FavID 0.
// EntryOnly adds IsEntry=-1, which is Jet's True. Rows come in kick-off order, with GameID
// breaking ties.
std::string clsData::qryGamesByWeek(int32_t WeekID, bool EntryOnly) const {
    return std::string(
               "SELECT DISTINCTROW tblGames.GameID, Format([Date],'ddd') & ' ' & Format([Date],'mm/dd') & '  ' & "
               "Format([Time],'hh:nn am/pm') AS DateInfo, "
               "AwayTeam.TeamID AS AwayID, AwayTeam.City AS AwayCity, AwayTeam.Name AS AwayName, Trim(AwayTeam.City) & "
               "' ' & Trim(AwayTeam.Name) AS AwayTeam, AwayTeam.Init AS AwayInit, "
               "IIf([FavID]=1,'-',IIf([FavID]=2,'+','')) & IIf([Spread]=0,'',Int([Spread]/2)) & IIf([Spread]>0 And "
               "((Int([Spread]/2))<>([Spread]/2)),Chr(189),'') AS AwaySpread, tblGames.AwayScore, "
               "HomeTeam.TeamID AS HomeID, HomeTeam.City AS HomeCity, HomeTeam.Name AS HomeName, Trim(HomeTeam.City) & "
               "' ' & Trim(HomeTeam.Name) AS HomeTeam, HomeTeam.Init AS HomeInit, "
               "IIf([FavID]=1,'+',IIf([FavID]=2,'-','')) & IIf([Spread]=0,'',Int([Spread]/2)) & IIf([Spread]>0 And "
               "((Int([Spread]/2))<>([Spread]/2)),Chr(189),'') AS HomeSpread, tblGames.HomeScore, "
               "IIf([FavID]=0,'---',IIf([FavID]=1,AwayTeam.Init,HomeTeam.Init) & ' -' & Int([Spread]/2) & "
               "IIf([Spread]/2<>Int([Spread]/2),Chr(189),'')) AS [Latest Line], IIf([TieGame],AwayTeam.Init & ' vs ' & "
               "HomeTeam.Init,'---') AS TieBreaker, tblGames.IsEntry, tblGames.IsPlayed, tblGames.FavID, "
               "tblGames.Spread "
               "FROM (tblGames LEFT JOIN tblTeams AS AwayTeam ON tblGames.AwayID = AwayTeam.TeamID) LEFT JOIN tblTeams "
               "AS HomeTeam ON tblGames.HomeID = HomeTeam.TeamID "
               "WHERE tblGames.WeekID = ") +
           sql::Integer(WeekID) + " " + (EntryOnly ? "AND tblGames.IsEntry=-1 " : "") +
           "ORDER BY tblGames.Date, tblGames.Time, tblGames.GameID;";
}

// Uses the same select list and joins as qryGamesByWeek, so readers of either get the same
// columns, and a change to one belongs in both. This one narrows to a single GameID and has no
// ORDER BY or closing semicolon.
std::string clsData::qryGameByID(int32_t GameID) const {
    return std::string(
               "SELECT DISTINCTROW tblGames.GameID, Format([Date],'ddd') & ' ' & Format([Date],'mm/dd') & '  ' & "
               "Format([Time],'hh:nn am/pm') AS DateInfo, "
               "AwayTeam.TeamID AS AwayID, AwayTeam.City AS AwayCity, AwayTeam.Name AS AwayName, Trim(AwayTeam.City) & "
               "' ' & Trim(AwayTeam.Name) AS AwayTeam, AwayTeam.Init AS AwayInit, "
               "IIf([FavID]=1,'-',IIf([FavID]=2,'+','')) & IIf([Spread]=0,'',Int([Spread]/2)) & IIf([Spread]>0 And "
               "((Int([Spread]/2))<>([Spread]/2)),Chr(189),'') AS AwaySpread, tblGames.AwayScore, "
               "HomeTeam.TeamID AS HomeID, HomeTeam.City AS HomeCity, HomeTeam.Name AS HomeName, Trim(HomeTeam.City) & "
               "' ' & Trim(HomeTeam.Name) AS HomeTeam, HomeTeam.Init AS HomeInit, "
               "IIf([FavID]=1,'+',IIf([FavID]=2,'-','')) & IIf([Spread]=0,'',Int([Spread]/2)) & IIf([Spread]>0 And "
               "((Int([Spread]/2))<>([Spread]/2)),Chr(189),'') AS HomeSpread, tblGames.HomeScore, "
               "IIf([FavID]=0,'---',IIf([FavID]=1,AwayTeam.Init,HomeTeam.Init) & ' -' & Int([Spread]/2) & "
               "IIf([Spread]/2<>Int([Spread]/2),Chr(189),'')) AS [Latest Line], IIf([TieGame],AwayTeam.Init & ' vs ' & "
               "HomeTeam.Init,'---') AS TieBreaker, tblGames.IsEntry, tblGames.IsPlayed, tblGames.FavID, "
               "tblGames.Spread "
               "FROM (tblGames LEFT JOIN tblTeams AS AwayTeam ON tblGames.AwayID = AwayTeam.TeamID) LEFT JOIN tblTeams "
               "AS HomeTeam ON tblGames.HomeID = HomeTeam.TeamID "
               "WHERE tblGames.GameID = ") +
           sql::Integer(GameID);
}

// SELECT * hands readers whatever columns tblFees has, so readers depend on the table's column
// names, not on this text.
std::string clsData::qryMiscFees() const { return std::string("SELECT * FROM tblFees ORDER BY FeeID;"); }

// Rank>0 leaves out unranked rows. The WHERE closes its own parentheses, so with Rows::Unsorted
// the text ends right there with ';', and the caller gets the rows in engine order. The ORDER BY
// piece starts with a blank because it is appended directly after that parenthesis.
std::string clsData::qryRunAway(int32_t WeekID, Rows Order) const {
    return std::string(
               "SELECT tblRunAway.WeekID, tblRunAway.MemID, tblRunAway.Rank, tblMembers.Member, tblMembers.Security, "
               "tblRunAway.PointsWon, tblRunAway.PointsLost, tblRunAway.PointsPerc, tblRunAway.GamesWon, "
               "tblRunAway.GamesLost, tblRunAway.GamesPerc, tblRunAway.TieDiff, tblRunAway.Trail "
               "FROM tblRunAway LEFT JOIN tblMembers ON tblRunAway.MemID = tblMembers.MemID "
               "WHERE (((tblRunAway.WeekID)=") +
           sql::Integer(WeekID) + ") AND ((tblRunAway.Rank)>0))" +
           (Order == Rows::Ranked ? " ORDER BY tblRunAway.Rank, tblMembers.Member;" : ";");
}

// Has the same shape as qryRunAway but reads tblRunHome. The two differ only in the table name, so
// a column change must be made in both.
std::string clsData::qryRunHome(int32_t WeekID, Rows Order) const {
    return std::string(
               "SELECT tblRunHome.WeekID, tblRunHome.MemID, tblRunHome.Rank, tblMembers.Member, tblMembers.Security, "
               "tblRunHome.PointsWon, tblRunHome.PointsLost, tblRunHome.PointsPerc, tblRunHome.GamesWon, "
               "tblRunHome.GamesLost, tblRunHome.GamesPerc, tblRunHome.TieDiff, tblRunHome.Trail "
               "FROM tblRunHome LEFT JOIN tblMembers ON tblRunHome.MemID = tblMembers.MemID "
               "WHERE (((tblRunHome.WeekID)=") +
           sql::Integer(WeekID) + ") AND ((tblRunHome.Rank)>0))" +
           (Order == Rows::Ranked ? " ORDER BY tblRunHome.Rank, tblMembers.Member;" : ";");
}

// Gives one row per scheduled week, with DateRange running from the week's first to last game
// date. The LEFT JOIN keeps weeks that have no games yet. Every non-aggregate column is listed in
// GROUP BY so that Min and Max can sit beside them.
std::string clsData::qrySchedule() const {
    return std::string(
        "SELECT DISTINCTROW tblSchedule.WeekID, tblSchedule.IsWeekOpen, tblSchedule.IsNetworkOpen, "
        "Format(Min([Date]),'mm/dd') & ' - ' & Format(Max([Date]),'mm/dd') AS DateRange, tblSchedule.NumGamesInWeek, "
        "tblSchedule.NumGamesInList "
        "FROM tblSchedule "
        "LEFT JOIN tblGames ON tblSchedule.WeekID = tblGames.WeekID "
        "GROUP BY tblSchedule.WeekID, tblSchedule.IsWeekOpen, tblSchedule.IsNetworkOpen, tblSchedule.NumGamesInWeek, "
        "tblSchedule.NumGamesInList "
        "ORDER BY tblSchedule.WeekID;");
}

// Lists the members who made picks for WeekID, ordered by their season rank in the previous
// scheduled week. The innermost select finds that week as the largest WeekID below WeekID, or 0
// when there is none; grouping by the constant makes it exactly one row. Example: weeks 1, 2 and 3
// with WeekID 3 give PreviousWeek 2. A member with no rank there, or a rank of 0, gets 99999,
// which sorts them after every ranked member; ties then go by name.
std::string clsData::qrySelections(int32_t WeekID) const {
    return std::string(
               "SELECT tblMembers.MemID, IIf(IsNull([Rank]) Or [Rank]=0,99999,[Rank]) AS MemRank, tblMembers.Member, "
               "tblPicks.NumSelections, tblPicks.Selections, tblPicks.TiePoints "
               "FROM (tblMembers LEFT JOIN ((SELECT tblSeason.WeekID, tblSeason.MemID, tblSeason.Rank FROM ((SELECT ") +
           sql::Integer(WeekID) + " As CurrentWeekID, Max(IIf([WeekID]<" + sql::Integer(WeekID) +
           ",[WeekID],0)) AS PreviousWeek FROM tblSchedule GROUP BY " + sql::Integer(WeekID) +
           ") AS qryPreviousWeekID) LEFT JOIN tblSeason on qryPreviousWeekID.PreviousWeek = tblSeason.WeekID) AS "
           "qryPreviousRank) ON tblMembers.MemID = qryPreviousRank.MemID) LEFT JOIN tblPicks ON tblMembers.MemID = "
           "tblPicks.MemID "
           "WHERE (((tblPicks.NumSelections)>0) AND ((tblPicks.WeekID)=" +
           sql::Integer(WeekID) +
           ")) "
           "ORDER BY IIf(IsNull([Rank]) Or [Rank]=0,99999,[Rank]), tblMembers.Member;";
}

// Lists every active member, whether or not they have picks this week. tmpStatus holds the week's
// tblPicks rows, and tblSchedule joins through tmpStatus.WeekID, so NumGamesInList is also Null
// for a member without picks. IsComplete is True only when a picks row exists and NumSelections
// equals NumGamesInList: 14 of 16 gives False, and no row gives False.
std::string clsData::qrySelectionStatus(int32_t WeekID) const {
    return std::string(
               "SELECT DISTINCTROW tblMembers.MemID, tblMembers.Member, tblMembers.Active, tblMembers.Security, "
               "tblMembers.Mail, "
               "IIf(IsNull([tmpStatus].[WeekID]),False,IIf([NumSelections]=[NumGamesInList],True,False)) AS "
               "IsComplete, NumSelections, NumGamesInList "
               "FROM (tblMembers LEFT JOIN ((SELECT DISTINCTROW tblPicks.MemID, tblPicks.WeekID, "
               "tblPicks.NumSelections FROM tblPicks WHERE tblPicks.WeekID = ") +
           sql::Integer(WeekID) +
           ") AS tmpStatus) "
           "ON tblMembers.MemID = tmpStatus.MemID) "
           "LEFT JOIN tblSchedule ON tblSchedule.WeekID = tmpStatus.WeekID "
           "WHERE tblMembers.Active = True "
           "ORDER BY tblMembers.Member;";
}

// Pairs the member's week result from tblWeek with their running season result from tblSeason,
// using Week and Season prefixes on the column names. Both joins are on WeekID alone, so the MemID
// tests in WHERE choose the member and drop any week where either row is missing.
std::string clsData::qryStatistics(int32_t MemID) const {
    return std::string(
               "SELECT tblSchedule.WeekID, tblSchedule.IsWeekOpen, tblWeek.Rank AS WeekRank, tblWeek.Trail AS "
               "WeekTrail, tblWeek.PointsWon AS WeekPointsWon, tblWeek.PointsLost AS WeekPointsLost, "
               "tblWeek.PointsPerc AS WeekPointsPerc, tblWeek.GamesWon AS WeekGamesWon, tblWeek.GamesLost AS "
               "WeekGamesLost, tblWeek.GamesPerc AS WeekGamesPerc, "
               "tblSeason.Rank AS SeasonRank, tblSeason.Trail AS SeasonTrail, tblSeason.PointsWon AS SeasonPointsWon, "
               "tblSeason.PointsLost AS SeasonPointsLost, tblSeason.PointsPerc AS SeasonPointsPerc, tblSeason.GamesWon "
               "AS SeasonGamesWon, tblSeason.GamesLost AS SeasonGamesLost, tblSeason.GamesPerc AS SeasonGamesPerc "
               "FROM (tblSchedule LEFT JOIN tblWeek ON tblSchedule.WeekID = tblWeek.WeekID) LEFT JOIN tblSeason ON "
               "tblSchedule.WeekID = tblSeason.WeekID "
               "WHERE tblWeek.MemID=") +
           sql::Integer(MemID) + " AND tblSeason.MemID=" + sql::Integer(MemID) +
           " "
           "ORDER BY tblSchedule.WeekID;";
}

// Unions TeamID's home games (Road 0) and away games (Road -1). The away half swaps the scores so
// that TeamScore is the team's own score in both halves. qryOpponents.TeamID is the opponent, and
// it is joined to tblTeams for the name. A week without a game shows 'No Game Scheduled' with Away
// 0. Results is 'X' until IsPlayed is set, then W, L or T from the team's side: away with 14
// against a home 21 gives 'L'. There is no ORDER BY.
std::string clsData::qryTeamSchedule(int32_t TeamID) const {
    return std::string(
               "SELECT tblSchedule.WeekID, IIf(IsNull([GameID]),'No Game Scheduled',Format([Date],'mm/dd') & ' ' & "
               "Format([Time],'hh:nn am/pm')) AS Schedule, IIf(IsNull([GameID]),0,[Road]) AS Away, "
               "qryOpponents.TeamID, Trim([City]) & ' ' & Trim([Name]) AS Team, qryOpponents.IsPlayed, "
               "IIf([IsPlayed],IIf([TeamScore]=[OtherScore],'T',IIf([TeamScore]>[OtherScore],'W','L')),'X') AS "
               "Results, qryOpponents.TeamScore, qryOpponents.OtherScore "
               "FROM (tblSchedule LEFT JOIN "
               "(SELECT DISTINCTROW tblGames.WeekID, tblGames.GameID,  tblGames.Date, tblGames.Time, 0 AS Road, "
               "tblGames.AwayID AS TeamID, tblGames.IsPlayed, tblGames.HomeScore AS TeamScore, tblGames.AwayScore AS "
               "OtherScore FROM tblGames WHERE tblGames.HomeID = ") +
           sql::Integer(TeamID) +
           " "
           "UNION SELECT DISTINCTROW tblGames.WeekID, tblGames.GameID, tblGames.Date, tblGames.Time, -1 AS Road, "
           "tblGames.HomeID AS TeamID, tblGames.IsPlayed, tblGames.AwayScore AS TeamScore, tblGames.HomeScore AS "
           "OtherScore  FROM tblGames WHERE tblGames.AwayID = " +
           sql::Integer(TeamID) +
           ") AS qryOpponents "
           "ON tblSchedule.WeekID = qryOpponents.WeekID) LEFT JOIN tblTeams ON qryOpponents.TeamID = tblTeams.TeamID;";
}

// Adds Hours to the hour of Time in every expression. Above 23, the Date moves forward a day and
// 24 is taken off the hour; below 0, the Date moves back a day and 24 is added. The minutes are
// kept. Example: 22:30 with Hours 3 gives hour 25, so the game moves to Date+1 at 1:30. Rows
// without a Time are left untouched by the WHERE.
std::string clsData::qryUpdateTimeZone(int32_t Hours) const {
    return std::string("UPDATE DISTINCTROW tblGames SET tblGames.[Date] = IIf(Hour([Time])+") + sql::Integer(Hours) +
           ">23,[Date]+1,IIf(Hour([Time])+" + sql::Integer(Hours) +
           "<0,[Date]-1,[Date])), tblGames.[Time] = IIf(Hour([Time])+" + sql::Integer(Hours) +
           ">23,TimeValue(Str((Hour([Time])+" + sql::Integer(Hours) +
           ")-24) & ':' & Str(Minute([Time]))),IIf(Hour([Time])+" + sql::Integer(Hours) +
           "<0,TimeValue(Str((Hour([Time])+" + sql::Integer(Hours) +
           ")+24) & ':' & Str(Minute([Time]))),TimeValue(Str(Hour([Time])+" + sql::Integer(Hours) +
           ") & ':' & Str(Minute([Time])))))"
           "WHERE ((([tblGames].[Time]) Is Not Null));";
}

// Returns the highest WeekID up to and including WeekID whose IsWeekOpen is False. Grouping by
// IsWeekOpen and keeping only the False group gives at most one row. When every such week is open,
// the result has no row at all rather than a Null.
std::string clsData::qryPreviousLockedWeek(int32_t WeekID) const {
    return std::string(
               "SELECT Max(qryPreviousWeeks.WeekID) AS MaxOfWeekID "
               "FROM ((SELECT tblSchedule.WeekID, tblSchedule.IsWeekOpen FROM tblSchedule WHERE tblSchedule.WeekID "
               "<= ") +
           sql::Integer(WeekID) +
           ") AS qryPreviousWeeks) "
           "GROUP BY qryPreviousWeeks.IsWeekOpen "
           "HAVING qryPreviousWeeks.IsWeekOpen=False;";
}

// Driven by the week's season rows, each member and last week's rank found
// by key: joined the other way round, every member was read and last week's
// rows were gathered and indexed on each run before the week's were found.
std::string clsData::qrySeasonStandings(int32_t WeekID, Rows Order) const {
    // LastRank is the member's rank in the largest scheduled WeekID below WeekID. It is 0 when
    // there is no earlier week (the subquery then gives 0) or the member has no row in that week.
    // The INNER JOIN drops season rows whose member is missing from tblMembers.
    return std::string(
               "SELECT tblSeason.WeekID, tblSeason.MemID, tblSeason.Rank, tblMembers.Member, "
               "IIf(IsNull([qryPreviousRank.Rank]),0,[qryPreviousRank.Rank]) AS LastRank, tblMembers.Security, "
               "tblSeason.PointsWon, tblSeason.PointsLost, tblSeason.PointsPerc, tblSeason.GamesWon, "
               "tblSeason.GamesLost, tblSeason.GamesPerc, tblSeason.TieAverage, tblSeason.Trail "
               "FROM (tblSeason INNER JOIN tblMembers ON tblSeason.MemID = tblMembers.MemID) "
               "LEFT JOIN tblSeason AS qryPreviousRank ON (tblSeason.MemID = qryPreviousRank.MemID "
               "AND qryPreviousRank.WeekID = (SELECT Max(IIf(tblSchedule.WeekID<") +
           sql::Integer(WeekID) +
           ",tblSchedule.WeekID,0)) FROM tblSchedule)) "
           "WHERE (((tblSeason.WeekID)=" +
           sql::Integer(WeekID) + ") AND ((tblSeason.Rank)>0))" +
           (Order == Rows::Ranked ? " ORDER BY tblSeason.Rank, tblMembers.Member;" : ";");
}

// Uses the same filter that qryMemberSeasonFinances uses for SeasonPaid and SeasonUnpaid. If one
// is changed without the other, this list and those totals disagree.
std::string clsData::qrySeasonFees() const {
    return std::string(
        "SELECT tblMembers.MemID, tblMembers.Member, tblMembers.Security, tblMembers.Paid "
        "FROM tblMembers "
        "WHERE tblMembers.SeasonPlayer=True AND tblMembers.PlaysFree=False "
        "ORDER BY tblMembers.Member;");
}

// Lists ranked season rows for WeekID with the members' money columns, in rank and then name
// order. Rank 0 rows are left out. The LEFT JOIN keeps a season row whose member is missing, with
// Null member columns.
std::string clsData::qrySeasonWinnings(int32_t WeekID) const {
    return std::string(
               "SELECT tblSeason.WeekID, tblSeason.MemID, tblSeason.Rank, tblMembers.Member, tblMembers.Security, "
               "tblMembers.Paid, tblMembers.SeasonPlayer, tblMembers.PlaysFree, tblMembers.Winnings "
               "FROM tblSeason LEFT JOIN tblMembers ON tblSeason.MemID = tblMembers.MemID "
               "WHERE tblSeason.WeekID=") +
           sql::Integer(WeekID) +
           " AND tblSeason.Rank>0 "
           "ORDER BY tblSeason.Rank, tblMembers.Member;";
}

// Unlike qrySeasonWinnings, this keeps unranked rows. Rank 0 is shown and sorted as 999999, so
// those members follow every ranked one, ordered by name.
std::string clsData::qrySeasonFinances(int32_t WeekID) const {
    return std::string(
               "SELECT tblSeason.WeekID, tblSeason.MemID, IIF(tblSeason.Rank=0,999999,tblSeason.Rank) AS SeasonRank, "
               "tblMembers.Member, tblMembers.Security, "
               "tblMembers.Paid, tblMembers.SeasonPlayer, tblMembers.PlaysFree, tblMembers.Winnings "
               "FROM tblSeason LEFT JOIN tblMembers ON tblSeason.MemID = tblMembers.MemID "
               "WHERE tblSeason.WeekID=") +
           sql::Integer(WeekID) +
           " "
           "ORDER BY IIF(tblSeason.Rank=0,999999,tblSeason.Rank), tblMembers.Member;";
}

// TieUnderTotal is renamed TieUnder for readers, and Winnings here is tblWeek's amount for this
// one week. Rows::Unsorted drops the ORDER BY, as in qryRunAway.
std::string clsData::qryWeekStandings(int32_t WeekID, Rows Order) const {
    return std::string(
               "SELECT tblWeek.WeekID, tblWeek.MemID, tblWeek.Rank, tblMembers.Member, tblMembers.Security, "
               "tblWeek.PointsWon, tblWeek.PointsLost, tblWeek.PointsPerc, tblWeek.GamesWon, tblWeek.GamesLost, "
               "tblWeek.GamesPerc, tblWeek.TieDiff, tblWeek.TieUnderTotal AS TieUnder, tblWeek.Trail, tblWeek.Winnings "
               "FROM tblWeek LEFT JOIN tblMembers ON tblWeek.MemID = tblMembers.MemID "
               "WHERE (((tblWeek.WeekID)=") +
           sql::Integer(WeekID) + ") AND ((tblWeek.Rank)>0))" +
           (Order == Rows::Ranked ? " ORDER BY tblWeek.Rank, tblMembers.Member;" : ";");
}

// Includes every picks row of the week for members who do not play free, even rows with
// NumSelections 0. The PlaysFree test also drops picks whose member row is missing, since
// Null=False is not true.
std::string clsData::qryWeekPayments(int32_t WeekID) const {
    return std::string(
               "SELECT tblMembers.MemID, tblMembers.Member, tblMembers.Security, tblPicks.Paid, tblPicks.NumSelections "
               "FROM tblPicks LEFT JOIN tblMembers ON tblPicks.MemID = tblMembers.MemID "
               "WHERE tblPicks.WeekID=") +
           sql::Integer(WeekID) +
           " AND tblMembers.PlaysFree=False "
           " "
           "ORDER BY tblMembers.Member";
}

// The picks join matches on MemID alone, so the WeekID test in WHERE chooses this week's picks and
// drops members who have no picks row for it. Rank 0 sorts last as 999999.
std::string clsData::qryWeekFinances(int32_t WeekID) const {
    return std::string(
               "SELECT tblWeek.WeekID, tblWeek.MemID, IIF(tblWeek.Rank=0,999999,tblWeek.Rank) AS WeekRank, "
               "tblMembers.Member, tblMembers.Security, tblMembers.PlaysFree, tblWeek.Winnings, "
               "tblPicks.NumSelections, tblPicks.Paid "
               "FROM (tblWeek LEFT JOIN tblMembers ON tblWeek.MemID = tblMembers.MemID) "
               "LEFT JOIN tblPicks ON tblWeek.MemID=tblPicks.MemID "
               "WHERE tblWeek.WeekID=") +
           sql::Integer(WeekID) + " AND tblPicks.WeekID=" + sql::Integer(WeekID) +
           " "
           "ORDER BY IIF(tblWeek.Rank=0,999999,tblWeek.Rank), tblMembers.Member;";
}

// Gives one row per scheduled week. Each figure comes from its own grouped subquery joined on
// WeekID, so a week missing from one of them gets Null there instead of losing the row. Payments
// and Unpaid count only members who do not play free, and Unpaid needs NumSelections above 0.
// Example: three such rows, two paid and one unpaid with 5 selections, give Payments 2 and Unpaid
// 1.
std::string clsData::qryAccounting() const {
    return std::string(
        "SELECT tblSchedule.WeekID, qryDates.StartDate, qryDates.EndDate, qryWinnings.Amount, qryWeek.Payments, "
        "qryWeek.Unpaid "
        "FROM ((tblSchedule "
        "LEFT JOIN ((SELECT tblWeek.WeekID, SUM(tblWeek.Winnings) AS Amount FROM tblWeek GROUP BY tblWeek.WeekID) AS "
        "qryWinnings) ON tblSchedule.WeekID=qryWinnings.WeekID) "
        "LEFT JOIN ((SELECT tblPicks.WeekID, SUM(IIf(tblPicks.Paid=True,1,0)) AS Payments, "
        "SUM(IIf(tblPicks.NumSelections>0 AND tblPicks.Paid=False,1,0)) AS Unpaid FROM tblPicks LEFT JOIN tblMembers "
        "ON tblPicks.MemID = tblMembers.MemID WHERE tblMembers.PlaysFree=False GROUP BY tblPicks.WeekID) AS qryWeek) "
        "ON tblSchedule.WeekID=qryWeek.WeekID) "
        "LEFT JOIN ((SELECT tblGames.WeekID, MIN(tblGames.Date) AS StartDate, MAX(tblGames.Date) AS EndDate FROM "
        "tblGames GROUP BY tblGames.WeekID) AS qryDates) ON tblSchedule.WeekID=qryDates.WeekID "
        "ORDER BY tblSchedule.WeekID;");
}
