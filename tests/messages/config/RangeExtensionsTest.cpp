/*
 * Checks that RangeExtensions::Lerp interpolates between the two ends of a range and holds the
 * weight to 0..1, also when min is greater than max.
 */
#include "messages/config/RangeExtensions.h"

#include <gtest/gtest.h>

#include <limits>

namespace runmat {
namespace {

TEST(RangeExtensions, LerpsFromMinToMaxWithTheWeightClamped) {
    Range up;
    up.min = 2;
    up.max = 4;
    Range down;
    down.min = 5;
    down.max = 1;
    struct Case {
        const Range& range;
        float t;
        float expected;
    };
    // With down running from 5 to 1, t=0.25 gives 5 - 0.25 * 4 = 4. A NaN weight must act like
    // weight 0.
    const Case cases[] = {
        {up, 0.0f, 2.0f},    {up, 0.5f, 3.0f},
        {up, 1.0f, 4.0f},    {up, -3.0f, 2.0f},
        {up, 7.0f, 4.0f},    {down, 0.0f, 5.0f},
        {down, 1.0f, 1.0f},  {down, 1.5f, 1.0f},
        {down, 0.25f, 4.0f}, {up, std::numeric_limits<float>::quiet_NaN(), 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RangeExtensions::Lerp(c.range, c.t), c.expected) << "t=" << c.t;
    }
}

}  // namespace
}  // namespace runmat
