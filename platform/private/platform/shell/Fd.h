// A file descriptor closed when it goes out of scope, for the file and folder
// work that must keep a file open between checking it and using it.
#pragma once

#include <unistd.h>

#include <utility>

namespace shell {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace shell
