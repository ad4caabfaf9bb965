#pragma once
// Why a file could not be written, told the same way by every path that
// writes one (a copy, a file built beside its target, the database engine):
// a full disk, a file or folder that may not be written, a link or a folder
// at the name.
#include <cstdint>
#include <string>

namespace vb {

enum class WriteCause {
    Other,      // none of those below: the layer's own error stands
    DiskFull,   // ENOSPC, EDQUOT
    NoWriting,  // EACCES, EROFS, EPERM: read-only, or another account's
    Link,       // ELOOP: a symbolic link at a name never written through
    Folder,     // EISDIR: a folder at the name, which a file never replaces
};

WriteCause WriteCauseOf(int systemError);

// The number a write that failed for the cause is raised with: a full disk's
// own, otherwise the number the writing layer gives a refusal.
int32_t WriteFailureNumber(WriteCause cause, int32_t refused);

// The one message for the cause, naming File (a path through a file build's
// private folder names the file it is being built for) and saying what to
// do; empty for WriteCause::Other.
std::string WriteFailureText(WriteCause cause, const std::string& File);

// The file a path names for the user: a path reached through an open
// folder of this process ("/proc/self/fd/<n>/<name>", a file build's) is
// shown as the name it is being built for, beside that folder.
std::string ShownFileName(const std::string& Path);

}  // namespace vb
