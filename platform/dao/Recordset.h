#pragma once
// A recordset. No statement or read lock outlives a call: a dynaset or
// snapshot of SQL text reads every row when it opens; a table recordset
// (dbOpenTable) reads its rows as it moves, a window at a time, each read one
// short statement. Writes go straight to the table by row id.
//
// Table recordsets read the table in key (stored) order, or in the order of
// the index set with Index(); Seek looks up a key of that index through the
// index itself, and moves after it go on in that order. Opening a large table
// to seek in it reads one row, not the table. Dynasets and snapshots of SQL
// text are read-only here.
//
// EOF and BOF are spelled Eof() and Bof(): EOF is a macro of the C library.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Objects.h"
#include "platform/vb/Variant.h"

namespace dao {

namespace detail {
struct RecordsetState;
}

class Recordset {
public:
    explicit Recordset(std::unique_ptr<detail::RecordsetState> state);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Fields("Name") and Fields(0): the current record's values.
    FieldCollection Fields;

    int32_t Type() const;  // dbOpenTable, dbOpenDynaset or dbOpenSnapshot

    bool Eof() const;
    bool Bof() const;
    // The number of rows: those read at open for SQL text, the table's rows
    // for a table recordset.
    int32_t RecordCount() const;
    // 3021 when the recordset is empty, and for MoveNext at EOF / MovePrevious at BOF.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Table recordsets: the current index by name ("PrimaryKey", "NameKey").
    // Unknown name 3265; on a dynaset 3251.
    const std::string& Index() const;
    void Index(std::string_view name);
    // Seek "=" (or "<", "<=", ">=", ">") the keys in the index's field order.
    // Text keys compare without regard to case. No row: NoMatch() and no
    // current record. Without a current index 3019; on a dynaset 3251.
    void Seek(std::string_view comparison, const std::vector<vb::Variant>& keys);
    template <class... Keys>
    void Seek(std::string_view comparison, const Keys&... keys) {
        Seek(comparison, std::vector<vb::Variant>{vb::Variant(keys)...});
    }
    bool NoMatch() const;
    // A criterion such as "TeamID = 12", searched from the first row.
    void FindFirst(std::string_view criteria);
    void FindNext(std::string_view criteria);

    // Editing (table recordsets not opened read-only, else 3027).
    // AddNew reserves the new row's auto-number at once, so the identity is
    // readable before Update; it holds the file's write lock until Update or
    // CancelUpdate. Update without AddNew/Edit raises 3020; a failed Update
    // leaves the edit cancelled and nothing written.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    int32_t EditMode() const;  // dbEditNone, dbEditInProgress, dbEditAdd
    // Deletes the current record; afterwards there is no current record until a move.
    void Delete();
    void Close();

private:
    friend class Field;
    vb::Variant ReadField(int32_t ordinal) const;
    void WriteField(int32_t ordinal, const vb::Variant& value);
    std::unique_ptr<detail::RecordsetState> s_;
};

}  // namespace dao
