#pragma once
// What the scoring classes share: the pool options they read, the one way an
// action statement is run (a nested level of the computation's workspace
// transaction, fail-on-error) and the criteria lists. Values written into SQL
// go through platform/dao/SqlLiteral.h.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modBase.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace dao {
class Database;
class QueryDef;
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
// An action statement on the pool whose values are "?" parameters, translated
// and prepared once and run for every row it writes: a computation that
// writes a row per member prepares one statement per table, not one per
// member, and its statement takes no place among those the screens run again.
// Each Run runs it with fail-on-error inside a workspace transaction level of
// its own (nested in the computation's); a failure rolls that level back and
// raises.
class PreparedAction {
public:
    explicit PreparedAction(const std::string& jetSql);
    ~PreparedAction();
    PreparedAction(const PreparedAction&) = delete;
    PreparedAction& operator=(const PreparedAction&) = delete;

    // The parameters' values in the order of the text's "?".
    void Run(const std::vector<vb::Variant>& values);

private:
    std::shared_ptr<dao::QueryDef> query_;
};

// Runs a statement made for one run (its values given for its "?"), as
// PreparedAction runs each of its rows; its statement is not kept.
void RunAction(const std::string& jetSql, const std::vector<vb::Variant>& values);
// How many statements PreparedAction and RunAction have run in this process.
int64_t StatementCount();
// Called with StatementCount after each statement run, when set (for
// measuring, and for tests that stop a run at a chosen statement).
std::function<void(int64_t)>& StatementObserver();

// Runs a computation that writes standings, forecasts or winnings as one
// workspace transaction: a level nested in the caller's transaction when the
// caller has one open (so the caller's own changes and the computation's
// reach the file together, at the caller's commit), else a transaction of its
// own. `computation` reports its own errors and says whether it completed;
// when it did not, or the commit fails (shown here), nothing it wrote stays
// and the result is false, so a later run starts from the pool as it was.
bool AsOneTransaction(const std::function<bool()>& computation);

// A field value as a number, Null and Empty reading as 0.
double NumberOf(const vb::Variant& value);
int32_t WholeOf(const vb::Variant& value);

// ---- Errors ----------------------------------------------------------------------

// The error a computation met while scoring one member's sheet of one week,
// with its number kept and the member's name and the week's number added to
// its text, so that the one message of the action says where to look.
vb::Error AtMemberAndWeek(const vb::Error& e, int32_t MemID, int32_t WeekID);

}  // namespace scoring
