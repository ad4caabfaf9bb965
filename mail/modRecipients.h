#pragma once
// What the mail dialog and the recipient picker share: the members who can
// receive mail, and the remembered list of member IDs.
#include <cstdint>
#include <string>
#include <vector>

namespace modRecipients {

// Every member with an address, by name.
inline constexpr const char* kRecipientQuery =
    "SELECT MemID, Member, Security, Mail FROM tblMembers WHERE Mail <> '' ORDER BY Member";

// The remembered IDs of the pool settings file's [Settings] Recipients (the
// list as stored, split at ","); no items when the value is empty.
std::vector<std::string> RememberedIDs();

// Any item, read with the leading-number rule, equals MemID.
bool IsSavedRecipient(const std::vector<std::string>& ids, int32_t MemID);

// The items of a comma list ("" has none).
std::vector<std::string> SplitIDs(const std::string& list);

}  // namespace modRecipients
