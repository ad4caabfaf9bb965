/*
 * Turns each failure the translator detects into a vb::Error with the source "DAO.Database", the
 * engine's number from err and its fixed English text. Every function here throws and none
 * returns, so callers may treat a call as the end of their path.
 */
#include "platform/dao/jet/Errors.h"

#include <string>

#include "platform/vb/Error.h"

namespace dao::jet::detail {

namespace {

constexpr const char* kSource = "DAO.Database";

// Throw is [[noreturn]], so the switch cases below need no break and cannot fall through.
[[noreturn]] void Throw(int32_t number, std::string description) {
    throw vb::Error(number, kSource, std::move(description));
}

// Wraps the text in single quotes as given, so abc becomes 'abc'.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

void ThrowSyntax(std::string_view expression) {
    Throw(err::SyntaxError, "Syntax error (missing operator) in query expression " + Quoted(expression) + ".");
}

// A number not listed here, including err::SyntaxErrorSelect itself, takes the default case and is
// thrown as err::SyntaxErrorSelect with the SELECT text, whatever number was passed.
void ThrowStatement(int32_t number) {
    switch (number) {
        case err::InvalidStatement:
            Throw(number, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
        case err::SyntaxErrorFrom: Throw(number, "Syntax error in FROM clause.");
        case err::SyntaxErrorInsert: Throw(number, "Syntax error in INSERT INTO statement.");
        case err::SyntaxErrorUpdate: Throw(number, "Syntax error in UPDATE statement.");
        default:
            Throw(err::SyntaxErrorSelect,
                  "The SELECT statement includes a reserved word or an argument name that is misspelled or "
                  "missing, or the punctuation is incorrect.");
    }
}

// The count is printed in decimal, so 2 gives "Too few parameters. Expected 2.".
void ThrowTooFewParameters(int count) {
    Throw(err::TooFewParameters, "Too few parameters. Expected " + std::to_string(count) + ".");
}

void ThrowUnknownTable(std::string_view name) {
    Throw(err::InputTableNotFound, "The database engine cannot find the input table or query " + Quoted(name) +
                                       ".  Make sure it exists and that its name is spelled correctly.");
}

void ThrowAmbiguous(std::string_view name) {
    Throw(err::AmbiguousField, "The specified field " + Quoted(name) +
                                   " could refer to more than one table listed in the FROM clause of "
                                   "your SQL statement.");
}

void ThrowUndefinedFunction(std::string_view name) {
    Throw(err::UndefinedFunction, "Undefined function " + Quoted(name) + " in expression.");
}

// Uses the same number as ThrowSyntax, err::SyntaxError; only the text tells the two errors apart.
void ThrowWrongArgumentCount(std::string_view expression) {
    Throw(err::SyntaxError,
          "Wrong number of arguments used with function in query expression " + Quoted(expression) + ".");
}

void ThrowNoDeleteTable() { Throw(err::NoDeleteTable, "Specify the table containing the records you want to delete."); }

void ThrowNotUpdatable() { Throw(err::NotUpdatable, "Operation must use an updatable query."); }

void ThrowUnknownInsertField(std::string_view name) {
    Throw(err::UnknownInsertField,
          "The INSERT INTO statement contains the following unknown field name: " + Quoted(name) +
              ".  Make sure you have typed the name correctly, and try the operation again.");
}

void ThrowValueCountMismatch() {
    Throw(err::ValueCountMismatch, "Number of query values and destination fields are not the same.");
}

void ThrowNoInputTable() { Throw(err::NoInputTable, "Query input must contain at least one table or query."); }

// Raised when the two sides of a union query yield different numbers of columns.
void ThrowUnionColumnCount() {
    Throw(err::UnionColumnCount,
          "The number of columns in the two selected tables or queries of a union query do not match.");
}

void ThrowTooComplex() { Throw(err::TooComplex, "Query is too complex."); }

}  // namespace dao::jet::detail
