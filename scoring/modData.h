#pragma once
// The week game loader: a week's entry-form games with their results.
#include <cstdint>
#include <memory>

#include "platform/vb/Collection.h"
#include "scoring/clsGame.h"

using GameCollection = vb::Collection<std::shared_ptr<clsGame>>;

namespace modData {

// How the week's tie-breaker game is judged.
inline constexpr int32_t kRealResults = 0;
inline constexpr int32_t kTieGameAwayWins = 1;
inline constexpr int32_t kTieGameHomeWins = 2;

// The week's entry-form games in date, time and game-ID order, keyed "dbG"
// and the game ID. With TieResult 1 or 2 the tie-breaker game counts as won by
// the away or the home team (both results forced, scores 0). Database errors
// pass to the caller; a week without entry-form games gives an empty collection.
GameCollection LoadWeekGames(int32_t WeekID, int32_t TieResult);

}  // namespace modData
