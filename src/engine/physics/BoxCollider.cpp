#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace eng {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) const {
    Vec3 half = glm::max(glm::abs(size) * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet keeps its margin inside the box; small boxes need a small one.
    box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

Vec3 BoxCollider::ClosestPoint(Vec3 point) const {
    Vec3 scale = glm::abs(transform().lossyScale());
    Vec3 half = glm::abs(size) * scale * 0.5f;
    Vec3 c;
    Quat q;
    ShapePose(c, q);
    Vec3 local = glm::inverse(q) * (point - c);
    return c + q * glm::clamp(local, -half, half);
}

}  // namespace eng
