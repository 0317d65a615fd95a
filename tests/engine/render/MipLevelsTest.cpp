/*
 * Checks the halving of an image for the next mip level and the test for which sizes can be
 * halved. The expected bytes are exact, because the order of averaging and rounding shows in the
 * result.
 */
#include "engine/render/MipLevels.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Writes each value to all four channels, so one number stands for a texel and an error in any
// channel breaks the comparison.
std::vector<std::uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.insert(out.end(), 4, static_cast<std::uint8_t>(v));
    return out;
}

TEST(MipLevels, AveragesEachRowPairThenTheRowsRoundingHalfUp) {
    const struct {
        const char* what;
        int width, height;
        std::vector<std::uint8_t> image, half;
    } cases[] = {
        // Rows 0 and 1: (10+11+1)/2 = 11, (20+23+1)/2 = 22, (11+22+1)/2 = 17.
        {"one block", 2, 2, Grey({10, 11, 20, 23}), Grey({17})},
        // A plain 4-texel mean rounds (1 + 2) / 4 down to 0; the pairs give
        // (1+0+1)/2 = 1 and (0+0+1)/2 = 0, then (1+0+1)/2 = 1.
        {"halves round up at each step", 2, 2, Grey({1, 0, 0, 0}), Grey({1})},
        {"a row", 4, 1, Grey({0, 255, 7, 8}), Grey({128, 8})},
        {"a column", 1, 2, Grey({3, 6}), Grey({5})},
        {"two blocks", 4, 2, Grey({0, 0, 9, 9, 0, 0, 200, 100}), Grey({0, 80})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A side of 1 stays 1 and is averaged along the other side only, as in the row:
        // (0+255+1)/2 = 128.
        EXPECT_EQ(MipLevels::Half(c.image, c.width, c.height), c.half);
    }
}

TEST(MipLevels, HalvesOnlyPowerOfTwoSides) {
    EXPECT_TRUE(MipLevels::Halvable(256, 256));
    EXPECT_TRUE(MipLevels::Halvable(1, 64));
    EXPECT_FALSE(MipLevels::Halvable(96, 96));
    // Zero needs its own check, since the common n & (n - 1) test lets it through.
    EXPECT_FALSE(MipLevels::Halvable(0, 4));
}

}  // namespace
}  // namespace eng
