#pragma once
// The season's teams and games as read from the two comma-delimited files in
// resources/season/ (season-2023-teams.csv, season-2023-games.csv).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SeasonData {

struct Team {
    std::string init;      // abbreviation used by the games file ("KC")
    std::string city;      // "Kansas City"
    std::string name;      // "Chiefs"
    std::string division;  // "AFC West"
};

struct Game {
    int week = 0;  // 1-based week of the season
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;  // kick-off, US Eastern time
    std::string away, home;    // team abbreviations
    std::optional<int> awayScore, homeScore;
    double spreadLine = 0.0;  // the home team's expected margin; negative: away favoured
};

// The line as the pool stores it: Spread in half points and the favourite
// (0 none, 1 away, 2 home). A line of 3.5 is Spread 7 with FavID 2.
struct Line {
    int16_t spread = 0;
    int16_t favID = 0;
};
Line LineFromSpread(double spreadLine);

// Both raise vb::Error: 53 when the file is missing, 13 for a malformed row
// (the message names the file and line).
std::vector<Team> ReadTeams(const std::string& path);
std::vector<Game> ReadGames(const std::string& path);

inline constexpr const char* kTeamsFile = "season-2023-teams.csv";
inline constexpr const char* kGamesFile = "season-2023-games.csv";

}  // namespace SeasonData
