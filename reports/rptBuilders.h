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

}  // namespace reports
