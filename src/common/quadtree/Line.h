#pragma once
// An integer line segment from (x, y) to (x2, y2). Its intersection tests are
// segment tests: nothing beyond the end points counts. Against a rectangle it
// must pass through the rectangle's inside (running along an edge is a touch).

#include <cstdint>

#include "common/quadtree/Shape.h"
#include "common/quadtree/WideMath.h"

namespace runmat {

class Line : public Shape {
  public:
    static constexpr std::int64_t slopeInflation = 1000;

    Line(std::int64_t x, std::int64_t y, std::int64_t x2, std::int64_t y2);

    std::int64_t minX() const override;
    std::int64_t minY() const override;
    std::int64_t width() const override;
    std::int64_t height() const override;
    ShapeKind kind() const override { return ShapeKind::Line; }

    std::int64_t x2() const { return x2_; }
    std::int64_t y2() const { return y2_; }
    // From the second end point to the first: x - x2, y - y2.
    std::int64_t dirLineX() const { return dirLineX_; }
    std::int64_t dirLineY() const { return dirLineY_; }
    // Squared length.
    Wide a() const { return a_; }
    // 1000 * dirLineX / dirLineY truncated toward zero; 0 for a horizontal line.
    Wide slope() const { return slope_; }

  private:
    std::int64_t x2_;
    std::int64_t y2_;
    std::int64_t dirLineX_;
    std::int64_t dirLineY_;
    Wide a_;
    Wide slope_;
};

}  // namespace runmat
