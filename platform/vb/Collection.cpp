/*
 * Folds Collection keys to upper case for case-insensitive look-ups.
 */
#include "platform/vb/Collection.h"

#include "platform/vb/detail/Utf8.h"

namespace vb::detail {

std::string FoldKey(std::string_view key) { return MapCase(key, UpperOf); }

}  // namespace vb::detail
