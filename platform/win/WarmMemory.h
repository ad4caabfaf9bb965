#pragma once
// Memory touched ahead of the work that will fill it. The first touch of a
// fresh page costs a page fault, and on some machines (virtual ones above
// all) a fault costs ten microseconds or more: a screen's first fill on a
// large pool touches thousands of fresh pages, its repeats none, since they
// land on what the last fill freed. A WarmMemory touches a given amount of
// the heap in slices while nobody waits, then hands it back to the allocator,
// which keeps it (KeepFreedMemory), so that the next fills land on pages
// already touched.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace win {

// Asks the allocator, once per process, to keep memory that is freed rather
// than give it back to the system at once, large blocks included, up to the
// limits it reaches by itself once a large block has been freed (blocks of up
// to 32 MB from the heap, and up to 64 MB free at its top). Without it, the
// allocator hands a freed stretch at the heap's top back to the system and
// maps a large block afresh each time, until its own limits have grown.
void KeepFreedMemory();

// Puts the next `bytes` of the heap in place in one step: keeps freed memory
// (KeepFreedMemory), takes a block of that size from the heap, has the
// system fill in all of its pages at once and hands it back, so that the
// allocations after it land on pages in place. For a start that grows its
// heap by about that much before its first window is painted: one call
// instead of a page fault on the first touch of each page. A system that
// cannot fill pages in ahead leaves them to their first touch.
void PopulateHeap(size_t bytes);

class WarmMemory {
public:
    // `bytes` of the heap, not yet touched; they stay the program's until
    // handed back. KeepFreedMemory is asked for first.
    explicit WarmMemory(size_t bytes);
    // Hands the memory back, touched or not.
    ~WarmMemory();
    WarmMemory(const WarmMemory&) = delete;
    WarmMemory& operator=(const WarmMemory&) = delete;

    // Touches pages not yet touched until about `aimMicroseconds` of the
    // thread's processor time have gone; true once every page is touched.
    bool Touch(uint64_t aimMicroseconds);

    size_t Bytes() const { return bytes_; }
    size_t Touched() const { return touched_; }

private:
    struct Free {
        void operator()(char* block) const;
    };
    std::unique_ptr<char, Free> block_;
    size_t bytes_ = 0;
    size_t touched_ = 0;
};

}  // namespace win
