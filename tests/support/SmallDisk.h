#pragma once
// A small file system of its own (a tmpfs of 256 KB), mounted over a new
// folder where the test may mount one (it needs the superuser's right to),
// and taken away again when it goes. It is mounted in a mount namespace
// private to the calling thread, so the rest of the machine never sees it,
// even when the test dies. Where it cannot be mounted (a chroot, an account
// without the right), Mounted() is false and the test skips, saying so.
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tktest {

class SmallDisk {
public:
    static constexpr const char* kSkipReason = "no small file system may be mounted here";

    explicit SmallDisk(std::filesystem::path folder) : path_(std::move(folder)) {
        std::filesystem::create_directories(path_);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", path_.c_str(), "tmpfs", 0, kSize) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Takes every byte the disk has left, in one file, and gives them back.
    void Fill() {
        std::ofstream filler(path_ / kFiller, std::ios::binary);
        const std::string chunk(kChunk, 'x');
        while (filler.write(chunk.data(), chunk.size()) && filler.flush()) {}
    }
    void Unfill() { std::filesystem::remove(path_ / kFiller); }
    // Makes the whole disk read-only; false when it cannot be.
    bool ReadOnly() { return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kSize) == 0; }

private:
    static constexpr const char* kSize = "size=256k";
    static constexpr const char* kFiller = "filler";
    static constexpr size_t kChunk = 4096;

    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace tktest
