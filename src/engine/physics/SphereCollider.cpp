/*
 * Builds a Bullet sphere and finds closest points in world space, both with a radius scaled by the
 * largest axis.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace eng {

namespace {
float MaxAxis(Vec3 s) {
    return std::max(s.x, std::max(s.y, s.z));
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) const {
    // The floor keeps a zero radius from making a degenerate shape.
    return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius) * MaxAxis(scale)));
}

Vec3 SphereCollider::ClosestPoint(Vec3 point) const {
    float r = std::abs(radius) * MaxAxis(glm::abs(transform().lossyScale()));
    Vec3 c = transform().TransformPoint(center);
    Vec3 d = point - c;
    float len = glm::length(d);
    // Returning inside points unchanged also keeps a zero len out of the division.
    if (len <= r) return point;
    return c + d * (r / len);
}

}  // namespace eng
