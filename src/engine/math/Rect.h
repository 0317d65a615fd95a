#pragma once
// A 2D rectangle by position (its minimum corner) and size, for UI layout and
// screen space. Contains is half-open ([min, max)), so neighbouring rects never
// both claim a point; Overlaps needs a shared area, touching edges do not count.

#include "engine/math/MathTypes.h"

namespace eng {

class Rect {
  public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    Rect(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax);

    // With a negative width or height the minimum lies at x + width.
    float xMin() const;
    float xMax() const;
    float yMin() const;
    float yMax() const;
    Vec2 min() const { return Vec2(xMin(), yMin()); }
    Vec2 max() const { return Vec2(xMax(), yMax()); }
    Vec2 position() const { return Vec2(x, y); }
    Vec2 size() const { return Vec2(width, height); }
    Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }

    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;

    bool operator==(const Rect& other) const = default;
};

}  // namespace eng
