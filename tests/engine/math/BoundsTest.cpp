/*
 * Checks an axis-aligned box held as a centre and a size: its derived corners, point and overlap
 * tests, and the calls that grow or shrink it. Faces belong to the box, so touching counts as
 * inside or overlapping. The inputs are chosen so that most results are exact in float and can be
 * compared with ==.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Bounds, DerivesMinMaxAndExtentsFromCentreAndSize) {
    // The negative depth is taken by its absolute value, so -6 gives an extent of 3 and min stays
    // below max.
    const Bounds box(Vec3(1.0f, 2.0f, 3.0f), Vec3(2.0f, 4.0f, -6.0f));
    EXPECT_EQ(box.extents(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.size(), Vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(box.min(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.max(), Vec3(2.0f, 4.0f, 6.0f));
    // The corners are passed the wrong way round and still give the same box.
    EXPECT_EQ(Bounds::FromMinMax(Vec3(2.0f, 4.0f, 6.0f), Vec3(0.0f)), box);
}

TEST(Bounds, ContainsPointsOnItsFacesEdgesAndCorners) {
    const Bounds box(Vec3(0.0f), Vec3(2.0f));
    const struct {
        Vec3 point;
        bool inside;
    } cases[] = {
        {Vec3(0.0f), true},
        {Vec3(1.0f, 0.0f, 0.0f), true},   // face
        {Vec3(-1.0f, 1.0f, 0.0f), true},  // edge
        {Vec3(1.0f, -1.0f, 1.0f), true},  // corner
        {Vec3(1.0001f, 0.0f, 0.0f), false},
        {Vec3(0.0f, 0.0f, -1.5f), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // A box of no size still contains its own centre, because the comparisons include the bounds.
    const Bounds flat(Vec3(0.0f), Vec3(0.0f));
    EXPECT_TRUE(flat.Contains(Vec3(0.0f)));
}

TEST(Bounds, IntersectsWhenBoxesOverlapOrTouch) {
    const Bounds box(Vec3(0.0f), Vec3(2.0f));
    // Spans 1 to 2 in x, so it meets the box at its face x = 1.
    EXPECT_TRUE(box.Intersects(Bounds(Vec3(1.5f, 0.0f, 0.0f), Vec3(1.0f))));
    EXPECT_TRUE(box.Intersects(Bounds(Vec3(2.0f, 0.0f, 0.0f), Vec3(2.0f))));  // touching faces
    EXPECT_TRUE(box.Intersects(Bounds(Vec3(0.0f), Vec3(0.5f))));              // inside
    // Starts at x = 2.01 - 1 = 1.01, just past the face at 1.
    EXPECT_FALSE(box.Intersects(Bounds(Vec3(2.01f, 0.0f, 0.0f), Vec3(2.0f))));
    EXPECT_FALSE(box.Intersects(Bounds(Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f))));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds box(Vec3(0.0f), Vec3(2.0f));
    box.Encapsulate(Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.min(), Vec3(-1.0f));
    EXPECT_EQ(box.max(), Vec3(3.0f, 1.0f, 1.0f));
    box.Encapsulate(Vec3(0.5f));  // already inside: no change
    EXPECT_EQ(box.max(), Vec3(3.0f, 1.0f, 1.0f));
    // Reaches from -5.5 to -4.5 in y, so only the lower y bound moves.
    box.Encapsulate(Bounds(Vec3(0.0f, -5.0f, 0.0f), Vec3(1.0f)));
    EXPECT_EQ(box.min(), Vec3(-1.0f, -5.5f, -1.0f));
    EXPECT_EQ(box.max(), Vec3(3.0f, 1.0f, 1.0f));
    // Growth starts from the point itself and not from the origin: x covers 4 to 6 and z covers 2
    // to 4, so the centre is (5,4,3).
    Bounds point(Vec3(4.0f), Vec3(0.0f));
    point.Encapsulate(Vec3(6.0f, 4.0f, 2.0f));
    EXPECT_EQ(point.center(), Vec3(5.0f, 4.0f, 3.0f));
}

TEST(Bounds, ExpandsAndClampsPoints) {
    Bounds box(Vec3(0.0f), Vec3(2.0f));
    // The amount is added to the full size, so each face moves out by half of it.
    box.Expand(2.0f);
    EXPECT_EQ(box.size(), Vec3(4.0f));
    // 4 - 10 would be -6; here the size stops at zero and isn't turned positive as in the
    // constructor.
    box.Expand(-10.0f);
    EXPECT_EQ(box.size(), Vec3(0.0f));
    const Bounds unit(Vec3(0.0f), Vec3(2.0f));
    EXPECT_EQ(unit.ClosestPoint(Vec3(5.0f, 0.5f, -3.0f)), Vec3(1.0f, 0.5f, -1.0f));
}

}  // namespace
}  // namespace eng
