#pragma once
// A temporary query: an action statement of Jet text whose values are "?"
// parameters, translated and prepared once and run again with new values,
// as a computation that writes one row per member runs the same UPDATE for
// each of them. Its statement is its own: it takes no place among the
// statements the file keeps for reuse, and it is finalised when the query
// is closed or goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/jet/JetSql.h"
#include "platform/vb/Variant.h"

namespace dao {

namespace detail {
struct Connection;
class Statement;
}  // namespace detail

class QueryDef {
public:
    // Made by Database::CreateQueryDef(sql).
    QueryDef(std::shared_ptr<detail::Connection> connection, std::string sql, jet::Translation translation);
    ~QueryDef();
    QueryDef(const QueryDef&) = delete;
    QueryDef& operator=(const QueryDef&) = delete;

    // The Jet text as given.
    const std::string& SQL() const { return sql_; }
    // How many parameters the text has.
    int32_t ParameterCount() const { return static_cast<int32_t>(values_.size()); }
    // The value of parameter `index` (0: the text's first "?") for the next
    // Execute; every parameter is Null until set. Another index raises 3265.
    const vb::Variant& Parameters(int32_t index) const;
    void Parameters(int32_t index, vb::Variant value);

    // Runs the statement with the parameters' values, as Database::Execute
    // runs a text (dbFailOnError, rows passed over without it).
    void Execute(int32_t options = 0);
    // Rows changed by the last Execute.
    int32_t RecordsAffected() const { return recordsAffected_; }

    // Finalises the statement and lets the file go; anything but Close
    // afterwards raises 3420.
    void Close();

private:
    detail::Statement& StatementFor(bool failOnError);

    std::shared_ptr<detail::Connection> connection_;
    std::string sql_;
    jet::Translation translation_;
    std::vector<vb::Variant> values_;
    // Prepared at the first Execute, for the fail-on-error form or the other.
    std::unique_ptr<detail::Statement> statement_;
    bool failsOnError_ = false;
    int32_t recordsAffected_ = 0;
};

}  // namespace dao
