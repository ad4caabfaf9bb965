#pragma once
// The rank-and-trail walk over the rows of a standings query ordered best
// first: shared by the stored week, forecast and season standings.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scoring/ScoringSupport.h"

namespace dao {
class Recordset;
}

namespace scoring {

struct RankedRow {
    int32_t MemID = 0;
    int32_t Rank = 0;
    std::string Trail;
    std::vector<double> Values;  // the criteria's columns, criterion n at n - 1
};

// How one kind of standings shows the distance behind the leader.
using TrailFormat = std::function<std::string(int32_t criterion, double lead, double value)>;

// Walks the rows (position i = 1, 2, ...): a row opens a new rank i when it is
// the first or differs exactly from the row before in any active criterion;
// the trail is measured in the lead criterion against the first row.
// `write` stores each row as soon as it is ranked.
void RankRows(dao::Recordset& rows, const std::vector<std::string>& columns, const std::vector<Criterion>& criteria,
              const TrailFormat& trail, const std::function<void(const RankedRow&)>& write);

std::string WeekTrail(int32_t criterion, double lead, double value);
std::string SeasonTrail(int32_t criterion, double lead, double value);

}  // namespace scoring
