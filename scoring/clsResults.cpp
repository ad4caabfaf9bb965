// Week and forecast standings: scoring every member into a standings table and
// the rank-and-trail pass over it.
#include "scoring/clsResults.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "scoring/StandingsRanking.h"
#include "scoring/clsPoints.h"

namespace {

namespace sql = dao::sql;

constexpr const char* kWeekTable = "tblWeek";
constexpr const char* kRunAwayTable = "tblRunAway";
constexpr const char* kRunHomeTable = "tblRunHome";

// The counter columns of a week standings table, criterion n at n - 1.
const std::vector<std::string>& WeekColumns() {
    static const std::vector<std::string> columns = {"PointsWon", "PointsLost",      "PointsPerc",
                                                     "GamesWon",  "GamesLost",       "GamesPerc",
                                                     "TieDiff",   "TieWinnerPicked", "TieUnderTotal"};
    return columns;
}

const char* const kWeekOrder[] = {" DESC, ", ", ", " DESC, ", " DESC, ", ", ", " DESC, ", ", ", " DESC, ", " DESC, "};

// The members in the member table's stored order.
std::vector<int32_t> ReadMemberIDs() {
    std::vector<int32_t> ids;
    auto rs = scoring::Pool().OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(scoring::WholeOf(rs->Fields("MemID").Value()));
    rs->Close();
    return ids;
}

// One member's row of a week standings table: the counters in the order of
// WeekColumns, then the week and the member.
std::string CountersSql(const std::string& table) {
    std::string sql = "UPDATE " + table + " SET ";
    for (size_t i = 0; i < WeekColumns().size(); ++i) sql += (i ? ", " : "") + WeekColumns()[i] + "=?";
    return sql + " WHERE WeekID=? AND MemID=?;";
}

std::vector<vb::Variant> CounterValues(int32_t WeekID, const clsPoints& p) {
    const bool decided = p.GamesWon() + p.GamesLost() >= 1;
    auto whole = [&](int32_t v) { return vb::Variant(decided ? v : 0); };
    auto fraction = [&](double v) { return vb::Variant(decided ? v : 0.0); };
    return {whole(p.PointsWon()),     whole(p.PointsLost()),      fraction(p.PointsPercentage()),
            whole(p.GamesWon()),      whole(p.GamesLost()),       fraction(p.GamesPercentage()),
            whole(p.TieDifference()), whole(p.TieWinnerPicked()), whole(p.TieUnderTotal()),
            vb::Variant(WeekID),      vb::Variant(p.MemberID())};
}

constexpr const char* kAnalysisSql = "UPDATE tblPicks SET Analysis=? WHERE WeekID=? AND MemID=?;";

std::string RankedRowsSql(const std::string& table, int32_t WeekID, const std::vector<scoring::Criterion>& criteria) {
    std::string sql = "SELECT " + table + ".WeekID, " + table + ".MemID";
    for (const auto& column : WeekColumns()) sql += ", " + table + "." + column;
    sql += ", tblMembers.Member FROM " + table + " LEFT JOIN tblMembers ON " + table + ".MemID = tblMembers.MemID" +
           " WHERE " + table + ".WeekID=" + sql::Integer(WeekID) + " AND " + table + ".GamesWon+" + table +
           ".GamesLost>0 ORDER BY ";
    for (const auto& c : criteria)
        if (c.Active && c.Number >= 1 && c.Number <= modBase::WeekTieRuleCount)
            sql += table + "." + WeekColumns()[c.Number - 1] + kWeekOrder[c.Number - 1];
    return sql + " tblMembers.Member;";
}

// Runs one step of a run; a missing current record is passed over.
void PassingNoRecord(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& e) {
        if (e.Number() != dao::err::NoCurrentRecord) throw;
    }
}

// Runs a whole computation: any error is shown and makes it fail.
bool Reported(const std::function<bool()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, modFile::ProductTitle);
        return false;
    }
}

}  // namespace

bool clsResults::ScoreWeek(int32_t WeekID, int32_t TieResult, const std::string& Table, bool WithAnalysis) {
    return Reported([&] {
        const auto rules = scoring::ScoringRules::Read();
        // A corrupt criteria list is the pool's, not any member's: said once, before anyone is scored.
        scoring::ReadCriteria(rules.WeekStandings, modBase::DefaultWeekStandings);
        clsPoints points(rules);
        // Within one run results and options stay as they are: read them once.
        const auto games = modData::LoadWeekGames(WeekID, TieResult);
        const auto sheets = clsPoints::ReadWeekSheets(WeekID);
        scoring::PreparedAction counters(CountersSql(Table));
        std::optional<scoring::PreparedAction> analysis;
        if (WithAnalysis) analysis.emplace(kAnalysisSql);
        for (int32_t memID : ReadMemberIDs()) {
            // The first member that cannot be scored or stored ends the run:
            // one message that says whose sheet it was, not one per member.
            try {
                points.Clear();
                const auto sheet = sheets.find(memID);
                if (sheet == sheets.end())
                    points.CalculatePoints(memID, std::string(), vb::Variant(), games);
                else
                    points.CalculatePoints(memID, sheet->second.Selections, sheet->second.TiePoints, games);
                if (!points.Succeeded()) throw points.Failure();
                PassingNoRecord([&] { counters.Run(CounterValues(WeekID, points)); });
                if (analysis)
                    PassingNoRecord([&] {
                        analysis->Run({vb::Variant(points.AnalysisString()), vb::Variant(WeekID),
                                       vb::Variant(points.MemberID())});
                    });
            } catch (const std::exception& e) {
                throw scoring::AtMemberAndWeek(vb::FromException(e), memID, WeekID);
            }
        }
        return true;
    });
}

bool clsResults::RankStandingsTable(int32_t WeekID, const std::string& Table) {
    return Reported([&] {
        scoring::RunAction("UPDATE " + Table + " SET Rank=0, Trail='' WHERE WeekID=?;", {vb::Variant(WeekID)});
        const auto criteria = scoring::ReadCriteria(scoring::PoolText("WeekStandings"), modBase::DefaultWeekStandings);
        auto rows = scoring::OpenQuery(RankedRowsSql(Table, WeekID, criteria));
        scoring::PreparedAction ranked("UPDATE " + Table + " SET Rank=?, Trail=? WHERE WeekID=? AND MemID=?;");
        scoring::RankRows(*rows, WeekColumns(), criteria, scoring::WeekTrail, [&](const scoring::RankedRow& row) {
            ranked.Run({vb::Variant(row.Rank), vb::Variant(row.Trail), vb::Variant(WeekID), vb::Variant(row.MemID)});
        });
        rows->Close();
        return true;
    });
}

bool clsResults::CalculateWeekStandings(int32_t WeekID, bool RecomputeWinnings) {
    return scoring::AsOneTransaction([&] { return WeekStandings(WeekID, RecomputeWinnings); });
}

bool clsResults::CalculateRunners(int32_t WeekID, const GameCollection* UserGames) {
    return scoring::AsOneTransaction([&] { return Runners(WeekID, UserGames); });
}

bool clsResults::WeekStandings(int32_t WeekID, bool RecomputeWinnings) {
    // The first step that fails has shown its error and ends the run; nothing
    // of it is kept, so going on would only show more messages.
    if (!ScoreWeek(WeekID, modData::kRealResults, kWeekTable, true)) return false;
    if (!RankStandingsTable(WeekID, kWeekTable)) return false;
    if (modBase::IsWeekOpen(WeekID)) {
        const bool cleared = Reported([&] {
            scoring::RunAction("UPDATE tblWeek SET Winnings=0 WHERE WeekID=?;", {vb::Variant(WeekID)});
            return true;
        });
        if (!cleared) return false;
    } else if (RecomputeWinnings && !CalculateWeekWinnings(WeekID)) {
        return false;
    }
    return SeasonCascade(WeekID);
}

bool clsResults::Runners(int32_t WeekID, const GameCollection* /*UserGames*/) {
    for (const auto& [tieResult, table] :
         {std::pair{modData::kTieGameAwayWins, kRunAwayTable}, std::pair{modData::kTieGameHomeWins, kRunHomeTable}}) {
        if (!ScoreWeek(WeekID, tieResult, table, false)) return false;
    }
    return RankStandingsTable(WeekID, kRunAwayTable) && RankStandingsTable(WeekID, kRunHomeTable);
}
