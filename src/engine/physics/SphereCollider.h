#pragma once
// A sphere collider of `radius` around `center`; the radius takes the largest
// axis of the object's scale.

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    Vec3 center{0.0f};
    float radius = 0.5f;

    Vec3 ClosestPoint(Vec3 point) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace eng
