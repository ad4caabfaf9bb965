#pragma once
// What page faults cost the machine now. A fault on memory a process never
// touched costs a bare machine one or two microseconds and a virtual one ten
// or more, and the same machine's cost moves with what its host is doing.
// The price is a fresh anonymous page's: a page of a library or a file
// costs otherwise, so a step's faults priced at it are an estimate, printed
// beside the step's measured time to read it by, never a figure a verdict
// judges (the step's faults are the step's work too).
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/Verdict.h"

namespace tkbench {

// The page faults the calling thread has taken without the disk.
inline long ThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// What a page fault on memory the process never touched costs the thread
// now, in milliseconds: small pages written once each.
inline double FaultMs() {
    constexpr size_t kPages = 4096;
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    void* block = ::mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return 0;
    ::madvise(block, kPages * page, MADV_NOHUGEPAGE);
    auto* bytes = static_cast<volatile char*>(block);
    const long faults = ThreadFaults();
    const double ms = ThreadMsOf([&] {
        for (size_t i = 0; i < kPages; ++i) bytes[i * page] = 1;
    });
    const long taken = ThreadFaults() - faults;
    ::munmap(block, kPages * page);
    return taken > 0 ? ms / static_cast<double>(taken) : 0;
}

// A measured time with its page faults priced at what a fresh fault costs.
struct PricedMs {
    double ms = 0;
    double faults = 0;
    double faultMs = 0;

    double PriceMs() const { return faults * faultMs; }
    // The time without the faults' price; none when the price reaches the
    // time (the faults cost less than the fresh ones it was priced at).
    std::optional<double> RestMs() const {
        const double rest = ms - PriceMs();
        return rest > 0 ? std::optional<double>(rest) : std::nullopt;
    }
    // "12.30 ms, 3.10 ms of it in 2000 page faults at 1.55 us (without: 9.20 ms)".
    std::string Describe() const {
        char text[200];
        const auto rest = RestMs();
        char without[48] = "none, priced above the time";
        if (rest) std::snprintf(without, sizeof without, "%.2f ms", *rest);
        std::snprintf(text, sizeof text, "%.2f ms, %.2f ms of it in %.0f page faults at %.2f us (without: %s)", ms,
                      PriceMs(), faults, faultMs * 1000, without);
        return text;
    }
};

}  // namespace tkbench
