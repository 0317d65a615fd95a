/*
 * Checks which pairs of rectangles, circles and segments intersect, then the limits and bounding
 * boxes of shapes and the wide arithmetic. Each pair is tested in both orders. A mere touch does
 * not count between rectangles and circles, nor for a segment against a rectangle, but it does
 * count for a segment against a circle or another segment.
 */
#include "common/quadtree/ShapeIntersection.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/quadtree/WideMath.h"

namespace runmat {
namespace {

// The largest coordinate accepted in either direction, and also the largest size.
constexpr std::int64_t kMax = Shape::kMaxCoordinate;

// A shape kind the library does not know.
class Triangle : public Shape {
  public:
    Triangle() : Shape(0, 0) {}
    std::int64_t minX() const override { return 0; }
    std::int64_t minY() const override { return 0; }
    std::int64_t width() const override { return 10; }
    std::int64_t height() const override { return 10; }
};

// The caller passes its line number because a failure inside this helper would otherwise report
// only the helper's own position.
void ExpectSymmetric(const Shape& a, const Shape& b, bool expected, int line) {
    EXPECT_EQ(a.Intersects(b), expected) << "case on line " << line;
    EXPECT_EQ(b.Intersects(a), expected) << "reversed case on line " << line;
}

// Has to be a macro so that __LINE__ expands where the case is written.
#define EXPECT_PAIR(a, b, expected) ExpectSymmetric(a, b, expected, __LINE__)

TEST(ShapeIntersection, RectanglesNeedSharedAreaNotJustATouch) {
    const Rectangle box(0, 0, 10, 10);
    EXPECT_PAIR(box, Rectangle(5, 5, 10, 10), true);
    EXPECT_PAIR(box, Rectangle(2, 2, 3, 3), true);
    EXPECT_PAIR(box, Rectangle(10, 0, 5, 5), false);   // shared edge
    EXPECT_PAIR(box, Rectangle(10, 10, 5, 5), false);  // shared corner
    // Neither shape has a corner inside the other, so checking corners alone would miss this case.
    EXPECT_PAIR(box, Rectangle(-5, 3, 30, 1), true);   // crossing bar
    EXPECT_PAIR(box, Rectangle(20, 20, 1, 1), false);
}

TEST(ShapeIntersection, CirclesMeetRectanglesStrictlyInsideTheirRadius) {
    const Rectangle box(0, 0, 10, 10);
    EXPECT_PAIR(Circle(5, 5, 1), box, true);    // centre inside
    EXPECT_PAIR(Circle(13, 5, 3), box, false);  // exactly radius away from the edge
    EXPECT_PAIR(Circle(12, 5, 3), box, true);
    EXPECT_PAIR(Circle(13, 14, 5), box, false);  // 3-4-5 from the corner: a touch
    EXPECT_PAIR(Circle(13, 14, 6), box, true);
    // The bounding boxes meet at the corner (0, 0), but the squared distance from the centre is 2
    // and the squared radius is 1.
    EXPECT_PAIR(Circle(-1, -1, 1), box, false);
}

TEST(ShapeIntersection, CirclesMeetCirclesStrictlyInsideTheirRadii) {
    EXPECT_PAIR(Circle(0, 0, 3), Circle(5, 0, 2), false);
    EXPECT_PAIR(Circle(0, 0, 3), Circle(4, 0, 2), true);
    // One circle lies wholly inside the other; their outlines never cross.
    EXPECT_PAIR(Circle(0, 0, 10), Circle(1, 1, 1), true);
}

TEST(ShapeIntersection, CirclesMeetOnlyTheSegmentNotItsExtension) {
    const Line segment(0, 0, 10, 0);
    EXPECT_PAIR(Circle(5, 3, 4), segment, true);
    EXPECT_PAIR(Circle(5, 4, 4), segment, true);  // tangent
    EXPECT_PAIR(Circle(5, 5, 4), segment, false);
    // The distance to the endless line is 0, but the nearest point of the segment is (10, 0), ten
    // units away.
    EXPECT_PAIR(Circle(20, 0, 2), segment, false);  // on the line, past the end
    EXPECT_PAIR(Circle(13, 4, 5), segment, true);   // touches the end point
    EXPECT_PAIR(Circle(-3, 4, 4), segment, false);
    // A segment of length zero has no direction to project onto, so it must be handled as a point.
    // Its squared distance is 8 against a squared radius of 4.
    EXPECT_PAIR(Circle(1, 1, 2), Line(3, 3, 3, 3), false);  // a point segment outside
    EXPECT_PAIR(Circle(1, 1, 2), Line(2, 1, 2, 1), true);   // and inside
}

TEST(ShapeIntersection, SegmentsMeetWhenTheyShareAPoint) {
    const Line a(0, 0, 10, 10);
    EXPECT_PAIR(a, Line(0, 10, 10, 0), true);     // crossing
    EXPECT_PAIR(a, Line(5, 5, 20, 0), true);      // end point on the other
    EXPECT_PAIR(a, Line(10, 10, 20, 10), true);   // shared end point
    EXPECT_PAIR(a, Line(1, 0, 11, 10), false);    // parallel
    EXPECT_PAIR(a, Line(5, 5, 15, 15), true);     // collinear overlap
    EXPECT_PAIR(a, Line(11, 11, 15, 15), false);  // collinear, apart
    // The endless lines meet at (2.5, 2.5), before the second segment starts at x = 6.
    EXPECT_PAIR(a, Line(6, 0, 20, -10), false);   // lines cross, segments do not
    EXPECT_PAIR(Line(3, 3, 3, 3), a, true);       // a point on the segment
}

TEST(ShapeIntersection, SegmentsMeetRectanglesOnlyThroughTheirInside) {
    const Rectangle box(0, 0, 10, 10);
    EXPECT_PAIR(Line(-5, 5, 15, 5), box, true);     // straight through
    EXPECT_PAIR(Line(2, 2, 3, 3), box, true);       // wholly inside
    EXPECT_PAIR(Line(5, 5, 50, 50), box, true);     // starts inside
    EXPECT_PAIR(Line(0, -5, 0, 15), box, false);    // along the left edge
    EXPECT_PAIR(Line(-5, 10, 15, 10), box, false);  // along the top edge
    EXPECT_PAIR(Line(-5, 5, 0, 5), box, false);     // stops at the edge
    EXPECT_PAIR(Line(-5, 5, 1, 5), box, true);      // one unit in
    // Both end points are outside and the line passes exactly through two corners, yet it runs
    // through the inside at (5, 5).
    EXPECT_PAIR(Line(-5, 15, 15, -5), box, true);   // diagonal through the middle
    EXPECT_PAIR(Line(5, 15, 15, 5), box, false);    // diagonal touching only the corner
    EXPECT_PAIR(Line(11, -5, 30, 20), box, false);
    EXPECT_PAIR(Line(4, 4, 4, 4), box, true);                        // a point inside
    EXPECT_PAIR(Line(-5, 5, 15, 5), Rectangle(0, 0, 0, 10), false);  // no inside at all
}

TEST(ShapeIntersection, UnknownShapesIntersectNothing) {
    // Its 10 by 10 bounding box overlaps the shapes below, so a false result comes from the
    // unknown kind and not from distance.
    const Triangle triangle;
    EXPECT_PAIR(triangle, Rectangle(0, 0, 10, 10), false);
    EXPECT_PAIR(triangle, Circle(0, 0, 10), false);
    EXPECT_PAIR(triangle, Line(0, 0, 10, 10), false);
    EXPECT_FALSE(triangle.Intersects(triangle));
}

TEST(ShapeIntersection, StaysExactAtTheLargestCoordinates) {
    // The nearest point is the end (kMax, -kMax), exactly kMax from the centre. The next case
    // shortens the radius by one unit, which must be enough to change the answer.
    EXPECT_PAIR(Circle(kMax, 0, kMax), Line(-kMax, -kMax, kMax, -kMax), true);  // at the end
    EXPECT_PAIR(Circle(kMax, 0, kMax - 1), Line(-kMax, -kMax, kMax, -kMax), false);
    EXPECT_PAIR(Circle(0, kMax, kMax), Line(-kMax, 0, kMax, 0), true);  // tangent
    EXPECT_PAIR(Circle(0, kMax, kMax - 1), Line(-kMax, 0, kMax, 0), false);
    EXPECT_PAIR(Circle(-kMax, -kMax, kMax), Rectangle(kMax, kMax, kMax, kMax), false);
    EXPECT_PAIR(Line(-kMax, -kMax, kMax, kMax), Line(-kMax, kMax, kMax, -kMax), true);
    EXPECT_PAIR(Line(-kMax, -kMax, kMax, kMax), Rectangle(-kMax, -kMax, kMax, kMax), true);
    // The centres are 2 * kMax apart on both axes, giving a squared distance of 8 * kMax * kMax
    // against 4 * kMax * kMax for the squared sum of radii. Neither value may overflow.
    EXPECT_PAIR(Circle(kMax, -kMax, kMax), Circle(-kMax, kMax, kMax), false);
}

TEST(Shape, RejectsNegativeSizesAndCoordinatesBeyondTheLimit) {
    EXPECT_THROW(Rectangle(0, 0, -1, 5), std::invalid_argument);
    EXPECT_THROW(Rectangle(0, 0, 5, -1), std::invalid_argument);
    EXPECT_THROW(Circle(0, 0, -2), std::invalid_argument);
    // Negative sizes are invalid arguments, while values past the limit are out of range. The
    // limit itself is accepted.
    EXPECT_THROW(Rectangle(kMax + 1, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(Circle(0, -kMax - 1, 1), std::out_of_range);
    EXPECT_THROW(Line(0, 0, 0, kMax + 1), std::out_of_range);
    EXPECT_THROW(Rectangle(0, 0, kMax + 1, 1), std::out_of_range);
    EXPECT_NO_THROW(Rectangle(-kMax, -kMax, kMax, kMax));
}

TEST(Shape, ReportsBoundingBoxes) {
    const Circle circle(10, 20, 5);
    EXPECT_EQ(circle.minX(), 5);
    EXPECT_EQ(circle.minY(), 15);
    EXPECT_EQ(circle.width(), 10);
    EXPECT_EQ(circle.height(), 10);
    // The end points are in falling x order, so the box has to take the smaller coordinate on each
    // axis.
    const Line line(7, 2, 3, 9);
    EXPECT_EQ(line.minX(), 3);
    EXPECT_EQ(line.minY(), 2);
    EXPECT_EQ(line.width(), 4);
    EXPECT_EQ(line.height(), 7);
}

TEST(Line, KeepsItsDirectionLengthAndInflatedSlope) {
    const Line line(7, 2, 3, 9);
    // The direction is the first point minus the second: 7 - 3 = 4 and 2 - 9 = -7. The value of
    // a() is its squared length, 16 + 49 = 65.
    EXPECT_EQ(line.dirLineX(), 4);
    EXPECT_EQ(line.dirLineY(), -7);
    EXPECT_TRUE(line.a() == 65);
    EXPECT_TRUE(line.slope() == -571);  // 1000 * 4 / -7, truncated toward zero
    // A horizontal line has a y direction of 0, so the division must be avoided; the slope is then
    // 0.
    EXPECT_TRUE(Line(0, 5, 9, 5).slope() == 0);
    EXPECT_EQ(Line::slopeInflation, 1000);
}

TEST(WideMath, ComparesProductsBeyond128Bits) {
    const UWide big = ~UWide{0};
    EXPECT_TRUE(WideMath::ProductLessOrEqual(big, big, big, big));
    // Cut to 128 bits, these products would be 1 and 2, and the comparison would wrongly come out
    // true.
    EXPECT_FALSE(WideMath::ProductLessOrEqual(big, big, big, big - 1));
    EXPECT_TRUE(WideMath::ProductLessOrEqual(big - 1, big, big, big));
    EXPECT_TRUE(WideMath::ProductLessOrEqual(3, 4, 2, 6));
    EXPECT_FALSE(WideMath::ProductLessOrEqual(3, 5, 2, 7));
    const UWide twoTo64 = UWide{1} << 64;
    // Both products equal 2 to the power 128, one more than the largest 128-bit value.
    EXPECT_TRUE(WideMath::ProductLessOrEqual(twoTo64, twoTo64, UWide{1} << 127, 2));
    EXPECT_FALSE(WideMath::ProductLessOrEqual(twoTo64, twoTo64 + 1, UWide{1} << 127, 2));
}

}  // namespace
}  // namespace runmat
