#pragma once
// A convex-hull collider around a point cloud given in the object's local
// frame (a mesh's vertices). Concave meshes are not supported: the hull of
// their points is used, as for convex mesh colliders in other engines.

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
  public:
    std::vector<Vec3> points;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
};

}  // namespace eng
