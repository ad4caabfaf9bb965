// Building a file under a private temporary name and putting it in place
// only when whole.
//
// Sections: the reserved temporary files, naming and leftovers, the build.
#include "platform/dao/FileBuild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/dao/detail/Internal.h"

namespace dao {

// ---- the reserved temporary files ------------------------------------------

namespace detail {
namespace {

struct Reserved {
    std::mutex lock;
    std::set<std::string> paths;
};

// Never destroyed, like the presence-lock registry: a build may still be
// abandoned while the program's statics go.
Reserved& TheReserved() {
    static Reserved* const reserved = new Reserved;
    return *reserved;
}

}  // namespace

void ReserveBuild(const std::string& path) {
    auto& r = TheReserved();
    std::lock_guard guard(r.lock);
    r.paths.insert(path);
}

void UnreserveBuild(const std::string& path) {
    auto& r = TheReserved();
    std::lock_guard guard(r.lock);
    r.paths.erase(path);
}

bool IsReservedBuild(const std::string& path) {
    auto& r = TheReserved();
    std::lock_guard guard(r.lock);
    return r.paths.count(path) > 0;
}

bool IsEmptyReservedBuild(const std::string& path) {
    struct stat st {};
    return IsReservedBuild(path) && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace detail

// ---- naming and leftovers ---------------------------------------------------

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxNamePart = 80;  // keeps the temporary name within a file name's limit
constexpr size_t kMaxHostPart = 32;
constexpr const char* kBuildingTag = ".building-";
constexpr const char* kUniqueTail = "-XXXXXX";
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;  // less the umask, like any document
constexpr mode_t kDefaultUmask = 022;
constexpr const char* kCompanions[] = {"-journal", ".lck"};

std::string HostPart() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return "host";
    std::string clean;
    for (const char* c = host; *c && clean.size() < kMaxHostPart; ++c) {
        const bool plain =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_';
        clean += plain ? *c : '_';
    }
    return clean.empty() ? "host" : clean;
}

// ".<target name>.building-<host>-": what every temporary file of a target
// made on this machine starts with; the builder's process id follows.
std::string BuildPrefix(const fs::path& target) {
    return "." + target.filename().string().substr(0, kMaxNamePart) + kBuildingTag + HostPart() + "-";
}

bool ProcessIsGone(const std::string& idText) {
    if (idText.empty() || idText.size() > 10 || idText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long id = std::stol(idText);
    return id > 0 && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

std::string WithoutLeadingDots(const std::string& name) {
    return name.substr(std::min(name.find_first_not_of('.'), name.size()));
}

// Removes what builds of this target killed on this machine left behind,
// also the files of builds nested in them (a build whose target was such a
// temporary file has one more leading dot).
void RemoveLeftovers(const fs::path& target) {
    const std::string prefix = WithoutLeadingDots(BuildPrefix(target));
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = WithoutLeadingDots(it->path().filename().string());
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        if (!ProcessIsGone(rest.substr(0, rest.find('-')))) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void RemoveCompanions(const std::string& path) {
    std::error_code ignored;
    for (const char* companion : kCompanions) fs::remove(path + companion, ignored);
}

void RemoveWithCompanions(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    RemoveCompanions(path);
}

mode_t CurrentUmask() {
    // Read, not set: setting it to look would race with other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) continue;
        try {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8)) & 0777;
        } catch (...) {
            break;
        }
    }
    return kDefaultUmask;
}

// A replaced file keeps its bits; a new one gets those of any new document.
mode_t FinalMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & kPermissionBits;
    return kNewFileMode & ~CurrentUmask();
}

[[noreturn]] void RaiseForErrno(const std::string& path) {
    if (errno == EACCES || errno == EROFS || errno == EPERM) Raise(err::FileLocked);
    Raise(err::DiskError, "Disk or network error while writing '" + path + "'.");
}

void SyncFile(const std::string& path, mode_t mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) RaiseForErrno(path);
    const bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ok) RaiseForErrno(path);
}

// The rename itself is only durable once the folder is synced.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the file is in place; only its durability is less certain
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing an existing file.
void RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) Raise(err::DatabaseExists);
    if (errno != EINVAL && errno != ENOSYS) RaiseForErrno(to);
    // A file system without the flag: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) Raise(err::DatabaseExists);
        RaiseForErrno(to);
    }
    ::unlink(from.c_str());
}

}  // namespace

// ---- the build ----------------------------------------------------------------

FileBuild::FileBuild(const std::string& target, Replace replace)
    : target_(detail::AbsolutePath(target)), replace_(replace) {
    RegisterErrorTexts();
    const fs::path targetPath(target_);
    std::error_code ec;
    if (target.empty() || !fs::is_directory(targetPath.parent_path(), ec))
        Raise(err::InvalidPath, "'" + target_ + "' is not a valid path.");
    RemoveLeftovers(targetPath);
    std::string name =
        (targetPath.parent_path() / BuildPrefix(targetPath)).string() + std::to_string(::getpid()) + kUniqueTail;
    // mkostemp makes the file 0600 and never through an existing name or link.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) RaiseForErrno(name);
    ::close(fd);
    temporary_ = name;
    detail::ReserveBuild(temporary_);
}

FileBuild::~FileBuild() { Abandon(); }

void FileBuild::Abandon() noexcept {
    if (committed_ || temporary_.empty()) return;
    RemoveWithCompanions(temporary_);
    detail::UnreserveBuild(temporary_);
    temporary_.clear();
}

void FileBuild::Commit() {
    if (committed_) return;
    if (temporary_.empty()) Raise(err::FileNotFound, "The file build was abandoned.");
    if (detail::HeldByThisProcess(temporary_))
        Raise(err::FileInUse, "Could not use '" + temporary_ + "'; file already in use.");
    SyncFile(temporary_, FinalMode(target_));

    struct stat st {};
    const bool targetExists = ::lstat(target_.c_str(), &st) == 0;
    // Nobody may have the old file open while it is replaced, and nobody may
    // open it until the new one is in place.
    detail::PresenceLock exclusive;
    if (targetExists) {
        if (replace_ == Replace::Never) Raise(err::DatabaseExists);
        if (!exclusive.Acquire(target_, detail::PresenceLock::Mode::Exclusive)) {
            if (exclusive.LastFailureWasPermission()) Raise(err::FileLocked);
            Raise(err::AlreadyOpened);
        }
    }
    if (replace_ == Replace::Never) {
        RenameNoReplace(temporary_, target_);
    } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        RaiseForErrno(target_);
    }
    committed_ = true;
    SyncFolder(fs::path(target_).parent_path().string());
    RemoveCompanions(temporary_);  // the file itself has moved
    detail::UnreserveBuild(temporary_);
}

}  // namespace dao
