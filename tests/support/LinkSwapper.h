#pragma once
// Another account that may write a shared pool folder (a group folder
// without the sticky bit), played by a thread. While it runs it keeps
// swapping every entry a file build makes beside a target (a name starting
// with ".<target name>.building-") for a symbolic link and back again: a
// file for a link to the victim, a folder for a link to a decoy folder whose
// entries are links to the victim. A build that writes through such a name,
// or renames what it finds there, at any step, touches the victim or puts a
// link at the target's name.
//
//   tktest::LinkSwapper swapper(target, outside);
//   ... build target ...
//   swapper.Stop();
//   EXPECT_TRUE(swapper.VictimUntouched());
//   EXPECT_FALSE(std::filesystem::is_symlink(target));
//
// Made with Swapping::ByHand it waits for SwapOut() instead, for a test that
// puts the links in place at chosen steps.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include "tests/support/TestPaths.h"

namespace tktest {

class LinkSwapper {
public:
    static constexpr const char* kVictimBytes = "another account's file, outside the pool folder";

    enum class Swapping { Continually, ByHand };

    // `outside`: a folder other than the target's, for the victim and the decoy.
    LinkSwapper(const std::filesystem::path& target, const std::filesystem::path& outside,
                Swapping swapping = Swapping::Continually)
        : folder_(target.parent_path()),
          prefix_("." + target.filename().string() + ".building-"),
          victim_(outside / "victim"),
          decoy_(outside / "decoy") {
        std::ofstream(victim_, std::ios::binary) << kVictimBytes;
        std::filesystem::create_directories(decoy_);
        const std::string name = target.filename().string();
        for (const std::string& inside : {name, name + "-journal", name + ".lck"}) {
            std::error_code ignored;
            std::filesystem::create_symlink(victim_, decoy_ / inside, ignored);
        }
        if (swapping == Swapping::Continually) thread_ = std::thread([this] { Run(); });
    }
    ~LinkSwapper() { Stop(); }
    LinkSwapper(const LinkSwapper&) = delete;
    LinkSwapper& operator=(const LinkSwapper&) = delete;

    // Stops swapping and puts back what is still parked. A build folder its
    // build could not remove because it was parked then is removed when empty.
    void Stop() {
        if (stopped_) return;
        stopped_ = true;
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const auto& [name, parked] : parked_) PutBack(name, parked);
        parked_.clear();
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            if (IsBuildEntry(it->path().filename().string())) std::filesystem::remove(it->path(), ec);
    }

    // Swaps every build entry beside the target for a link now (ByHand).
    void SwapOut() {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (IsBuildEntry(name) && !parked_.count(name)) SwapOutEntry(name);
        }
    }

    int Swaps() const { return swaps_; }
    const std::filesystem::path& Victim() const { return victim_; }

    // The victim is still a plain file holding exactly its own bytes.
    bool VictimUntouched() const {
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(victim_))) return false;
        std::ifstream in(victim_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == kVictimBytes;
    }

private:
    bool IsBuildEntry(const std::string& name) const { return name.starts_with(prefix_); }

    void Run() {
        while (!stop_) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!IsBuildEntry(name)) continue;
                auto parked = parked_.find(name);
                if (parked != parked_.end()) {
                    PutBack(name, parked->second);
                    parked_.erase(parked);
                } else {
                    SwapOutEntry(name);
                }
            }
            std::this_thread::yield();
        }
    }

    void SwapOutEntry(const std::string& name) {
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(folder_ / name, ec);
        if (ec || std::filesystem::is_symlink(status)) return;
        const std::filesystem::path parked = folder_ / ("~parked-" + std::to_string(parkings_++));
        std::filesystem::rename(folder_ / name, parked, ec);
        if (ec) return;
        parked_[name] = parked;
        std::filesystem::create_symlink(std::filesystem::is_directory(status) ? decoy_ : victim_, folder_ / name, ec);
        ++swaps_;
    }

    // The link goes and the parked entry takes its name again, unless the
    // build has put something else there meanwhile.
    void PutBack(const std::string& name, const std::filesystem::path& parked) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(folder_ / name, ec))) return;
        std::filesystem::remove(folder_ / name, ec);
        std::filesystem::rename(parked, folder_ / name, ec);
    }

    std::filesystem::path folder_;
    std::string prefix_;
    std::filesystem::path victim_;
    std::filesystem::path decoy_;
    std::map<std::string, std::filesystem::path> parked_;
    int parkings_ = 0;
    std::atomic<int> swaps_{0};
    std::atomic<bool> stop_{false};
    bool stopped_ = false;
    std::thread thread_;
};

// Runs a build kRacedRuns times, each of a new target (`targetOf(run)`) and
// raced by a swapper all the while; after each, with the swapper stopped, the
// victim must be untouched and the target no link, and `check` judges the
// target. Returns how many runs the swapper caught, which a test expects to
// be some: a race nobody ran proves nothing.
inline constexpr int kRacedRuns = 8;

inline int RaceBuilds(const std::function<std::filesystem::path(int)>& targetOf,
                      const std::function<void(const std::filesystem::path&)>& build,
                      const std::function<void(const std::filesystem::path&)>& check) {
    int raced = 0;
    for (int run = 0; run < kRacedRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::filesystem::path target = targetOf(run);
        ScratchDir outside("tk-outside");
        LinkSwapper swapper(target, outside.path());
        build(target);
        swapper.Stop();
        raced += swapper.Swaps() > 0 ? 1 : 0;
        EXPECT_TRUE(swapper.VictimUntouched());
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        check(target);
    }
    return raced;
}

}  // namespace tktest
