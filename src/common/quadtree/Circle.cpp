/*
 * Passes the centre to Shape, then checks the radius before storing it.
 */
#include "common/quadtree/Circle.h"

namespace runmat {

Circle::Circle(std::int64_t x, std::int64_t y, std::int64_t radius)
    : Shape(x, y), radius_(CheckedSize(radius, "radius")) {}

}  // namespace runmat
