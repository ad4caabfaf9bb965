#pragma once
// Ranks every member for one week in memory, without writing anything: the
// possible-winners screen calls it after each assumed outcome it is given.
#include <cstdint>
#include <memory>

#include "platform/vb/Collection.h"
#include "scoring/clsPoints.h"
#include "scoring/modData.h"

using PointsCollection = vb::Collection<std::shared_ptr<clsPoints>>;

class clsRankings {
public:
    // Scores every member against Games (nullptr: the week's entry-form games
    // with their real results) and returns the members with at least one
    // decided pick, best first, keyed "dbM" and the member ID, with name,
    // image key, rank (1, 2, 2, 4) and trail set. Database errors pass to the
    // caller; a member whose scoring fails is reported and ranked as scored.
    std::shared_ptr<PointsCollection> RankMembers(int32_t WeekID, const GameCollection* Games = nullptr);

private:
    std::shared_ptr<PointsCollection> Results_;
};

namespace scoring {
// The distance of `value` behind `lead` in week criterion `criterion`, as the
// in-memory ranking shows it; "---" when they are level or no criterion leads.
std::string MemoryTrail(int32_t criterion, double lead, double value);
}  // namespace scoring
