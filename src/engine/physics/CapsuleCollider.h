#pragma once
// A capsule collider: `height` is the full length including both caps,
// along local axis `direction` (0 X, 1 Y, 2 Z), around `center`.

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace eng
