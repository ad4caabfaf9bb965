// The schema script interpreter behind frmNew::CreateSchema.
#include <fstream>

#include "mainwindow/frmNew.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// Source name attached to every error the interpreter raises.
constexpr const char* kSource = "frmNew.CreateSchema";
constexpr const char* kCommentStart = "\\\\";
constexpr const char* kCloseQuery = "closequery";
// Only this exact text switches auto-increment on; "True" or "1" leave it off.
constexpr const char* kTrueAutoIncrement = "-1";
// Update cascade + delete cascade + left join, the same for every relation.
constexpr int32_t kRelationAttributes =
    dao::dbRelationUpdateCascade | dao::dbRelationDeleteCascade | dao::dbRelationLeft;

struct TypeName {
    const char* name;
    int32_t type;
};
// Type names are matched exactly and case-sensitively against this table.
constexpr TypeName kFieldTypes[] = {
    {"dbBoolean", dao::dbBoolean}, {"dbByte", dao::dbByte}, {"dbInteger", dao::dbInteger}, {"dbLong", dao::dbLong},
    {"dbDouble", dao::dbDouble},   {"dbDate", dao::dbDate}, {"dbText", dao::dbText},       {"dbMemo", dao::dbMemo},
};

// 0 for a type name that is not in the table (matched exactly).
int32_t fieldType(const std::string& name) {
    for (const auto& t : kFieldTypes)
        if (name == t.name) return t.type;
    return 0;
}

// Field n of a split line; a line with too few fields fails like an index past
// the end of an array.
const std::string& field(const std::vector<std::string>& fields, size_t n) {
    // For example, the line "opentable" splits into one field, so asking for field 1 throws, and
    // the message joins the fields back into the line.
    if (n >= fields.size())
        throw vb::Error(vb::err::SubscriptOutOfRange, kSource,
                        "Subscript out of range: the line \"" + vb::Join(fields, ":") + "\" has too few fields.");
    return fields[n];
}

// The open table, index or relation of a command that needs one.
template <class T>
const std::shared_ptr<T>& required(const std::shared_ptr<T>& object, const char* what) {
    // For example, "closetable" before any "opentable" throws here instead of dereferencing a null
    // pointer.
    if (!object)
        throw vb::Error(vb::err::ObjectVariableNotSet, kSource,
                        std::string("Object variable or With block variable not set (no open ") + what + ").");
    return object;
}

template <class T>
T& current(const std::shared_ptr<T>& object, const char* what) {
    return *required(object, what);
}

// The text size of a dbText field: required, a whole number from 1 to 255.
int32_t textSize(const std::string& size, const std::string& fieldName) {
    constexpr double kMaxTextSize = 255;
    double n = vb::Val(size);
    // Val reads the leading number, so "50" gives 50. "", "abc" and "0" give 0 and are rejected,
    // and so are "12.5" and "300".
    if (n < 1 || n > kMaxTextSize || n != static_cast<int32_t>(n))
        throw vb::Error(dao::err::InvalidArgument, kSource,
                        "Invalid argument: the text field '" + fieldName + "' needs a size from 1 to 255.");
    return static_cast<int32_t>(n);
}

std::string withoutLineEnd(std::string line) {
    // getline strips only '\n', so lines of a CRLF file still end in '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

void frmNew::RunScript(dao::Database& db) {
    // Binary mode keeps '\r' in the text, which withoutLineEnd then removes itself.
    std::ifstream script(SchemaScript(), std::ios::binary);
    if (!script) throw vb::Error(vb::err::FileNotFound, kSource, "File not found: " + SchemaScript());
    ScriptState state;
    std::string line;
    while (std::getline(script, line)) RunLine(db, state, vb::Trim(withoutLineEnd(line)));
    // A query block still open at the end of the file stores nothing.
}

void frmNew::RunLine(dao::Database& db, ScriptState& state, const std::string& line) {
    // Blank and comment lines are skipped even inside a query block, because this test runs before
    // the query check.
    if (line.empty() || line.starts_with(kCommentStart)) return;
    if (state.inQuery) {
        QueryLine(db, state, line);
        return;
    }
    RunCommand(db, state, vb::Split(line, ":"));
}

void frmNew::QueryLine(dao::Database& db, ScriptState& state, const std::string& line) {
    if (line != kCloseQuery) {
        // Query lines are joined with single spaces; the leading space is trimmed off when the
        // query is stored.
        state.queryText += " " + line;
        return;
    }
    state.inQuery = false;
    db.CreateQueryDef(state.queryName, vb::Trim(state.queryText));
}

void frmNew::RunCommand(dao::Database& db, ScriptState& state, const Fields& fields) {
    const std::string& command = fields[0];
    if (command == "opentable") {
        // A table that was opened but never closed is dropped here without being appended.
        state.table = db.CreateTableDef(field(fields, 1));
    } else if (command == "addtablefield") {
        AddTableField(state, fields);
    } else if (command == "closetable") {
        // state.table is not cleared, so later addtablefield, openindex or closeindex lines still
        // act on this table until the next opentable.
        db.TableDefs.Append(required(state.table, "table"));
    } else if (command == "openindex") {
        OpenIndex(state, fields);
    } else if (command == "addindexfield") {
        AddIndexField(state, fields);
    } else if (command == "closeindex") {
        // The index is appended to the currently open table; state.index stays set after this.
        current(state.table, "table").Indexes.Append(required(state.index, "index"));
    } else if (command == "openrelation") {
        // The fields are the relation name, the table and the foreign table, in that order.
        state.relation = db.CreateRelation(field(fields, 1), field(fields, 2), field(fields, 3), kRelationAttributes);
    } else if (command == "addrelationship") {
        AddRelationship(state, fields);
    } else if (command == "closerelation") {
        db.Relations.Append(required(state.relation, "relation"));
    } else if (command == "openquery") {
        state.inQuery = true;
        state.queryName = field(fields, 1);
        // Clearing the text keeps an earlier query's lines out of this one.
        state.queryText.clear();
    }
}

void frmNew::AddTableField(ScriptState& state, const Fields& fields) {
    dao::TableDef& table = current(state.table, "table");
    // All six parameters must be present, even when empty: "addtablefield:ID:dbLong" throws at
    // field 3.
    const std::string& name = field(fields, 1);
    const std::string& typeName = field(fields, 2);
    const std::string& size = field(fields, 3);
    const std::string& allowZeroLength = field(fields, 4);
    const std::string& autoIncrement = field(fields, 5);
    const std::string& defaultValue = field(fields, 6);

    if (int32_t type = fieldType(typeName)) {
        // The size field is read only for dbText; every other type is created with length 0.
        int32_t textLength = type == dao::dbText ? textSize(size, name) : 0;
        table.Fields.Append(table.CreateField(name, type, textLength));
    }
    // An unknown type added nothing, so this fails with "Item not found".
    dao::Field& added = table.Fields(name);
    // An empty AllowZeroLength leaves the field's own setting unchanged.
    if (!allowZeroLength.empty()) added.AllowZeroLength(vb::CBool(allowZeroLength));
    if (autoIncrement == kTrueAutoIncrement) added.Attributes(added.Attributes() | dao::dbAutoIncrField);
    // The default is always set, so an empty last field sets an empty default.
    added.DefaultValue(defaultValue);
}

void frmNew::OpenIndex(ScriptState& state, const Fields& fields) {
    dao::TableDef& table = current(state.table, "table");
    auto index = table.CreateIndex(field(fields, 1));
    // Primary and Unique go through CBool, so each must be text that CBool accepts.
    index->Primary(vb::CBool(field(fields, 2)));
    index->Unique(vb::CBool(field(fields, 3)));
    state.index = index;
}

void frmNew::AddIndexField(ScriptState& state, const Fields& fields) {
    dao::Index& index = current(state.index, "index");
    index.Fields.Append(index.CreateField(field(fields, 1)));
}

void frmNew::AddRelationship(ScriptState& state, const Fields& fields) {
    dao::Relation& relation = current(state.relation, "relation");
    // Each relationship pairs a field of the relation's table with the foreign field given as the
    // second parameter.
    auto pair = relation.CreateField(field(fields, 1));
    pair->ForeignName(field(fields, 2));
    relation.Fields.Append(pair);
}
