#pragma once
// Base of the integer shapes of the quad tree (Rectangle, Circle, Line): a
// reference point and an axis-aligned bounding box, y pointing up. Intersects
// dispatches on the other shape's kind; an unknown kind never intersects.
// Coordinates, sizes and radii lie within +-kMaxCoordinate (about 2.3e18);
// constructors reject anything else, which keeps all arithmetic exact.

#include <cstdint>

namespace runmat {

enum class ShapeKind { Rectangle, Circle, Line, Other };

class Shape {
  public:
    static constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 61;

    virtual ~Shape() = default;

    virtual bool Intersects(const Shape& other) const;
    virtual std::int64_t minX() const = 0;
    virtual std::int64_t minY() const = 0;
    virtual std::int64_t width() const = 0;
    virtual std::int64_t height() const = 0;
    // Subclasses outside this library report Other.
    virtual ShapeKind kind() const { return ShapeKind::Other; }

    std::int64_t x() const { return x_; }
    std::int64_t y() const { return y_; }

  protected:
    // Throws std::out_of_range for a coordinate beyond kMaxCoordinate.
    Shape(std::int64_t x, std::int64_t y);
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;

    // Throws std::out_of_range unless |value| <= kMaxCoordinate.
    static std::int64_t CheckedCoordinate(std::int64_t value, const char* what);
    // Throws std::invalid_argument for a negative size, std::out_of_range past kMaxCoordinate.
    static std::int64_t CheckedSize(std::int64_t value, const char* what);

  private:
    std::int64_t x_;
    std::int64_t y_;
};

}  // namespace runmat
