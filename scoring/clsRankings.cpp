/*
 * Ranks a week's members by their scores. Each member in tblMembers is scored against the week's
 * games, and members with no counted game are dropped. The rest are sorted by key best first,
 * given shared ranks for equal keys and a trail behind the leader, then added to a fresh
 * collection under their Key. When the caller passes no games, the week's games are loaded with
 * real results.
 */
#include "scoring/clsRankings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"

namespace {

constexpr const char* kLevel = "---";

// The record's value in a week criterion: a counter, or a percentage as a double.
double CriterionValue(const clsPoints& p, int32_t criterion) {
    switch (criterion) {
        case 1: return p.PointsWon();
        case 2: return p.PointsLost();
        case 3: return p.PointsPercentage();
        case 4: return p.GamesWon();
        case 5: return p.GamesLost();
        case 6: return p.GamesPercentage();
        case 7: return p.TieDifference();
        case 8: return p.TieWinnerPicked();
        case 9: return p.TieUnderTotal();
        default: return 0.0;
    }
}

std::vector<std::shared_ptr<clsPoints>> ScoreMembers(int32_t WeekID, const GameCollection& games) {
    std::vector<std::shared_ptr<clsPoints>> scored;
    // The options are read once here and handed to every record, rather than read by each record's
    // constructor.
    const auto rules = scoring::ScoringRules::Read();
    // The week's sheets in one read, not one query per member.
    const auto sheets = clsPoints::ReadWeekSheets(WeekID);
    auto members = scoring::Pool().OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    for (; !members->Eof(); members->MoveNext()) {
        auto points = std::make_shared<clsPoints>(rules);
        points->MemberName(members->Fields("Member").Value().Text());
        points->ImageKey(modBase::SecurityImageKey(scoring::WholeOf(members->Fields("Security").Value())));
        const int32_t memID = scoring::WholeOf(members->Fields("MemID").Value());
        const auto sheet = sheets.find(memID);
        // A member with no sheet is scored on empty text, counts no game, and so is left out
        // below.
        if (sheet == sheets.end())
            points->CalculatePoints(memID, std::string(), vb::Variant(), games);
        else
            points->CalculatePoints(memID, sheet->second.Selections, sheet->second.TiePoints, games);
        if (points->GamesWon() + points->GamesLost() > 0) scored.push_back(std::move(points));
    }
    members->Close();
    return scored;
}

void AssignRanks(const std::vector<std::shared_ptr<clsPoints>>& sorted) {
    int32_t rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Members are ranked by key alone, in competition style: keys A, A, B give ranks 1, 1, 3.
        if (i == 0 || sorted[i]->SortString() != sorted[i - 1]->SortString()) rank = static_cast<int32_t>(i + 1);
        sorted[i]->Rank(rank);
    }
}

void AssignTrails(const std::vector<std::shared_ptr<clsPoints>>& sorted) {
    if (sorted.empty()) return;
    // The leader's lead category and the leader's value in it serve every member's trail.
    const int32_t lead = sorted.front()->LeadCategory();
    const double leadValue = CriterionValue(*sorted.front(), lead);
    // Members share few distinct values: each value's text is made once.
    std::unordered_map<double, std::string> trails;
    for (const auto& p : sorted) {
        const double value = CriterionValue(*p, lead);
        auto known = trails.find(value);
        if (known == trails.end()) known = trails.emplace(value, scoring::MemoryTrail(lead, leadValue, value)).first;
        p->Trail(known->second);
    }
}

}  // namespace

namespace scoring {

std::string MemoryTrail(int32_t criterion, double lead, double value) {
    // Out-of-range criteria and values equal to the leader's give the level mark. Criteria 2, 5
    // and 7 show the gap's size, and 3 and 6 show the difference of the fractions with three
    // decimals and a percent sign.
    if (criterion < 1 || criterion > 9 || value == lead) return kLevel;
    switch (criterion) {
        case 2:
        case 5:
        case 7: return vb::Format(std::fabs(lead - value), "#,##0");
        case 3:
        case 6: return vb::Format(lead - value, "0.000") + "%";
        case 8: return vb::Format(lead - value, "#,000");
        default: return vb::Format(lead - value, "#,##0");
    }
}

}  // namespace scoring

std::shared_ptr<PointsCollection> clsRankings::RankMembers(int32_t WeekID, const GameCollection* Games) {
    // Each call replaces the previous results with a new collection.
    Results_ = std::make_shared<PointsCollection>();
    GameCollection loaded;
    if (!Games) {
        loaded = modData::LoadWeekGames(WeekID, modData::kRealResults);
        // `loaded` lives until the call ends, so Games may point to it while members are scored.
        Games = &loaded;
    }
    auto sorted = ScoreMembers(WeekID, *Games);
    // Best key first; equal keys keep the member table's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->SortString() > b->SortString(); });
    AssignRanks(sorted);
    AssignTrails(sorted);
    for (auto& p : sorted) {
        // The key is read before p is moved into the collection.
        const std::string key = p->Key();
        Results_->Add(std::move(p), key);
    }
    return Results_;
}
