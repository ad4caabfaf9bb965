#pragma once
// Opening a listed member's pick sheet from the standings, forecast and
// possible-winners screens: the checks a user must pass first, then the sheet
// of the shown week (an open one brought to the front, never a second).
#include <cstdint>
#include <functional>
#include <string>

namespace membersheet {

inline constexpr const char* kNoMember = "A member needs to be selected from the list.";
inline constexpr const char* kOnlyOwn = "You can only edit your own selections.";

// Opens the member's sheet of the week, or brings the open one forward.
// Points at the pick sheet; tests may put a recorder in its place.
extern std::function<void(int32_t MemID, int32_t WeekID)> OpenSheet;

// The outcome of the checks, for the caller to act on or a test to read.
enum class Outcome { NoMember, NotLocked, OnlyOwn, Opened };

// The checks in order: a member chosen; while the week is open, its picks
// locked (NotLockedText otherwise, for every user) and, below the Pool
// Assistant, only the user's own sheet. A completed week lets everybody
// open any sheet; the sheet itself decides whether it may be edited.
// RowKey is the row's key: a three-letter prefix and the MemID.
Outcome ViewSelections(const std::string& RowKey, int32_t WeekID, const std::string& NotLockedText);

}  // namespace membersheet
