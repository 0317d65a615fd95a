/*
 * Builds a rectangle from checked sizes and tests whether another shape's box lies within it.
 */
#include "common/quadtree/Rectangle.h"

namespace runmat {

Rectangle::Rectangle(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
    : Shape(x, y),
      myWidth_(CheckedSize(width, "width")),
      myHeight_(CheckedSize(height, "height")) {}

bool Rectangle::Contains(const Shape& other) const {
    // Only other's bounding box is compared, so an identical rectangle counts as contained.
    return other.minX() >= minX() && other.minY() >= minY() &&
           other.minX() + other.width() <= maxX() && other.minY() + other.height() <= maxY();
}

}  // namespace runmat
