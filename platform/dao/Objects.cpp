/*
 * Implements the schema objects and fields. A Field reads and writes through the recordset it
 * belongs to, using its column ordinal; a field with no recordset raises. The collections find
 * names with detail::SameName and check for duplicates before they store the shared pointer.
 * Appending an index checks it against the owning table and, once the table is in a file, creates
 * the index there before keeping it. TableDef and Relation appends hand all the work to the owning
 * Database.
 */
#include "platform/dao/Objects.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/detail/Internal.h"

namespace dao {

Field::Field(std::string name, int32_t type, int32_t size) : name_(std::move(name)), type_(type), size_(size) {}

vb::Variant Field::Value() const {
    // recordset_ is set only for the fields a Recordset builds for its columns, so column
    // definitions made by CreateField raise here.
    if (!recordset_)
        Raise(err::NotSupported, "Operation is not supported for a field that is not part of a recordset.");
    return recordset_->ReadField(ordinal_);
}

void Field::Value(const vb::Variant& value) {
    if (!recordset_)
        Raise(err::NotSupported, "Operation is not supported for a field that is not part of a recordset.");
    recordset_->WriteField(ordinal_, value);
}

// The exact name is tried first, so a field whose own name contains a dot wins over a match on the
// part after the dot.
Field& FieldCollection::operator()(std::string_view name) const {
    for (const auto& f : items_)
        if (detail::SameName(f->Name(), name)) return *f;
    // "tblGames.Date" finds the column "Date" of a query over several tables.
    auto dot = name.rfind('.');
    // Only the text after the last dot is tried, e.g. "q.tblGames.Date" tries "Date". The first
    // field of that name wins.
    if (dot != std::string_view::npos) {
        std::string_view bare = name.substr(dot + 1);
        for (const auto& f : items_)
            if (detail::SameName(f->Name(), bare)) return *f;
    }
    Raise(err::ItemNotFound, "Item not found in this collection: '" + std::string(name) + "'.");
}

Field& FieldCollection::operator()(int32_t index) const {
    if (index < 0 || index >= Count()) Raise(err::ItemNotFound);
    return *items_[static_cast<size_t>(index)];
}

const Field* FieldCollection::Find(std::string_view name) const {
    for (const auto& f : items_)
        if (detail::SameName(f->Name(), name)) return f.get();
    return nullptr;
}

void FieldCollection::Append(std::shared_ptr<Field> field) {
    if (!field) Raise(err::InvalidArgument);
    // A name already present under SameName's comparison raises before anything is stored.
    if (Find(field->Name())) Raise(err::FieldDefinedTwice);
    items_.push_back(std::move(field));
}

std::shared_ptr<Field> Index::CreateField(std::string name) const { return std::make_shared<Field>(std::move(name)); }

void IndexCollection::Append(std::shared_ptr<Index> index) {
    if (!index) Raise(err::InvalidArgument);
    for (const auto& existing : items_)
        if (detail::SameName(existing->Name(), index->Name())) Raise(err::IndexExists);
    if (index->Fields.Count() == 0) Raise(err::NoFields);
    // Every index field must name a field already in the owning table's Fields. Only the name is
    // compared, not type or size.
    for (const auto& f : index->Fields.Items())
        if (!owner_.Fields.Find(f->Name()))
            Raise(err::ItemNotFound, "Item not found in this collection: '" + f->Name() + "'.");
    // A table not yet appended, or whose connection has gone, only keeps the index in memory.
    // Otherwise the index is created in the file first, so a failure there leaves items_
    // unchanged.
    if (auto file = owner_.file_.lock()) detail::CreateIndexIn(*file, owner_.Name(), *index);
    items_.push_back(std::move(index));
}

Index& IndexCollection::operator()(std::string_view name) const {
    for (const auto& i : items_)
        if (detail::SameName(i->Name(), name)) return *i;
    Raise(err::ItemNotFound);
}

TableDef::TableDef(std::string name) : name_(std::move(name)) {}

std::shared_ptr<Field> TableDef::CreateField(std::string name, int32_t type, int32_t size) const {
    return std::make_shared<Field>(std::move(name), type, size);
}

std::shared_ptr<Index> TableDef::CreateIndex(std::string name) const {
    return std::make_shared<dao::Index>(std::move(name));
}

Relation::Relation(std::string name, std::string table, std::string foreignTable, int32_t attributes)
    : name_(std::move(name)),
      table_(std::move(table)),
      foreignTable_(std::move(foreignTable)),
      attributes_(attributes) {}

std::shared_ptr<Field> Relation::CreateField(std::string name) const {
    return std::make_shared<Field>(std::move(name));
}

void TableDefCollection::Append(std::shared_ptr<TableDef> table) {
    if (!table) Raise(err::InvalidArgument);
    // Nothing is stored in this collection. The Database creates the table from the definition.
    owner_.AppendTable(*table);
}

void RelationCollection::Append(std::shared_ptr<Relation> relation) {
    if (!relation) Raise(err::InvalidArgument);
    // Nothing is stored here either. The Database turns the relation into the foreign key.
    owner_.AppendRelation(*relation);
}

}  // namespace dao
