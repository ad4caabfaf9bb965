#pragma once
// One game of a week with its two teams and betting line, and the two results
// picks are judged by: straight up (GameResult) and against the line
// (LineResult). Only the week game loader (modData::LoadWeekGames) makes them;
// the possible-winners screen overwrites results with assumed outcomes.
#include <cstdint>
#include <string>

#include "platform/vb/Date.h"

class clsGame {
public:
    // Straight-up results.
    static constexpr int32_t kNoResult = 0;
    static constexpr int32_t kAwayWon = 1;
    static constexpr int32_t kHomeWon = 2;
    static constexpr int32_t kTie = 3;
    // Results against the line.
    static constexpr int32_t kAwayCovered = 1;
    static constexpr int32_t kHomeCovered = 2;
    static constexpr int32_t kPush = 3;
    // FavID.
    static constexpr int32_t kNoFavourite = 0;
    static constexpr int32_t kAwayFavoured = 1;
    static constexpr int32_t kHomeFavoured = 2;

    // Reads the pool's line option (UseSpread) once; unreadable counts as false.
    clsGame();
    // For a loader that has already read the option for the whole week.
    explicit clsGame(bool UseSpread);

    int32_t WeekID = 0;
    int32_t GameID = 0;
    vb::Date Scheduled;
    bool IsEntry = false;
    bool TieGame = false;
    int32_t AwayID = 0;
    std::string AwayHelmet;
    std::string AwayInitials;
    std::string AwayTeam;
    int32_t HomeID = 0;
    std::string HomeHelmet;
    std::string HomeInitials;
    std::string HomeTeam;
    int32_t FavID = 0;
    int32_t Spread = 0;  // half points: 7 is 3½

    // Takes the final score of a played game and sets both results from it;
    // an unplayed game gets no result and keeps its scores.
    void SetResultsByScore(int16_t AwayPoints, int16_t HomePoints);

    int32_t GameResult() const { return GameResult_; }
    void GameResult(int32_t value) { GameResult_ = value; }
    int32_t LineResult() const { return LineResult_; }
    void LineResult(int32_t value) { LineResult_ = value; }

    // Reading tells whether a straight-up result is set; writing false also
    // clears both results, writing true changes no result.
    bool IsPlayed() const { return GameResult_ != kNoResult; }
    void IsPlayed(bool value);

    bool AwayWinner() const { return GameResult_ == kAwayWon; }
    bool AwayCovered() const { return LineResult_ == kAwayCovered; }
    bool HomeWinner() const { return GameResult_ == kHomeWon; }
    bool HomeCovered() const { return LineResult_ == kHomeCovered; }
    int16_t AwayScore() const { return AwayScore_; }
    int16_t HomeScore() const { return HomeScore_; }

private:
    void SetLineResult();

    bool UseSpread_ = false;
    bool Played_ = false;
    int32_t GameResult_ = kNoResult;
    int32_t LineResult_ = kNoResult;
    int16_t AwayScore_ = 0;
    int16_t HomeScore_ = 0;
};
