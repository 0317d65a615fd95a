#pragma once
// An axis-aligned box given by centre and extents (half the size). Contains
// and Intersects count the faces as inside, so touching boxes intersect.
// Value type for culling, triggers and camera framing.

#include "engine/math/MathTypes.h"

namespace eng {

class Bounds {
  public:
    Bounds() = default;
    // Negative sizes are taken by magnitude.
    Bounds(Vec3 center, Vec3 size);
    static Bounds FromMinMax(Vec3 min, Vec3 max);

    Vec3 center() const { return center_; }
    Vec3 extents() const { return extents_; }
    Vec3 size() const { return extents_ * 2.0f; }
    Vec3 min() const { return center_ - extents_; }
    Vec3 max() const { return center_ + extents_; }

    void SetCenter(Vec3 center) { center_ = center; }
    void SetSize(Vec3 size);
    void SetExtents(Vec3 extents);
    // The corners may come in either order per axis.
    void SetMinMax(Vec3 min, Vec3 max);

    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point / the other box.
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (negative shrinks, never below 0).
    void Expand(float amount);
    // The point of the box nearest to point (point itself when inside).
    Vec3 ClosestPoint(Vec3 point) const;

    bool operator==(const Bounds& other) const = default;

  private:
    Vec3 center_{0.0f};
    Vec3 extents_{0.0f};
};

}  // namespace eng
