#pragma once
// What the team and member dialogs and screens share when they write to the
// open pool: one row written in its own transaction, and bytes as a column value.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vb/Variant.h"

namespace dao {
class Recordset;
}  // namespace dao

namespace poolwrites {

// Bytes (a logo bitmap file) as a binary column's value.
vb::Variant BytesValue(const std::string& Bytes);

// Writes one row of a table keyed by an identity column in a transaction of
// its own: the row of that ID edited, or a new row added when the ID is 0.
// SetFields fills the row (its identity is readable there); AfterRow, when
// given, writes what belongs with the row (a new row's per-week rows) in the
// same transaction. False, nothing written, when the row to edit has gone;
// an error in either leaves the pool as it was.
bool WriteRow(const std::string& Table, int32_t ID, const std::function<void(dao::Recordset&)>& SetFields,
              const std::function<void()>& AfterRow = {});

}  // namespace poolwrites
