/*
 * Gives the scoring code its pool options, its tie-breaker criteria, parameterised action queries,
 * transaction wrapping and error context. Each option read swallows any exception and falls back
 * to false, 0 or empty text. Each PreparedAction::Run executes in its own transaction on the pool
 * workspace and, once committed, raises a process-wide statement count; StatementCount reports
 * that count, and StatementObserver hears it when set. AsOneTransaction wraps a whole computation
 * in one more transaction and reports its exceptions, and AtMemberAndWeek extends an error's
 * description to name the member and the week.
 */
#include "scoring/ScoringSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace scoring {
namespace {

// A function-local static: the count starts at 0 on first use and is never reset here.
int64_t& Statements() {
    static int64_t statements = 0;
    return statements;
}

dao::Workspace& PoolWorkspace() {
    // A missing workspace raises ObjectVariableNotSet instead of being dereferenced.
    if (!modBase::PoolWorkspace) throw vb::Error(vb::err::ObjectVariableNotSet);
    return *modBase::PoolWorkspace;
}

}  // namespace

// ---- Pool options ------------------------------------------------------------

bool PoolFlag(std::string_view column) {
    try {
        const auto v = modBase::GetPoolSetting(column);
        return !v.IsNull() && !v.IsEmpty() && v.ToBool();
    } catch (const std::exception&) {
        return false;
    }
}

int32_t PoolNumber(std::string_view column) {
    try {
        return WholeOf(modBase::GetPoolSetting(column));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string PoolText(std::string_view column) {
    try {
        return modBase::GetPoolSetting(column).Text();
    } catch (const std::exception&) {
        return {};
    }
}

// Each option falls back on its own, so one unreadable setting does not stop the others from being
// read.
ScoringRules ScoringRules::Read() {
    ScoringRules rules;
    rules.UseRanking = PoolFlag("UseRanking");
    rules.UseSpread = PoolFlag("UseSpread");
    rules.TieOption = PoolNumber("TieOption");
    rules.PushOption = PoolNumber("PushOption");
    rules.WeekStandings = PoolText("WeekStandings");
    return rules;
}

// ---- Criteria lists ------------------------------------------------------------

std::vector<Criterion> ReadCriteria(std::string_view list, std::string_view whenEmpty) {
    // An empty list falls back to whenEmpty.
    auto criteria = modBase::ReadTieRules(list.empty() ? whenEmpty : list, 0);
    for (auto& c : criteria) {
        // Every criterion must come back marked; an unmarked one raises SubscriptOutOfRange, and
        // an active one with non-numeric text raises TypeMismatch.
        if (!c.Marked) throw vb::Error(vb::err::SubscriptOutOfRange);
        c.Number = 0;
        if (c.Active) {
            if (!vb::IsNumeric(c.NumberText)) throw vb::Error(vb::err::TypeMismatch);
            const double number = vb::Val(c.NumberText);
            // "3" gives 3, while "2.5" or "2000000000" fail the whole-and-in-range test and give
            // 0. An inactive criterion keeps the 0 set above.
            c.Number = number == std::floor(number) && std::fabs(number) < 1e9 ? static_cast<int32_t>(number) : 0;
        }
    }
    return criteria;
}

// ---- Database ------------------------------------------------------------------

PreparedAction::PreparedAction(const std::string& jetSql) : query_(Pool().CreateQueryDef(jetSql)) {}

// The query is closed when the action goes out of scope, so RunAction's temporary closes it right
// after its one run.
PreparedAction::~PreparedAction() { query_->Close(); }

// Values bind by position, the first to parameter 0. The SQL text is stored in modBase::SqlText
// before executing, so it is already there if Execute throws; a throw also skips both the commit
// and the count.
void PreparedAction::Run(const std::vector<vb::Variant>& values) {
    for (size_t i = 0; i < values.size(); ++i) query_->Parameters(static_cast<int32_t>(i), values[i]);
    modBase::SqlText = query_->SQL();
    dao::TransactionGuard transaction(PoolWorkspace());
    query_->Execute(dao::dbFailOnError);
    transaction.Commit();
    // The count rises only after a commit, and the observer receives the new total.
    ++Statements();
    if (StatementObserver()) StatementObserver()(Statements());
}

void RunAction(const std::string& jetSql, const std::vector<vb::Variant>& values) {
    PreparedAction(jetSql).Run(values);
}

int64_t StatementCount() { return Statements(); }

std::function<void(int64_t)>& StatementObserver() {
    static std::function<void(int64_t)> observer;
    return observer;
}

// A false result and an exception both return false, but only an exception is passed to
// modBase::ShowError.
bool AsOneTransaction(const std::function<bool()>& computation) {
    try {
        dao::TransactionGuard transaction(PoolWorkspace());
        if (!computation()) return false;  // what it wrote goes with the guard
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

// Null and Empty read as 0 in both of these helpers.
double NumberOf(const vb::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0.0 : value.ToDouble(); }

int32_t WholeOf(const vb::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : value.ToLong(); }

// ---- Errors ----------------------------------------------------------------------

namespace {

// The member's name, or its number when the row cannot give one.
std::string MemberText(int32_t MemID) {
    // imageKey only receives GetMemberName's second output and is then dropped.
    std::string imageKey;
    const std::string name = modBase::GetMemberName(MemID, imageKey);
    return name.empty() ? "member #" + std::to_string(MemID) : name;
}

// The week's number as the week selector shows it (its place in the
// schedule), or its ID when the schedule cannot be read.
std::string WeekText(int32_t WeekID) {
    try {
        // The position is the number of schedule weeks whose IDs go up to this one, so with IDs 5,
        // 6 and 7, week 7 is the third. An empty result, a count of 0 or any exception falls back
        // to the raw ID.
        auto rs = OpenQuery(
            "SELECT COUNT(WeekID) AS WeekNum FROM tblSchedule WHERE WeekID<=" + dao::sql::Integer(WeekID) + ";");
        const int32_t number = rs->Eof() ? 0 : WholeOf(rs->Fields("WeekNum").Value());
        rs->Close();
        if (number > 0) return std::to_string(number);
    } catch (const std::exception&) {}
    return std::to_string(WeekID);
}

}  // namespace

// The number and the source are kept and only the description grows, as in "Overflow (the picks of
// member #12, week 3)".
vb::Error AtMemberAndWeek(const vb::Error& e, int32_t MemID, int32_t WeekID) {
    return vb::Error(e.Number(), e.Source(),
                     e.Description() + " (the picks of " + MemberText(MemID) + ", week " + WeekText(WeekID) + ")");
}

}  // namespace scoring
