/*
 * Sets a game's straight-up and against-the-line results from its final score. A game must be
 * marked played before its score is given, and clearing that mark drops both results.
 */
#include "scoring/clsGame.h"

#include "scoring/ScoringSupport.h"

clsGame::clsGame() : UseSpread_(scoring::PoolFlag("UseSpread")) {}

clsGame::clsGame(bool UseSpread) : UseSpread_(UseSpread) {}

void clsGame::IsPlayed(bool value) {
    if (value == Played_) return;
    Played_ = value;
    if (!value) {
        GameResult_ = kNoResult;
        LineResult_ = kNoResult;
    }
}

void clsGame::SetResultsByScore(int16_t AwayPoints, int16_t HomePoints) {
    if (!Played_) {
        GameResult_ = kNoResult;
        LineResult_ = kNoResult;
        return;
    }
    AwayScore_ = AwayPoints;
    HomeScore_ = HomePoints;
    SetLineResult();
    if (AwayScore_ == HomeScore_)
        GameResult_ = kTie;
    else
        GameResult_ = AwayScore_ > HomeScore_ ? kAwayWon : kHomeWon;
}

void clsGame::SetLineResult() {
    if (!UseSpread_ || FavID <= kNoFavourite) {
        LineResult_ = kNoResult;
        return;
    }
    if (FavID > kHomeFavoured) return;  // no side to measure the margin from
    // The favourite's margin is measured against half the stored spread: with Spread 7 (3.5), a
    // home favourite winning 24-20 has margin 4 and covers. The covered codes equal the favoured
    // codes, so FavID itself is the favourite's cover.
    const double margin = FavID == kAwayFavoured ? AwayScore_ - HomeScore_ : HomeScore_ - AwayScore_;
    const double line = Spread / 2.0;
    const int32_t underdog = FavID == kAwayFavoured ? kHomeCovered : kAwayCovered;
    if (margin == line)
        LineResult_ = kPush;
    else
        LineResult_ = margin > line ? FavID : underdog;
}
