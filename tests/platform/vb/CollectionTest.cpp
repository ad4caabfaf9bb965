/*
 * Checks vb::Collection, a one-based list whose items may carry a string key that is looked up
 * without regard to case, non-ASCII letters included. The tests cover indexing by number and key,
 * positional insert through Add's third argument, removal by position or key, Clear, and the error
 * numbers for bad positions, unknown keys and duplicate keys. Items flattens a collection through
 * its iterator so whole orders can be compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VbTestUtil.h"
#include "platform/vb/Collection.h"

namespace {

std::vector<std::string> Items(const vb::Collection<std::string>& c) {
    std::vector<std::string> out;
    for (const auto& item : c) out.push_back(item);
    return out;
}

TEST(VbCollection, OneBasedWithCaseInsensitiveKeys) {
    vb::Collection<std::string> c;
    c.Add("first", "Key1");
    c.Add("second");
    c.Add("third", "dbT\xC3\xA9");  // é
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1), "first");
    EXPECT_EQ(c[3], "third");
    EXPECT_EQ(c.Item("KEY1"), "first");
    EXPECT_EQ(c["DBT\xC3\x89"], "third");  // É finds é
    EXPECT_TRUE(c.Exists("key1"));
    EXPECT_FALSE(c.Exists("key2"));
    EXPECT_FALSE(c.Exists(""));
    EXPECT_EQ(c.KeyAt(1), "Key1");
    // An item added without a key reports an empty key.
    EXPECT_EQ(c.KeyAt(2), "");

    EXPECT_VB_ERROR(c.Add("dup", "KEY1"), vb::err::KeyAlreadyAssociated);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_VB_ERROR(c.Item(0), vb::err::SubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Item(4), vb::err::SubscriptOutOfRange);
    // An unknown key raises InvalidCall, not the SubscriptOutOfRange that a bad number raises.
    EXPECT_VB_ERROR(c.Item("missing"), vb::err::InvalidCall);
}

TEST(VbCollection, AddAfterAndRemove) {
    vb::Collection<std::string> c;
    for (const char* s : {"a", "b", "c", "d"}) c.Add(s, s);
    // Move the item at 1 to just after position 3, as an exchange sort does.
    const std::string moved = c.Item(1);
    // The third argument inserts after that position: in a,b,c,d, after 3 puts a' between c and d,
    // and removing item 1 then shifts the rest down by one.
    c.Add(moved + "'", {}, 3);
    c.Remove(1);
    EXPECT_EQ(Items(c), (std::vector<std::string>{"b", "c", "a'", "d"}));
    // Inserting after the last position, 4, appends, so e becomes item 5.
    c.Add("e", "E", 4);
    EXPECT_EQ(c.Item(5), "e");
    c.Remove("B");
    EXPECT_EQ(Items(c), (std::vector<std::string>{"c", "a'", "d", "e"}));
    EXPECT_FALSE(c.Exists("b"));
    // Keys follow their items through the inserts and removals.
    EXPECT_EQ(c.Item("C"), "c");
    EXPECT_EQ(c.Item("d"), "d");
    EXPECT_EQ(c.Item("e"), "e");
    EXPECT_FALSE(c.Exists("a"));
    c.Add("b again", "b");  // a removed key is free again
    EXPECT_EQ(c.Item("B"), "b again");
    // Position 0 is out of range for insertion as well.
    EXPECT_VB_ERROR(c.Add("x", {}, 0), vb::err::SubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Remove(9), vb::err::SubscriptOutOfRange);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_FALSE(c.Exists("c"));
    c.Add("c again", "c");
    EXPECT_EQ(c.Item("C"), "c again");
}

TEST(VbCollection, HoldsObjectReferences) {
    vb::Collection<std::shared_ptr<int>> c;
    auto p = std::make_shared<int>(7);
    c.Add(p, "seven");
    *c.Item("SEVEN") = 8;
    EXPECT_EQ(*p, 8);
    c.Remove(1);
    // Remove drops the collection's own shared_ptr, which leaves p as the only owner.
    EXPECT_EQ(p.use_count(), 1);
}

}  // namespace
