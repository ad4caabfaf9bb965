/*
 * Reads the season's team and game files as plain comma-split text. In each file the first line is
 * skipped as a header, blank lines are dropped, and every other line must split into exactly the
 * expected number of cells. The cells are then checked one by one and turned into Team and Game
 * values. The first failed check throws vb::Error TypeMismatch naming the file and line, so a bad
 * file never yields a partial list. LineFromSpread turns a game's decimal line into the half-point
 * form the pool stores.
 */
#include "tools/SeasonData.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/vb/Error.h"

namespace SeasonData {
namespace {

constexpr size_t kTeamColumns = 4;
constexpr size_t kGameColumns = 9;
// A spread's magnitude times two may be at most this, so 99.5 passes and 100 fails.
constexpr int kMaxSpreadHalfPoints = 199;
constexpr int kMaxScore = 255;  // the score columns hold one byte
constexpr const char* kSource = "SeasonData";

// Only the file name, not its folder, goes into the message.
[[noreturn]] void badRow(const std::string& path, int lineNumber, const std::string& what) {
    auto file = std::filesystem::path(path).filename().string();
    throw vb::Error(vb::err::TypeMismatch, kSource, file + " line " + std::to_string(lineNumber) + ": " + what);
}

// There is no quoting: every comma splits, so "a,,b" gives three cells, a trailing comma adds an
// empty last cell, and an empty line gives one empty cell.
std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Calls onRow for every data row (the header row is skipped), with its cells
// and its 1-based line number in the file.
void forEachRow(const std::string& path, size_t columns,
                const std::function<void(const std::vector<std::string>&, int)>& onRow) {
    // Binary mode keeps the CR of CRLF lines, which the loop strips before splitting.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw vb::Error(vb::err::FileNotFound, kSource, "File not found: " + path);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1 || line.empty()) continue;
        auto cells = splitCommas(line);
        if (cells.size() != columns) badRow(path, lineNumber, "expected " + std::to_string(columns) + " columns");
        onRow(cells, lineNumber);
    }
}

template <class T>
bool parseNumber(const std::string& text, T& value) {
    // The whole cell must be consumed: "12x", " 12" and "+12" all fail, while "-3" parses.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

int wholeNumber(const std::string& text, const std::string& path, int lineNumber) {
    int value = 0;
    if (!parseNumber(text, value)) badRow(path, lineNumber, "\"" + text + "\" is not a whole number");
    return value;
}

std::optional<int> optionalScore(const std::string& text, const std::string& path, int lineNumber) {
    // Empty and NA both mean the game has no score yet.
    if (text.empty() || text == "NA") return std::nullopt;
    int score = wholeNumber(text, path, lineNumber);
    if (score < 0 || score > kMaxScore) badRow(path, lineNumber, "bad score " + text);
    return score;
}

void parseDay(const std::string& text, Game& g, const std::string& path, int lineNumber) {
    // yyyy-mm-dd
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') badRow(path, lineNumber, "bad date " + text);
    g.year = wholeNumber(text.substr(0, 4), path, lineNumber);
    g.month = wholeNumber(text.substr(5, 2), path, lineNumber);
    g.day = wholeNumber(text.substr(8, 2), path, lineNumber);
    // Each part is range-checked on its own, so 2023-09-07 gives year 2023, month 9 and day 7.
    if (g.month < 1 || g.month > 12 || g.day < 1 || g.day > 31) badRow(path, lineNumber, "bad date " + text);
}

void parseKickOff(const std::string& text, Game& g, const std::string& path, int lineNumber) {
    // hh:mm
    if (text.size() != 5 || text[2] != ':') badRow(path, lineNumber, "bad time " + text);
    g.hour = wholeNumber(text.substr(0, 2), path, lineNumber);
    g.minute = wholeNumber(text.substr(3, 2), path, lineNumber);
    // The negative checks matter because "-1:00" passes the shape test and parses its hour as -1.
    if (g.hour > 23 || g.minute > 59 || g.hour < 0 || g.minute < 0) badRow(path, lineNumber, "bad time " + text);
}

double spreadLine(const std::string& text, const std::string& path, int lineNumber) {
    // A missing line becomes 0.0, which LineFromSpread turns into no favourite.
    if (text.empty() || text == "NA") return 0.0;
    double value = 0.0;
    if (!parseNumber(text, value) || std::fabs(value) * 2 > kMaxSpreadHalfPoints)
        badRow(path, lineNumber, "bad spread_line " + text);
    return value;
}

}  // namespace

Line LineFromSpread(double spreadLine) {
    Line line;
    // The line is stored in rounded half points. 3.5 gives 7 favouring home (2), -3 gives 6
    // favouring away (1), and 0.2 rounds to 0, so favID stays 0.
    line.spread = static_cast<int16_t>(std::lround(std::fabs(spreadLine) * 2));
    if (line.spread != 0) line.favID = spreadLine > 0 ? 2 : 1;
    return line;
}

std::vector<Team> ReadTeams(const std::string& path) {
    std::vector<Team> teams;
    forEachRow(path, kTeamColumns, [&](const std::vector<std::string>& c, int lineNumber) {
        // A team row needs all four cells to be non-empty.
        if (c[0].empty() || c[1].empty() || c[2].empty() || c[3].empty())
            badRow(path, lineNumber, "every column is required");
        teams.push_back({c[0], c[1], c[2], c[3]});
    });
    return teams;
}

std::vector<Game> ReadGames(const std::string& path) {
    // week,gameday,weekday,gametime,away_team,away_score,home_team,home_score,spread_line
    std::vector<Game> games;
    // Cells are read by fixed position; the weekday column (index 2) is never read.
    forEachRow(path, kGameColumns, [&](const std::vector<std::string>& c, int lineNumber) {
        Game g;
        g.week = wholeNumber(c[0], path, lineNumber);
        // The week must be at least 1 because SeasonPack stores each game at index week - 1.
        if (g.week < 1) badRow(path, lineNumber, "bad week " + c[0]);
        parseDay(c[1], g, path, lineNumber);
        parseKickOff(c[3], g, path, lineNumber);
        g.away = c[4];
        g.awayScore = optionalScore(c[5], path, lineNumber);
        g.home = c[6];
        g.homeScore = optionalScore(c[7], path, lineNumber);
        g.spreadLine = spreadLine(c[8], path, lineNumber);
        // The team check runs after every other cell is parsed, so a row that is bad in several
        // ways reports its earliest bad cell.
        if (g.away.empty() || g.home.empty() || g.away == g.home) badRow(path, lineNumber, "bad teams");
        games.push_back(std::move(g));
    });
    return games;
}

}  // namespace SeasonData
