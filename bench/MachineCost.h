#pragma once
// What page faults cost the machine now. A fault on memory a process never
// touched costs a bare machine one or two microseconds and a virtual one ten
// or more, and the same machine's cost moves with what its host is doing:
// benchmarks that compare programs count a step's faults, price them at the
// cost measured in the same rounds, and judge the step's own work apart.
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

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

}  // namespace tkbench
