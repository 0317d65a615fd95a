/*
 * Works out direction, squared length and slope once, at construction; the bounding box is
 * computed on each call and accepts the end points in either order.
 */
#include "common/quadtree/Line.h"

#include <algorithm>

namespace runmat {

// From (2, 3) to (0, 0), a is 4 + 9 = 13 and slope is 2000 / 3 = 666.
Line::Line(std::int64_t x, std::int64_t y, std::int64_t x2, std::int64_t y2)
    : Shape(x, y),
      x2_(CheckedCoordinate(x2, "x2")),
      y2_(CheckedCoordinate(y2, "y2")),
      dirLineX_(x - x2),
      dirLineY_(y - y2),
      a_(Wide{dirLineX_} * dirLineX_ + Wide{dirLineY_} * dirLineY_),
      slope_(dirLineY_ == 0 ? 0 : Wide{slopeInflation} * dirLineX_ / dirLineY_) {}

std::int64_t Line::minX() const {
    return std::min(x(), x2_);
}
std::int64_t Line::minY() const {
    return std::min(y(), y2_);
}
std::int64_t Line::width() const {
    return x() > x2_ ? x() - x2_ : x2_ - x();
}
std::int64_t Line::height() const {
    return y() > y2_ ? y() - y2_ : y2_ - y();
}

}  // namespace runmat
