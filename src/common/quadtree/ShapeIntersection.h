#pragma once
// The pairwise intersection tests behind Shape::Intersects, exact in integer
// arithmetic. Rectangle pairs need shared area; circles need to come strictly
// closer than their radii; segments are closed (end points count), and a
// segment meets a rectangle only by passing through its inside.

#include "common/quadtree/Circle.h"
#include "common/quadtree/Line.h"
#include "common/quadtree/Rectangle.h"
#include "common/quadtree/Shape.h"

namespace runmat {

class ShapeIntersection {
  public:
    // Dispatches on both kinds; false when either is not one of ours.
    static bool Test(const Shape& a, const Shape& b);

    static bool RectangleRectangle(const Rectangle& a, const Rectangle& b);
    static bool CircleRectangle(const Circle& circle, const Rectangle& rectangle);
    static bool CircleCircle(const Circle& a, const Circle& b);
    static bool CircleLine(const Circle& circle, const Line& line);
    static bool LineLine(const Line& a, const Line& b);
    static bool LineRectangle(const Line& line, const Rectangle& rectangle);
};

}  // namespace runmat
