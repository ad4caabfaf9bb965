#pragma once
// One member's score for one week: the member's stored pick sheet judged
// against a week's games under the pool's rules, with the counters, the
// tie-breaker values, the outcome text (Analysis) and a fixed-width ranking key
// built from the week's tie-breaker criteria (a larger key is better).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/vb/Error.h"

#include "scoring/ScoringSupport.h"
#include "scoring/modData.h"

class clsPoints {
public:
    // Picks.
    static constexpr int32_t kPickAway = 1;
    static constexpr int32_t kPickHome = 2;
    static constexpr int32_t kPickMissing = 3;  // always a lost pick
    // TieOption and PushOption.
    static constexpr int32_t kNeither = 0;
    static constexpr int32_t kPickWins = 1;
    static constexpr int32_t kPickLoses = 2;

    // Reads the pool's scoring options once for the record's life.
    clsPoints();
    explicit clsPoints(scoring::ScoringRules rules);

    // Member, rank and counters to 0, Trail "0"; name, image key, lead
    // category, analysis text and key stay.
    void Clear();

    int32_t LeadCategory() const { return LeadCategory_; }
    int32_t MemberID() const { return MemberID_; }
    std::string Key() const { return "dbM" + std::to_string(MemberID_); }
    const std::string& MemberName() const { return MemberName_; }
    void MemberName(std::string value) { MemberName_ = std::move(value); }
    const std::string& ImageKey() const { return ImageKey_; }
    void ImageKey(std::string value) { ImageKey_ = std::move(value); }
    int32_t Rank() const { return Rank_; }
    void Rank(int32_t value) { Rank_ = value; }
    const std::string& Trail() const { return Trail_; }
    void Trail(std::string value) { Trail_ = std::move(value); }
    const std::string& AnalysisString() const { return AnalysisString_; }
    const std::string& SortString() const { return SortString_; }
    int32_t PointsWon() const { return PointsWon_; }
    int32_t PointsLost() const { return PointsLost_; }
    double PointsPercentage() const { return Fraction(PointsWon_, PointsLost_); }
    int32_t GamesWon() const { return GamesWon_; }
    int32_t GamesLost() const { return GamesLost_; }
    double GamesPercentage() const { return Fraction(GamesWon_, GamesLost_); }
    int32_t TiePoints() const { return TiePoints_; }
    int32_t TieDifference() const { return TieDifference_; }
    int32_t TieWinnerPicked() const { return TieWinnerPicked_; }
    int32_t TieUnderTotal() const { return TieUnderTotal_; }

    // Scores the member's picks of the week against Games. An error is kept
    // (Failure), not shown; the counters keep what was counted before it.
    void CalculatePoints(int32_t WeekID, int32_t MemID, const GameCollection& Games);
    // The same with a pick sheet already read (Selections text, tie-breaker guess).
    void CalculatePoints(int32_t MemID, const std::string& Selections, const vb::Variant& TiePoints,
                         const GameCollection& Games);

    // A stored pick sheet: the Selections text as stored and the tie-breaker guess.
    struct PickSheet {
        std::string Selections;
        vb::Variant TiePoints;
    };
    // Every pick sheet of a week by MemID, read in one query.
    static std::unordered_map<int32_t, PickSheet> ReadWeekSheets(int32_t WeekID);

    // False when the last CalculatePoints ended with an error.
    bool Succeeded() const { return Succeeded_; }
    // Why the last scoring failed (a missing pick sheet is no failure); the
    // caller decides how the one message of its action reads.
    const vb::Error& Failure() const { return Failure_; }

private:
    static double Fraction(int32_t won, int32_t lost);
    void ReadPickSheet(int32_t WeekID, int32_t MemID, std::string& selections, vb::Variant& tiePoints);
    void ScorePicks(const std::string& selections, const vb::Variant& tiePoints, const GameCollection& Games);
    void ScoreTieBreaker(const clsGame& game, int32_t guess);
    void ScoreGame(const clsGame& game, int32_t Pick, int32_t Points, bool UseLine);
    void ScoreLevelResult(const clsGame& game, int32_t Pick, int32_t Points, bool UseLine);
    void AddWin(const clsGame& game, int32_t Points);
    void AddLoss(const clsGame& game, int32_t Points);
    void AddAnalysis(const clsGame& game, char outcome);
    std::string BuildSortString();
    void Fail(const std::exception& e);

    int32_t MemberID_ = 0;
    std::string MemberName_;
    std::string ImageKey_;
    int32_t LeadCategory_ = 0;
    std::string Trail_;
    int32_t Rank_ = 0;
    int32_t PointsWon_ = 0;
    int32_t PointsLost_ = 0;
    int32_t GamesWon_ = 0;
    int32_t GamesLost_ = 0;
    int32_t TiePoints_ = 0;
    int32_t TieDifference_ = 0;
    int32_t TieWinnerPicked_ = 0;
    int32_t TieUnderTotal_ = 0;
    std::string AnalysisString_;
    std::string SortString_;
    scoring::ScoringRules Rules_;
    bool Succeeded_ = true;
    vb::Error Failure_{0};
};

namespace scoring {
// One field of a ranking key: the value (or, inverted, 10^width - 1 minus it)
// as `width` digits. A value beyond the width gets a longer field that still
// compares the right way against every other field of its column.
std::string FormatSortField(int64_t value, int width, bool Invert);
}  // namespace scoring
