/*
 * Checks a rectangle given as position and size: its derived corners, point containment and
 * overlap, including negative sizes and shared edges.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Rect, DerivesCornersAndCentre) {
    const Rect rect(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_EQ(rect.min(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(rect.max(), Vec2(40.0f, 60.0f));
    EXPECT_EQ(rect.center(), Vec2(25.0f, 40.0f));
    EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), rect);
    // A negative size extends back from the position: x runs from 10 - 4 = 6 to 10, y from 10 - 2
    // = 8 to 10, so min and max stay ordered.
    const Rect inverted(10.0f, 10.0f, -4.0f, -2.0f);
    EXPECT_EQ(inverted.min(), Vec2(6.0f, 8.0f));
    EXPECT_EQ(inverted.max(), Vec2(10.0f, 10.0f));
}

TEST(Rect, ContainsItsMinimumEdgesButNotItsMaximumEdges) {
    const Rect rect(0.0f, 0.0f, 10.0f, 5.0f);
    EXPECT_TRUE(rect.Contains(Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(rect.Contains(Vec2(9.99f, 4.99f)));
    EXPECT_FALSE(rect.Contains(Vec2(10.0f, 1.0f)));
    EXPECT_FALSE(rect.Contains(Vec2(1.0f, 5.0f)));
    EXPECT_FALSE(rect.Contains(Vec2(-0.01f, 1.0f)));
    // The neighbour starts at the edge x = 10 that the first rectangle excludes.
    const Rect right(10.0f, 0.0f, 10.0f, 5.0f);
    EXPECT_TRUE(right.Contains(Vec2(10.0f, 1.0f)));  // exactly one of the two claims the edge
}

TEST(Rect, OverlapsOnlyWithASharedArea) {
    const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(rect.Overlaps(Rect(5.0f, 5.0f, 10.0f, 10.0f)));
    EXPECT_TRUE(rect.Overlaps(Rect(2.0f, 2.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(rect.Overlaps(Rect(10.0f, 0.0f, 5.0f, 5.0f)));  // touching edge
    EXPECT_FALSE(rect.Overlaps(Rect(0.0f, -5.0f, 5.0f, 5.0f)));
    // The size of -10 makes this span 5 to 15, which shares 5 to 10 with the first.
    EXPECT_TRUE(rect.Overlaps(Rect(15.0f, 15.0f, -10.0f, -10.0f)));
}

}  // namespace
}  // namespace eng
