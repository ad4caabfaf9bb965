#include "platform/dao/jet/Errors.h"

#include <string>

#include "platform/vb/Error.h"

namespace dao::jet::detail {

namespace {

constexpr const char* kSource = "DAO.Database";

[[noreturn]] void Throw(int32_t number, std::string description) {
    throw vb::Error(number, kSource, std::move(description));
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

void ThrowSyntax(std::string_view expression) {
    Throw(jeterr::SyntaxInExpression,
          "Syntax error (missing operator) in query expression " + Quoted(expression) + ".");
}

void ThrowStatement(int32_t number) {
    switch (number) {
        case jeterr::InvalidStatement:
            Throw(number, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
        case jeterr::SyntaxInFrom: Throw(number, "Syntax error in FROM clause.");
        case jeterr::SyntaxInInsert: Throw(number, "Syntax error in INSERT INTO statement.");
        case jeterr::SyntaxInUpdate: Throw(number, "Syntax error in UPDATE statement.");
        default:
            Throw(jeterr::SyntaxInSelect,
                  "The SELECT statement includes a reserved word or an argument name that is misspelled or "
                  "missing, or the punctuation is incorrect.");
    }
}

void ThrowTooFewParameters(int count) {
    Throw(jeterr::TooFewParameters, "Too few parameters. Expected " + std::to_string(count) + ".");
}

void ThrowUnknownTable(std::string_view name) {
    Throw(jeterr::UnknownTable, "The database engine cannot find the input table or query " + Quoted(name) +
                                    ".  Make sure it exists and that its name is spelled correctly.");
}

void ThrowAmbiguous(std::string_view name) {
    Throw(jeterr::AmbiguousField, "The specified field " + Quoted(name) +
                                      " could refer to more than one table listed in the FROM clause of "
                                      "your SQL statement.");
}

void ThrowUndefinedFunction(std::string_view name) {
    Throw(jeterr::UndefinedFunction, "Undefined function " + Quoted(name) + " in expression.");
}

void ThrowWrongArgumentCount(std::string_view expression) {
    Throw(jeterr::WrongArgumentCount,
          "Wrong number of arguments used with function in query expression " + Quoted(expression) + ".");
}

void ThrowNoDeleteTable() {
    Throw(jeterr::NoDeleteTable, "Specify the table containing the records you want to delete.");
}

void ThrowNotUpdatable() { Throw(jeterr::NotUpdatable, "Operation must use an updatable query."); }

void ThrowUnknownInsertField(std::string_view name) {
    Throw(jeterr::UnknownInsertField,
          "The INSERT INTO statement contains the following unknown field name: " + Quoted(name) +
              ".  Make sure you have typed the name correctly, and try the operation again.");
}

void ThrowValueCountMismatch() {
    Throw(jeterr::ValueCountMismatch, "Number of query values and destination fields are not the same.");
}

void ThrowNoInputTable() { Throw(jeterr::NoInputTable, "Query input must contain at least one table or query."); }

void ThrowUnionColumnCount() {
    Throw(jeterr::UnionColumnCount,
          "The number of columns in the two selected tables or queries of a union query do not match.");
}

void ThrowTooComplex() { Throw(jeterr::TooComplex, "Query is too complex."); }

}  // namespace dao::jet::detail
