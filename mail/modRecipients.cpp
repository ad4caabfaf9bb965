/*
 * Reads the remembered recipient IDs from the pool settings file and matches member IDs against
 * them; SplitIDs turns the stored comma list into items, and both other functions build on it.
 */
#include "mail/modRecipients.h"

#include "core/modBase.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace modRecipients {

std::vector<std::string> SplitIDs(const std::string& list) {
    if (list.empty()) return {};
    return vb::Split(list, ",");
}

std::vector<std::string> RememberedIDs() {
    return SplitIDs(modBase::ReadIniValue(modBase::PoolIni::Settings::Recipients, modBase::PoolIniPath));
}

bool IsSavedRecipient(const std::vector<std::string>& ids, int32_t MemID) {
    bool found = false;
    // Each item goes through vb::Val, so an item whose leading number is 7 matches MemID 7 even
    // with text after the number.
    for (const auto& id : ids)
        if (vb::Val(id) == MemID) found = true;
    return found;
}

}  // namespace modRecipients
