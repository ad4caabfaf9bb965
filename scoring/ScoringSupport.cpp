#include "scoring/ScoringSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace scoring {
namespace {

constexpr const char* kSource = "Tallykeep";

int64_t& Commits() {
    static int64_t commits = 0;
    return commits;
}

// Rolls back unless committed, so a failed statement leaves nothing behind.
class OwnTransaction {
public:
    explicit OwnTransaction(dao::Workspace& ws) : ws_(ws) { ws_.BeginTrans(); }
    ~OwnTransaction() {
        if (committed_) return;
        try {
            ws_.Rollback();
        } catch (...) {
            // The failure being reported is the statement's, not the rollback's.
        }
    }
    OwnTransaction(const OwnTransaction&) = delete;
    OwnTransaction& operator=(const OwnTransaction&) = delete;
    void Commit() {
        ws_.CommitTrans();
        committed_ = true;
    }

private:
    dao::Workspace& ws_;
    bool committed_ = false;
};

dao::Workspace& PoolWorkspace() {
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
    auto criteria = modBase::ReadTieRules(list.empty() ? whenEmpty : list, 0);
    for (auto& c : criteria) {
        if (!c.Marked) throw vb::Error(vb::err::SubscriptOutOfRange);
        c.Number = 0;
        if (c.Active) {
            if (!vb::IsNumeric(c.NumberText)) throw vb::Error(vb::err::TypeMismatch);
            const double number = vb::Val(c.NumberText);
            c.Number = number == std::floor(number) && std::fabs(number) < 1e9 ? static_cast<int32_t>(number) : 0;
        }
    }
    return criteria;
}

// ---- Database ------------------------------------------------------------------

void RunAction(const std::string& sql) {
    auto& db = Pool();
    modBase::SqlText = sql;
    OwnTransaction transaction(PoolWorkspace());
    db.Execute(sql, dao::dbFailOnError);
    transaction.Commit();
    ++Commits();
}

int64_t CommitCount() { return Commits(); }

double NumberOf(const vb::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0.0 : value.ToDouble(); }

int32_t WholeOf(const vb::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : value.ToLong(); }

// ---- Errors ----------------------------------------------------------------------

vb::Error AsError(const std::exception& e) {
    if (const auto* error = dynamic_cast<const vb::Error*>(&e)) return *error;
    return vb::Error(dao::err::Reserved, kSource, e.what());
}

void ShowError(const vb::Error& e) {
    modFile::ShowMessage(vb::ErrorMessage(e), modFile::vbExclamation, modFile::ProductTitle);
}

}  // namespace scoring
