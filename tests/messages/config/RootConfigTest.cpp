/*
 * Pins how RootConfig reads its wire form, using hand-written hex, and that a round trip keeps
 * list order.
 */
#include "messages/config/RootConfig.h"

#include <gtest/gtest.h>

#include "messages/MessageTestSupport.h"

namespace runmat {
namespace {

using test::ParseHex;

// Each amount has its own tag: (28 << 3) | 0 = 224, which as a varint is E0 01. Other fields may
// stand between the amounts.
TEST(RootConfig, ReadsBetAmountsFromRunsInStreamOrder) {
    // betAmounts 5, 10; carsPerBetRace 3; betAmounts 25; xpPerLevel 2; betAmounts 50, 100
    const RootConfig root =
        ParseHex<RootConfig>("E0 01 05 E0 01 0A 08 03 E0 01 19 38 02 E0 01 32 E0 01 64");
    EXPECT_EQ(root.betAmounts, (std::vector<std::int32_t>{5, 10, 25, 50, 100}));
    EXPECT_EQ(root.carsPerBetRace, 3);
}

// E2 01 is the same field 28 with wire type 2, so it must be refused, not skipped as unknown.
TEST(RootConfig, DoesNotReadAPackedBetAmountsList) {
    EXPECT_THROW(ParseHex<RootConfig>("E2 01 02 05 0A"), InvalidProtocolBufferException);
}

TEST(RootConfig, SkipsTheUnusedFieldNumbers) {
    // field 9 (string), 14 (varint), 23 (fixed32), then bonusRoundNum 4 and xpGainOnWin 6
    const RootConfig root = ParseHex<RootConfig>("4A 01 78 70 07 BD 01 00 00 80 3F 40 04 18 06");
    EXPECT_EQ(root.bonusRoundNum, 4);
    EXPECT_EQ(root.xpGainOnWin, 6);
}

// The names are unsorted on purpose, so a reordered list would show.
TEST(RootConfig, KeepsTracksInShopOrder) {
    RootConfig root;
    for (const char* name : {"Zebra", "Asphalt", "Moon"}) {
        ConfigTrack track;
        track.name = name;
        root.tracks.push_back(track);
    }
    const RootConfig back = test::RoundTrip(root);
    ASSERT_EQ(back.tracks.size(), 3u);
    EXPECT_EQ(back.tracks[0].name, "Zebra");
    EXPECT_EQ(back.tracks[2].name, "Moon");
}

}  // namespace
}  // namespace runmat
