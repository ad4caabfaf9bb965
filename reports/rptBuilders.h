#pragma once
// The report builders. Each fills the report's page model from the pool
// inside the builder frame and returns true when it is built, false after
// showing its own error; the output dialog finds them by name through
// RegisterReports.
#include <cstdint>
#include <string>

class clsReports;

namespace reports {

// The week and season standings of a completed week side by side.
bool CreateStandings(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment);
// The week's forecast standings for an away and a home win of its tie-breaker game.
bool CreateRunning(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment);
// The blank entry form of the week.
bool CreatePickSheet(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment);
// Every member's picks of the week, one row per member.
bool CreateAllSelections(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                         const std::string& Comment);
// One member's picks of a week against the results.
bool CreateAnalysis(clsReports& report, int32_t WeekID, const std::string& WeekDescription, int32_t MemberID,
                    const std::string& Member, const std::string& Comment);
// Every game of the week with its scores and line.
bool CreateGames(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment);

// The pool's money over the whole schedule: weeks, season, fees and balance.
bool CreateAccounting(clsReports& report, const std::string& Comment);
// One member's fees and winnings, week by week and for the season.
bool CreateFinances(clsReports& report, int32_t MemberID, const std::string& Member, const std::string& Comment);
// One member's week and season standings, week by week.
bool CreateStatistics(clsReports& report, int32_t MemberID, const std::string& Member, const std::string& Comment);
// The league's teams by division with their records up to the week.
bool CreateDivisions(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment);
// One team's games week by week and its season record; the week is not used.
bool CreateTeamSchedule(clsReports& report, int32_t WeekID, int32_t TeamID, const std::string& Team,
                        const std::string& Comment);
// The numbered list of every team; the week is not used.
bool CreateTeams(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment);
// The numbered list of every member; the week is not used.
bool CreateMembers(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment);

}  // namespace reports
