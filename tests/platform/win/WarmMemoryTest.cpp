// Memory touched ahead of a fill, and the allocator keeping it once handed back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WarmMemory.h"

namespace {

long threadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

constexpr size_t kWarmed = size_t{8} << 20;
constexpr size_t kPage = 4096;

// Whether AddressSanitizer, whose allocator keeps memory its own way, is
// built in: GCC says so by a macro, clang (14 at least) only by a feature
// test, which GCC before 14 cannot parse in the same #if.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

// A fill after the warm memory went back lands on the pages it touched: a
// large block (which the allocator would otherwise map afresh) and thousands
// of small ones, together nearly as much as was warmed, take almost no fresh
// page. Fails when the memory is not touched, when the allocator gives the
// freed stretch back to the system, or when the warm block was mapped apart.
TEST(WarmMemory, AFillAfterTheWarmMemoryWentBackTakesAlmostNoFreshPage) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
    auto warm = std::make_unique<win::WarmMemory>(kWarmed);
    ASSERT_EQ(warm->Bytes(), kWarmed);
    const long beforeTouch = threadFaults();
    while (!warm->Touch(500)) {}
    EXPECT_EQ(warm->Touched(), kWarmed);
    EXPECT_GE(threadFaults() - beforeTouch, static_cast<long>(kWarmed / kPage / 2))
        << "the warm memory was fresh and is touched now";
    warm.reset();

    const long beforeFill = threadFaults();
    std::vector<char> large(size_t{3} << 20, 'x');
    std::vector<std::string> small;
    small.reserve(16000);
    for (int i = 0; i < 16000; ++i) small.emplace_back(200, 'y');
    const long fresh = threadFaults() - beforeFill;
    EXPECT_LT(fresh, static_cast<long>((size_t{6} << 20) / kPage / 20))
        << "the fill touched " << fresh << " fresh pages of about 1,700";
    EXPECT_EQ(large.back(), 'x');
    EXPECT_EQ(small.back().front(), 'y');
}

// The heap put in place ahead serves the allocations after it from pages
// already there: a fill of small blocks, less than was put in place, takes
// almost no fresh page. Fails when the pages are left to their first touch
// or the block goes back to the system.
TEST(WarmMemory, AHeapPutInPlaceAheadServesTheNextFillWithoutFreshPages) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps memory its own way";
    win::PopulateHeap(kWarmed);
    const long beforeFill = threadFaults();
    std::vector<std::string> small;
    small.reserve(16000);
    for (int i = 0; i < 16000; ++i) small.emplace_back(300, 'y');
    const long fresh = threadFaults() - beforeFill;
    EXPECT_LT(fresh, static_cast<long>((size_t{5} << 20) / kPage / 20))
        << "the fill touched " << fresh << " fresh pages of about 1,200";
    EXPECT_EQ(small.back().front(), 'y');
}
