#pragma once
// Binds the names of a parsed statement to the schema and writes SQLite SQL.
#include <string>
#include <vector>

#include "platform/dao/jet/Ast.h"
#include "platform/dao/jet/JetSql.h"

namespace dao::jet::detail {

struct Emitted {
    std::string sql;
    std::string sqlOrIgnore;
    std::vector<ResultColumn> columns;
};

// Throws vb::Error: 3061 for names that resolve to nothing (counted as Jet
// counts missing parameters), 3078 unknown table, 3079 ambiguous name, 3085
// unknown function, 3075 wrong argument count, 3073/3128/3127 for statements
// SQLite cannot carry out as written.
Emitted EmitStatement(const Statement& statement, const SchemaInfo& schema);
std::string EmitCriterion(const Expr& criterion, const std::vector<ResultColumn>& columns);

}  // namespace dao::jet::detail
