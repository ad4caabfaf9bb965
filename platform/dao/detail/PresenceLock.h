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
// granted without a real lock.
#include <string>

namespace dao::detail {

std::string LockFileOf(const std::string& databasePath);

// A reference to this process's hold on a file's presence lock.
class PresenceLock {
public:
    enum class Mode { Shared, Exclusive };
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
    // After a failed Acquire: the lock file could not be used by this user
    // (no permission), rather than being held by someone else.
    bool LastFailureWasPermission() const { return permissionFailure_; }

private:
    std::string path_;  // the database path this hold is registered under
    bool modeExclusive_ = false;
    bool permissionFailure_ = false;
};

bool HeldByAnotherProcess(const std::string& databasePath);
bool HeldByThisProcess(const std::string& databasePath);

}  // namespace dao::detail
