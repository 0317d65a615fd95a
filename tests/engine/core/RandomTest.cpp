/*
 * Checks the ranges, repeatability and unit lengths of the random helpers. The generator's state
 * is shared through static calls, so tests that rely on a given sequence seed it first; the others
 * must hold for whatever state they find.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace eng {
namespace {

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(Random, IntegerRangeYieldsTheLowerBoundWhenEmptyOrReversed) {
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::Range(5, 5), 5);
        EXPECT_EQ(Random::Range(7, 3), 7);
    }
    // The upper bound is excluded, so -3 is the only value left.
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(Random, IntegerRangeCoversExtremeSpans) {
    for (int i = 0; i < 1000; ++i) {
        // The width of this span is 2^32 - 1, which does not fit in a signed 32-bit int.
        const int v = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random::InitState(2);
    // Start far outside the range so that the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A slice 0.01 wide out of 3 should catch about 67 of 20000 draws, so an even spread reaches
    // both ends.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 1.99f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random::InitState(42);
    std::vector<std::uint32_t> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Random::NextUInt(), a[i]);
}

TEST(Random, UnitShapesHaveTheirRadius) {
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Random::Rotation()), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace eng
