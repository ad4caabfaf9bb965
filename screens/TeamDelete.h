#pragma once
// Deleting a team with everything that hangs on it: its games and result rows
// go through the schema's cascading relations, and the weeks it played in are
// put right in the same transaction. Each week's game counters are counted
// again (0 for a week left without games), each week that lost a game must
// be computed again (RunningOK cleared), and the opponents' result rows of
// those weeks are computed again from the games that remain.
#include <cstdint>

namespace teamdelete {

// Raises the database layer's errors; the pool is then left as it was.
void DeleteTeam(int32_t TeamID);

}  // namespace teamdelete
