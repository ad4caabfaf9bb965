#include "platform/win/WarmMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/win/Window.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace win {
namespace {

// The limits glibc's allocator reaches by itself once a block this large has
// been freed: it then serves blocks up to this size from the heap, and keeps
// up to twice as much free at the heap's top.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptAtTop = 2 * kLargestHeapBlock;
// Pages touched between two looks at the clock.
constexpr size_t kPagesPerLook = 16;

size_t pageSize() {
    static const size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t{4096};
    }();
    return size;
}

}  // namespace

void KeepFreedMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
        ::mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
#endif
    });
}

void PopulateHeap(size_t bytes) {
    KeepFreedMemory();
    char* block = static_cast<char*>(std::malloc(bytes));
    if (!block) return;
    // Whole pages inside the block only: the ones around it may be in use.
    const size_t page = pageSize();
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    std::free(block);
}

void WarmMemory::Free::operator()(char* block) const { std::free(block); }

WarmMemory::WarmMemory(size_t bytes) {
    KeepFreedMemory();
    block_.reset(static_cast<char*>(std::malloc(bytes)));
    // Memory that cannot be had now is simply not warmed.
    bytes_ = block_ ? bytes : 0;
}

WarmMemory::~WarmMemory() = default;

bool WarmMemory::Touch(uint64_t aimMicroseconds) {
    const uint64_t start = GetThreadTimeMicroseconds();
    volatile char* const block = block_.get();
    const size_t page = pageSize();
    while (touched_ < bytes_) {
        for (size_t n = 0; n < kPagesPerLook && touched_ < bytes_; ++n) {
            block[touched_] = 0;
            touched_ += page;
        }
        if (GetThreadTimeMicroseconds() - start >= aimMicroseconds) break;
    }
    if (touched_ > bytes_) touched_ = bytes_;
    return touched_ >= bytes_;
}

}  // namespace win
