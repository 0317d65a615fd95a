/*
 * Decides whether two shapes meet, using integer arithmetic throughout. Test reads both kinds,
 * casts to the concrete classes and picks one pairwise test, swapping the arguments where needed
 * so that each mixed pair has a single implementation. Segment pairs are settled by orientation
 * signs, and a segment against a rectangle by narrowing a range of the segment's parameter. No
 * state is kept between calls.
 */
#include "common/quadtree/ShapeIntersection.h"

#include <algorithm>

#include "common/quadtree/WideMath.h"

namespace runmat {
namespace {

struct Point {
    Wide x;
    Wide y;
};

// Positive when b lies counterclockwise of a as seen from origin, zero when the three are
// collinear. With coordinates within 2^61, differences stay within 2^62 and the result within
// 2^125, so Wide cannot overflow.
Wide Cross(Point origin, Point a, Point b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

int Sign(Wide value) {
    return (value > 0) - (value < 0);
}

// For c collinear with a-b: whether c lies within the segment's box.
bool WithinBox(Point a, Point b, Point c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// A parameter t = num / den along a segment, den > 0.
struct Fraction {
    Wide num;
    Wide den;
};

// Cross-multiplying avoids division and rounding, but it preserves the order only because both
// denominators are positive.
bool Less(Fraction a, Fraction b) {
    return a.num * b.den < b.num * a.den;
}

// Narrows [low, high] to the t where lo < start + t * delta < hi (both open).
// Returns false when no t qualifies on this axis.
bool ClipAxis(Wide start, Wide delta, Wide lo, Wide hi, Fraction& low, Fraction& high) {
    // Without movement on this axis, t has no influence: either the whole segment qualifies or
    // none of it, and the range stays as it was.
    if (delta == 0) return lo < start && start < hi;
    Fraction enter{lo - start, delta};
    Fraction leave{hi - start, delta};
    // Moving backwards, the segment enters at hi and leaves at lo; negating both parts keeps den
    // positive for Less. With start 10, delta -10, lo 2 and hi 6, enter is 4/10 and leave is 8/10.
    if (delta < 0) {
        enter = Fraction{start - hi, -delta};
        leave = Fraction{start - lo, -delta};
    }
    if (Less(low, enter)) low = enter;
    if (Less(leave, high)) high = leave;
    // True does not promise a non-empty range; LineRectangle compares low with high once both axes
    // are done.
    return true;
}

}  // namespace

bool ShapeIntersection::Test(const Shape& a, const Shape& b) {
    const ShapeKind ka = a.kind();
    const ShapeKind kb = b.kind();
    // Must precede the casts below, which rely on kind() naming the actual class.
    if (ka == ShapeKind::Other || kb == ShapeKind::Other) return false;
    if (ka == ShapeKind::Rectangle) {
        const auto& r = static_cast<const Rectangle&>(a);
        if (kb == ShapeKind::Rectangle)
            return RectangleRectangle(r, static_cast<const Rectangle&>(b));
        if (kb == ShapeKind::Circle) return CircleRectangle(static_cast<const Circle&>(b), r);
        return LineRectangle(static_cast<const Line&>(b), r);
    }
    if (ka == ShapeKind::Circle) {
        const auto& c = static_cast<const Circle&>(a);
        if (kb == ShapeKind::Rectangle) return CircleRectangle(c, static_cast<const Rectangle&>(b));
        if (kb == ShapeKind::Circle) return CircleCircle(c, static_cast<const Circle&>(b));
        return CircleLine(c, static_cast<const Line&>(b));
    }
    const auto& l = static_cast<const Line&>(a);
    if (kb == ShapeKind::Rectangle) return LineRectangle(l, static_cast<const Rectangle&>(b));
    if (kb == ShapeKind::Circle) return CircleLine(static_cast<const Circle&>(b), l);
    return LineLine(l, static_cast<const Line&>(b));
}

bool ShapeIntersection::RectangleRectangle(const Rectangle& a, const Rectangle& b) {
    return a.minX() < b.maxX() && a.minY() < b.maxY() && a.maxX() > b.minX() && a.maxY() > b.minY();
}

bool ShapeIntersection::CircleRectangle(const Circle& circle, const Rectangle& rectangle) {
    // Clamping the centre to the rectangle gives its nearest point, which is the centre itself
    // when that lies inside. For a circle at (0, 0) with radius 5 and a rectangle whose minimum
    // corner is (3, 4), 9 + 16 < 25 is false, so touching does not count.
    const Wide px = std::max<Wide>(rectangle.minX(), std::min<Wide>(circle.x(), rectangle.maxX()));
    const Wide py = std::max<Wide>(rectangle.minY(), std::min<Wide>(circle.y(), rectangle.maxY()));
    const Wide dx = circle.x() - px;
    const Wide dy = circle.y() - py;
    const Wide r = circle.radius();
    return dx * dx + dy * dy < r * r;
}

bool ShapeIntersection::CircleCircle(const Circle& a, const Circle& b) {
    const Wide dx = Wide{a.x()} - b.x();
    const Wide dy = Wide{a.y()} - b.y();
    const Wide reach = Wide{a.radius()} + b.radius();
    return dx * dx + dy * dy < reach * reach;
}

bool ShapeIntersection::CircleLine(const Circle& circle, const Line& line) {
    // Distance from the centre to the nearest point of the segment, compared
    // squared with the radius (touching counts).
    const Wide dx = Wide{line.x2()} - line.x();
    const Wide dy = Wide{line.y2()} - line.y();
    const Wide fx = Wide{circle.x()} - line.x();
    const Wide fy = Wide{circle.y()} - line.y();
    const Wide r2 = Wide{circle.radius()} * circle.radius();
    // The dot product places the centre's projection: along / lengthSquared is 0 at the first end
    // and 1 at the second. A zero-length segment gives along = 0 and returns in the first branch,
    // so lengthSquared is positive afterwards.
    const Wide along = fx * dx + fy * dy;
    const Wide lengthSquared = dx * dx + dy * dy;
    if (along <= 0) return fx * fx + fy * fy <= r2;
    if (along >= lengthSquared) {
        const Wide ex = Wide{circle.x()} - line.x2();
        const Wide ey = Wide{circle.y()} - line.y2();
        return ex * ex + ey * ey <= r2;
    }
    // Perpendicular distance squared is cross^2 / |d|^2.
    const UWide cross = static_cast<UWide>(WideMath::Abs(fx * dy - fy * dx));
    // cross squared can exceed 128 bits, hence the wide comparison. For the segment (0, 0) to (10,
    // 0), centre (5, 3) and radius 3, cross is 30 and 900 <= 9 * 100 holds, so touching counts.
    return WideMath::ProductLessOrEqual(cross, cross, static_cast<UWide>(r2),
                                        static_cast<UWide>(lengthSquared));
}

bool ShapeIntersection::LineLine(const Line& a, const Line& b) {
    const Point p1{a.x(), a.y()};
    const Point p2{a.x2(), a.y2()};
    const Point q1{b.x(), b.y()};
    const Point q2{b.x2(), b.y2()};
    const int d1 = Sign(Cross(p1, p2, q1));
    const int d2 = Sign(Cross(p1, p2, q2));
    const int d3 = Sign(Cross(q1, q2, p1));
    const int d4 = Sign(Cross(q1, q2, p2));
    // Each segment has its ends strictly on opposite sides of the other, so they cross at an inner
    // point.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // A zero sign puts an end point on the other segment's line, and the box test then tells
    // whether it is on the segment itself. This covers shared ends, collinear overlap and
    // zero-length segments.
    return (d1 == 0 && WithinBox(p1, p2, q1)) || (d2 == 0 && WithinBox(p1, p2, q2)) ||
           (d3 == 0 && WithinBox(q1, q2, p1)) || (d4 == 0 && WithinBox(q1, q2, p2));
}

bool ShapeIntersection::LineRectangle(const Line& line, const Rectangle& rectangle) {
    // Liang-Barsky clipping against the open rectangle, on exact fractions.
    Fraction low{0, 1};
    Fraction high{1, 1};
    const Wide dx = Wide{line.x2()} - line.x();
    const Wide dy = Wide{line.y2()} - line.y();
    if (!ClipAxis(line.x(), dx, rectangle.minX(), rectangle.maxX(), low, high)) return false;
    if (!ClipAxis(line.y(), dy, rectangle.minY(), rectangle.maxY(), low, high)) return false;
    if (dx == 0 && dy == 0) return true;  // a point, strictly inside on both axes
    // Equal bounds mean the segment only grazes the boundary. From (0, 2) to (2, 0) against the
    // square (1, 1) to (3, 3), both become 1/2, so the corner contact is rejected.
    return Less(low, high);
}

}  // namespace runmat
