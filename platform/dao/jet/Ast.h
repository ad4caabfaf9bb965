#pragma once
// The parsed form of a Jet statement.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/jet/JetSql.h"

namespace dao::jet::detail {

struct Expr;
struct SelectStmt;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
    Number,  // text: the literal as written
    String,  // text: the value
    Null,
    Boolean,   // boolValue
    Column,    // qualifier (may be empty), name, oneBracket for [a.b]
    Star,      // * or qualifier.*
    Unary,     // text: "-", "+" or "NOT"; args[0]
    Binary,    // text: the operator in upper case ("&", "+", "AND", "MOD", "<>" ...); args[0], args[1]
    Call,      // text: the function name as written; args
    IsNull,    // args[0] Is [Not] Null
    In,        // args[0] [Not] In (sub | args[1..])
    Between,   // args[0] [Not] Between args[1] And args[2]
    Subquery,  // (SELECT ...) as a value
    // "?", a value given when the statement runs; text: its number among
    // the text's parameters, from 1 in the order written
    Parameter,
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;
    std::string qualifier;
    std::string name;
    bool oneBracket = false;
    bool negated = false;
    bool boolValue = false;
    std::vector<ExprPtr> args;
    std::shared_ptr<SelectStmt> sub;
    size_t begin = 0;  // source span, for error messages
    size_t end = 0;
    size_t depth = 1;  // levels of operators below and including this one
};

struct SelectItem {
    ExprPtr expr;
    std::string alias;  // empty when none was given
};

enum class JoinType { Inner, Left, Right };

struct FromItem {
    enum class Kind { Table, Subquery, Join } kind = Kind::Table;
    std::string table;  // Table
    std::string alias;  // Table or Subquery
    std::shared_ptr<SelectStmt> sub;
    JoinType join = JoinType::Inner;
    std::unique_ptr<FromItem> left, right;
    ExprPtr on;
};
using FromPtr = std::unique_ptr<FromItem>;

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct SelectCore {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromPtr> from;  // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct SelectStmt {
    std::vector<SelectCore> cores;  // joined by UNION
    std::vector<bool> unionAll;     // one per UNION (cores.size() - 1)
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    std::string qualifier;
    std::string column;
    ExprPtr value;
};

struct Statement {
    StatementKind kind = StatementKind::Select;
    std::shared_ptr<SelectStmt> select;  // Select, or the source of INSERT ... SELECT
    FromPtr source;                      // Update, Delete
    std::vector<Assignment> sets;        // Update
    ExprPtr where;                       // Update, Delete
    std::string table;                   // Insert target
    std::vector<std::string> columns;    // Insert column list
    std::vector<ExprPtr> values;         // Insert ... VALUES
    int32_t parameters = 0;              // how many "?" the text holds
};

}  // namespace dao::jet::detail
