#pragma once
// What the scoring classes share: the pool options they read, the one way an
// action statement is run (its own workspace transaction, fail-on-error), the
// criteria lists and the error report. Values written into SQL go through
// platform/dao/SqlLiteral.h.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modBase.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace scoring {

// ---- Pool options ------------------------------------------------------------

// One tblVersion option; a value that cannot be read counts as false, 0 or ""
// (GetPoolSetting has already shown why).
bool PoolFlag(std::string_view column);
int32_t PoolNumber(std::string_view column);
std::string PoolText(std::string_view column);

// The options a points record scores by, read once per record or per run.
struct ScoringRules {
    bool UseRanking = false;
    bool UseSpread = false;
    int32_t TieOption = 0;
    int32_t PushOption = 0;
    std::string WeekStandings;

    static ScoringRules Read();
};

// ---- Criteria lists ------------------------------------------------------------

// A criteria item as the core reads it; for ranking, Number is 0 unless the
// item is active and its number part a whole number.
using Criterion = modBase::TieRule;

// The items of a criteria list in priority order; an empty list is `whenEmpty`.
// An item without a "-" part raises 9, an active item whose number part is no
// number raises 13: the list is corrupt and nothing is ranked by a guess.
std::vector<Criterion> ReadCriteria(std::string_view list, std::string_view whenEmpty);

// ---- Database ------------------------------------------------------------------

using modBase::OpenQuery;
using modBase::Pool;
// Runs one action statement with fail-on-error inside a workspace transaction
// of its own; a failure rolls the transaction back and raises.
void RunAction(const std::string& sql);
// How many statements RunAction has committed in this process.
int64_t CommitCount();

// A field value as a number, Null and Empty reading as 0.
double NumberOf(const vb::Variant& value);
int32_t WholeOf(const vb::Variant& value);

// ---- Errors ----------------------------------------------------------------------

// Any exception as the error it is reported with.
vb::Error AsError(const std::exception& e);
// "Error #", number, ": ", description with the exclamation icon and product title.
void ShowError(const vb::Error& e);

}  // namespace scoring
