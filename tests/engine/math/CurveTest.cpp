/*
 * Checks a curve made of keys sorted by time, each holding a time, a value, an incoming and an
 * outgoing slope. Evaluate finds the pair of keys around a time and blends them with a cubic
 * Hermite, or holds the end value outside the range. Editing calls return the key's index after
 * sorting, or -1 when refused.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(Curve, HoldsTheEndValuesOutsideTheKeyRange) {
    // Slopes at the ends are not zero, so a curve that went on along them would fail the checks
    // outside the range.
    const Curve curve({{1.0f, 10.0f, 5.0f, 5.0f}, {3.0f, 20.0f, -5.0f, -5.0f}});
    EXPECT_EQ(curve.Evaluate(-100.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 10.0f);
    EXPECT_EQ(curve.Evaluate(3.001f), 20.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 20.0f);
    // NaN has no place in the order of times and gives the first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(Curve, PassesExactlyThroughEveryKey) {
    const Curve curve(
        {{0.0f, 1.0f, 0.0f, 3.0f}, {0.5f, -2.0f, 7.0f, -1.0f}, {2.0f, 4.0f, 0.0f, 0.0f}});
    for (const Keyframe& key : curve.keys())
        EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value);
}

TEST(Curve, InterpolatesWithHermiteBetweenKeys) {
    // Hermite basis at s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
    const Curve curve({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 4.0f, 6.0f, 0.0f}});
    // Slopes are multiplied by the key spacing of 2 before blending: 2 + 0.5 - 1.5 = 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f),
                    0.5f * 4.0f + 0.125f * 2.0f * 2.0f - 0.125f * 2.0f * 6.0f);
    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 5.0f);
    // With flat ends the blend is 3s² - 2s³, which gives 0.28 at 0.1 and 9.72 at 0.9.
    EXPECT_LT(ease.Evaluate(0.1f), 1.0f);  // slow start
    EXPECT_GT(ease.Evaluate(0.9f), 9.0f);  // slow end
}

TEST(Curve, LinearAndConstantHelpersGiveStraightLines) {
    const Curve line = Curve::Linear(1.0f, 10.0f, 3.0f, 30.0f);
    for (float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f})
        EXPECT_NEAR(line.Evaluate(t), 10.0f * t, 1e-4f);
    const Curve flat = Curve::Constant(0.0f, 5.0f, 7.0f);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 9.0f})
        EXPECT_FLOAT_EQ(flat.Evaluate(t), 7.0f);
    // Both ends share one time, so a single key with the first value remains, avoiding a division
    // by a zero time span.
    const Curve point = Curve::Linear(2.0f, 1.0f, 2.0f, 9.0f);
    EXPECT_EQ(point.length(), 1);
    EXPECT_FLOAT_EQ(point.Evaluate(5.0f), 1.0f);
}

TEST(Curve, StepsWhereATangentIsInfinite) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite slope holds the left value up to the next key. Put into the blend, it would give
    // infinity or NaN.
    const Curve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, inf, 0.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(Curve, KeepsKeysSortedAndRefusesTwoKeysAtOneTime) {
    Curve curve;
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    // Lands in front of the key at 2, so it also returns index 0.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 2);
    // A taken time is refused and the old value 20 stays.
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    EXPECT_EQ(curve.AddKey(std::nanf(""), 1.0f), -1);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 20.0f);

    // Moving the key from 1 to 4 leaves 2, 3, 4, so its new index is 2.
    EXPECT_EQ(curve.MoveKey(0, {4.0f, 40.0f, 0.0f, 0.0f}), 2);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 2.0f);
    EXPECT_EQ(curve.MoveKey(0, {3.0f, 0.0f, 0.0f, 0.0f}), -1);  // 3 is taken
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 2.0f);
    EXPECT_EQ(curve.MoveKey(7, {}), -1);
    // Takes out the key at 3, leaving 2 and 4.
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_EQ(curve.length(), 2);

    const Curve single({{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(single.Evaluate(-3.0f), 5.0f);
    EXPECT_FLOAT_EQ(single.Evaluate(8.0f), 5.0f);
}

}  // namespace
}  // namespace eng
