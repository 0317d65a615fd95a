#pragma once
// An axis-aligned integer rectangle: corner (x, y) at its minimum, then width
// and height. Two rectangles intersect only when they share area; touching
// edges do not count.

#include <cstdint>

#include "common/quadtree/Shape.h"

namespace runmat {

class Rectangle : public Shape {
  public:
    // Throws for a negative or oversized width/height (see Shape).
    Rectangle(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

    std::int64_t minX() const override { return x(); }
    std::int64_t minY() const override { return y(); }
    std::int64_t width() const override { return myWidth_; }
    std::int64_t height() const override { return myHeight_; }
    ShapeKind kind() const override { return ShapeKind::Rectangle; }

    std::int64_t maxX() const { return x() + myWidth_; }
    std::int64_t maxY() const { return y() + myHeight_; }
    // Whether other lies inside this rectangle, edges included.
    bool Contains(const Shape& other) const;

  private:
    std::int64_t myWidth_;
    std::int64_t myHeight_;
};

}  // namespace runmat
