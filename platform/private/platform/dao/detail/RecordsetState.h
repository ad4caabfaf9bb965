#pragma once
// What a recordset holds: its rows, its position and its edit buffer.
//
// A query recordset reads every row when it opens. A table recordset reads its
// rows lazily, a window at a time in the order of its current index: `rows`
// holds consecutive rows of that order, and `windowAtFirst` / `windowAtLast`
// tell whether the window reaches the table's first / last row. Moving past
// either end of the window reads the next stretch by key, after the last row
// or before the first one ("keyset" reading), so each read is one short
// statement that holds no lock once it returns.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/Constants.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/detail/Internal.h"

namespace dao::detail {

struct RsColumn {
    std::string name;
    std::string table;  // the table the column comes from, when known
    JetType type = JetType::Unknown;
    bool autoIncrement = false;
    std::optional<vb::Variant> defaultValue;
};

struct RecordsetState {
    std::shared_ptr<Connection> conn;
    int32_t type = dbOpenDynaset;
    bool readOnly = true;
    bool closed = false;

    std::string table;  // table recordsets: the table's stored name
    std::optional<IndexInfo> index;
    std::string indexName;

    std::vector<RsColumn> columns;
    std::vector<std::vector<vb::Variant>> rows;
    std::vector<int64_t> rowids;  // table recordsets

    // Table recordsets: the order (index columns, then the row id) and the window.
    std::vector<std::string> orderColumns;
    std::vector<size_t> orderOrdinals;  // positions of orderColumns in `columns`
    bool windowAtFirst = true;
    bool windowAtLast = true;
    size_t nextFetch = 0;  // rows the next extension of the window reads

    // Position: row `pos` of the window is current unless at BOF/EOF or
    // `lost` (after a Delete or a Seek that found nothing).
    size_t pos = 0;
    bool bof = true;
    bool eof = true;
    bool lost = false;
    bool noMatch = false;

    int32_t editMode = dbEditNone;
    std::vector<vb::Variant> buffer;
    std::vector<bool> changed;
    int64_t editRowid = 0;

    // The last Seek's statement, kept prepared for the next Seek of the same
    // form; it is reset after each use, so it holds no lock between calls.
    std::string seekSql;
    std::unique_ptr<Statement> seekStatement;
};

std::shared_ptr<Recordset> OpenTableRecordset(std::shared_ptr<Connection> conn, const std::string& table,
                                              bool readOnly);
// A Jet SELECT translated for the connection; an action query raises 3219.
jet::Translation TranslateSelect(Connection& conn, std::string_view jetSql);
// The columns of a translated SELECT's prepared statement: names and Jet
// types as the translation gives them, else as the engine declares them.
std::vector<RsColumn> QueryColumns(sqlite3_stmt* st, const jet::Translation& t);
std::shared_ptr<Recordset> OpenQueryRecordset(std::shared_ptr<Connection> conn, std::string_view jetSql, int32_t type);

}  // namespace dao::detail
