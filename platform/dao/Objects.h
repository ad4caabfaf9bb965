#pragma once
// Fields and the schema objects (TableDef, Index, Relation) with their
// collections. A Field is both a column definition (CreateField) and, inside
// an open recordset, the current record's value (Value(), assignment).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace dao {

class Database;
class Recordset;
class TableDef;
namespace detail {
struct Connection;
}

class Field {
public:
    explicit Field(std::string name, int32_t type = 0, int32_t size = 0);
    // A field stands for a column or a record's value, never a copyable value:
    // `rs.Fields("A") = other.Fields("B")` must go through Value().
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& Name() const { return name_; }
    int32_t Type() const { return type_; }
    void Type(int32_t type) { type_ = type; }
    int32_t Size() const { return size_; }
    void Size(int32_t size) { size_ = size; }
    int32_t Attributes() const { return attributes_; }
    void Attributes(int32_t attributes) { attributes_ = attributes; }
    bool AllowZeroLength() const { return allowZeroLength_; }
    void AllowZeroLength(bool allow) { allowZeroLength_ = allow; }
    bool Required() const { return required_; }
    void Required(bool required) { required_ = required; }
    // The default-value expression as text ("0", "True", "'abc'"); empty = none.
    const std::string& DefaultValue() const { return defaultValue_; }
    void DefaultValue(std::string expression) { defaultValue_ = std::move(expression); }
    // In a relation: the matching field of the foreign (child) table.
    const std::string& ForeignName() const { return foreignName_; }
    void ForeignName(std::string name) { foreignName_ = std::move(name); }

    // In a recordset: the current record's value. Reading at BOF/EOF raises
    // 3021; writing outside AddNew/Edit raises 3020.
    vb::Variant Value() const;
    void Value(const vb::Variant& value);
    Field& operator=(const vb::Variant& value) {
        Value(value);
        return *this;
    }
    operator vb::Variant() const { return Value(); }

private:
    friend class Recordset;
    std::string name_;
    int32_t type_ = 0;
    int32_t size_ = 0;
    int32_t attributes_ = 0;
    bool allowZeroLength_ = false;
    bool required_ = false;
    std::string defaultValue_;
    std::string foreignName_;
    Recordset* recordset_ = nullptr;  // set for the fields of an open recordset
    int32_t ordinal_ = -1;
};

// The Fields collection of a recordset, table, index or relation. Names are
// looked up without regard to case; an unknown name or position raises 3265.
class FieldCollection {
public:
    Field& operator()(std::string_view name) const;
    Field& operator()(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Adds a definition; a second field of the same name raises 3191.
    void Append(std::shared_ptr<Field> field);
    const Field* Find(std::string_view name) const;  // nullptr when absent
    const std::vector<std::shared_ptr<Field>>& Items() const { return items_; }

private:
    friend class Recordset;
    std::vector<std::shared_ptr<Field>> items_;
};

class Index {
public:
    explicit Index(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool Primary() const { return primary_; }
    void Primary(bool primary) { primary_ = primary; }
    bool Unique() const { return unique_ || primary_; }
    void Unique(bool unique) { unique_ = unique; }
    std::shared_ptr<Field> CreateField(std::string name) const;

    FieldCollection Fields;

private:
    std::string name_;
    bool primary_ = false;
    bool unique_ = false;
};

// A table's indexes. Appending to a table that is already in the database
// creates the index there at once (duplicate name 3284, unknown field 3265).
class IndexCollection {
public:
    explicit IndexCollection(TableDef& owner) : owner_(owner) {}
    void Append(std::shared_ptr<Index> index);
    Index& operator()(std::string_view name) const;  // 3265 when absent
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    const std::vector<std::shared_ptr<Index>>& Items() const { return items_; }

private:
    TableDef& owner_;
    std::vector<std::shared_ptr<Index>> items_;
};

class TableDef {
public:
    explicit TableDef(std::string name);
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;

    const std::string& Name() const { return name_; }
    std::shared_ptr<Field> CreateField(std::string name, int32_t type = 0, int32_t size = 0) const;
    std::shared_ptr<Index> CreateIndex(std::string name) const;

    FieldCollection Fields;
    IndexCollection Indexes{*this};

private:
    friend class Database;
    friend class IndexCollection;
    std::string name_;
    std::weak_ptr<detail::Connection> file_;  // set once appended to a database
};

class Relation {
public:
    Relation(std::string name, std::string table, std::string foreignTable, int32_t attributes);
    const std::string& Name() const { return name_; }
    // The referenced (primary) table and the referencing (foreign) table.
    const std::string& Table() const { return table_; }
    void Table(std::string table) { table_ = std::move(table); }
    const std::string& ForeignTable() const { return foreignTable_; }
    void ForeignTable(std::string table) { foreignTable_ = std::move(table); }
    int32_t Attributes() const { return attributes_; }
    void Attributes(int32_t attributes) { attributes_ = attributes; }
    std::shared_ptr<Field> CreateField(std::string name) const;

    FieldCollection Fields;

private:
    std::string name_;
    std::string table_;
    std::string foreignTable_;
    int32_t attributes_ = 0;
};

// Database.TableDefs: Append creates the table (3010 when it exists).
class TableDefCollection {
public:
    explicit TableDefCollection(Database& owner) : owner_(owner) {}
    void Append(std::shared_ptr<TableDef> table);

private:
    Database& owner_;
};

// Database.Relations: Append turns the relation into a foreign key of the
// foreign table (which must still be empty) with the cascades its attributes ask for.
class RelationCollection {
public:
    explicit RelationCollection(Database& owner) : owner_(owner) {}
    void Append(std::shared_ptr<Relation> relation);

private:
    Database& owner_;
};

}  // namespace dao
