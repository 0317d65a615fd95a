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

}  // namespace
}  // namespace runmat
