/*
 * Builds rectangles from corners and tests them through their ordered edges, so a negative width
 * or height works like a positive one.
 */
#include "engine/math/Rect.h"

#include <algorithm>

namespace eng {

Rect Rect::MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    // Swapped corners give a negative size, which the edge accessors put back in order.
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

float Rect::xMin() const {
    return std::min(x, x + width);
}
float Rect::xMax() const {
    return std::max(x, x + width);
}
float Rect::yMin() const {
    return std::min(y, y + height);
}
float Rect::yMax() const {
    return std::max(y, y + height);
}

bool Rect::Contains(Vec2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
           other.yMin() < yMax();
}

}  // namespace eng
