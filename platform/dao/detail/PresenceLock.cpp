#include "platform/dao/detail/PresenceLock.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/dao/Errors.h"

namespace dao::detail {

namespace {

constexpr const char* kLockSuffix = ".lck";
// Read and write bits only: a lock file is never run, whatever the pool's
// bits (or those of a folder at the pool's name) are.
constexpr mode_t kLockBits = 0666;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kFallbackLockMode = 0600;  // the pool file cannot be looked at: keep the lock private

struct Entry {
    int fd = -1;            // -1: the lock file can be neither made nor opened
    bool writable = false;  // opened read-write (else read-only: shared holds only)
    bool link = false;      // not opened: its name is a symbolic link
    bool notAFile = false;  // not used: a pipe, a device, a folder, ...
    int sharedHolds = 0;
    bool exclusive = false;
};

struct Registry {
    std::mutex lock;
    std::map<std::string, Entry> entries;
};

// Never destroyed: a database still open when the program's statics go
// (a global holding the pool) releases its hold here during exit.
Registry& TheRegistry() {
    static Registry* const registry = new Registry;
    return *registry;
}

bool SetLock(int fd, short type) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, however long
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

// Whether some other process holds a lock that conflicts with a write lock.
bool OtherHolder(int fd) {
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// The lock file is shared by everyone who may open the pool, so it takes the
// pool file's read and write bits: whoever may write the pool may write the
// lock.
mode_t LockModeFor(const std::string& databasePath) {
    struct stat st{};
    if (::stat(databasePath.c_str(), &st) != 0) return kFallbackLockMode;
    return st.st_mode & kLockBits;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string OctalDigits(mode_t bits, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*o", digits, static_cast<unsigned>(bits));
    return text;
}

// Bits as a listing shows them ("0640"), and as chmod takes them ("640").
std::string Octal(mode_t bits) { return OctalDigits(bits & kPermissionBits, 4); }
std::string ChmodBits(mode_t bits) { return OctalDigits(bits & kPermissionBits, 3); }

// A folder's bits with its setgid and sticky bits ("2770").
std::string FolderBits(mode_t bits) { return OctalDigits(bits & 07777, 4); }

// An account's or group's name, or its number when it has none here.
std::string UserName(uid_t uid) {
    std::vector<char> buffer(4096);
    struct passwd entry{};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    std::vector<char> buffer(4096);
    struct group entry{};
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

void MatchPoolFile(int fd, const std::string& databasePath) {
    struct stat pool{};
    struct stat st{};
    if (::stat(databasePath.c_str(), &pool) != 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return;
    // The group first: a group change may clear bits the mode then sets.
    // An owner outside the pool's group cannot give it that group; the bits
    // are brought in step all the same.
    if (st.st_gid != pool.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), pool.st_gid);
    const mode_t mode = pool.st_mode & kLockBits;
    if ((st.st_mode & kPermissionBits) != mode) ::fchmod(fd, mode);
}

std::string HandOverText(const std::string& file, const std::string& databasePath) {
    struct stat pool{};
    struct stat st{};
    if (::stat(databasePath.c_str(), &pool) != 0 || ::stat(file.c_str(), &st) != 0) return {};
    const std::string owner = UserName(st.st_uid);
    const std::string group = GroupName(pool.st_gid);
    const mode_t bits = pool.st_mode & kLockBits;
    return "It belongs to " + owner + " with group " + GroupName(st.st_gid) + " and bits " + Octal(st.st_mode) +
           ", while the pool has group " + group + " and bits " + Octal(bits) + ".  Have " + owner +
           " hand it over with the pool (chgrp " + group + " " + Quoted(file) + " && chmod " + ChmodBits(bits) + " " +
           Quoted(file) + "), or open the pool once as " + owner +
           ", which brings it to the pool's group and bits; then open the pool again.";
}

std::string JournalNotWritableText(const std::string& databasePath, std::string_view consequence) {
    const std::string journal = databasePath + "-journal";
    return "This account may not write the pool's journal file " + Quoted(journal) +
           ", which every change to the pool goes through, " + std::string(consequence) + ".  " +
           HandOverText(journal, databasePath);
}

std::string PoolHandOverText(const std::string& databasePath) {
    struct stat pool{};
    struct stat folder{};
    if (::stat(databasePath.c_str(), &pool) != 0 || ::stat(FolderOf(databasePath).c_str(), &folder) != 0) return {};
    const std::string owner = UserName(pool.st_uid);
    const std::string group = GroupName(folder.st_gid);
    // Only the files that are there: chgrp stops at a name it cannot find,
    // and the chmod after it would never run. One made later takes the
    // pool's bits (and its group, from its owner's next opening).
    std::string files = Quoted(databasePath);
    std::string beside;
    for (const std::string& file : {databasePath + "-journal", LockFileOf(databasePath)}) {
        struct stat st{};
        if (::lstat(file.c_str(), &st) != 0) continue;
        files += " " + Quoted(file);
        beside = beside.empty() ? "with its " : beside + " and ";
        beside += file == LockFileOf(databasePath) ? "lock file" : "journal";
    }
    return "It belongs to " + owner + " with group " + GroupName(pool.st_gid) + " and bits " + Octal(pool.st_mode) +
           ".  To share it with the group " + group + ", have " + owner + " hand over the pool " +
           (beside.empty() ? "" : beside + " ") + "(chgrp " + group + " " + files + " && chmod 660 " + files +
           "), then open it again.";
}

namespace {

bool InGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The first folder on the way to `path`, from the root down, that this
// account may not enter; empty when it may enter them all.
std::string FolderNotEntered(const std::string& path) {
    std::vector<std::filesystem::path> folders;
    for (auto folder = std::filesystem::path(path).parent_path(); !folder.empty(); folder = folder.parent_path()) {
        folders.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (::access(it->c_str(), X_OK) != 0 && errno == EACCES) return it->string();
    return {};
}

// What an account outside the group has done, to open a pool of the group.
std::string JoinGroupText(const std::string& group) {
    return "Have this account added to the group " + group + " (usermod -aG " + group + " " + UserName(::geteuid()) +
           ") and log in again, or open a copy of the pool kept where this account may go.";
}

}  // namespace

std::string PoolOutOfReachText(const std::string& databasePath) {
    const std::string opening =
        "This account (" + UserName(::geteuid()) + ") cannot open the pool " + Quoted(databasePath) + ": ";
    const std::string folder = FolderNotEntered(databasePath);
    if (!folder.empty()) {
        struct stat st{};
        if (::stat(folder.c_str(), &st) != 0)
            return opening + "it may not enter the folder " + Quoted(folder) + " it is kept in.";
        const std::string group = GroupName(st.st_gid);
        const bool member = InGroup(st.st_gid);
        return opening + "it may not enter the folder " + Quoted(folder) + ", which belongs to " + UserName(st.st_uid) +
               " with group " + group + " and bits " + FolderBits(st.st_mode) +
               (member ? "" : ", and this account is not in the group " + group) + ".  " +
               (member ? "Have " + UserName(st.st_uid) + " let the group enter it (chmod g+x " + Quoted(folder) +
                             "), then open the pool again."
                       : JoinGroupText(group));
    }
    struct stat pool{};
    if (::stat(databasePath.c_str(), &pool) != 0) return opening + "it may not read the file.";
    const std::string group = GroupName(pool.st_gid);
    if (InGroup(pool.st_gid)) return opening + "it may not read the file.  " + PoolHandOverText(databasePath);
    // A pool moved into the group's folder with its owner's own group: this
    // account is in the folder's group, and the pool only wants handing over.
    struct stat kept{};
    if (::stat(FolderOf(databasePath).c_str(), &kept) == 0 && kept.st_gid != pool.st_gid && InGroup(kept.st_gid))
        return opening + "this account is not in its group " + group + ".  " + PoolHandOverText(databasePath);
    return opening + "it belongs to " + UserName(pool.st_uid) + " with group " + group + " and bits " +
           Octal(pool.st_mode) + ", and this account is not in the group " + group + ".  " + JoinGroupText(group);
}

std::string FolderNotWritableText(const std::string& file, std::string_view what, const std::string& databasePath) {
    const std::string folder = FolderOf(databasePath);
    return "This account may not make files in the folder " + Quoted(folder) + ", where the pool needs " +
           std::string(what) + " " + Quoted(file) + ".  Have the folder's owner let the pool's group write there " +
           "(chmod g+w " + Quoted(folder) + "), or copy the pool to a folder you may write to and open that copy.";
}

namespace {

// Opens the lock file without ever waiting: a pipe at its name would block an
// open for reading until someone writes to it, hanging every copy that looks.
// Only a regular file is kept; anything else is closed again unused.
int OpenWithoutBlocking(const std::string& lockPath, int flags, mode_t mode, bool& notAFile) {
    const int fd = ::open(lockPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, mode);
    // A socket cannot be opened at all; it is no file either.
    if (fd < 0 && errno == ENXIO) notAFile = true;
    if (fd < 0) return fd;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    notAFile = true;
    errno = EINVAL;
    return -1;
}

// Read-write when this user may write the lock file; otherwise read-only,
// which still carries a shared (read) lock that every other copy sees.
void OpenLockFile(const std::string& databasePath, Entry& entry) {
    const std::string lockPath = LockFileOf(databasePath);
    const mode_t mode = LockModeFor(databasePath);
    int fd = OpenWithoutBlocking(lockPath, O_RDWR | O_CREAT, mode, entry.notAFile);
    if (fd >= 0) {
        MatchPoolFile(fd, databasePath);
        entry.fd = fd;
        entry.writable = true;
        return;
    }
    entry.writable = false;
    if (entry.notAFile) return;
    entry.fd = OpenWithoutBlocking(lockPath, O_RDONLY, 0, entry.notAFile);
    entry.link = entry.fd < 0 && errno == ELOOP;
}

PresenceLock::Failure FailureOf(const Entry& entry, PresenceLock::Mode mode) {
    if (entry.link) return PresenceLock::Failure::Link;
    if (entry.notAFile) return PresenceLock::Failure::NotAFile;
    if (entry.fd < 0 || (mode == PresenceLock::Mode::Exclusive && !entry.writable))
        return PresenceLock::Failure::NoPermission;
    return PresenceLock::Failure::Held;
}

bool AcquireShared(Entry& entry) {
    if (entry.exclusive || entry.fd < 0) return false;
    if (entry.sharedHolds == 0 && !SetLock(entry.fd, F_RDLCK)) return false;
    ++entry.sharedHolds;
    return true;
}

bool AcquireExclusive(Entry& entry) {
    if (entry.exclusive || entry.sharedHolds > 0 || !entry.writable) return false;
    if (!SetLock(entry.fd, F_WRLCK)) return false;
    entry.exclusive = true;
    return true;
}

void CloseIfUnused(std::map<std::string, Entry>& entries, const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end() || it->second.sharedHolds > 0 || it->second.exclusive) return;
    // The lock file stays: removing it could let two processes lock two
    // different files of the same name.
    if (it->second.fd >= 0) ::close(it->second.fd);
    entries.erase(it);
}

}  // namespace

std::string LockFileOf(const std::string& databasePath) { return databasePath + kLockSuffix; }

PresenceLock::PresenceLock(PresenceLock&& other) noexcept
    : path_(std::move(other.path_)), modeExclusive_(other.modeExclusive_), failure_(other.failure_) {
    other.path_.clear();
}

PresenceLock& PresenceLock::operator=(PresenceLock&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        modeExclusive_ = other.modeExclusive_;
        failure_ = other.failure_;
        other.path_.clear();
    }
    return *this;
}

bool PresenceLock::Acquire(const std::string& databasePath, Mode mode) {
    Release();
    auto& reg = TheRegistry();
    std::lock_guard guard(reg.lock);
    auto [it, added] = reg.entries.try_emplace(databasePath);
    if (added) OpenLockFile(databasePath, it->second);
    bool ok = mode == Mode::Shared ? AcquireShared(it->second) : AcquireExclusive(it->second);
    failure_ = ok ? Failure::None : FailureOf(it->second, mode);
    if (!ok) {
        CloseIfUnused(reg.entries, databasePath);
        return false;
    }
    path_ = databasePath;
    modeExclusive_ = mode == Mode::Exclusive;
    return true;
}

void PresenceLock::Release() noexcept {
    if (path_.empty()) return;
    auto& reg = TheRegistry();
    std::lock_guard guard(reg.lock);
    auto it = reg.entries.find(path_);
    if (it != reg.entries.end()) {
        Entry& e = it->second;
        if (modeExclusive_) {
            e.exclusive = false;
        } else if (e.sharedHolds > 0) {
            --e.sharedHolds;
        }
        if (e.fd >= 0 && e.sharedHolds == 0 && !e.exclusive) SetLock(e.fd, F_UNLCK);
        CloseIfUnused(reg.entries, path_);
    }
    path_.clear();
}

bool HeldByAnotherProcess(const std::string& databasePath) {
    auto& reg = TheRegistry();
    std::lock_guard guard(reg.lock);
    auto it = reg.entries.find(databasePath);
    if (it != reg.entries.end()) return it->second.fd >= 0 && OtherHolder(it->second.fd);
    // No descriptor of ours is open on it, so opening and closing one here
    // cannot drop any lock of this process.
    bool notAFile = false;
    int fd = OpenWithoutBlocking(LockFileOf(databasePath), O_RDONLY, 0, notAFile);
    // A lock file this user may not read cannot tell: count the file as in
    // use rather than replace or compact it under someone. A link, or
    // anything else that is no regular file, tells nothing either, but nobody
    // can take the lock through it, so whoever goes on to replace or compact
    // the file is refused, naming it.
    if (fd < 0) return errno == EACCES || errno == EPERM;
    bool held = OtherHolder(fd);
    ::close(fd);
    return held;
}

bool HeldByThisProcess(const std::string& databasePath) {
    auto& reg = TheRegistry();
    std::lock_guard guard(reg.lock);
    auto it = reg.entries.find(databasePath);
    return it != reg.entries.end() && (it->second.sharedHolds > 0 || it->second.exclusive);
}

void MatchLockToDatabase(const std::string& databasePath) {
    auto& reg = TheRegistry();
    std::lock_guard guard(reg.lock);
    auto it = reg.entries.find(databasePath);
    if (it != reg.entries.end() && it->second.fd >= 0 && it->second.writable)
        MatchPoolFile(it->second.fd, databasePath);
}

namespace {

// Why this account could not use the lock file, told from what is there now:
// none it may make, one it may not read, or one it may read but not write
// (which only the copies that need the pool to themselves must write).
std::string NoPermissionText(const std::string& databasePath) {
    const std::string lockPath = LockFileOf(databasePath);
    struct stat st{};
    if (::lstat(lockPath.c_str(), &st) != 0)
        return FolderNotWritableText(
            lockPath, "the lock file every copy of the program holds while it has the pool open", databasePath);
    const bool readable = ::access(lockPath.c_str(), R_OK) == 0;
    return std::string("This account may not ") + (readable ? "write" : "read") + " the pool's lock file " +
           Quoted(lockPath) + ", which every copy of the program holds while it has the pool open.  " +
           HandOverText(lockPath, databasePath);
}

}  // namespace

void RaiseUnlessHeld(const PresenceLock& lock, const std::string& databasePath) {
    switch (lock.LastFailure()) {
        case PresenceLock::Failure::Link:
            Raise(err::FileLocked, "The lock file '" + LockFileOf(databasePath) +
                                       "' is a symbolic link.  A link at a lock file's name is never followed, so "
                                       "the pool cannot be used until that link is removed.");
        case PresenceLock::Failure::NotAFile:
            Raise(err::FileLocked, "The lock file '" + LockFileOf(databasePath) +
                                       "' is not a regular file.  Only a regular file is used as a lock file, so "
                                       "the pool cannot be used until what is at that name is removed.");
        case PresenceLock::Failure::NoPermission: Raise(err::FileLocked, NoPermissionText(databasePath));
        case PresenceLock::Failure::None:
        case PresenceLock::Failure::Held: return;
    }
}

}  // namespace dao::detail
