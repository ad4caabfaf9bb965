/*
 * Ranks the rows of a standings query already ordered best first and gives each one a trail behind
 * the leader. RankRows reads each row's criterion columns and opens a new rank only where an
 * active criterion differs from the row before. It hands each finished row to the caller's write
 * callback before moving to the next. WeekTrail and SeasonTrail turn the leader's value and a
 * row's value in the lead criterion into the trail text.
 */
#include "scoring/StandingsRanking.h"

#include <cmath>

#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"

namespace scoring {
namespace {

constexpr const char* kLevel = "---";

// Column n - 1 of `columns` is read as criterion n, so the caller's column order decides which
// criterion each value stands for; Null and Empty fields read as 0.
std::vector<double> ReadValues(const dao::Recordset& rows, const std::vector<std::string>& columns) {
    std::vector<double> values;
    values.reserve(columns.size());
    for (const auto& column : columns) values.push_back(NumberOf(rows.Fields(column).Value()));
    return values;
}

bool InRange(int32_t criterion, size_t count) { return criterion >= 1 && static_cast<size_t>(criterion) <= count; }

// Compares the stored doubles exactly and skips criteria that are inactive or name no column, so
// rows equal in every active column share a rank.
bool DiffersInActive(const std::vector<double>& a, const std::vector<double>& b,
                     const std::vector<Criterion>& criteria) {
    for (const auto& c : criteria)
        if (c.Active && InRange(c.Number, a.size()) && a[c.Number - 1] != b[c.Number - 1]) return true;
    return false;
}

std::string Percentage(double difference) { return vb::Format(difference, "0.000") + "%"; }

}  // namespace

void RankRows(dao::Recordset& rows, const std::vector<std::string>& columns, const std::vector<Criterion>& criteria,
              const TrailFormat& trail, const std::function<void(const RankedRow&)>& write) {
    const int32_t lead = modBase::LeadTieRule(criteria);
    const bool hasLead = InRange(lead, columns.size());
    std::vector<double> previous(columns.size(), 0.0);
    double leadValue = 0.0;
    int32_t position = 0;
    int32_t rank = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        RankedRow row;
        row.MemID = WholeOf(rows.Fields("MemID").Value());
        row.Values = ReadValues(rows, columns);
        ++position;
        if (position == 1 && hasLead) leadValue = row.Values[lead - 1];
        // Tied rows keep the position where the tie began: values 10, 10, 8 in the only active
        // criterion give ranks 1, 1, 3.
        if (position == 1 || DiffersInActive(row.Values, previous, criteria)) rank = position;
        row.Rank = rank;
        row.Trail = kLevel;
        // When no lead criterion names a column, or the row equals the first row in it, the trail
        // stays at the level mark.
        if (hasLead && row.Values[lead - 1] != leadValue) row.Trail = trail(lead, leadValue, row.Values[lead - 1]);
        write(row);
        previous = row.Values;
    }
}

std::string WeekTrail(int32_t criterion, double lead, double value) {
    // Criteria 2, 5 and 7 show the gap's size without sign, 3 and 6 show it with three decimals
    // and a percent sign, and any other criterion shows the signed gap.
    switch (criterion) {
        case 2:
        case 5:
        case 7: return vb::Format(std::fabs(lead - value), "#,##0");
        case 3:
        case 6: return Percentage(lead - value);
        default: return vb::Format(lead - value, "#,##0");
    }
}

std::string SeasonTrail(int32_t criterion, double lead, double value) {
    switch (criterion) {
        case 2:
        case 5: return vb::Format(std::fabs(lead - value), "#,##0");
        case 3:
        case 6: return Percentage(lead - value);
        // Unlike the week format, criterion 7 keeps two decimals here.
        case 7: return vb::Format(std::fabs(lead - value), "#,##0.00");
        default: return vb::Format(lead - value, "#,##0");
    }
}

}  // namespace scoring
