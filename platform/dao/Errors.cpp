/*
 * Gives the engine's error numbers their standard texts and raises them as vb::Error. Raise
 * registers the whole text table through RegisterErrorTexts before it looks up a text, so any
 * caller can raise with only a number, at any time, without registering anything first. A
 * description the caller passes is kept as given, and the table's text is used only when that
 * description is empty.
 */
#include "platform/dao/Errors.h"

#include <mutex>
#include <utility>

#include "platform/dao/detail/Sqlite.h"
#include "platform/vb/Error.h"

namespace dao {

namespace {

// The source name that every vb::Error thrown by Raise carries, beside its number and description.
constexpr const char* kSource = "DAO";

// One entry of the text table: an engine error number and its fixed message, a string literal that
// lives for the whole run.
struct ErrorText {
    int32_t number;
    const char* text;
};

// The engine's standard texts (wording ours, numbers the engine's).
constexpr ErrorText kTexts[] = {
    {err::Reserved, "Reserved error; there is no message for this error."},
    {err::InvalidArgument, "Invalid argument."},
    {err::TooManyTransactions, "Could not start transaction; too many transactions already nested."},
    {err::TableExists, "Table already exists."},
    {err::ObjectNotFound,
     "The database engine could not find the object.  Make sure the object exists and that "
     "you spell its name and the path name correctly."},
    {err::ObjectExists, "Object already exists."},
    {err::NoCurrentIndex, "Operation invalid without a current index."},
    {err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
    {err::NoCurrentRecord, "No current record."},
    {err::DuplicateKey,
     "The changes you requested to the table were not successful because they would create "
     "duplicate values in the index, primary key, or relationship.  Change the data in the "
     "field or fields that contain duplicate data, remove the index, or redefine the index to "
     "permit duplicate entries and try again."},
    {err::FileNotFound, "Could not find file."},
    {err::ReadOnly, "Cannot update.  Database or object is read-only."},
    {err::NoPermission, "You do not have the necessary permissions to use this object."},
    {err::NoTransaction, "You tried to commit or rollback a transaction without first beginning a transaction."},
    {err::DiskError, "Disk or network error."},
    {err::InvalidPath, "Not a valid path."},
    {err::FileInUse, "Could not use the file; file already in use."},
    {err::DatabaseCorrupt,
     "Cannot open database.  It may not be a database that your application recognizes, or "
     "the file may be corrupt."},
    {err::FileLocked,
     "The database engine cannot open or write to the file.  It is already opened exclusively "
     "by another user, or you need permission to view and write its data."},
    {err::TooFewParameters, "Too few parameters. Expected 1."},
    {err::CannotExecuteSelect, "Cannot execute a select query."},
    {err::SyntaxError, "Syntax error (missing operator) in query expression."},
    {err::InputTableNotFound, "The database engine cannot find the input table or query."},
    {err::AmbiguousField, "The specified field could refer to more than one table listed in the FROM clause."},
    {err::UndefinedFunction, "Undefined function in expression."},
    {err::NoDeleteTable, "Specify the table containing the records you want to delete."},
    {err::InvalidStatement, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
    {err::SyntaxErrorFrom, "Syntax error in FROM clause."},
    {err::SyntaxErrorInsert, "Syntax error in INSERT INTO statement."},
    {err::SyntaxErrorSelect,
     "The SELECT statement includes a reserved word or an argument name that is "
     "misspelled or missing, or the punctuation is incorrect."},
    {err::SyntaxErrorUpdate, "Syntax error in UPDATE statement."},
    {err::FieldTooSmall,
     "The field is too small to accept the amount of data you attempted to add.  Try "
     "inserting or pasting less data."},
    {err::FieldNotUpdatable, "Field cannot be updated."},
    {err::RecordDeleted, "Record is deleted."},
    {err::FieldDefinedTwice, "Cannot define field more than once."},
    {err::RelatedRecordRequired, "You cannot add or change a record because a related record is required."},
    {err::DatabaseExists, "Database already exists."},
    {err::TableInUse,
     "The database engine could not lock the table because it is already in use by another "
     "person or process."},
    {err::InvalidOperation, "Invalid operation."},
    {err::NotSupported, "Operation is not supported for this type of object."},
    {err::CurrentlyLocked, "Could not update; currently locked by another user."},
    {err::NoFields, "No field defined--cannot append TableDef or Index."},
    {err::ItemNotFound, "Item not found in this collection."},
    {err::IndexExists, "Index already exists."},
    {err::NullNotAllowed,
     "The field cannot contain a Null value because the Required property for this field is "
     "set to True.  Enter a value in this field."},
    {err::ZeroLengthNotAllowed, "Field cannot be a zero-length string."},
    {err::ValidationRule, "One or more values are prohibited by the validation rule set for the field."},
    {err::NumericOverflow, "Numeric field overflow."},
    {err::UnrecognizedFormat, "Unrecognized database format."},
    {err::AlreadyOpened,
     "You attempted to open a database that is already opened exclusively by another user, or "
     "the database could not be locked."},
    {err::ObjectInvalid, "Object invalid or no longer set."},
    {err::DataTypeConversion, "Data type conversion error."},
    {err::NotAnIndex, "Not an index in this table."},
};

}  // namespace

// Hands every entry of kTexts to vb::RegisterErrorText once per process. With std::call_once,
// later calls do nothing, and a call that races the first from another thread waits until the
// first has finished. Raise calls this first, so the texts are in place before its first lookup. A
// caller that reads vb::ErrorText without raising must call it itself.
void RegisterErrorTexts() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& e : kTexts) vb::RegisterErrorText(e.number, e.text);
    });
}

// Never returns: every path ends in the throw, which lets callers such as QueryRow::Ordinal end a
// function with it and no return. For example, Raise(err::ItemNotFound) with no description throws
// "Item not found in this collection.". Database::NewPassword's Raise(3031, "Not a valid
// password.") keeps its own text, although 3031 has no entry in kTexts.
void Raise(int32_t number, std::string description) {
    RegisterErrorTexts();
    // An empty description is the default for callers that give only a number, and it takes the
    // registered text. A number with no entry gets whatever vb::ErrorText returns for it.
    if (description.empty()) description = vb::ErrorText(number);
    // The description is moved into the error, since it is not used again after the throw.
    throw vb::Error(number, kSource, std::move(description));
}

}  // namespace dao
