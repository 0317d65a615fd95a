/*
 * Checks a map that iterates in insertion order yet finds entries by key, with both string and
 * integer keys. KeysOf exposes the iteration order, which the tests compare after adding,
 * replacing and removing. The last test covers two-step insertion, where AppendPending adds a
 * value without a key and either KeyPending or DropPending must then settle it.
 */
#include "messages/codec/MessageMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runmat {
namespace {

std::vector<std::string> KeysOf(const MessageMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.key);
    return keys;
}

TEST(MessageMap, KeepsInsertionOrderAndRefusesDuplicates) {
    MessageMap<std::string, int> map;
    EXPECT_TRUE(map.TryAdd("b", 1));
    EXPECT_TRUE(map.TryAdd("a", 2));
    EXPECT_FALSE(map.TryAdd("b", 3));
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"b", "a"}));
    // A refused add leaves the first value, 1, in place.
    EXPECT_EQ(*map.Find("b"), 1);
    EXPECT_EQ(map.Find(std::string_view("zz")), nullptr);
}

TEST(MessageMap, SetReplacesInPlaceAndRemoveReindexes) {
    MessageMap<std::string, int> map;
    map.Set("x", 1);
    map.Set("y", 2);
    map.Set("z", 3);
    map.Set("x", 9);
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(*map.Find("x"), 9);
    EXPECT_TRUE(map.Remove("y"));
    EXPECT_FALSE(map.Remove("y"));
    // Removing y moves z from position 2 to 1, so a lookup still using the old position would miss
    // it or read past the end.
    EXPECT_EQ(*map.Find("z"), 3);
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"x", "z"}));
}

TEST(MessageMap, CopiesAreIndependentAndEqualityIgnoresOrder) {
    MessageMap<std::string, int> map;
    map.TryAdd("a", 1);
    map.TryAdd("b", 2);
    MessageMap<std::string, int> copy = map;
    copy.Set("a", 5);
    EXPECT_EQ(*map.Find("a"), 1);
    EXPECT_EQ(*copy.Find("a"), 5);

    MessageMap<std::string, int> reversed;
    reversed.TryAdd("b", 2);
    reversed.TryAdd("a", 1);
    EXPECT_EQ(map, reversed);
    EXPECT_NE(map, copy);
}

// Multiples of 1024 share ten zero low bits, so a table indexed by those bits alone would pile the
// keys into one slot. Lookups must survive both growth and the removal of every second key.
TEST(MessageMap, FindsEveryKeyAsItGrowsAndAfterRemovals) {
    MessageMap<std::int32_t, int> map;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(map.TryAdd(i * 1024, i));  // keys alike in their low bits
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NE(map.Find(i * 1024), nullptr) << i;
        EXPECT_EQ(*map.Find(i * 1024), i);
    }
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_FALSE(map.TryAdd(5 * 1024, 0));
    for (int i = 0; i < 1000; i += 2)
        ASSERT_TRUE(map.Remove(i * 1024));
    EXPECT_EQ(map.size(), 500u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(map.Contains(i * 1024), i % 2 == 1) << i;
    const MessageMap<std::int32_t, int> copy = map;
    EXPECT_EQ(*copy.Find(999 * 1024), 999);
}

TEST(MessageMap, KeysAPendingValueOrDropsIt) {
    MessageMap<std::string, int> map;
    map.AppendPending() = 1;
    EXPECT_FALSE(map.Contains("a"));  // not keyed yet
    std::string key = "a";
    EXPECT_TRUE(map.KeyPending(std::move(key)));
    EXPECT_EQ(*map.Find("a"), 1);

    map.AppendPending() = 2;
    std::string taken = "a";
    EXPECT_FALSE(map.KeyPending(std::move(taken)));
    // A refused key must not be moved from. The refused value 2 leaves no entry either, as the
    // single key at the end shows.
    EXPECT_EQ(taken, "a");  // left for the caller's error message

    map.AppendPending() = 3;
    map.DropPending();
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a"}));
    EXPECT_EQ(*map.Find("a"), 1);
}

}  // namespace
}  // namespace runmat
