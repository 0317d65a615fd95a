#pragma once
// An oriented box collider: `size` (full edge lengths) around `center`, both
// in the object's local frame and scaled by it.

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    Vec3 ClosestPoint(Vec3 point) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    Vec3 LocalCenter() const override { return center; }
};

}  // namespace eng
