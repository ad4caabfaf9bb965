#pragma once
// How a saved pick sheet reaches the Enter Picks screen without the sheet
// depending on the screen: the screen sets MoveMember while it exists and
// clears it when it goes. The sheet calls it only while the main window shows
// Enter Picks for the sheet's week.
#include <cstdint>
#include <functional>

namespace picklink {

inline std::function<void(int32_t MemberID, int16_t NumSelections, int16_t NumGames)> MoveMember;

}  // namespace picklink
