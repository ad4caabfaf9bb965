// Building a file under a private temporary name and putting it in place
// only when whole.
//
// Sections: the reserved temporary files, naming and leftovers, the build,
// build folders.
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
constexpr mode_t kNewDocumentMode = 0666;  // less the umask, like any document
// Less the umask: a pool holds every member's password, so others get
// nothing; its group may share it (see the README).
constexpr mode_t kNewPoolMode = 0660;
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

bool OwnedByUs(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// Removes what builds of this target killed on this machine left behind
// (temporary files and build folders of this user's), also the files of
// builds nested in them (a build whose target was such a temporary file has
// one more leading dot).
void RemoveLeftovers(const fs::path& target) {
    const std::string prefix = WithoutLeadingDots(BuildPrefix(target));
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = WithoutLeadingDots(it->path().filename().string());
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        if (!ProcessIsGone(rest.substr(0, rest.find('-'))) || !OwnedByUs(it->path())) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);  // a link goes itself, never what it points at
    }
}

// "<folder>/.<target name>.building-<host>-<pid>-XXXXXX", for mkstemp or mkdtemp.
std::string UniquePattern(const fs::path& target) {
    return (target.parent_path() / BuildPrefix(target)).string() + std::to_string(::getpid()) + kUniqueTail;
}

void CheckFolderOf(const std::string& given, const std::string& absolute) {
    std::error_code ec;
    if (given.empty() || !fs::is_directory(fs::path(absolute).parent_path(), ec))
        Raise(err::InvalidPath, "'" + absolute + "' is not a valid path.");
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

// A replaced file keeps its bits; a new one gets those of its kind.
mode_t FinalMode(const std::string& target, FileBuild::Content content) {
    struct stat st {};
    // A document replaces a link at its name; it takes nothing from what the link points at.
    const bool replaced = content == FileBuild::Content::Database
                              ? ::stat(target.c_str(), &st) == 0
                              : ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replaced) return st.st_mode & kPermissionBits;
    const mode_t bits = content == FileBuild::Content::Database ? kNewPoolMode : kNewDocumentMode;
    return bits & ~CurrentUmask();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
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

namespace {

// A pool is known by its real path (a link to a pool is the pool, and the
// presence locks go by that path); a document's own name is replaced, so a
// link someone put there is replaced too and what it points at stays as it is.
std::string TargetPathOf(const std::string& target, FileBuild::Content content) {
    if (content == FileBuild::Content::Database || target.empty()) return detail::AbsolutePath(target);
    const fs::path given(target);
    const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
    return (fs::path(detail::AbsolutePath(folder.string())) / given.filename()).string();
}

}  // namespace

FileBuild::FileBuild(const std::string& target, Replace replace, Content content)
    : target_(TargetPathOf(target, content)), replace_(replace), content_(content) {
    RegisterErrorTexts();
    CheckFolderOf(target, target_);
    RemoveLeftovers(fs::path(target_));
    std::string name = UniquePattern(fs::path(target_));
    // mkostemp makes the file 0600 and never through an existing name or link.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) RaiseForErrno(name);
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    ::close(fd);
    temporary_ = name;
    detail::ReserveBuild(temporary_);
}

FileBuild::~FileBuild() { Abandon(); }

bool FileBuild::Write(std::string_view bytes) {
    if (committed_ || temporary_.empty()) return false;
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_dev == device_ && st.st_ino == inode_ && ::ftruncate(fd, 0) == 0 &&
              WriteAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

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
    SyncFile(temporary_, FinalMode(target_, content_));

    struct stat st {};
    const bool targetExists = ::lstat(target_.c_str(), &st) == 0;
    // Nobody may have the old file open while it is replaced, and nobody may
    // open it until the new one is in place.
    detail::PresenceLock exclusive;
    if (targetExists) {
        if (replace_ == Replace::Never) Raise(err::DatabaseExists);
        // Only a pool has copies that hold it open (and a lock file beside it).
        if (content_ == Content::Database && !exclusive.Acquire(target_, detail::PresenceLock::Mode::Exclusive)) {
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

// ---- build folders -------------------------------------------------------------

BuildFolder::BuildFolder(const std::string& target) {
    RegisterErrorTexts();
    const std::string absolute = detail::AbsolutePath(target);
    CheckFolderOf(target, absolute);
    RemoveLeftovers(fs::path(absolute));
    std::string name = UniquePattern(fs::path(absolute));
    if (::mkdtemp(name.data()) == nullptr) RaiseForErrno(name);
    path_ = name;
}

BuildFolder::~BuildFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace dao
