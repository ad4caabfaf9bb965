#pragma once
// Runs the helper program as a second process with pipes on its standard
// input and output: the test waits for its "ready" line and ends it by closing
// its input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace daotest {

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~ChildProcess() { Finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the child prints; "" when it ends first, or when
    // `timeoutMs` passes (by default the wait lasts until one of the two).
    std::string ReadLine(int timeoutMs = -1) {
        std::string line;
        char c = 0;
        while (true) {
            pollfd p{stdout_, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return line;
            if (::read(stdout_, &c, 1) != 1 || c == '\n') return line;
            line += c;
        }
    }

    // Sends one line to the child's input.
    bool WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        return stdin_ >= 0 && ::write(stdin_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // Ends the child at once (SIGKILL: no handler, no clean-up) and reaps it.
    void Kill(int signal = SIGKILL) {
        if (pid_ > 0) ::kill(pid_, signal);
        Finish();
    }

    // Closes the child's input and waits for it; returns its exit status.
    int Finish() {
        if (pid_ <= 0) return -1;
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        if (stdout_ >= 0) ::close(stdout_);
        stdout_ = -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
};

}  // namespace daotest
