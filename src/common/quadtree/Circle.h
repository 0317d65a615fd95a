#pragma once
// An integer circle: centre (x, y) and radius. Its bounding box spans
// 2 * radius; it intersects what comes strictly closer than its radius
// (a line: what comes within it).

#include <cstdint>

#include "common/quadtree/Shape.h"

namespace runmat {

class Circle : public Shape {
  public:
    // Throws for a negative or oversized radius (see Shape).
    Circle(std::int64_t x, std::int64_t y, std::int64_t radius);

    std::int64_t minX() const override { return x() - radius_; }
    std::int64_t minY() const override { return y() - radius_; }
    std::int64_t width() const override { return 2 * radius_; }
    std::int64_t height() const override { return 2 * radius_; }
    ShapeKind kind() const override { return ShapeKind::Circle; }

    std::int64_t radius() const { return radius_; }

  private:
    std::int64_t radius_;
};

}  // namespace runmat
