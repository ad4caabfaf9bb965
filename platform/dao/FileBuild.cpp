// Building a file in a private folder and putting it in place only when
// whole.
//
// Sections: the reserved build files, naming, removing through descriptors,
// leftovers, build folders, finishing and moving the file, the build.
#include "platform/dao/FileBuild.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/dao/detail/Internal.h"
#include "platform/shell/Fd.h"
#include "platform/vb/Error.h"
#include "platform/vb/WriteFailure.h"

namespace dao {

using shell::Fd;

// ---- the reserved build files ------------------------------------------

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
    struct stat st{};
    return IsReservedBuild(path) && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace detail

// ---- naming -------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxNamePart = 80;  // keeps the folder's name within a file name's limit
constexpr size_t kMaxHostPart = 32;
constexpr const char* kBuildingTag = ".building-";
constexpr const char* kUniqueTail = "-XXXXXX";
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kOthersBits = 077;
constexpr mode_t kBuildFileMode = 0600;
constexpr mode_t kNewDocumentMode = 0666;  // less the umask, like any document
// Less the umask: a pool holds every member's password, so others get
// nothing; its group may share it (see the README).
constexpr mode_t kNewPoolMode = 0660;
constexpr mode_t kDefaultUmask = 022;
constexpr std::string_view kShorterPath = "Choose a shorter name, or a folder with a shorter path.";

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

// ".<target name>.building-<host>-": what every build folder of a target
// made on this machine starts with; the builder's process id follows.
std::string BuildPrefix(const fs::path& target) {
    return "." + target.filename().string().substr(0, kMaxNamePart) + kBuildingTag + HostPart() + "-";
}

std::string WithoutLeadingDots(const std::string& name) {
    return name.substr(std::min(name.find_first_not_of('.'), name.size()));
}

// A full disk, a folder that may not be written or a link get the message
// every write path gives; 3051 stays the number of a refusal.
[[noreturn]] void RaiseForErrno(const std::string& path) {
    const vb::WriteCause cause = vb::WriteCauseOf(errno);
    if (cause != vb::WriteCause::Other)
        Raise(vb::WriteFailureNumber(cause, err::FileLocked), vb::WriteFailureText(cause, path));
    Raise(err::DiskError, "Disk or network error while writing '" + path + "'.");
}

void CheckFolderOf(const std::string& given, const std::string& absolute) {
    std::error_code ec;
    if (given.empty() || !fs::is_directory(fs::path(absolute).parent_path(), ec))
        Raise(err::InvalidPath, "'" + absolute + "' is not a valid path.");
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// ---- removing through descriptors ----------------------------------------------
//
// Every step goes through the descriptor of the folder above it and never
// follows a link, so a name swapped meanwhile can lead nowhere outside.

std::vector<std::string> NamesIn(int folder) {
    std::vector<std::string> names;
    DIR* dir = ::fdopendir(::dup(folder));  // fdopendir owns the duplicate
    if (!dir) return names;
    ::rewinddir(dir);  // the duplicate shares its position with every earlier reading
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void RemoveEntryAt(int folder, const std::string& name);

void RemoveContents(int folder) {
    for (const std::string& name : NamesIn(folder)) RemoveEntryAt(folder, name);
}

// A file or a link goes itself; a folder of this user's goes with all it holds.
void RemoveEntryAt(int folder, const std::string& name) {
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return;
    const Fd inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st{};
    if (!inner.ok() || ::fstat(inner.get(), &st) != 0 || st.st_uid != ::geteuid()) return;
    RemoveContents(inner.get());
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

// ---- leftovers -------------------------------------------------------------------

bool ProcessIsGone(const std::string& idText) {
    if (idText.empty() || idText.size() > 10 || idText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long id = std::stol(idText);
    return id > 0 && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

bool OwnedByUs(int folder, const std::string& name) {
    struct stat st{};
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid();
}

// Removes what builds of this target killed on this machine left behind
// (build folders, and the temporary files of earlier versions, of this
// user's), also those of builds nested in them (a build whose target was in
// such a folder has one more leading dot).
void RemoveLeftovers(int folder, const fs::path& target) {
    const std::string prefix = WithoutLeadingDots(BuildPrefix(target));
    for (const std::string& entry : NamesIn(folder)) {
        const std::string name = WithoutLeadingDots(entry);
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        if (!ProcessIsGone(rest.substr(0, rest.find('-'))) || !OwnedByUs(folder, entry)) continue;
        RemoveEntryAt(folder, entry);
    }
}

}  // namespace

// ---- build folders -----------------------------------------------------------------

namespace {

// The target's folder made absolute and its own name as given: a link at
// that name is what a build replaces, never followed to another folder.
std::string InFolderOf(const std::string& target) {
    const fs::path given(target);
    const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
    return (fs::path(detail::AbsolutePath(folder.string())) / given.filename()).string();
}

// A pool is never built over a link: resolving the name would put it
// wherever the link leads, as with a lock file's link, so the link is named.
void RefuseLinkAt(const std::string& target) {
    std::error_code ec;
    const std::string given = fs::absolute(fs::path(target), ec).lexically_normal().string();
    struct stat st{};
    if (!ec && ::lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        Raise(err::FileLocked, vb::WriteFailureText(vb::WriteCause::Link, given));
}

// Nor is a file ever built over a folder: the rename would fail only after
// all the work, and the build would make a pool's lock file beside it.
void RefuseFolderAt(const std::string& target) {
    struct stat st{};
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        Raise(err::FileLocked, vb::WriteFailureText(vb::WriteCause::Folder, target));
}

// A pool is known by its real path (the presence locks go by that path), and
// a link at its name is refused; a document's own name is replaced, so a link
// someone put there is replaced too and what it points at stays as it is.
std::string TargetPathOf(const std::string& target, FileBuild::Content content) {
    if (content == FileBuild::Content::Database && !target.empty() && !detail::IsDescriptorPath(target))
        RefuseLinkAt(target);
    if (content == FileBuild::Content::Database || target.empty()) return detail::AbsolutePath(target);
    return InFolderOf(target);
}

// The folder a target is in, open; 3044 when there is none.
int OpenParent(const std::string& given, const std::string& target) {
    CheckFolderOf(given, target);
    const std::string parent = fs::path(target).parent_path().string();
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        Raise(err::InvalidPath, "'" + target + "' is not a valid path.");
    if (fd < 0) RaiseForErrno(target);
    return fd;
}

// Makes the folder (mkdtemp: 0700, a new name) inside the open parent and
// opens it; returns its name. Made by name, so it is checked once open: a
// folder swapped in meanwhile is not this user's alone.
std::string MakePrivateFolder(int parent, const fs::path& target, int& fd) {
    std::string pattern =
        detail::DescriptorPath(parent) + "/" + BuildPrefix(target) + std::to_string(::getpid()) + kUniqueTail;
    if (::mkdtemp(pattern.data()) == nullptr) RaiseForErrno(target.string());
    const std::string name = fs::path(pattern).filename().string();
    Fd made(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st{};
    if (!made.ok() || ::fstat(made.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & kOthersBits) != 0)
        Raise(err::FileLocked, "Could not make a private folder beside '" + target.string() + "'.");
    fd = made.release();
    return name;
}

}  // namespace

BuildFolder::BuildFolder(const std::string& target) {
    RegisterErrorTexts();
    const std::string absolute = target.empty() ? target : InFolderOf(target);
    Fd parent(OpenParent(target, absolute));
    RemoveLeftovers(parent.get(), fs::path(absolute));
    name_ = MakePrivateFolder(parent.get(), fs::path(absolute), fd_);
    parentFd_ = parent.release();
    path_ = (fs::path(absolute).parent_path() / name_).string();
}

BuildFolder::~BuildFolder() {
    RemoveContents(fd_);
    // Only the folder itself, should its name have been given to another meanwhile.
    struct stat mine{};
    struct stat named{};
    if (::fstat(fd_, &mine) == 0 && ::fstatat(parentFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(mine, named))
        ::unlinkat(parentFd_, name_.c_str(), AT_REMOVEDIR);
    ::close(fd_);
    ::close(parentFd_);
}

std::string BuildFolder::Anchored(const std::string& name) const { return detail::DescriptorPath(fd_) + "/" + name; }

// ---- finishing and moving the file ------------------------------------------------

namespace {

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

// The bits of a built file come from the program's own rules, never from a
// file found at the target's name: in a shared folder another account may put
// any file or link there, right up to the rename, and a pool must not become
// readable by others because of what that name led to.
mode_t FinalMode(FileBuild::Content content) {
    const mode_t bits = content == FileBuild::Content::Database ? kNewPoolMode : kNewDocumentMode;
    return bits & ~CurrentUmask();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // a regular file takes nothing more only when its disk is full
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename itself is only durable once the folder is synced.
void SyncFolder(int folder) {
    ::fsync(folder);  // a failure leaves the file in place, only its durability less certain
}

// Moves a file between two open folders without ever replacing an existing file.
void RenameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                     const std::string& target) {
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) Raise(err::DatabaseExists);
    if (errno != EINVAL && errno != ENOSYS) RaiseForErrno(target);
    // A file system without the flag: a hard link fails on an existing name too.
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0) {
        if (errno == EEXIST) Raise(err::DatabaseExists);
        RaiseForErrno(target);
    }
    ::unlinkat(fromFolder, from.c_str(), 0);
}

}  // namespace

// ---- the build ----------------------------------------------------------------

FileBuild::FileBuild(const std::string& target, Replace replace, Content content)
    : target_(TargetPathOf(target, content)), replace_(replace), content_(content) {
    RegisterErrorTexts();
    // A database the engine could not open by its name is refused before
    // anything is written: it would be made whole and then never open.
    if (content_ == Content::Database) detail::CheckPathLength(target_, kShorterPath);
    RefuseFolderAt(target_);
    folder_ = std::make_unique<BuildFolder>(target_);
    name_ = fs::path(target_).filename().string();
    // Made in a folder nobody else may enter, never through an existing name or link.
    const Fd file(::openat(folder_->Descriptor(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           kBuildFileMode));
    if (!file.ok()) RaiseForErrno(target_);
    struct stat st{};
    if (::fstat(file.get(), &st) != 0) RaiseForErrno(target_);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    temporary_ = folder_->Anchored(name_);
    detail::ReserveBuild(temporary_);
}

FileBuild::~FileBuild() { Abandon(); }

std::string FileBuild::Scratch(const std::string& name) const {
    if (!folder_) Raise(err::FileNotFound, "The file build was abandoned.");
    return folder_->Anchored(name);
}

bool FileBuild::Write(std::string_view bytes) {
    try {
        Put(bytes);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void FileBuild::Put(std::string_view bytes) {
    if (committed_ || !folder_) Raise(err::FileNotFound, "The file build was abandoned.");
    const Fd fd(::openat(folder_->Descriptor(), name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) RaiseForErrno(target_);
    struct stat st{};
    const bool ours = ::fstat(fd.get(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
    if (!ours) Raise(err::DiskError, "The file built for '" + target_ + "' is no file.");
    if (::ftruncate(fd.get(), 0) != 0 || !WriteAll(fd.get(), bytes)) RaiseForErrno(target_);
}

void FileBuild::Mode(uint32_t bits) { mode_ = bits & kPermissionBits; }

void FileBuild::Abandon() noexcept {
    if (committed_ || !folder_) return;
    folder_.reset();  // the file, its journal and its lock file go with the folder
    detail::UnreserveBuild(temporary_);
    temporary_.clear();
}

// Gives the built file its final bits and syncs it. Only this process can
// put a file in the private folder (a build nested in this one commits its
// file over this one's name), so whatever regular file is there is ours.
void FileBuild::FinishFile(uint32_t mode) {
    const Fd fd(::openat(folder_->Descriptor(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) RaiseForErrno(target_);
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        Raise(err::DiskError, "The file built for '" + target_ + "' is no file.");
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) RaiseForErrno(target_);
}

void FileBuild::MoveIntoPlace() {
    const int from = folder_->Descriptor();
    const int into = folder_->ParentDescriptor();
    const std::string leaf = fs::path(target_).filename().string();
    if (replace_ == Replace::Never) {
        RenameNoReplace(from, name_, into, leaf, target_);
    } else if (::renameat(from, name_.c_str(), into, leaf.c_str()) != 0) {
        RaiseForErrno(target_);
    }
}

void FileBuild::Commit() {
    if (committed_) return;
    if (!folder_) Raise(err::FileNotFound, "The file build was abandoned.");
    if (detail::HeldByThisProcess(temporary_))
        Raise(err::FileInUse, "Could not use '" + temporary_ + "'; file already in use.");
    FinishFile(mode_ ? *mode_ : FinalMode(content_));

    struct stat st{};
    const bool targetExists = ::lstat(target_.c_str(), &st) == 0;
    // Nobody may have the old file open while it is replaced, and nobody may
    // open it until the new one is in place.
    detail::PresenceLock exclusive;
    if (targetExists) {
        if (replace_ == Replace::Never) Raise(err::DatabaseExists);
        if (S_ISDIR(st.st_mode)) Raise(err::FileLocked, vb::WriteFailureText(vb::WriteCause::Folder, target_));
        // Only a pool has copies that hold it open (and a lock file beside it).
        if (content_ == Content::Database && !exclusive.Acquire(target_, detail::PresenceLock::Mode::Exclusive)) {
            detail::RaiseUnlessHeld(exclusive, target_);
            Raise(err::AlreadyOpened);
        }
    }
    MoveIntoPlace();
    if (exclusive.Held()) detail::MatchLockToDatabase(target_);
    committed_ = true;
    SyncFolder(folder_->ParentDescriptor());
    folder_.reset();  // with the journal and lock file the build left in it
    detail::UnreserveBuild(temporary_);
}

}  // namespace dao
