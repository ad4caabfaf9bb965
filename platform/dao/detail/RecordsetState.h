#pragma once
// What a recordset holds: its rows, read completely at open, and its position
// and edit buffer.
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

    // Position: row `pos` is current unless at BOF/EOF or `lost` (after a
    // Delete or a Seek that found nothing).
    size_t pos = 0;
    bool bof = true;
    bool eof = true;
    bool lost = false;
    bool noMatch = false;

    int32_t editMode = dbEditNone;
    std::vector<vb::Variant> buffer;
    std::vector<bool> changed;
    int64_t editRowid = 0;
};

std::shared_ptr<Recordset> OpenTableRecordset(std::shared_ptr<Connection> conn, const std::string& table,
                                              bool readOnly);
std::shared_ptr<Recordset> OpenQueryRecordset(std::shared_ptr<Connection> conn, std::string_view jetSql, int32_t type);

}  // namespace dao::detail
