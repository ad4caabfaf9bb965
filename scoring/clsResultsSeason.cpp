// Season standings as of one completed week, and the cascade over every later
// completed week.
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "scoring/StandingsRanking.h"
#include "scoring/clsResults.h"

namespace {

namespace sql = dao::sql;

// The query's columns, season criterion n at n - 1.
const std::vector<std::string>& SeasonColumns() {
    // SeasonValues relies on this order: it writes v[6] as TieAverage and v[0] to v[5] as the
    // points and games columns, so moving a name here moves a value into the wrong column.
    static const std::vector<std::string> columns = {"SeasonPointsWon", "SeasonPointsLost", "SeasonPointsPerc",
                                                     "SeasonGamesWon",  "SeasonGamesLost",  "SeasonGamesPerc",
                                                     "SeasonTieAverage"};
    return columns;
}

// Share of decided points won over every counted week, e.g. 30 won and 10 lost give 30 / 40 =
// 0.75. The IIf gives 0 when nothing is decided instead of dividing by zero. The same text is used
// in the SELECT and in ORDER BY, so the order sorts on the value that is shown.
const std::string kPointsPerc =
    "IIf(Sum(tblWeek.PointsWon) + Sum(tblWeek.PointsLost) > 0, Sum(tblWeek.PointsWon) / "
    "(Sum(tblWeek.PointsWon) + Sum(tblWeek.PointsLost)), 0)";
const std::string kGamesPerc =
    "IIf(Sum(tblWeek.GamesWon) + Sum(tblWeek.GamesLost) > 0, Sum(tblWeek.GamesWon) / "
    "(Sum(tblWeek.GamesWon) + Sum(tblWeek.GamesLost)), 0)";

// One ORDER BY term per season criterion, n at n - 1. Lost counts and the tie average sort
// ascending because fewer is better; the others sort descending. Every term ends in a comma
// because SeasonSql always closes the list with the member's name.
const std::vector<std::string>& SeasonOrder() {
    static const std::vector<std::string> order = {"Sum(tblWeek.PointsWon) DESC, ", "Sum(tblWeek.PointsLost), ",
                                                   kPointsPerc + " DESC, ",         "Sum(tblWeek.GamesWon) DESC, ",
                                                   "Sum(tblWeek.GamesLost), ",      kGamesPerc + " DESC, ",
                                                   "Avg(tblWeek.TieDiff), "};
    return order;
}

// Sums each member's weeks up to and including WeekID. Only weeks where the member was ranked
// count (Rank>0; ranking resets every row to 0 and ranks only members with a decided pick), and
// only members flagged as season players (-1).
std::string SeasonSql(int32_t WeekID, const std::vector<scoring::Criterion>& criteria) {
    std::string sql =
        "SELECT tblWeek.MemID, tblMembers.Member, Sum(tblWeek.PointsWon) AS SeasonPointsWon, "
        "Sum(tblWeek.PointsLost) AS SeasonPointsLost, " +
        kPointsPerc +
        " AS SeasonPointsPerc, "
        "Sum(tblWeek.GamesWon) AS SeasonGamesWon, Sum(tblWeek.GamesLost) AS SeasonGamesLost, " +
        kGamesPerc +
        " AS SeasonGamesPerc, Avg(tblWeek.TieDiff) AS SeasonTieAverage "
        "FROM tblWeek LEFT JOIN tblMembers ON tblWeek.MemID = tblMembers.MemID "
        "WHERE tblWeek.WeekID<=" +
        sql::Integer(WeekID) +
        " AND tblWeek.Rank>0 AND tblMembers.SeasonPlayer=-1 "
        "GROUP BY tblWeek.MemID, tblMembers.Member ORDER BY ";
    // Inactive criteria and numbers outside 1..SeasonTieRuleCount add no term; with none left, the
    // members sort by name alone.
    for (const auto& c : criteria)
        if (c.Active && c.Number >= 1 && c.Number <= modBase::SeasonTieRuleCount) sql += SeasonOrder()[c.Number - 1];
    return sql + "tblMembers.Member;";
}

// A member's season row: rank, trail, then the values in the order of SeasonValues.
constexpr const char* kSeasonRowSql =
    "UPDATE tblSeason SET Rank=?, Trail=?, TieAverage=?, PointsWon=?, PointsLost=?, PointsPerc=?, GamesWon=?, "
    "GamesLost=?, GamesPerc=? WHERE WeekID=? AND MemID=?;";

// Follows the placeholders of kSeasonRowSql: rank, trail, the tie average, the six counters, then
// the two WHERE keys.
std::vector<vb::Variant> SeasonValues(int32_t WeekID, const scoring::RankedRow& row) {
    const auto& v = row.Values;
    return {vb::Variant(row.Rank), vb::Variant(row.Trail), vb::Variant(v[6]),     vb::Variant(v[0]),
            vb::Variant(v[1]),     vb::Variant(v[2]),      vb::Variant(v[3]),     vb::Variant(v[4]),
            vb::Variant(v[5]),     vb::Variant(WeekID),    vb::Variant(row.MemID)};
}

// The completed weeks from WeekID on, in the schedule's stored order.
std::vector<int32_t> CompletedWeeksFrom(int32_t WeekID) {
    std::vector<int32_t> weeks;
    auto rs = scoring::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable, dao::dbReadOnly);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t id = scoring::WholeOf(rs->Fields("WeekID").Value());
        const auto open = rs->Fields("IsWeekOpen").Value();
        // A week counts as completed only when IsWeekOpen is present and false; a null flag leaves
        // it out, as does any week before WeekID. The list follows the table's stored order, not
        // ID order.
        if (id >= WeekID && !open.IsNull() && !open.ToBool()) weeks.push_back(id);
    }
    rs->Close();
    return weeks;
}

}  // namespace

bool clsResults::CalculateSeasonStandings(int32_t WeekID) {
    try {
        // Resets the week first so a member the query no longer returns keeps rank 0 and an empty
        // trail. The writes are UPDATEs only, so a member without a tblSeason row for the week
        // gets no row.
        scoring::RunAction("UPDATE tblSeason SET Rank=0, Trail='' WHERE WeekID=?;", {vb::Variant(WeekID)});
        const auto criteria =
            scoring::ReadCriteria(scoring::PoolText("SeasonStandings"), modBase::DefaultSeasonStandings);
        auto rows = scoring::OpenQuery(SeasonSql(WeekID, criteria));
        scoring::PreparedAction seasonRow(kSeasonRowSql);
        scoring::RankRows(*rows, SeasonColumns(), criteria, scoring::SeasonTrail,
                          [&](const scoring::RankedRow& row) { seasonRow.Run(SeasonValues(WeekID, row)); });
        rows->Close();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, modFile::ProductTitle);
        return false;
    }
}

// Every later completed week sums this week's rows too, so each one is compiled again. WeekID
// itself is compiled only when it is completed. The first week that fails has already shown its
// error and ends the loop.
bool clsResults::SeasonCascade(int32_t WeekID) {
    std::vector<int32_t> weeks;
    try {
        // CompletedWeeksFrom reports nothing itself, so a failed read of the schedule is shown
        // here.
        weeks = CompletedWeeksFrom(WeekID);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, modFile::ProductTitle);
        return false;
    }
    for (int32_t week : weeks)
        if (!CalculateSeasonStandings(week)) return false;
    return true;
}
