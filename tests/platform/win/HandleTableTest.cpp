// The handle table every platform layer keeps its handles in.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/HandleTable.h"

using win::HandleTable;

// The table starts at 0x00010010 with a step of 4, so each Insert returns the previous handle plus
// 4: 0x00010010, then 0x00010014, then 0x00010018.
TEST(HandleTable, FreshHandlesStepThroughTheRangeAndNeverAreZero) {
    HandleTable<int32_t, std::string> windows(0x00010010, 4);
    EXPECT_EQ(windows.Insert("a"), 0x00010010);
    EXPECT_EQ(windows.Insert("b"), 0x00010014);
    EXPECT_EQ(windows.Insert("c"), 0x00010018);

    // A range that starts at 0, or comes round to it, still never gives 0.
    HandleTable<int32_t, int> fromZero(0, 1, 2);
    // fromZero is built from 0 with a step of 1 and a last argument of 2. Its two Inserts must
    // return 1 and 2, with 0 passed over. A third Insert must throw length_error rather than come
    // round to 0.
    std::vector<int32_t> given;
    for (int i = 0; i < 2; ++i) given.push_back(fromZero.Insert(i));
    EXPECT_EQ(given, (std::vector<int32_t>{1, 2}));
    EXPECT_THROW(fromZero.Insert(3), std::length_error) << "the range holds two handles only";
}

TEST(HandleTable, ALiveHandleIsNeverGivenAgain) {
    // This table gives handles 1 through 5. Place stores 40 at handle 4 directly, so the counter
    // has to step past a handle it never gave.
    HandleTable<int32_t, int> table(1, 1, 5);
    table.Place(4, 40);  // a fixed handle inside the counter's range
    EXPECT_EQ(table.Insert(10), 1);
    EXPECT_EQ(table.Insert(20), 2);
    EXPECT_EQ(table.Insert(30), 3);
    // After 3 the counter would give 4, which Place already holds, so Insert has to move on to 5.
    EXPECT_EQ(table.Insert(50), 5) << "the placed handle is skipped";
    // Erasing 2 leaves it the only free handle of the five, so the next Insert must wrap back to
    // it.
    ASSERT_TRUE(table.Erase(2));

    // The counter comes round and finds the only free handle.
    EXPECT_EQ(table.Insert(21), 2);
    // All five handles are live now, so Insert throws length_error instead of reusing one.
    EXPECT_THROW(table.Insert(0), std::length_error);
    // Every handle must still lead to its own value, with 2 now holding 21 rather than the erased
    // 20.
    for (auto [h, value] : {std::pair{1, 10}, {2, 21}, {3, 30}, {4, 40}, {5, 50}}) {
        ASSERT_NE(table.Find(h), nullptr) << h;
        EXPECT_EQ(*table.Find(h), value) << h;
    }
}

TEST(HandleTable, EveryBadHandleFailsTheSameWay) {
    HandleTable<int32_t, std::string> table(0x05010000);
    const int32_t live = table.Insert("live");
    const int32_t freed = table.Insert("freed");
    ASSERT_TRUE(table.Erase(freed));

    struct Case {
        const char* what;
        int32_t handle;
    };
    // The cases are zero, an erased handle, one never given (live + 100), one from another table's
    // range, and a negative.
    const Case cases[] = {
        {"zero", 0},         {"freed", freed}, {"never given", live + 100}, {"another kind's range", 0x01010000},
        {"negative", -live},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table.Find(c.handle), nullptr);
        EXPECT_FALSE(table.Contains(c.handle));
        bool worked = false;
        // For a bad handle, With must return the fallback -1 without running the callback; worked
        // stays false to prove the callback never ran.
        EXPECT_EQ(table.With(c.handle, -1,
                             [&](std::string&) {
                                 worked = true;
                                 return 1;
                             }),
                  -1);
        EXPECT_FALSE(worked);
        EXPECT_FALSE(table.Erase(c.handle));
    }
    // For a live handle, With returns the callback's result, here the size of "live", which is 4.
    EXPECT_EQ(table.With(live, std::size_t{0}, [](std::string& s) { return s.size(); }), 4u);
    // Place refuses 0 with invalid_argument, so 0 can never become a live handle by either route.
    EXPECT_THROW(table.Place(0, "zero"), std::invalid_argument);
}

TEST(HandleTable, RecordsStayPutAndHandlesListInOrder) {
    HandleTable<int32_t, std::string> table(0x00030000);
    const int32_t first = table.Insert("first");
    // The address is taken before 1000 more Inserts and erasures, and it must stay valid and
    // unchanged after them.
    const std::string* kept = table.Find(first);
    std::vector<int32_t> expected{first};
    for (int i = 0; i < 1000; ++i) {
        const int32_t h = table.Insert(std::to_string(i));
        // Every third new handle (i = 0, 3, ..., 999, which is 334 of them) is erased at once.
        // That leaves 666 kept, plus first, so 667 are expected.
        if (i % 3 == 0) {
            table.Erase(h);
        } else {
            expected.push_back(h);
        }
    }
    EXPECT_EQ(table.Find(first), kept) << "a record does not move while others come and go";
    EXPECT_EQ(*kept, "first");
    // Handles must list the live handles in the order they were given, with the erased ones left
    // out.
    EXPECT_EQ(table.Handles(), expected);
    EXPECT_EQ(table.Size(), expected.size());
}
