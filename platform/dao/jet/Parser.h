#pragma once
// Recursive-descent parser for the Jet SQL the pool uses: SELECT with joins,
// sub-selects, GROUP BY, HAVING, UNION and ORDER BY; UPDATE (also over joins);
// DELETE [DISTINCTROW] [fields] FROM; INSERT INTO ... SELECT | VALUES; and a
// lone expression (a FindFirst criterion).
#include <string_view>

#include "platform/dao/jet/Ast.h"

namespace dao::jet::detail {

// Throws vb::Error: 3075 for an error inside an expression (quoting it), else
// the statement's own syntax error (3141 SELECT, 3144 UPDATE, 3134 INSERT,
// 3131 FROM clause, 3129 not a statement).
Statement ParseStatement(std::string_view sql);
ExprPtr ParseExpression(std::string_view sql);

}  // namespace dao::jet::detail
