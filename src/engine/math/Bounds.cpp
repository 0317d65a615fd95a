/*
 * Stores a box as its centre and extents and derives the corners on demand. The setters keep the
 * extents at zero or above, so min() never exceeds max(), an order the containment, overlap and
 * clamping tests rely on.
 */
#include "engine/math/Bounds.h"

namespace eng {

Bounds::Bounds(Vec3 center, Vec3 size) : center_(center), extents_(glm::abs(size) * 0.5f) {}

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

void Bounds::SetSize(Vec3 size) {
    extents_ = glm::abs(size) * 0.5f;
}

void Bounds::SetExtents(Vec3 extents) {
    extents_ = glm::abs(extents);
}

void Bounds::SetMinMax(Vec3 min, Vec3 max) {
    const Vec3 low = glm::min(min, max);
    const Vec3 high = glm::max(min, max);
    extents_ = (high - low) * 0.5f;
    center_ = low + extents_;
}

bool Bounds::Contains(Vec3 point) const {
    const Vec3 low = min();
    const Vec3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 low = min();
    const Vec3 high = max();
    const Vec3 otherLow = other.min();
    const Vec3 otherHigh = other.max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
           high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
}

// A default box is a single point at the origin, not an empty one, so growing it to (5, 5, 5)
// keeps the origin inside too.
void Bounds::Encapsulate(Vec3 point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Expand(float amount) {
    // Half goes to each side: size 1 with amount -3 gives 0.5 - 1.5 = -1, held at 0.
    extents_ = glm::max(extents_ + amount * 0.5f, Vec3(0.0f));
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    return glm::clamp(point, min(), max());
}

}  // namespace eng
