/*
 * Maps folder and file operations onto POSIX calls. These cover the special data folder (from
 * XDG_DATA_HOME, HOME or the account's password entry), temporary names and files, and existence
 * tests. They also cover the file statements, which turn errno into run-time error numbers through
 * raiseFor, raiseWriteFailure and raiseRename. Copies stream through copyBytes and writeAll on
 * descriptors held by Fd. MakeWritableFolder reports failure as text, while the statements raise
 * vb errors.
 */
#include "platform/shell/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/shell/Fd.h"
#include "platform/vb/Error.h"
#include "platform/vb/WriteFailure.h"

namespace shell {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;
// The new-file and new-folder modes are reduced by the umask, as open and mkdir apply it.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0777;
constexpr size_t kTempPrefixChars = 3;
// Automatic numbers run from 1 to 0xFFFF, so names get one to four hex digits.
constexpr uint32_t kTempNumberRange = 0xFFFF;  // four hexadecimal digits
constexpr size_t kCopyChunk = 64 * 1024;

// Only an absolute value counts; an empty or relative XDG_DATA_HOME is ignored.
bool dataHomeSet() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return xdg && xdg[0] == '/';
}

bool homeSet() {
    const char* home = std::getenv("HOME");
    return home && *home;
}

// The password entry's home folder, or "/tmp" when there is no entry or it names no folder.
std::string accountHome() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// XDG_DATA_HOME=/data gives "/data". With it unset and HOME=/home/u, the result is
// "/home/u/.local/share".
std::string dataHome() {
    if (dataHomeSet()) return std::getenv("XDG_DATA_HOME");
    return (homeSet() ? std::string(std::getenv("HOME")) : accountHome()) + "/.local/share";
}

std::string quotedPath(const std::string& path) { return "'" + path + "'"; }

// Why `folder` could not be made or written in, from the system's error.
std::string folderFailure(int error, const std::string& folder) {
    switch (error) {
        case EROFS: return quotedPath(folder) + " is on a disk that is mounted read-only";
        case EACCES:
        case EPERM: return quotedPath(folder) + " may not be written by this account";
        case ENOSPC:
        case EDQUOT: return "there is no room left on the disk of " + quotedPath(folder);
        case ENAMETOOLONG: return "the path " + quotedPath(folder) + " is too long";
        default: return quotedPath(folder) + " cannot be made (" + std::strerror(error) + ")";
    }
}

std::string withoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// "" becomes "/" and "/tmp" becomes "/tmp/"; a path already ending in '/' is unchanged.
std::string withTrailingSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// Creates every missing level of `path` with `mode`.
void ensureFolder(const std::string& path, mode_t mode) {
    std::filesystem::path built;
    for (const auto& part : std::filesystem::path(path)) {
        built /= part;
        // The root is skipped, as is the empty last part that std::filesystem yields for a
        // trailing slash. No mkdir error is reported from here.
        if (part == "/" || part.empty()) continue;
        ::mkdir(built.c_str(), mode);  // an existing level is fine
    }
}

// "%X" gives uppercase digits without padding: folder "/tmp", prefix "abcdef" and number 26 give
// "/tmp/abc1A.tmp".
std::string tempName(std::string_view folder, std::string_view prefix, uint32_t number) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "%X", number);
    return withTrailingSlash(std::string(folder)) + std::string(prefix.substr(0, kTempPrefixChars)) + hex.data() +
           ".tmp";
}

// ENOENT and ENOTDIR raise the caller's own notFound number. EBUSY and ETXTBSY raise
// PermissionDenied, and every other error raises PathFileAccess.
[[noreturn]] void raiseFor(int error, int32_t notFound) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: vb::Raise(notFound);
        case EBUSY:
        case ETXTBSY: vb::Raise(vb::err::PermissionDenied);
        default: vb::Raise(vb::err::PathFileAccess);
    }
}

// A write of Path that failed: a full disk, a file that may not be written
// or a link at its name get the one message every write path gives.
[[noreturn]] void raiseWriteFailure(int error, const std::string& path, int32_t notFound) {
    const vb::WriteCause cause = vb::WriteCauseOf(error);
    // Causes the write messages do not cover fall back to raiseFor's numbers.
    if (cause == vb::WriteCause::Other) raiseFor(error, notFound);
    vb::Raise(vb::WriteFailureNumber(cause, vb::err::PathFileAccess), {}, vb::WriteFailureText(cause, path));
}

// Repeats short writes until all bytes are out and retries on EINTR. It returns false with errno
// from the failing write.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies in 64 KiB chunks until end of file. It returns false with errno from the read or write
// that failed.
bool copyBytes(int from, int to) {
    std::array<char, kCopyChunk> buf{};
    for (;;) {
        const ssize_t n = ::read(from, buf.data(), buf.size());
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!writeAll(to, buf.data(), static_cast<size_t>(n))) return false;
    }
}

}  // namespace

// Non-empty exactly when dataHome fell back to the password entry's folder.
std::string AccountHomeTaken() {
    if (dataHomeSet() || homeSet()) return {};
    return accountHome();
}

std::string MakeWritableFolder(const std::string& path) {
    std::filesystem::path built;
    for (const auto& part : std::filesystem::path(path)) {
        if (part.empty()) continue;
        // Kept so an error can name the level that blocks the path, not only the one being made.
        const std::filesystem::path parent = built;
        built /= part;
        if (part == "/") continue;
        struct stat st{};
        if (::stat(built.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return quotedPath(built.string()) + " is a file, not a folder";
            continue;
        }
        // ENOTDIR means a level above is not a folder, so the parent is named.
        if (errno == ENOTDIR) return quotedPath(parent.string()) + " is a file, not a folder";
        // EEXIST is accepted because another process may have made the level between stat and
        // mkdir.
        if (::mkdir(built.c_str(), kNewFolderMode) != 0 && errno != EEXIST) {
            const int error = errno;
            if (error == ENAMETOOLONG) return folderFailure(error, built.string());
            return quotedPath(built.string()) +
                   " does not exist and cannot be made: " + folderFailure(error, parent.string());
        }
    }
    // Making entries inside needs both write and search permission; errno from access picks the
    // message.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return folderFailure(errno, path);
    return {};
}

// Only the data folder is known. hwndOwner and create are ignored, and missing levels are made
// private to the user.
bool SHGetSpecialFolderPathA(uint32_t, std::string& path, int32_t csidl, bool) {
    if (csidl != CSIDL_COMMON_APPDATA) return false;
    const std::string folder = withoutTrailingSlash(dataHome());
    ensureFolder(folder, kPrivateFolderMode);
    path = folder;
    return true;
}

// With "/tmp/" (length 5), bufferLength 5 returns 6 and leaves buffer alone, while bufferLength 6
// fills it and returns 5.
int32_t GetTempPathA(int32_t bufferLength, std::string& buffer) {
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    if (ec) return 0;
    const std::string text = withTrailingSlash(folder.string());
    const auto length = static_cast<int32_t>(text.size());
    if (length >= bufferLength) return length + 1;
    buffer = text;
    return length;
}

uint32_t GetTempFileNameA(std::string_view pathName, std::string_view prefix, uint32_t unique,
                          std::string& tempFileName) {
    if (unique != 0) {
        tempFileName = tempName(pathName, prefix, unique);
        return unique;
    }
    std::random_device seed;
    // A random start makes concurrent callers unlikely to probe the same names first.
    const uint32_t start = seed() % kTempNumberRange;
    for (uint32_t i = 0; i < kTempNumberRange; ++i) {
        // The "+ 1" keeps 0, the failure result, out of the range. For example, start 0xFFFE gives
        // 0xFFFF at i=0 and then wraps to 1.
        const uint32_t number = (start + i) % kTempNumberRange + 1;
        const std::string name = tempName(pathName, prefix, number);
        // O_EXCL with O_NOFOLLOW fails on any existing name, a link included, so a success is a
        // new file made by this call.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
        if (fd >= 0) {
            ::close(fd);
            tempFileName = name;
            return number;
        }
        // Any error other than a taken name, such as a missing folder or a denied write, ends the
        // search at once.
        if (errno != EEXIST) return 0;
    }
    return 0;
}

bool FileReadable(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting. fstat on the descriptor checks what was
    // actually opened, and S_ISREG rejects folders, which O_RDONLY can open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) return false;
    struct stat st{};
    return ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EntryExists(const std::string& path) {
    struct stat st{};
    // lstat counts a link whose target is gone as an existing entry.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool EntryOutOfReach(const std::string& path) {
    struct stat st{};
    if (path.empty()) return false;
    // A failing lstat means out of reach only for EACCES, a folder on the way that cannot be
    // searched; a missing entry gives false.
    if (::lstat(path.c_str(), &st) != 0) return errno == EACCES;
    return ::access(path.c_str(), R_OK) != 0 && errno == EACCES;
}

void MkDir(const std::string& path) {
    // ENOENT or ENOTDIR on the way raises PathNotFound; an existing name falls to PathFileAccess.
    if (::mkdir(path.c_str(), kNewFolderMode) != 0) raiseFor(errno, vb::err::PathNotFound);
}

namespace {

// The copy of FileCopy and FileCopyPrivate: `flags` and `mode` for the destination.
void copyFile(const std::string& source, const std::string& destination, int flags, mode_t mode) {
    Fd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.ok()) raiseFor(errno, vb::err::FileNotFound);
    struct stat src{};
    // A folder as source counts as not found.
    if (::fstat(from.get(), &src) != 0 || S_ISDIR(src.st_mode)) vb::Raise(vb::err::FileNotFound);

    struct stat dst{};
    // Same device and inode means the destination is the source itself; refusing here comes before
    // O_TRUNC could empty it.
    if (::stat(destination.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        vb::Raise(vb::err::PermissionDenied);

    Fd to(::open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode));
    // EEXIST only arises with O_EXCL, from FileCopyPrivate, and then covers an existing link as
    // well.
    if (!to.ok() && errno == EEXIST) vb::Raise(vb::err::FileAlreadyExists);
    if (!to.ok()) raiseWriteFailure(errno, destination, vb::err::PathNotFound);
    if (!copyBytes(from.get(), to.get())) raiseWriteFailure(errno, destination, vb::err::PathFileAccess);
    // The close result is checked because a write error can first be reported there. release()
    // keeps Fd from closing the descriptor again.
    if (::close(to.release()) != 0) raiseWriteFailure(errno, destination, vb::err::PathFileAccess);
}

}  // namespace

void FileCopy(const std::string& source, const std::string& destination) {
    // The mode applies only when the file is created; an existing destination is truncated and
    // keeps its own mode.
    copyFile(source, destination, O_TRUNC, kNewFileMode);
}

void FileCopyPrivate(const std::string& source, const std::string& destination) {
    // Exclusive, so never through an existing name or link; the mode is the
    // owner's alone whatever the umask allows.
    copyFile(source, destination, O_EXCL | O_NOFOLLOW, kPrivateFileMode);
}

void Kill(const std::string& path) {
    struct stat st{};
    // lstat makes a link itself the entry removed, never its target; a folder counts as not found.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) vb::Raise(vb::err::FileNotFound);
    if (::unlink(path.c_str()) != 0) raiseFor(errno, vb::err::FileNotFound);
}

namespace {

// Raised when the two paths lie on different file systems (EXDEV).
constexpr int32_t kErrRenameAcrossDisks = 74;

[[noreturn]] void raiseRename(int error) {
    // ENOTEMPTY comes from renaming a folder onto a non-empty folder; it is raised like an
    // existing name.
    if (error == EEXIST || error == ENOTEMPTY) vb::Raise(vb::err::FileAlreadyExists);
    if (error == EXDEV) vb::Raise(kErrRenameAcrossDisks);
    raiseFor(error, vb::err::FileNotFound);
}

}  // namespace

void Name(const std::string& oldPath, const std::string& newPath) {
    struct stat st{};
    // Checked first so a missing oldPath raises FileNotFound, whatever renameat2 would report.
    if (::lstat(oldPath.c_str(), &st) != 0) raiseFor(errno, vb::err::FileNotFound);
    // RENAME_NOREPLACE makes an existing newPath fail in the same step, with no gap between a
    // check and the rename.
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0) raiseRename(errno);
}

void ReplaceFile(const std::string& source, const std::string& target) {
    struct stat st{};
    if (::lstat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) vb::Raise(vb::err::FileNotFound);
    // Plain rename replaces an existing target in one step; a target on another file system gives
    // EXDEV and 74.
    if (::rename(source.c_str(), target.c_str()) != 0) raiseRename(errno);
}

}  // namespace shell
