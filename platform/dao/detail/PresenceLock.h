#pragma once
// The presence lock beside a database file: "<file>.lck", on which every
// process that has the file open holds a shared POSIX (fcntl) read lock for as
// long as it is open. A process that needs the file to itself (compaction)
// takes an exclusive write lock, which fails while anyone else holds the
// shared one.
//
// POSIX locks belong to the process and closing ANY descriptor of the file
// drops all of them, so each process keeps exactly one descriptor per lock
// file, reference-counted in a registry; the lock is never put on the database
// file itself (that would drop SQLite's own locks on it).
//
// The lock file takes the pool file's permission bits, so every user who may
// write the pool may write the lock. A user who may only read it opens it
// read-only and still holds a shared lock that everyone sees. A hold is never
// granted without a real lock, and a link at the lock file's name is never
// followed: whoever may write the pool's folder could point it anywhere. Nor
// is anything but a regular file used, and no open waits: a pipe put at the
// name would otherwise hang every copy that opens or checks the pool.
#include <string>
#include <string_view>

namespace dao::detail {

std::string LockFileOf(const std::string& databasePath);

// A reference to this process's hold on a file's presence lock.
class PresenceLock {
public:
    enum class Mode { Shared, Exclusive };
    // Why the last Acquire failed.
    enum class Failure {
        None,
        Held,          // another holder has it
        NoPermission,  // this user may not use the lock file
        Link,          // the lock file's name is a symbolic link
        NotAFile,      // the lock file's name is a pipe, a device, a folder, ...
    };
    PresenceLock() = default;
    ~PresenceLock() { Release(); }
    PresenceLock(PresenceLock&& other) noexcept;
    PresenceLock& operator=(PresenceLock&& other) noexcept;
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    // Shared: fails (returns false) when another process holds the exclusive
    // lock, or when the lock file can be neither made nor opened. Exclusive:
    // fails when any other holder exists, in this process or another, or when
    // the lock file cannot be opened for writing.
    bool Acquire(const std::string& databasePath, Mode mode);
    void Release() noexcept;
    bool Held() const { return !path_.empty(); }
    Failure LastFailure() const { return failure_; }

private:
    std::string path_;  // the database path this hold is registered under
    bool modeExclusive_ = false;
    Failure failure_ = Failure::None;
};

// After a failed Acquire: raises 3051 when the lock file could not be used
// (no permission; or a link or no regular file, named in the message), and returns when someone
// else holds the lock, which each caller reports in its own words.
void RaiseUnlessHeld(const PresenceLock& lock, const std::string& databasePath);

bool HeldByAnotherProcess(const std::string& databasePath);
bool HeldByThisProcess(const std::string& databasePath);

// Brings the lock file this process holds for a database to the database's
// bits, after another file took the database's name (a backup over an older
// one): the lock file may not stay wider than the file it sits beside.
void MatchLockToDatabase(const std::string& databasePath);

// The files beside a pool (its journal, its lock file) are written by every
// account that may write the pool, so each takes the pool's read and write
// bits and its group. Brings such a file of this account (an open
// descriptor) to them; another account's is left as it is, since only its
// owner may change it.
void MatchPoolFile(int fd, const std::string& databasePath);
// For a file beside the pool this account may not use: whose it is, its
// group and bits against the pool's, and how its owner hands it over.
std::string HandOverText(const std::string& file, const std::string& databasePath);
// For the pool's journal, which this account may not write: the sentence
// naming it, what that meant (`consequence`: "so no change could be saved"),
// then HandOverText.
std::string JournalNotWritableText(const std::string& databasePath, std::string_view consequence);
// For a pool file this account may read but not write: whose it is, and how
// its owner hands it over to the group with the files beside it.
std::string PoolHandOverText(const std::string& databasePath);
// For a pool file this account may not reach or read: the folder on the way
// it may not enter, or the file's owner, group and bits, and what to do.
std::string PoolOutOfReachText(const std::string& databasePath);
// For a file beside the pool (what it is for: "the journal every change goes
// through") that this account would have to make in a folder it may not
// write: the folder, and what to do.
std::string FolderNotWritableText(const std::string& file, std::string_view what, const std::string& databasePath);

}  // namespace dao::detail
