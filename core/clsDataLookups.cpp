// The catalogue's look-ups: each opens one read-only recordset on the open
// pool, reads one value, closes the recordset and returns.
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

namespace {

namespace sql = dao::sql;

// A column of the recordset's current record. A recordset closes itself when
// the last reference goes, so a look-up leaving by an error leaves nothing open.
vb::Variant Column(const dao::Recordset& rs, std::string_view column) { return rs.Fields(column).Value(); }

using modBase::OpenQuery;
using modBase::Pool;

// A look-up whose missing current record (3021) leaves the default and whose
// other errors are shown and give the default.
template <class T, class Body>
T Trapped(T fallback, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        // Converts the exception to a numbered error, so the 3021 test and the message shown share
        // the same number.
        const vb::Error error = vb::FromException(e);
        // A missing record means the query found no rows, which is an expected empty case; only
        // other errors reach the user.
        if (error.Number() != dao::err::NoCurrentRecord)
            modBase::ShowError(error, modFile::vbExclamation, modFile::ProductTitle);
    }
    // Reached only after a caught error; a successful body returns earlier.
    return fallback;
}

// A look-up that passes over every error: an empty table or range (a Null
// that cannot be turned into a number) gives the default.
template <class T, class Body>
T PassedOver(T fallback, Body&& body) {
    try {
        return body();
    } catch (const std::exception&) {
        return fallback;
    }
}

// Two digits, so week 2 shows as "02".
constexpr const char* kWeekNumberPattern = "00";
constexpr const char* kWeekDayPattern = "ddd mm/dd";

std::string FormatDay(const vb::Variant& v) {
    // A Null date, such as Min over no games, is written as an empty string instead of being
    // formatted.
    return v.IsNull() ? std::string() : vb::Format(v.ToDate(), kWeekDayPattern);
}

}  // namespace

bool clsData::IsThisTheLastWeek(int32_t WeekID) {
    return Trapped(false, [&] {
        const auto rs = OpenQuery("SELECT MAX(WeekID) as MaxID FROM tblSchedule;");
        const vb::Variant maxID = Column(*rs, "MaxID");
        // MAX over an empty tblSchedule is Null, which counts as not the last week. The Null test
        // runs before the comparison.
        return !maxID.IsNull() && maxID == vb::Variant(WeekID);
    });
}

std::string clsData::GetWeekDescription(int32_t WeekID) {
    // WeekNum counts the scheduled weeks up to WeekID, which is the week's place in the season:
    // weeks 10, 11 and 14 with WeekID 14 give "Week #03". The HAVING keeps only WeekID's games, so
    // a week without games gives no row, error 3021, and the empty default.
    const std::string id = sql::Integer(WeekID);
    const std::string sql =
        "SELECT tblGames.WeekID, qrySchedule.WeekNum, Min(tblGames.Date) AS StartDate, Max(tblGames.Date) AS EndDate "
        "FROM tblGames LEFT JOIN ((SELECT " +
        id + " AS TempID, COUNT(tblSchedule.WeekID) AS WeekNum FROM tblSchedule WHERE tblSchedule.WeekID <= " + id +
        " GROUP BY " + id +
        ") AS qrySchedule) ON tblGames.WeekID = qrySchedule.TempID "
        "GROUP BY tblGames.WeekID, qrySchedule.WeekNum "
        "HAVING tblGames.WeekID=" +
        id + ";";
    return Trapped(std::string(), [&] {
        const auto rs = OpenQuery(sql);
        return "Week #" + vb::Format(Column(*rs, "WeekNum"), kWeekNumberPattern) + ": " +
               FormatDay(Column(*rs, "StartDate")) + " - " + FormatDay(Column(*rs, "EndDate"));
    });
}

int32_t clsData::CountRankingsInWeek(int32_t WeekID, int32_t Rank) {
    const std::string sql =
        "SELECT tblWeek.WeekID, Count(tblWeek.MemID) AS RankCount "
        "FROM tblWeek "
        "WHERE (((tblWeek.Rank)=" +
        sql::Integer(Rank) +
        ")) "
        "GROUP BY tblWeek.WeekID "
        "HAVING (((tblWeek.WeekID)=" +
        sql::Integer(WeekID) + "));";
    return Trapped(int32_t{0}, [&] {
        const auto rs = OpenQuery(sql);
        // When no member holds that rank in the week, the grouped query returns no row, which is
        // error 3021 and gives 0.
        return Column(*rs, "RankCount").ToLong();
    });
}

int32_t clsData::GetNumRankingsPayingOut() {
    return PassedOver(int32_t{0}, [&] {
        const auto rs = OpenQuery("SELECT MAX(Rank) AS MaxRank FROM tblPayouts;");
        // On an empty tblPayouts, MaxRank is Null and falls to the 0 default.
        return Column(*rs, "MaxRank").ToLong();
    });
}

double clsData::GetRankingPayoutRange(int32_t StartRank, int32_t EndRank) {
    const std::string sql =
        "SELECT SUM(tblPayouts.Payout) AS Total FROM tblPayouts WHERE tblPayouts.Rank>=" + sql::Integer(StartRank) +
        " AND tblPayouts.Rank<=" + sql::Integer(EndRank) + ";";
    // An empty range, such as StartRank 5 with EndRank 3, sums to Null and gives 0.0.
    return PassedOver(0.0, [&] {
        const auto rs = OpenQuery(sql);
        return Column(*rs, "Total").ToDouble();
    });
}

bool clsData::GetTeamsPlaying(int32_t GameID, std::string& AwayInit, std::string& HomeInit) {
    return Trapped(false, [&] {
        // Opens a table-type recordset because Seek needs one; it finds the game through the
        // PrimaryKey index.
        const auto rs = Pool().OpenRecordset("tblGames", dao::dbOpenTable, dao::dbReadOnly);
        rs->Index("PrimaryKey");
        rs->Seek("=", GameID);
        // Releases the engine's read locks once the seek has been made.
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (rs->NoMatch()) return false;
        // Both IDs are read before either output is written.
        const int32_t awayID = Column(*rs, "AwayID").ToLong();
        const int32_t homeID = Column(*rs, "HomeID").ToLong();
        AwayInit = modBase::GetTeamInitials(awayID);
        HomeInit = modBase::GetTeamInitials(homeID);
        return true;
    });
}

int32_t clsData::CountGamesNotPlayed(int32_t WeekID) {
    const std::string sql =
        "SELECT COUNT(tblGames.GameID) AS GameCount "
        "FROM tblGames "
        "GROUP BY tblGames.WeekID, tblGames.IsPlayed, tblGames.IsEntry "
        "HAVING (((tblGames.WeekID)=" +
        sql::Integer(WeekID) + ") AND ((tblGames.IsPlayed)=False) AND ((tblGames.IsEntry)=True));";
    // Grouping by week, IsPlayed and IsEntry and keeping the unplayed entry group gives one row or
    // none. None, when every entry game is played, is error 3021 and gives 0.
    return Trapped(int32_t{0}, [&] {
        const auto rs = OpenQuery(sql);
        return Column(*rs, "GameCount").ToLong();
    });
}
