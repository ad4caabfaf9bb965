#pragma once
// What the team and member dialogs and screens share when they write to the
// open pool: its workspace for their transactions, and bytes as a column value.
#include <string>

#include "platform/vb/Variant.h"

namespace dao {
class Workspace;
}  // namespace dao

namespace poolwrites {

// The open pool's workspace; error 91 when there is none.
dao::Workspace& Workspace();
// Bytes (a logo bitmap file) as a binary column's value.
vb::Variant BytesValue(const std::string& Bytes);

}  // namespace poolwrites
