#pragma once
// The two member actions whose dialogs and routines live in other parts of
// the program: changing a member's password and importing the members of
// another pool file. The Members screen calls them only through these.
#include <cstdint>
#include <string>

namespace memberlinks {

// Shows the password dialog for the member; true when the password was changed.
bool ChangePassword(int32_t MemID);
// Imports the members of another pool file into the open pool; true when done.
bool ImportMembersFromDB(const std::string& SourceFile);

}  // namespace memberlinks
