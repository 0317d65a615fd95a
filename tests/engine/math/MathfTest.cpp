/*
 * Pins down the edge behaviour of the scalar math helpers by passing literal inputs and comparing
 * with values worked out by hand. The tests share no state, so their order does not matter.
 * Explicit tolerances are used where rounding builds up, gtest's float comparison or exact
 * equality elsewhere.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Mathf, RepeatWrapsNegativeAndPositiveValuesIntoTheLength) {
    struct Case {
        float t, length, expected;
    };
    // Negative input wraps upwards: -4.5 in 3 is -4.5 + 6 = 1.5. The tiny -1e-9 must not round up
    // to 3, and a zero or negative length yields 0.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f},  {1.0f, 3.0f, 1.0f},  {3.0f, 3.0f, 0.0f},  {7.5f, 3.0f, 1.5f},
        {-1.0f, 3.0f, 2.0f}, {-3.0f, 3.0f, 0.0f}, {-4.5f, 3.0f, 1.5f}, {-1e-9f, 3.0f, 0.0f},
        {5.0f, 0.0f, 0.0f},  {5.0f, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float got = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(got, c.expected, 1e-5f) << c.t << " in " << c.length;
        // Checked without tolerance, because EXPECT_NEAR would also accept a result slightly below
        // zero. A zero or negative length has no such range.
        if (c.length > 0.0f) {
            EXPECT_GE(got, 0.0f);
            EXPECT_LT(got, c.length);
        }
    }
}

TEST(Mathf, PingPongBouncesAndIsSymmetricAroundZero) {
    struct Case {
        float t, expected;
    };
    // With length 2 the wave repeats every 4: 3 is on the way down at 4 - 3 = 1, and 5.5 is 1.5
    // into the second cycle.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f},  {2.0f, 2.0f},  {3.0f, 1.0f}, {4.0f, 0.0f},
                          {5.5f, 1.5f}, {-1.0f, 1.0f}, {-3.0f, 1.0f}, {-4.5f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::PingPong(c.t, 2.0f), c.expected, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(-c.t, 2.0f), c.expected, 1e-5f) << -c.t;
    }
    EXPECT_EQ(Mathf::PingPong(3.0f, 0.0f), 0.0f);
}

TEST(Mathf, LerpClampsItsParameterAndLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);
}

TEST(Mathf, InverseLerpUndoesLerpAndIsZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // A reversed range still works: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // An empty range would divide 0 by 0; the result must be 0, not NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Mathf, ClampsToTheGivenRange) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.5f), 0.5f);
}

TEST(Mathf, MoveTowardsStepsByAtMostMaxDeltaAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 5.0f, 0.0f), 5.0f);
    // A negative step moves away from the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // A half turn is equally short both ways; the positive sign is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 90.0f), 90.0f);
    // The turn from 350 to 10 is +20, so half of it ends at 360, which is not wrapped to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershooting) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // The velocity is passed by reference and carries over between frames; 600 frames make ten
        // seconds against a smoothing time of 0.3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    // A speed limit of 5 over a one second step allows at most 5 of the 100 units.
    capped = Mathf::SmoothDamp(capped, 100.0f, cappedVelocity, 0.1f, 5.0f, 1.0f);
    EXPECT_LE(capped, 5.0f + 1e-4f);
}

TEST(Mathf, ApproximatelyToleratesRoundingOnly) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance has to grow with the operands: 0.5 is tiny beside a million.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Mathf, ConvertsBetweenDegreesAndRadians) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
}

}  // namespace
}  // namespace eng
