#pragma once
// Jet SQL on SQLite: the pool's query texts are kept as Jet writes them and
// turned into SQLite SQL here (tokenizer, recursive-descent parser, binder,
// emitter). The emitted SQL runs on SQLite 3.15.2 with the user functions of
// RegisterFunctions, and gives the answers Jet gives: booleans -1/0, real
// division, Jet's `&` and text `+`, case-insensitive text, GROUP BY a constant,
// UPDATE over joins.
//
// A "?" stands for a value given when the statement runs (a parameter): a
// statement run many times with other values is translated and prepared once.
//
// Errors are vb::Error with Jet's numbers and texts:
//   3075  syntax error in a query expression (the description quotes it), or a
//         function called with the wrong number of arguments
//   3061  names that are neither columns nor tables ("Too few parameters.
//         Expected n.", as Jet reports unknown names)
//   3078  a table in FROM that does not exist      3079  an ambiguous name
//   3085  an unknown function                      3067  SELECT * without FROM
//   3141 / 3144 / 3134 / 3131  syntax error in SELECT / UPDATE / INSERT / FROM
//   3129  not a SELECT, INSERT, UPDATE or DELETE statement
//   3073  an UPDATE whose target cannot be told   3128  DELETE over joins
//   3127  INSERT into an unknown field             3346  INSERT value count
//   3307  UNION of selects with different column counts
//   3360  a text nested or chained too deeply to translate
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dao::jet {

// The Jet field types a pool column is declared with.
enum class JetType {
    Unknown,  // an expression whose type the translator does not fix
    Boolean,
    Byte,
    Integer,
    Long,
    Double,
    Date,
    Text,
    Memo,
};

// The Jet type of a column from its declared SQLite type, as the pool's
// tables declare them: BOOLEAN, TINYINT (byte), SMALLINT (integer), INTEGER
// (long), DOUBLE, DATETIME DOUBLE (date), TEXT(n), LONGTEXT (memo).
JetType JetTypeOfDeclaredType(std::string_view declared);

struct ColumnInfo {
    std::string name;
    JetType type = JetType::Unknown;
    bool autoIncrement = false;
};

struct TableInfo {
    std::string name;
    std::vector<ColumnInfo> columns;

    const ColumnInfo* FindColumn(std::string_view column) const;  // case-insensitive
};

// What the translator knows of a database: its tables and their columns with
// their declared Jet types. The DAO layer fills it once per connection (and
// again after the schema changes); names are looked up without regard to case.
class SchemaInfo {
public:
    void AddTable(TableInfo table);  // replaces a table of the same name
    const TableInfo* FindTable(std::string_view table) const;
    const std::vector<TableInfo>& Tables() const { return tables_; }

    // Changes whenever a table is added, so cached translations made against
    // another schema are not reused.
    uint64_t Fingerprint() const { return fingerprint_; }

private:
    std::vector<TableInfo> tables_;
    uint64_t fingerprint_ = 0;
};

enum class StatementKind { Select, Insert, Update, Delete };

// One column of a SELECT's result: its name as DAO shows it and its Jet type
// where it is known (a table column, Min/Max of a date, a Format text ...), so
// that Fields("StartDate") comes back as a Date and not as a bare Double.
struct ResultColumn {
    std::string name;
    JetType type = JetType::Unknown;
};

struct Translation {
    StatementKind kind = StatementKind::Select;
    bool isSelect = true;

    // The SQLite statement: always exactly one, so it is atomic by itself. An
    // UPDATE over joined tables (which SQLite 3.15 cannot say directly) comes
    // out as one UPDATE of the target table whose values are read by a
    // correlated sub-select over the same joins.
    std::string sql;
    // The same statement passing over rows it cannot change (UPDATE OR IGNORE,
    // INSERT OR IGNORE): what Execute runs without the fail-on-error option.
    // Equal to sql for SELECT and DELETE.
    std::string sqlOrIgnore;

    // SELECT only: the result columns in order.
    std::vector<ResultColumn> columns;

    // How many values the text leaves to be given: each "?" of the Jet text
    // is a parameter, written ?1, ?2 ... in the order of the Jet text.
    int32_t parameters = 0;
};

// Translates one Jet statement. Results are cached by the exact Jet text (and
// the schema's fingerprint), so a catalogue text is parsed once per run; the
// cache is safe to use from several threads. Throws vb::Error as listed above.
Translation Translate(std::string_view jetSql, const SchemaInfo& schema);

// A FindFirst criterion such as "TeamID = 12", over the columns of an open
// recordset: the equivalent SQLite expression, with each column reference
// emitted as [name] so the caller can evaluate it with
// "SELECT <expression> FROM (SELECT ? AS [col1], ? AS [col2] ...)".
std::string TranslateCriterion(std::string_view jetCriterion, const std::vector<ResultColumn>& columns);

// Raises 3061 ("Too few parameters. Expected n.") for a text with
// parameters: what runs a text without values for them.
void RefuseParameters(const Translation& translation);

// Drops every cached translation (tests; a schema rebuilt under the same name).
void ClearTranslationCache();

// Registers the functions the emitted SQL calls (jet_cat, jet_add, jet_div,
// jet_int, jet_format, jet_str, jet_chr, jet_hour, jet_minute, jet_timevalue,
// jet_idiv, jet_mod, jet_yesno) on one connection. Call it right after opening, before
// any translated statement runs. Throws vb::Error (3000-range) on failure.
void RegisterFunctions(sqlite3* db);

// A user function that fails (Division by zero, Type mismatch, a Chr code out
// of range ...) fails its statement with the message "jet error <n>: <text>";
// this reads the run-time error number and text back from SQLite's message.
bool ParseFunctionError(std::string_view message, int32_t& number, std::string& description);

}  // namespace dao::jet
