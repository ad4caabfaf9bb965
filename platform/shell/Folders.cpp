#include "platform/shell/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/shell/Fd.h"
#include "platform/vb/Error.h"
#include "platform/vb/WriteFailure.h"

namespace shell {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0777;
constexpr size_t kTempPrefixChars = 3;
constexpr uint32_t kTempNumberRange = 0xFFFF;  // four hexadecimal digits
constexpr size_t kCopyChunk = 64 * 1024;

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string dataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    return homeFolder() + "/.local/share";
}

std::string withoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string withTrailingSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// Creates every missing level of `path` with `mode`.
void ensureFolder(const std::string& path, mode_t mode) {
    std::filesystem::path built;
    for (const auto& part : std::filesystem::path(path)) {
        built /= part;
        if (part == "/" || part.empty()) continue;
        ::mkdir(built.c_str(), mode);  // an existing level is fine
    }
}

std::string tempName(std::string_view folder, std::string_view prefix, uint32_t number) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "%X", number);
    return withTrailingSlash(std::string(folder)) + std::string(prefix.substr(0, kTempPrefixChars)) + hex.data() +
           ".tmp";
}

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
    if (cause == vb::WriteCause::Other) raiseFor(error, notFound);
    vb::Raise(vb::WriteFailureNumber(cause, vb::err::PathFileAccess), {}, vb::WriteFailureText(cause, path));
}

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

bool SHGetSpecialFolderPathA(uint32_t, std::string& path, int32_t csidl, bool) {
    if (csidl != CSIDL_COMMON_APPDATA) return false;
    const std::string folder = withoutTrailingSlash(dataHome());
    ensureFolder(folder, kPrivateFolderMode);
    path = folder;
    return true;
}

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
    const uint32_t start = seed() % kTempNumberRange;
    for (uint32_t i = 0; i < kTempNumberRange; ++i) {
        const uint32_t number = (start + i) % kTempNumberRange + 1;
        const std::string name = tempName(pathName, prefix, number);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
        if (fd >= 0) {
            ::close(fd);
            tempFileName = name;
            return number;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

bool FileReadable(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) return false;
    struct stat st{};
    return ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EntryExists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

void MkDir(const std::string& path) {
    if (::mkdir(path.c_str(), kNewFolderMode) != 0) raiseFor(errno, vb::err::PathNotFound);
}

namespace {

// The copy of FileCopy and FileCopyPrivate: `flags` and `mode` for the destination.
void copyFile(const std::string& source, const std::string& destination, int flags, mode_t mode) {
    Fd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.ok()) raiseFor(errno, vb::err::FileNotFound);
    struct stat src{};
    if (::fstat(from.get(), &src) != 0 || S_ISDIR(src.st_mode)) vb::Raise(vb::err::FileNotFound);

    struct stat dst{};
    if (::stat(destination.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        vb::Raise(vb::err::PermissionDenied);

    Fd to(::open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode));
    if (!to.ok() && errno == EEXIST) vb::Raise(vb::err::FileAlreadyExists);
    if (!to.ok()) raiseWriteFailure(errno, destination, vb::err::PathNotFound);
    if (!copyBytes(from.get(), to.get())) raiseWriteFailure(errno, destination, vb::err::PathFileAccess);
    if (::close(to.release()) != 0) raiseWriteFailure(errno, destination, vb::err::PathFileAccess);
}

}  // namespace

void FileCopy(const std::string& source, const std::string& destination) {
    copyFile(source, destination, O_TRUNC, kNewFileMode);
}

void FileCopyPrivate(const std::string& source, const std::string& destination) {
    // Exclusive, so never through an existing name or link; the mode is the
    // owner's alone whatever the umask allows.
    copyFile(source, destination, O_EXCL | O_NOFOLLOW, kPrivateFileMode);
}

void Kill(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) vb::Raise(vb::err::FileNotFound);
    if (::unlink(path.c_str()) != 0) raiseFor(errno, vb::err::FileNotFound);
}

namespace {

constexpr int32_t kErrRenameAcrossDisks = 74;

[[noreturn]] void raiseRename(int error) {
    if (error == EEXIST || error == ENOTEMPTY) vb::Raise(vb::err::FileAlreadyExists);
    if (error == EXDEV) vb::Raise(kErrRenameAcrossDisks);
    raiseFor(error, vb::err::FileNotFound);
}

}  // namespace

void Name(const std::string& oldPath, const std::string& newPath) {
    struct stat st{};
    if (::lstat(oldPath.c_str(), &st) != 0) raiseFor(errno, vb::err::FileNotFound);
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) != 0) raiseRename(errno);
}

void ReplaceFile(const std::string& source, const std::string& target) {
    struct stat st{};
    if (::lstat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) vb::Raise(vb::err::FileNotFound);
    if (::rename(source.c_str(), target.c_str()) != 0) raiseRename(errno);
}

}  // namespace shell
