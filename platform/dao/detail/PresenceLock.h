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

    // Shared: fails (returns false) only when another process holds the
    // exclusive lock. Exclusive: fails when any other holder exists, in this
    // process or another. A lock file that cannot be created (read-only
    // folder) gives a hold without a lock: nothing can be shown there anyway.
    bool Acquire(const std::string& databasePath, Mode mode);
    void Release() noexcept;
    bool Held() const { return !path_.empty(); }

private:
    std::string path_;  // the database path this hold is registered under
    bool modeExclusive_ = false;
};

bool HeldByAnotherProcess(const std::string& databasePath);
bool HeldByThisProcess(const std::string& databasePath);

}  // namespace dao::detail
