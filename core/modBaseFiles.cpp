// Temporary files, file and folder tests, rectangles.
#include "core/modBase.h"
#include "platform/shell/Folders.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

constexpr int32_t kTempPathBufferSize = 512;
constexpr std::string_view kTempFilePrefix = "pkw";

}  // namespace

std::string NewTempFileName() {
    std::string folder;
    const int32_t length = shell::GetTempPathA(kTempPathBufferSize, folder);
    // Zero means failure, and a length of 512 or more means the path did not fit; either gives an
    // empty name.
    if (length <= 0 || length >= kTempPathBufferSize) return {};
    std::string name;
    // Unique number 0 lets the call pick a unique name and create the file; a result of 0 is
    // failure and gives an empty name.
    if (shell::GetTempFileNameA(folder, kTempFilePrefix, 0, name) == 0) return {};
    return vb::Trim(name);
}

bool FileExists(const std::string& Path) { return shell::FileReadable(Path); }

bool FolderExists(const std::string& Path) { return shell::EntryExists(Path); }

RECT MakeRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) { return RECT{Left, Top, Right, Bottom}; }

}  // namespace modBase
