#include "screens/MemberLinks.h"

#include "core/modFile.h"

namespace memberlinks {

namespace {
constexpr const char* kNotAvailable = "This function is not available yet.";
}  // namespace

// Both join here once the password dialog and the member import are in the
// program; until then they say so and change nothing.
bool ChangePassword(int32_t) {
    modFile::ShowMessage(kNotAvailable, modFile::vbInformation, modFile::ProductTitle);
    return false;
}

bool ImportMembersFromDB(const std::string&) {
    modFile::ShowMessage(kNotAvailable, modFile::vbInformation, modFile::ProductTitle);
    return false;
}

}  // namespace memberlinks
