/*
 * Turns the season files into a finished pool. BuildPool creates the schema at a temporary build
 * path through frmNew. fillPool then reads both season files and, inside one workspace
 * transaction, has Loader insert teams, weeks, per-member week rows, result rows and games; only
 * after that does the build commit to the real path. Loader first records each team's ID and
 * division by initials, checks every game's teams against them, optionally tallies played games
 * into per-team, per-week results, reads the member IDs, and then writes the weeks in order. Each
 * table's recordset is opened once and reused for every week.
 */
#include "tools/SeasonPack.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/modBase.h"
#include "mainwindow/frmNew.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "tools/SeasonData.h"
#include "tools/TeamLogos.h"

namespace SeasonPack {
namespace {

using SeasonData::Game;
using SeasonData::Team;

constexpr const char* kSource = "SeasonPack";
constexpr uint32_t kShippedMode = 0644;  // read by every account, written by none but the builder
constexpr double kSecondsPerDay = 86400.0;

// One team's line in tblResults for one week.
struct Result {
    // The outcome fields hold 0 or 1 for the week; scored and allowed hold that game's points.
    int win = 0, loss = 0, tie = 0, scored = 0, allowed = 0;
    int homeWin = 0, homeLoss = 0, homeTie = 0;
    int awayWin = 0, awayLoss = 0, awayTie = 0;
    int divWin = 0, divLoss = 0, divTie = 0;
};

struct TeamRow {
    int32_t id = 0;
    std::string division;
};

using TeamTable = std::map<std::string, TeamRow>;  // by initials
using ResultKey = std::pair<std::string, int>;     // initials, week number
using Results = std::map<ResultKey, Result>;

// OLE serials: whole days since 1899-12-30, the time of day as a fraction.
vb::Date dateSerial(const Game& g) {
    using namespace std::chrono;
    // A date such as 2023-09-07 becomes serial 45176.
    const sys_days day{year{g.year} / month{static_cast<unsigned>(g.month)} / g.day};
    const sys_days epoch{year{1899} / December / 30};
    return vb::Date(static_cast<double>((day - epoch).count()));
}

// A 20:20 kick-off is 73200 seconds, about 0.8472 of a day.
vb::Date timeSerial(const Game& g) { return vb::Date((g.hour * 3600 + g.minute * 60) / kSecondsPerDay); }

bool isPlayed(const Game& g) { return g.awayScore.has_value() && g.homeScore.has_value(); }

// Compares the date, then the time; games at the same minute compare equal, which stable_sort
// keeps in file order.
bool kicksOffBefore(const Game& a, const Game& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute) < std::tie(b.year, b.month, b.day, b.hour, b.minute);
}

// The games of each week (1-based), in kick-off order; games that kick off
// together keep the order of the file.
std::vector<std::vector<Game>> gamesByWeek(const std::vector<Game>& games) {
    int weeks = 0;
    for (const auto& g : games) weeks = std::max(weeks, g.week);
    // Sized by the highest week, so a week with no games becomes an empty list. ReadGames ensures
    // every week is at least 1, so index week - 1 stays in range.
    std::vector<std::vector<Game>> byWeek(static_cast<size_t>(weeks));
    for (const auto& g : games) byWeek[static_cast<size_t>(g.week) - 1].push_back(g);
    for (auto& week : byWeek) std::stable_sort(week.begin(), week.end(), kicksOffBefore);
    return byWeek;
}

// One side of a played game: the outcome, the points, and the same outcome
// again in the home or away split and, between division rivals, the division split.
void scoreSide(Result& r, int own, int other, bool home, bool division) {
    // Exactly one of won, lost and tied is 1.
    const int won = own > other ? 1 : 0;
    const int lost = own < other ? 1 : 0;
    const int tied = own == other ? 1 : 0;
    // Fields are assigned rather than added, so each Result reflects a single game.
    r.win = won;
    r.loss = lost;
    r.tie = tied;
    r.scored = own;
    r.allowed = other;
    (home ? r.homeWin : r.awayWin) = won;
    (home ? r.homeLoss : r.awayLoss) = lost;
    (home ? r.homeTie : r.awayTie) = tied;
    // A game between teams of different divisions leaves the division split at zero.
    if (!division) return;
    r.divWin = won;
    r.divLoss = lost;
    r.divTie = tied;
}

Results resultsOf(const std::vector<Game>& games, const TeamTable& teams) {
    Results results;
    for (const auto& g : games) {
        if (!isPlayed(g)) continue;
        // Teams share a division when their division strings match exactly. The at() calls rely on
        // checkTeamsKnown having run first.
        const bool division = teams.at(g.away).division == teams.at(g.home).division;
        scoreSide(results[{g.away, g.week}], *g.awayScore, *g.homeScore, false, division);
        scoreSide(results[{g.home, g.week}], *g.homeScore, *g.awayScore, true, division);
    }
    return results;
}

// This runs before any teams.at lookup, so an unknown abbreviation raises a TypeMismatch naming
// the week instead of an out-of-range exception.
void checkTeamsKnown(const std::vector<Game>& games, const TeamTable& teams) {
    for (const auto& g : games)
        if (!teams.count(g.away) || !teams.count(g.home))
            throw vb::Error(vb::err::TypeMismatch, kSource,
                            "Week " + std::to_string(g.week) + ": unknown team " + g.away + " or " + g.home);
}

class Loader {
public:
    // withResults decides whether scores, lines and tblResults counts are written at all.
    Loader(dao::Database& db, bool withResults) : db_(db), withResults_(withResults) {}

    void Load(const std::vector<Team>& teams, const std::vector<Game>& games) {
        // Teams go first because every later step looks up their IDs and divisions by initials.
        AddTeams(teams);
        checkTeamsKnown(games, teams_);
        if (withResults_) results_ = resultsOf(games, teams_);
        // Members are read once here, and that same list gets rows in every week.
        ReadMembers();
        int weekNumber = 0;
        // weekNumber counts 1, 2, ... in step with the vector index, so it equals the Game week
        // used as the results key.
        for (const auto& week : gamesByWeek(games)) AddWeek(++weekNumber, week);
    }

private:
    // Opens each table on first use and keeps it in open_, so all rows for a table go through one
    // recordset.
    std::shared_ptr<dao::Recordset> Table(const char* name) {
        auto& rs = open_[name];
        if (!rs) rs = db_.OpenRecordset(name, dao::dbOpenTable);
        return rs;
    }

    void AddTeams(const std::vector<Team>& teams) {
        auto rs = Table("tblTeams");
        for (const auto& t : teams) {
            rs->AddNew();
            // The ID is read between AddNew and Update, then kept with the division for the result
            // and game rows.
            const int32_t id = rs->Fields("TeamID").Value().ToLong();
            rs->Fields("City") = vb::Variant(t.city);
            rs->Fields("Name") = vb::Variant(t.name);
            rs->Fields("Init") = vb::Variant(t.init);
            rs->Fields("Division") = vb::Variant(t.division);
            rs->Fields("Logo") = vb::Variant(TeamLogos::LogoFile(t.init));
            rs->Update();
            teams_[t.init] = {id, t.division};
        }
    }

    void ReadMembers() {
        // Opened read-only and closed at once rather than cached in open_, since members are only
        // read.
        auto rs = db_.OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
        for (; !rs->Eof(); rs->MoveNext()) members_.push_back(rs->Fields("MemID").Value().ToLong());
        rs->Close();
    }

    void AddWeek(int weekNumber, const std::vector<Game>& games) {
        // The schedule row comes first because its WeekID keys every other row of the week.
        const int32_t weekID = AddScheduleRow(static_cast<int16_t>(games.size()));
        AddMemberRows(weekID);
        AddResultRows(weekNumber, weekID);
        // Only the last game in kick-off order is marked as the tie-breaker; an empty week marks
        // none.
        for (size_t i = 0; i < games.size(); ++i) AddGame(weekID, games[i], i + 1 == games.size());
    }

    int32_t AddScheduleRow(int16_t gameCount) {
        auto rs = Table("tblSchedule");
        rs->AddNew();
        const int32_t weekID = rs->Fields("WeekID").Value().ToLong();
        rs->Fields("IsWeekOpen") = vb::Variant(true);
        rs->Fields("IsNetworkOpen") = vb::Variant(true);
        rs->Fields("RunningOK") = vb::Variant(false);
        // Both game counts start at the full number of games in the week.
        rs->Fields("NumGamesInWeek") = vb::Variant(gameCount);
        rs->Fields("NumGamesInList") = vb::Variant(gameCount);
        rs->Update();
        return weekID;
    }

    void AddMemberRows(int32_t weekID) {
        // Writes one row per member in each table listed by modBase::kMemberWeekTables.
        for (const char* table : modBase::kMemberWeekTables) {
            auto rs = Table(table);
            for (int32_t memID : members_) {
                rs->AddNew();
                rs->Fields("WeekID") = vb::Variant(weekID);
                rs->Fields("MemID") = vb::Variant(memID);
                rs->Update();
            }
        }
    }

    void AddResultRows(int weekNumber, int32_t weekID) {
        auto rs = Table("tblResults");
        // Writes one row per team every week, in initials order. Without a Result, the counts keep
        // the table's defaults.
        for (const auto& [init, team] : teams_) {
            rs->AddNew();
            rs->Fields("TeamID") = vb::Variant(team.id);
            rs->Fields("WeekID") = vb::Variant(weekID);
            // results_ stays empty when withResults_ is false, so nothing is found then.
            auto found = results_.find({init, weekNumber});
            if (found != results_.end()) WriteResult(*rs, found->second);
            rs->Update();
        }
    }

    static void WriteResult(dao::Recordset& rs, const Result& r) {
        const std::pair<const char*, int> values[] = {
            {"Win", r.win},         {"Loss", r.loss},         {"Tie", r.tie},           {"Scored", r.scored},
            {"Allowed", r.allowed}, {"HomeWin", r.homeWin},   {"HomeLoss", r.homeLoss}, {"HomeTie", r.homeTie},
            {"AwayWin", r.awayWin}, {"AwayLoss", r.awayLoss}, {"AwayTie", r.awayTie},   {"DivWin", r.divWin},
            {"DivLoss", r.divLoss}, {"DivTie", r.divTie},
        };
        // Every count is written as a 32-bit Long.
        for (const auto& [column, value] : values) rs.Fields(column) = vb::Variant(static_cast<int32_t>(value));
    }

    void AddGame(int32_t weekID, const Game& g, bool tieBreaker) {
        auto rs = Table("tblGames");
        rs->AddNew();
        rs->Fields("WeekID") = vb::Variant(weekID);
        rs->Fields("Date") = vb::Variant(dateSerial(g));
        rs->Fields("Time") = vb::Variant(timeSerial(g));
        rs->Fields("AwayID") = vb::Variant(teams_.at(g.away).id);
        rs->Fields("HomeID") = vb::Variant(teams_.at(g.home).id);
        rs->Fields("IsEntry") = vb::Variant(true);
        rs->Fields("TieGame") = vb::Variant(tieBreaker);
        // IsPlayed starts false; WriteGameResult sets it true only for a game with both scores.
        rs->Fields("IsPlayed") = vb::Variant(false);
        if (withResults_) WriteGameResult(*rs, g);
        rs->Update();
    }

    static void WriteGameResult(dao::Recordset& rs, const Game& g) {
        // The line is written even for a game not yet played.
        const auto line = SeasonData::LineFromSpread(g.spreadLine);
        rs.Fields("FavID") = vb::Variant(line.favID);
        rs.Fields("Spread") = vb::Variant(line.spread);
        if (!isPlayed(g)) return;
        // The scores fit int16 because SeasonData limits them to 0..255.
        rs.Fields("AwayScore") = vb::Variant(static_cast<int16_t>(*g.awayScore));
        rs.Fields("HomeScore") = vb::Variant(static_cast<int16_t>(*g.homeScore));
        rs.Fields("IsPlayed") = vb::Variant(true);
    }

    dao::Database& db_;
    bool withResults_;
    TeamTable teams_;
    Results results_;
    std::vector<int32_t> members_;
    std::map<std::string, std::shared_ptr<dao::Recordset>> open_;
};

// The fallback is used only when the value is empty.
std::string orDefault(const std::string& value, std::string fallback) { return value.empty() ? fallback : value; }

void createPool(const std::string& path, const std::string& script) {
    frmNew form;
    form.SchemaScript(script);
    // Short-circuit: InitializeDatabase runs only if CreateSchema succeeded, and either failure
    // becomes one error.
    if (!form.CreateSchema(path) || !form.InitializeDatabase(path))
        throw vb::Error(dao::err::Reserved, kSource, "The pool " + path + " could not be created from " + script + ".");
}

void fillPool(const std::string& path, const Options& options, const std::string& seasonDir) {
    // Both files are read and checked before the pool is opened, so a bad row fails without
    // touching the database.
    const auto teams = SeasonData::ReadTeams(seasonDir + "/" + SeasonData::kTeamsFile);
    const auto games = SeasonData::ReadGames(seasonDir + "/" + SeasonData::kGamesFile);
    auto& ws = *modBase::PoolWorkspace;
    auto db = ws.OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
    try {
        // All inserts share one transaction, so a failure part way leaves none of the loaded rows.
        ws.BeginTrans();
        Loader(*db, options.withResults).Load(teams, games);
        ws.CommitTrans();
        db->Close();
    } catch (...) {
        // Rolls back only if the transaction is still open, then closes the pool and rethrows the
        // original error.
        if (ws.InTransaction()) ws.Rollback();
        db->Close();
        throw;
    }
}

}  // namespace

std::string DefaultSchemaScript() { return TK_DEFAULT_SCHEMA_SCRIPT; }
std::string DefaultSeasonDir() { return TK_DEFAULT_SEASON_DIR; }

void BuildPool(const std::string& path, const Options& options) {
    // Checked up front so an existing file is reported before any schema work; FileBuild is also
    // given Replace::Never in this case.
    if (!options.replaceExisting && std::filesystem::exists(path))
        throw vb::Error(dao::err::DatabaseExists, kSource, "The file " + path + " already exists.");
    dao::FileBuild build(path,
                         options.replaceExisting ? dao::FileBuild::Replace::Allowed : dao::FileBuild::Replace::Never);
    // Only shipped packs get mode 0644.
    if (options.shipped) build.Mode(kShippedMode);
    // Creating and filling both work on build.Path(), the temporary name, not on path itself.
    createPool(build.Path(), orDefault(options.schemaScript, DefaultSchemaScript()));
    fillPool(build.Path(), options, orDefault(options.seasonDir, DefaultSeasonDir()));
    // Reached only when both steps succeeded; any exception skips it.
    build.Commit();
}

}  // namespace SeasonPack
