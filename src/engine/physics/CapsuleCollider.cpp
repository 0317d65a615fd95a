/*
 * Turns the capsule's fields and the object's scale into a Bullet capsule shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace eng {

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) const {
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(1e-4f, std::abs(radius) * across);
    // Bullet takes the length without the caps: radius 0.5 and height 2 at scale (2, 3, 1) along Y
    // give r = 1 and 6 - 2 = 4.
    const float cylinder = std::max(0.0f, std::abs(height) * along - 2.0f * r);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace eng
