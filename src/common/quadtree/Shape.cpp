/*
 * Checks the numbers a shape is built from and hands intersection queries to ShapeIntersection.
 */
#include "common/quadtree/Shape.h"

#include <stdexcept>
#include <string>

#include "common/quadtree/ShapeIntersection.h"

namespace runmat {

Shape::Shape(std::int64_t x, std::int64_t y)
    : x_(CheckedCoordinate(x, "x")), y_(CheckedCoordinate(y, "y")) {}

bool Shape::Intersects(const Shape& other) const {
    return ShapeIntersection::Test(*this, other);
}

std::int64_t Shape::CheckedCoordinate(std::int64_t value, const char* what) {
    // Both limits are inclusive. With values up to 2^61, a corner plus a size reaches at most
    // 2^62, which still fits a signed 64-bit integer.
    if (value > kMaxCoordinate || value < -kMaxCoordinate) {
        throw std::out_of_range(std::string("shape ") + what + " of " + std::to_string(value) +
                                " is beyond +-2^61");
    }
    return value;
}

std::int64_t Shape::CheckedSize(std::int64_t value, const char* what) {
    // Tested first, so a negative size reports invalid_argument even below -2^61.
    if (value < 0) {
        throw std::invalid_argument(std::string("shape ") + what + " must not be negative, got " +
                                    std::to_string(value));
    }
    return CheckedCoordinate(value, what);
}

}  // namespace runmat
