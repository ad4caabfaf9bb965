#include "platform/dao/QueryDef.h"

#include <utility>

#include "platform/dao/Constants.h"
#include "platform/dao/detail/Internal.h"
#include "platform/vb/Error.h"

namespace dao {

namespace {

// Resets the statement when the run ends however it ends, so that it holds
// no lock between two runs and its values are not read again.
class ResetAfterRun {
public:
    explicit ResetAfterRun(detail::Statement& statement) : statement_(statement) {}
    ~ResetAfterRun() { statement_.Reset(); }
    ResetAfterRun(const ResetAfterRun&) = delete;
    ResetAfterRun& operator=(const ResetAfterRun&) = delete;

private:
    detail::Statement& statement_;
};

}  // namespace

QueryDef::QueryDef(std::shared_ptr<detail::Connection> connection, std::string sql, jet::Translation translation)
    : connection_(std::move(connection)),
      sql_(std::move(sql)),
      translation_(std::move(translation)),
      values_(static_cast<size_t>(translation_.parameters)) {}

QueryDef::~QueryDef() { Close(); }

const vb::Variant& QueryDef::Parameters(int32_t index) const {
    if (index < 0 || index >= ParameterCount()) Raise(err::ItemNotFound);
    return values_[static_cast<size_t>(index)];
}

void QueryDef::Parameters(int32_t index, vb::Variant value) {
    if (index < 0 || index >= ParameterCount()) Raise(err::ItemNotFound);
    values_[static_cast<size_t>(index)] = std::move(value);
}

detail::Statement& QueryDef::StatementFor(bool failOnError) {
    if (!statement_ || failsOnError_ != failOnError) {
        statement_.reset();
        const std::string& sql = failOnError ? translation_.sql : translation_.sqlOrIgnore;
        statement_ = std::make_unique<detail::Statement>(connection_->db, sql, detail::Statement::Reuse::Once);
        failsOnError_ = failOnError;
    }
    return *statement_;
}

void QueryDef::Execute(int32_t options) {
    const detail::ChangeUnderWay change;
    if (!connection_) Raise(err::ObjectInvalid);
    const bool failOnError = (options & dbFailOnError) != 0;
    recordsAffected_ = 0;
    connection_->JoinWorkspaceTransaction();
    detail::Statement& st = StatementFor(failOnError);
    const ResetAfterRun reset(st);
    for (size_t i = 0; i < values_.size(); ++i) detail::BindValue(st.get(), static_cast<int>(i) + 1, values_[i]);
    try {
        // One SQLite statement is atomic: on an error nothing of it stays.
        st.Run();
    } catch (const vb::Error& e) {
        if (failOnError || !detail::IsRowFailure(e.Number())) throw;
        return;
    }
    recordsAffected_ = sqlite3_changes(connection_->db);
}

void QueryDef::Close() {
    // The statement goes before the connection it was prepared on.
    statement_.reset();
    connection_.reset();
}

}  // namespace dao
