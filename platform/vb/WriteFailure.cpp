/*
 * Sorts a failed write's system error into a WriteCause, then turns that cause into the number to
 * raise and the message to show. A caller first gets the cause from WriteCauseOf, then passes that
 * same cause to WriteFailureNumber and WriteFailureText. For WriteCause::Other the text is empty
 * and the caller's own refusal number stands. ShownFileName resolves a path that goes through this
 * process's descriptor folder, so the message names the file beside the build folder rather than
 * the descriptor path.
 */
#include "platform/vb/WriteFailure.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "platform/vb/Error.h"

namespace vb {

namespace {

// Searching for this prefix at position 0 with rfind is a starts-with test.
constexpr std::string_view kDescriptorFolders = "/proc/self/fd/";

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

WriteCause WriteCauseOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT: return WriteCause::DiskFull;
        case EACCES:
        case EROFS:
        case EPERM: return WriteCause::NoWriting;
        case ELOOP: return WriteCause::Link;
        case EISDIR: return WriteCause::Folder;
        default: return WriteCause::Other;
    }
}

// Only DiskFull swaps in its own number; Link, for example, passes `refused` through unchanged.
int32_t WriteFailureNumber(WriteCause cause, int32_t refused) {
    return cause == WriteCause::DiskFull ? err::DiskFull : refused;
}

std::string WriteFailureText(WriteCause cause, const std::string& File) {
    const std::string file = quoted(ShownFileName(File));
    switch (cause) {
        case WriteCause::DiskFull:
            return "There is no room left on the disk for " + file +
                   ".  Make room on that disk, or choose a folder on another one, and try again.";
        case WriteCause::NoWriting:
            return file +
                   " cannot be written: the file or its folder is read-only or belongs to another account.  Choose a "
                   "folder you may write to, or ask its owner for permission.";
        case WriteCause::Link:
            return file + " is a symbolic link.  A link is never written through, so remove it or choose another name.";
        case WriteCause::Folder:
            return file + " is a folder.  A folder is never replaced by a file, so remove it or choose another name.";
        case WriteCause::Other: break;
    }
    // Reached only for Other: the empty text tells the caller to keep its own message.
    return {};
}

std::string ShownFileName(const std::string& Path) {
    if (Path.rfind(kDescriptorFolders, 0) != 0) return Path;
    // The search starts past the prefix, so this slash ends the descriptor number: for
    // "/proc/self/fd/7/a.txt", Path.substr(0, slash) is "/proc/self/fd/7".
    const size_t slash = Path.find('/', kDescriptorFolders.size());
    if (slash == std::string::npos) return Path;
    std::array<char, 4096> folder{};
    // readlink writes no terminator, so n is the length, and one byte is held back from the
    // buffer; a failure (-1) or an empty link keeps the path as given.
    const ssize_t n = ::readlink(Path.substr(0, slash).c_str(), folder.data(), folder.size() - 1);
    if (n <= 0) return Path;
    // The build's folder lies beside its target, and the file in it has the
    // target's name.
    const std::string_view real(folder.data(), static_cast<size_t>(n));
    const size_t parentEnd = real.find_last_of('/');
    if (parentEnd == std::string_view::npos) return Path;
    // If the link resolves to "/data/out/.tmpX", the parent "/data/out" joined with "/a.txt" gives
    // "/data/out/a.txt".
    return std::string(real.substr(0, parentEnd)) + Path.substr(slash);
}

}  // namespace vb
